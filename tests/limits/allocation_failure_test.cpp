// Memory that runs out at any allocation: every error line and completion
// request is run again with the K-th allocation failing, for every K, and
// must end in one of the program's statuses (3 for the failure itself),
// never in a crash. Under the sanitizers a member destroyed twice while an
// aggregate is built, or a throw out of code that may not throw, is caught
// here; the release build shows the abort or the wrong status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"

namespace {

// -1: allocations succeed; otherwise the count of them left before one fails.
long remaining = -1;
bool failed = false;

void* allocate(std::size_t size) {
  if (remaining == 0) {
    remaining = -1;
    failed = true;
    throw std::bad_alloc();
  }
  if (remaining > 0) --remaining;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

struct Run {
  int status = -1;
  bool failed = false;
};

// `fail_at`: the allocation that fails, counted from the call; -1 for none.
Run run(const std::vector<std::string>& args, const char* complete_for, long fail_at = -1) {
  std::string out;
  std::string err;
  const cmdline::Console console{
      .environment = [complete_for](std::string_view name) -> std::optional<std::string> {
        if (complete_for != nullptr && name == "ULK_COMPLETE") return complete_for;
        return std::nullopt;
      },
      .out = {.write =
                  [&](std::string_view text) {
                    out += text;
                    return true;
                  }},
      .err = {.write =
                  [&](std::string_view text) {
                    err += text;
                    return true;
                  }},
      .program_path = [] { return std::string("/usr/bin/ulk"); }};
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Run result;
  failed = false;
  remaining = fail_at;
  try {
    const auto cli = ulk::parse_main(console, static_cast<int>(argv.size()), argv.data());
    result.status = cli ? cmdline::print(console, ulk::render(*cli->command) + "\n") : cli.error();
  } catch (const std::bad_alloc&) {
    result.status = cmdline::out_of_memory(console);
  }
  remaining = -1;
  result.failed = failed;
  return result;
}

// Runs `args` with every allocation in turn failing; returns how many were
// tried, after checking each status.
std::size_t fail_each_allocation(const std::vector<std::string>& args,
                                 const char* complete_for = nullptr) {
  const int expected = run(args, complete_for).status;
  for (long k = 0;; ++k) {
    const Run result = run(args, complete_for, k);
    if (!result.failed) {
      EXPECT_EQ(result.status, expected) << args[1] << " ...";
      return static_cast<std::size_t>(k);
    }
    EXPECT_TRUE(result.status >= 0 && result.status <= 3)
        << "allocation " << k << " of " << args[1] << " ...: status " << result.status;
  }
}

TEST(AllocationFailure, EveryErrorLineEndsInAStatus) {
  const std::vector<std::vector<std::string>> lines = {
      {"ulk", "sned", "w1", "w2", "w3"},
      {"ulk", "send", "bob", "--reply-to", "-carol"},
      {"ulk", "live", "strat", "bob"},
      {"ulk", "send", "--deferred", "--bogus", "bob"},
      {"ulk", "setup", "--timout", "5", "me"},
      {"ulk", "stat"},
      {"ulk", "poll", "me", "--timeout", "-1"},
      {"ulk", "--help"},
      {"ulk", "setup", "me"},
      {"ulk", "stop", "all"},
      {"ulk", "send", "-deferred", "bob"},
      {"ulk", "list", "--all=1"},
      {"ulk", "live", "strat", "bob", "--bogus"},
      {"ulk", "clear-psyche", "live"},
  };
  for (const auto& line : lines) EXPECT_GT(fail_each_allocation(line), 0U);
}

TEST(AllocationFailure, EveryCompletionRequestEndsInAStatus) {
  const auto folder = std::filesystem::temp_directory_path() / "allocation_failure_files";
  std::filesystem::create_directories(folder / "sub");
  for (const char* name : {"notes.txt", "-rf", "body"}) std::ofstream(folder / name) << "";
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  for (const char* shell : {"bash", "zsh", "fish"}) {
    const std::vector<std::vector<std::string>> requests = {
        {"ulk", "--", "ulk new-alarm a b --message-file "},
        {"ulk", "--", "ulk send bob --"},
        {"ulk", "--", "ulk li"},
        {"ulk"},
    };
    for (auto request : requests) {
      if (std::string_view(shell) != "bash" && request.size() == 3) {
        // zsh and fish hand the words over one by one.
        const std::string line = request[2];
        request.resize(2);
        std::size_t start = 0;
        for (std::size_t blank = line.find(' '); blank != std::string::npos;
             blank = line.find(' ', start)) {
          request.push_back(line.substr(start, blank - start));
          start = blank + 1;
        }
        request.push_back(line.substr(start));
      }
      EXPECT_GT(fail_each_allocation(request, shell), 0U) << shell;
    }
  }
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
