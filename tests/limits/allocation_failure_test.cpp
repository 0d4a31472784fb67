// Memory that runs out at any allocation: every error line (plain, in
// colour, as JSON), warning, grammar document, manual page and reference,
// completion request, MCP request and the server's read loop is run again with
// the K-th allocation failing, for every K, once and from K on (as when
// memory is truly exhausted), and must end in one of the program's
// statuses (3 for the failure itself), never in a crash. Under the
// sanitizers a member destroyed twice while an aggregate is built, or a
// throw out of code that may not throw, is caught here; the release build
// shows the abort or the wrong status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/mcp.hpp"
#include "ulk/cmdline/program.hpp"

namespace {

// -1: allocations succeed; otherwise the count of them left before one fails.
long remaining = -1;
// The count to start from once the program under test has been set up.
long armed = -1;
// Whether every allocation after the first failure fails too.
bool sticky = false;
bool failed = false;

void* allocate(std::size_t size) {
  if (remaining == 0) {
    if (!sticky) remaining = -1;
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

using Environment = std::vector<std::pair<std::string, std::string>>;

// What ulk's main does, on a console of the test's own: a terminal (which
// gets colour) or not.
int run_ulk(const std::vector<std::string>& args, const Environment& environment,
            bool terminal = false) {
  std::string out;
  std::string err;
  const cmdline::Console console{
      .environment = [&environment](std::string_view name) -> std::optional<std::string> {
        for (const auto& [key, value] : environment) {
          if (key == name) return value;
        }
        return std::nullopt;
      },
      .out = {.terminal = terminal,
              .columns = terminal ? 80U : 0U,
              .write =
                  [&](std::string_view text) {
                    out += text;
                    return true;
                  }},
      .err = {.terminal = terminal,
              .columns = terminal ? 80U : 0U,
              .write =
                  [&](std::string_view text) {
                    err += text;
                    return true;
                  }},
      .program_path = [] { return std::string("/usr/bin/ulk"); }};
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  remaining = armed;  // from here on, as the program runs
  return ulk::program_main(console, static_cast<int>(argv.size()), argv.data());
}

// What ulk-mcp does with one line: its answer (0), or the end of the
// server (3).
int run_mcp(const std::string& line) {
  try {
    const cmdline::Grammar root = ulk::root_grammar();
    const cmdline::McpServer server = ulk::mcp_server();
    remaining = armed;
    return cmdline::mcp_answer(root, server, line) ? 0 : 1;
  } catch (const std::bad_alloc&) {
    return cmdline::status_out_of_memory;
  }
}

struct Run {
  int status = -1;
  bool failed = false;
};

// `fail_at`: the allocation that fails, counted from the call; -1 for none.
Run run(const std::function<int()>& program, long fail_at, bool from_then_on) {
  Run result;
  failed = false;
  sticky = from_then_on;
  armed = fail_at;
  result.status = program();
  remaining = -1;
  sticky = false;
  result.failed = failed;
  return result;
}

// Runs `program` with every allocation in turn failing, once and from then
// on; returns how many were tried, after checking each status.
std::size_t fail_each_allocation(const std::function<int()>& program, const std::string& what) {
  const int expected = run(program, -1, false).status;
  std::size_t tried = 0;
  for (const bool from_then_on : {false, true}) {
    for (long k = 0;; ++k) {
      const Run result = run(program, k, from_then_on);
      if (!result.failed) {
        EXPECT_EQ(result.status, expected) << what;
        tried = static_cast<std::size_t>(k);
        break;
      }
      EXPECT_TRUE(result.status >= 0 && result.status <= 3)
          << "allocation " << k << (from_then_on ? " on" : "") << " of " << what << ": status "
          << result.status;
      // Memory that ran out is said, whatever else was said before.
      if (from_then_on) {
        EXPECT_EQ(result.status, cmdline::status_out_of_memory) << what;
      }
    }
  }
  return tried;
}

std::size_t fail_each_allocation(const std::vector<std::string>& args,
                                 const Environment& environment = {}, bool terminal = false) {
  std::string what = terminal ? "(on a terminal) " : "";
  for (const auto& [key, value] : environment) what += key + "=" + value + " ";
  for (const std::string& arg : args) what += arg + " ";
  return fail_each_allocation([&] { return run_ulk(args, environment, terminal); }, what);
}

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
    {"ulk", "send", "b\xff\x1b"},
};

TEST(AllocationFailure, EveryErrorLineEndsInAStatus) {
  for (const auto& line : lines) EXPECT_GT(fail_each_allocation(line), 0U);
}

TEST(AllocationFailure, EveryLineInColourEndsInAStatus) {
  for (const auto& line : lines) EXPECT_GT(fail_each_allocation(line, {}, true), 0U);
}

TEST(AllocationFailure, EveryLineAsJsonEndsInAStatus) {
  // Errors, warnings and records, each as JSON.
  for (const auto& line : lines)
    EXPECT_GT(fail_each_allocation(line, {{"ULK_OUTPUT", "json"}}), 0U);
}

TEST(AllocationFailure, EveryGrammarDocumentEndsInAStatus) {
  const std::pair<std::string, std::vector<std::string>> requests[] = {
      {"json", {"ulk"}},
      {"json", {"ulk", "live", "start"}},
      {"json", {"ulk", "lvie"}},
      {"schema", {"ulk", "send"}},
      {"schema", {"ulk", "live", "start"}},
      {"tools", {"ulk"}},
      {"xml", {"ulk"}},
      {"man", {"ulk", "live", "start"}},
      {"man", {"ulk", "lvie"}},
      {"markdown", {"ulk"}},
      {"pages", {"ulk"}},
  };
  for (const auto& [request, args] : requests) {
    EXPECT_GT(fail_each_allocation(args, {{"ULK_GRAMMAR", request}}), 0U) << request;
    EXPECT_GT(fail_each_allocation(args, {{"ULK_GRAMMAR", request}, {"ULK_OUTPUT", "json"}}), 0U)
        << request;
  }
}

TEST(AllocationFailure, EveryMcpRequestEndsInAStatus) {
  const std::string requests[] = {
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})",
      R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})",
      R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"send","arguments":{"target":"bob","deferred":"yes"}}})",
      R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"live_start","arguments":{"id":"w","period":600}}})",
      R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"poll","arguments":{"id":"me","timeout":1e999}}})",
      R"({"jsonrpc":"2.0","id":[1],"method":"ping"})",
      "{",
  };
  for (const std::string& request : requests) {
    EXPECT_GT(fail_each_allocation([&] { return run_mcp(request); }, request), 0U);
  }
}

// The server as ulk runs it, reading its lines from stdin (a file here):
// what is read, kept and answered between the lines fails too.
TEST(AllocationFailure, TheServersReadLoopEndsInAStatus) {
  const auto file = std::filesystem::temp_directory_path() / "allocation_failure_mcp";
  std::ofstream(file)
      << R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"
      << "\n"
      << R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"send","arguments":{"target":"bob"}}})"
      << "\n{\n"
      << R"({"jsonrpc":"2.0","id":3,"method":"ping"})";  // the last line unended
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  EXPECT_GT(fail_each_allocation(
                [&] {
                  const int input = ::open(file.c_str(), O_RDONLY);
                  if (input < 0 || ::dup2(input, STDIN_FILENO) < 0) return -1;
                  ::close(input);
                  return run_ulk({"ulk"}, {{"ULK_MCP", "stdio"}});
                },
                "the MCP server's read loop"),
            0U);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  std::filesystem::remove(file);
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
      EXPECT_GT(fail_each_allocation(request, {{"ULK_COMPLETE", shell}}), 0U) << shell;
    }
  }
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
