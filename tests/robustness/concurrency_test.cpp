// parse_cli from several threads at once gives every caller exactly what a
// lone caller gets: there is no state for the calls to share.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ulk/cli.hpp"

namespace {

using Words = std::vector<std::string_view>;

// Flattens either result into one string, so accepted and rejected lines compare with the same ==.
// The error branch also calls root_grammar and display_text, so the threads exercise those along
// with parse_cli.
std::string outcome(const Words& words) {
  const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
  if (cli) return ulk::render(*cli->command);
  return std::string(cmdline::kind_name(cli.error().kind)) + "\n" +
         cmdline::display_text(ulk::root_grammar(), cli.error(), {.color = true, .width = 60});
}

// The views point at string literals, so they stay valid in every thread. 18446744073709551616 is
// 2^64, one past the largest 64-bit value.
const std::vector<Words> command_lines = {
    {"ulk", "setup", "testid"},
    {"ulk", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
    {"ulk", "deliver", "target", "from"},
    {"ulk", "live", "amend-signoff", "doyle", "extra", "-x", "--", "done"},
    {"ulk", "new-alarm", "me", "5m", "--message-file=body.txt"},
    {"ulk", "_psyche-wrapper", "me", "300", "4294967295", "main"},
    {"ulk"},
    {"ulk", "--help"},
    {"ulk", "help", "live", "start"},
    {"ulk", "-V"},
    {"ulk", "sned", "x"},
    {"ulk", "poll", "x", "--timout", "5"},
    {"ulk", "list", "--all", "--offline"},
    {"ulk", "poll", "x", "--timeout", "18446744073709551616"},
    {"ulk", "new-alarm", "me", "5m", "--message-file="},
    {"ulk", "send", "\xff"},
    {"ulk", "live"},
    {"ulk", "_echo-commune", "u"},
};

TEST(Concurrency, ParallelCallsMatchTheSingleThreadedOutcome) {
  std::vector<std::string> expected;
  // Filled before any thread starts; afterwards the workers only read it, by the same index as
  // command_lines.
  for (const Words& words : command_lines) expected.push_back(outcome(words));

  constexpr int threads = 8;
  constexpr int rounds = 50;
  // One slot per thread, so the increments need no lock.
  std::vector<int> mismatches(threads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // t is copied because the loop changes it while the thread runs.
    workers.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        // With 18 lines the threads start at 0, 5, 10, 15, 2, 7, 12 and 17; the modulo wraps, so
        // each round still covers every line once.
        for (std::size_t i = 0; i < command_lines.size(); ++i) {
          // Each thread walks the lines from a different starting point.
          const std::size_t line = (i + static_cast<std::size_t>(t) * 5) % command_lines.size();
          if (outcome(command_lines[line]) != expected[line])
            ++mismatches[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  // Joining first makes the counts below safe to read.
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t)
    EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

}  // namespace
