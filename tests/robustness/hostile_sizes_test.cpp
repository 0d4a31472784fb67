// Inputs far beyond what a person types: each still ends in a record or an
// error (how long they take is for the benchmarks to show).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ulk/cli.hpp"

namespace {

using Words = std::vector<std::string_view>;

auto parse(const Words& words) { return ulk::parse_cli(std::span<const std::string_view>(words)); }

TEST(HostileSizes, AMillionWordTrailingList) {
  Words words{"ulk", "new-alarm", "me", "5m"};
  words.resize(words.size() + 1'000'000, "word");
  const auto cli = parse(words);
  ASSERT_TRUE(cli);
  const auto& alarm = std::get<ulk::commands::NewAlarm>(*cli->command);
  EXPECT_EQ(alarm.message.size(), 1'000'000u);
}

TEST(HostileSizes, AMegabyteWord) {
  const std::string big(1 << 20, 'x');
  const auto record = parse({"ulk", "setup", big});
  ASSERT_TRUE(record);
  EXPECT_EQ(std::get<ulk::commands::Setup>(*record->command).id.size(), big.size());

  // As a subcommand, an option or a surplus word it is an error that quotes
  // its beginning and gives its length, in a few hundred bytes.
  const std::string big_option = "--" + big;
  for (const Words& words : {Words{"ulk", big}, Words{"ulk", "poll", "x", big_option},
                             Words{"ulk", "setup", "a", "b", big}}) {
    const auto error = parse(words);
    ASSERT_FALSE(error);
    EXPECT_LT(cmdline::error_text(error.error(), {.color = true}).size(), 2000u);
    const std::string text = cmdline::error_text(error.error());
    EXPECT_NE(text.find("xxx\xE2\x80\xA6' (" + std::to_string(words.back().size()) + " bytes)"),
              std::string::npos)
        << text.substr(0, 600);
  }
}

TEST(HostileSizes, RepeatsAndUnknownsStopAtTheFirstProblem) {
  Words repeats{"ulk", "list"};
  repeats.resize(repeats.size() + 100'000, "--all");
  const auto repeated = parse(repeats);
  ASSERT_FALSE(repeated);
  EXPECT_EQ(repeated.error().kind, ulk::ErrorKind::ArgumentConflict);

  std::vector<std::string> unknown_words;
  for (int i = 0; i < 10'000; ++i) unknown_words.push_back("--unknown-" + std::to_string(i));
  Words unknowns{"ulk", "poll", "x"};
  unknowns.insert(unknowns.end(), unknown_words.begin(), unknown_words.end());
  const auto unknown = parse(unknowns);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().kind, ulk::ErrorKind::UnknownArgument);
}

TEST(HostileSizes, ManyEmptyWords) {
  Words words{"ulk", "live", "context-save", ""};
  words.resize(words.size() + 100'000, "");
  const auto cli = parse(words);
  ASSERT_TRUE(cli);
  const auto& live = std::get<ulk::commands::Live>(*cli->command);
  EXPECT_EQ(std::get<ulk::live::ContextSave>(live.command).summary.size(), 100'000u);
}

}  // namespace
