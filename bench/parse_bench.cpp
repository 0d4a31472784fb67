// parse_cli on every case vector, on error paths, on help, and on trailing
// lists of growing length; each case vector also through the peers: CLI11
// building the whole grammar, and the fair peers (CLI11, cxxopts,
// Boost.Program_options) building only the command named. After the run, a
// table gives each peer's time over ours per vector.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli11_peer.hpp"
#include "fair_peers.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"
#include "vectors.hpp"

namespace {

using Words = std::vector<std::string_view>;

void run_ulk(benchmark::State& state, const Words& words) {
  for (auto _ : state) {
    auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
    benchmark::DoNotOptimize(cli);
  }
}

template <bool (*peer)(std::span<const std::string_view>)>
void run_peer(benchmark::State& state, const Words& words) {
  for (auto _ : state) benchmark::DoNotOptimize(peer(words));
}

// The peers, by the prefix of their benchmarks' names.
struct Peer {
  std::string_view name;
  void (*run)(benchmark::State&, const Words&);
};
constexpr Peer peers[] = {
    {"cli11", run_peer<bench::cli11_parse>},
    {"cli11_command", run_peer<bench::cli11_command_parse>},
    {"cxxopts_command", run_peer<bench::cxxopts_command_parse>},
    {"boost_command", run_peer<bench::boost_command_parse>},
};

// The parse and what is shown of its outcome, laid out at 100 columns.
void run_shown(benchmark::State& state, const Words& words) {
  const cmdline::Grammar root = ulk::root_grammar();
  for (auto _ : state) {
    const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
    std::string text = cmdline::display_text(root, cli.error(), {.color = false, .width = 100});
    benchmark::DoNotOptimize(text);
  }
}

void run_trailing(benchmark::State& state) {
  Words words{"ulk", "new-alarm", "me", "5m"};
  words.resize(words.size() + static_cast<std::size_t>(state.range(0)), "word");
  run_ulk(state, words);
  state.SetComplexityN(state.range(0));
}

// Collects real times by name and prints the peer's ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_Defaults : OO_None) {}

  // With repetitions, the median stands for the benchmark.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        times_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-36s %10s", "vector", "ulk (ns)");
    for (const Peer& peer : peers) std::printf(" %16s", (std::string(peer.name) + "/ulk").c_str());
    std::printf("\n");
    std::map<std::string_view, double> lowest;
    for (const bench::Vector& vector : bench::case_vectors) {
      const auto ours = times_.find("ulk/" + std::string(vector.name));
      if (ours == times_.end()) continue;
      std::printf("%-36s %10.0f", std::string(vector.name).c_str(), ours->second);
      for (const Peer& peer : peers) {
        const auto theirs = times_.find(std::string(peer.name) + "/" + std::string(vector.name));
        if (theirs == times_.end()) {
          std::printf(" %16s", "-");
          continue;
        }
        const double ratio = theirs->second / ours->second;
        auto [at, added] = lowest.emplace(peer.name, ratio);
        if (!added) at->second = std::min(at->second, ratio);
        std::printf(" %16.2f", ratio);
      }
      std::printf("\n");
    }
    for (const auto& [peer, ratio] : lowest) {
      std::printf("lowest %s/ulk ratio: %.2f\n", std::string(peer).c_str(), ratio);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const bench::Vector& vector : bench::case_vectors) {
    benchmark::RegisterBenchmark(("ulk/" + std::string(vector.name)).c_str(), run_ulk,
                                 vector.words);
    for (const Peer& peer : peers) {
      benchmark::RegisterBenchmark(
          (std::string(peer.name) + "/" + std::string(vector.name)).c_str(), peer.run,
          vector.words);
    }
  }
  const std::vector<std::pair<std::string, Words>> errors = {
      {"error/unknown_subcommand", {"ulk", "foobar"}},
      {"error/similar_subcommand", {"ulk", "sned", "x"}},
      {"error/missing_argument", {"ulk", "poll"}},
      {"error/bad_number", {"ulk", "poll", "x", "--timeout", "abc"}},
      {"error/conflict", {"ulk", "list", "--all", "--offline"}},
      // Tips checked by parsing the lines they propose.
      {"error/join_hyphen_value", {"ulk", "send", "bob", "--reply-to", "-carol"}},
      {"error/option_before_command", {"ulk", "--verbose", "list"}},
      {"error/command_one_level_up", {"ulk", "live", "setup", "x"}},
      {"error/negative_number", {"ulk", "poll", "me", "--timeout", "-1"}},
      {"error/no_tip", {"ulk", "ring", "bob", "--timeout", "30"}},
  };
  // Long unknown words: the error with its checked tips must cost no more
  // than the words it reads.
  static const auto letters = [](std::size_t size) {
    std::string word;
    for (std::size_t i = 0; i < size; ++i) word += static_cast<char>('a' + (i * 7) % 26);
    return word;
  };
  static const std::string word_100 = letters(100);
  static const std::string word_200 = letters(200);
  static const std::string word_10000 = letters(10000);
  static const std::string option_200 = "--" + letters(198);
  const std::vector<std::pair<std::string, Words>> long_words = {
      {"error/unknown_word/100", {"ulk", word_100}},
      {"error/unknown_word/200", {"ulk", word_200}},
      {"error/unknown_word/10000", {"ulk", word_10000}},
      {"error/unknown_option/200", {"ulk", "poll", "me", option_200}},
  };
  for (const auto& [name, words] : long_words)
    benchmark::RegisterBenchmark(name.c_str(), run_ulk, words);
  // The error path as shown, for words of 200 characters, other scripts
  // too: no more than 10 us.
  static std::string accented = "--";
  for (int i = 0; i < 198; ++i) accented += "\u00e9";
  static const std::string digits(200, '7');
  const std::vector<std::pair<std::string, Words>> shown = {
      {"error_shown/unknown_word/200", {"ulk", word_200}},
      {"error_shown/other_script_option/200", {"ulk", "send", "bob", accented}},
      {"error_shown/digits/200", {"ulk", "poll", "me", "--timeout", digits}},
  };
  for (const auto& [name, words] : shown)
    benchmark::RegisterBenchmark(name.c_str(), run_shown, words);
  for (const auto& [name, words] : errors)
    benchmark::RegisterBenchmark(name.c_str(), run_ulk, words);
  benchmark::RegisterBenchmark("help/root", run_shown, Words{"ulk", "--help"});
  benchmark::RegisterBenchmark("help/poll", run_shown, Words{"ulk", "poll", "--help"});
  benchmark::RegisterBenchmark("trailing_list", run_trailing)
      ->Arg(10)
      ->Arg(1000)
      ->Arg(100000)
      ->Complexity(benchmark::oN);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(isatty(STDOUT_FILENO) == 1);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
