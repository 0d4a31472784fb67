// What ulk's errors tell a user, and what they point at: one table of
// command lines with the tip each must get (or none), so that a tip never
// names something the user did not mean, nor anything hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ulk/cli.hpp"

namespace {

struct TipRow {
  std::vector<std::string_view> words;  // after the program name
  std::string_view tip;                 // empty: no tip at all
};

TEST(Tips, PointOnlyAtWhatTheUserMayHaveMeant) {
  const TipRow rows[] = {
      // Options are compared without their dashes.
      {{"poll", "x", "--timout"}, "a similar argument exists: '--timeout'"},
      {{"live", "signoff", "x", "--mesage"}, "a similar argument exists: '--message'"},
      {{"send", "a", "--reply_to"}, "a similar argument exists: '--reply-to'"},
      {{"stop", "x", "--live"}, ""},
      {{"send", "a", "--all"}, "to pass '--all' as a value, use '-- --all'"},
      {{"doctor", "--id"}, ""},
      {{"list", "--json"}, ""},
      {{"poll", "x", "--quiet"}, "to pass '--quiet' as a value, use '-- --quiet'"},
      {{"live", "start", "x", "--id"}, ""},
      {{"live", "list-psyches", "--all"}, ""},
      {{"live", "commune", "--self-id", "x"}, "to pass '--self-id' as a value, use '-- --self-id'"},
      {{"live", "start", "w", "--period", "-5"},
       "to pass '-5' as the value of '--period', use '--period=-5'"},
      // Not '--' when no positional is left to take the word.
      {{"setup", "a", "b", "-x"}, ""},
      // Letter case.
      {{"SEND"}, "a similar subcommand exists: 'send'"},
      {{"send", "--DEFERRED"}, "a similar argument exists: '--deferred'"},
      {{"-v"}, "a similar argument exists: '-V'"},
      {{"live", "START"}, "a similar subcommand exists: 'start'"},
      // Across levels.
      {{"start", "x"}, "a subcommand of that name exists: 'ulk live start'"},
      {{"fork", "a", "b"}, "a subcommand of that name exists: 'ulk live fork'"},
      {{"commune", "me"}, "a subcommand of that name exists: 'ulk live commune'"},
      {{"help", "start"}, "a subcommand of that name exists: 'ulk live start'"},
      {{"--deferred", "send", "a"},
       "'--deferred' is an argument of the subcommand 'ulk send'; give it after the subcommand"},
      {{"live", "-m", "hi", "signoff", "x"},
       "'-m' is an argument of the subcommand 'ulk live signoff'; give it after the subcommand"},
      // Not a tip for a word given as a value, nor for a command without subcommands.
      {{"send", "-5"}, "to pass '-5' as a value, use '-- -5'"},
      {{"help", "send", "help"}, ""},
      {{"help", "send", "hepl"}, ""},
      // Hidden commands and aliases are never named, even when typed nearly.
      {{"_psyche-wrappe"}, ""},
      {{"--", "_psyche-wrapper"}, ""},
      {{"--", "send"}, "subcommand 'send' exists; to use it, remove the '--' before it"},
  };
  for (const TipRow& row : rows) {
    std::vector<std::string_view> words{"ulk"};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
    std::string line;
    for (auto word : row.words) line += std::string(word) + " ";
    ASSERT_FALSE(cli) << line;
    std::vector<std::string> tips;
    for (const auto& tip : cli.error().tips) tips.push_back(tip.text);
    EXPECT_EQ(tips, row.tip.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{std::string(row.tip)})
        << line;
  }
}

TEST(Tips, SuggestionsReachTheLengthLimitOfTheirPrefilter) {
  // Jaro with "send" stays above 0.7 up to 40 bytes: 36 extra letters.
  for (const std::size_t extra : {std::size_t{27}, std::size_t{36}}) {
    const std::string word = "send" + std::string(extra, 'x');
    const auto cli = ulk::parse_cli({"ulk", word});
    ASSERT_FALSE(cli);
    ASSERT_EQ(cli.error().tips.size(), 1u) << extra;
    EXPECT_EQ(cli.error().tips[0].text, "a similar subcommand exists: 'send'");
  }
  const auto too_long = ulk::parse_cli({"ulk", "send" + std::string(37, 'x')});
  ASSERT_FALSE(too_long);
  EXPECT_TRUE(too_long.error().tips.empty());
}

TEST(Messages, HelpTakesNoOptionsButHelp) {
  const auto cli = ulk::parse_cli({"ulk", "help", "send", "--bogus"});
  ASSERT_FALSE(cli);
  EXPECT_EQ(cli.error().kind, ulk::ErrorKind::UnknownArgument);
  EXPECT_EQ(cmdline::error_text(cli.error()),
            "error: unexpected argument '--bogus' found\n\nUsage: ulk help [COMMAND]...\n\nFor "
            "more information, try '--help'.\n");
}

TEST(Messages, ANumberOfThirtyTwoBitsTakesNoSignEitherWay) {
  for (std::string_view gen : {"-0", "-1", "4294967296"}) {
    const auto cli = ulk::parse_cli({"ulk", "_psyche-wrapper", "me", "1", "--", gen, "x"});
    ASSERT_FALSE(cli) << gen;
    EXPECT_EQ(cli.error().kind, ulk::ErrorKind::ValueValidation) << gen;
  }
}

}  // namespace
