// Conversion of matches that did not come from a parse of this grammar: the
// three errors the front end raises itself, with their exact messages.
#include <gtest/gtest.h>

#include <optional>

#include "read/matches_builder.hpp"
#include "ulk/cli.hpp"

namespace {

using cmdline::Matches;
using ulk::ErrorKind;

// Builds matches by hand through the engine's builder, with no parse, so a test can hold names and
// gaps that the grammar would refuse. Calls nest: the inner one makes the matches of the deeper
// command, as for a command under 'live'. An index left out means that no place in the grammar was
// recorded.
Matches with_subcommand(std::string name, Matches sub = {},
                        std::optional<std::size_t> index = std::nullopt) {
  Matches matches;
  cmdline::detail::MatchesBuilder::set_subcommand(matches, std::move(name), std::move(sub), index);
  return matches;
}

// Takes the matches by value and hands them back, so calls nest to give several values. The
// innermost call runs first: in the poll row below, 'id' is added before 'mode'.
Matches with_text(std::string_view id, std::string value, Matches matches = {}) {
  cmdline::detail::MatchesBuilder::add(matches, id, cmdline::Value{std::move(value)}, 1,
                                       cmdline::ValueSource::CommandLine);
  return matches;
}

// One conversion that must fail. The matches can serve for one conversion only, since the check
// takes the subcommand out of them.
struct ErrorRow {
  std::string_view what;
  Matches matches;
  ErrorKind kind;
  std::string message;
};

TEST(Conversion, RaisesItsThreeErrorsWithExactMessages) {
  std::vector<ErrorRow> rows;
  rows.push_back({"no subcommand", Matches{}, ErrorKind::MissingSubcommand,
                  "a subcommand is required but one was not provided"});
  rows.push_back({"a name outside the enumeration", with_subcommand("foobar"),
                  ErrorKind::InvalidSubcommand, "the subcommand 'foobar' wasn't recognized"});
  // Conversion resolves no aliases, so whoever fills the matches must store the command's own
  // name.
  rows.push_back({"an alias is not a name", with_subcommand("deliver"),
                  ErrorKind::InvalidSubcommand, "the subcommand 'deliver' wasn't recognized"});
  rows.push_back({"names are case-sensitive", with_subcommand("Setup"),
                  ErrorKind::InvalidSubcommand, "the subcommand 'Setup' wasn't recognized"});
  // The name itself is a known one: 'whoami' with no values converts in a test below. The text
  // under the empty id alone turns it into an unknown subcommand.
  rows.push_back({"external words under the empty id",
                  with_subcommand("whoami", with_text("", "x")), ErrorKind::InvalidSubcommand,
                  "the subcommand 'whoami' wasn't recognized"});
  // Both id and mode are absent here, yet the error names id alone. The next rows supply one more
  // value each time, which moves the error on to the next absent argument.
  rows.push_back({"setup without id", with_subcommand("setup"), ErrorKind::MissingRequiredArgument,
                  "the following required argument was not provided: id"});
  rows.push_back({"setup without mode", with_subcommand("setup", with_text("id", "x")),
                  ErrorKind::MissingRequiredArgument,
                  "the following required argument was not provided: mode"});
  rows.push_back({"poll without its first flag",
                  with_subcommand("poll", with_text("mode", "m", with_text("id", "x"))),
                  ErrorKind::MissingRequiredArgument,
                  "the following required argument was not provided: setup"});
  // An absent flag is not read as false: the matches must hold a value for it, or conversion fails
  // as for any required argument.
  rows.push_back({"a flag", with_subcommand("doctor"), ErrorKind::MissingRequiredArgument,
                  "the following required argument was not provided: fix"});
  rows.push_back({"an integer", with_subcommand("_psyche-wrapper", with_text("self_id", "me")),
                  ErrorKind::MissingRequiredArgument,
                  "the following required argument was not provided: period"});
  rows.push_back({"live without subcommand", with_subcommand("live"), ErrorKind::MissingSubcommand,
                  "a subcommand is required but one was not provided"});
  rows.push_back({"live with an unknown subcommand",
                  with_subcommand("live", with_subcommand("nope")), ErrorKind::InvalidSubcommand,
                  "the subcommand 'nope' wasn't recognized"});
  // Each level knows only its own names: 'setup' is found at the top but not under 'live'.
  rows.push_back({"a top-level name under live", with_subcommand("live", with_subcommand("setup")),
                  ErrorKind::InvalidSubcommand, "the subcommand 'setup' wasn't recognized"});
  rows.push_back({"live suppress-drift with nothing",
                  with_subcommand("live", with_subcommand("suppress-drift")),
                  ErrorKind::MissingRequiredArgument,
                  "the following required argument was not provided: self_id"});
  // The reference is not const because conversion changes the row's matches, and the last check
  // looks at what is left in them.
  for (ErrorRow& row : rows) {
    const auto command = ulk::commands_from_matches(row.matches);
    // Has to stop the test, as the next lines read an error that exists only when conversion
    // failed.
    ASSERT_FALSE(command) << row.what;
    EXPECT_EQ(command.error().kind, row.kind) << row.what;
    EXPECT_EQ(command.error().message, row.message) << row.what;
    // Taken out whether or not it made a record.
    EXPECT_FALSE(row.matches.subcommand()) << row.what;
  }
}

// The matches hold neither message_file nor message. An absent optional value becomes None and an
// absent list becomes empty, unlike the absent flag above, which is an error.
TEST(Conversion, OptionalFieldsAndListsNeverFail) {
  Matches matches =
      with_subcommand("new-alarm", with_text("time_spec", "5m", with_text("self_id", "me")));
  const auto command = ulk::commands_from_matches(matches);
  ASSERT_TRUE(command);
  EXPECT_EQ(ulk::render(*command),
            R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: [] })");
  EXPECT_FALSE(matches.subcommand());
}

// The same names make commands_from_matches fail with InvalidSubcommand. Here the conversion
// succeeds and the caller must look at whether a command is there.
TEST(Conversion, RootLeavesTheCommandAbsentForNamesOutsideTheEnumeration) {
  for (std::string name : {"foobar", "deliver", "ask", "LIST"}) {
    Matches matches = with_subcommand(name);
    const auto cli = ulk::cli_from_matches(matches);
    ASSERT_TRUE(cli) << name;
    EXPECT_FALSE(cli->command.has_value()) << name;
  }
  // No subcommand at all is a success here too, where commands_from_matches reports
  // MissingSubcommand.
  Matches none;
  ASSERT_TRUE(ulk::cli_from_matches(none));
}

// The place the engine read a subcommand at leads to its record only where
// the command there has that name; the name decides.
TEST(Conversion, ThePlaceOfASubcommandNeverOverridesItsName) {
  // No place, two places within the grammar's 29 commands, and one far past their end. At most one
  // of 5 and 2 can be the place of 'whoami', so at least one is a wrong hint that must give way to
  // the name.
  for (const std::optional<std::size_t> place :
       {std::optional<std::size_t>{}, std::optional<std::size_t>{5}, std::optional<std::size_t>{2},
        std::optional<std::size_t>{1000}}) {
    Matches matches = with_subcommand("whoami", {}, place);
    const auto cli = ulk::cli_from_matches(matches);
    ASSERT_TRUE(cli && cli->command) << place.value_or(0);
    EXPECT_EQ(ulk::render(*cli->command), "Whoami") << place.value_or(0);
  }
  // The reverse case: a place that exists must not lend its command to a name that does not.
  Matches outside = with_subcommand("foobar", {}, 5);
  const auto none = ulk::cli_from_matches(outside);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->command.has_value());
}

// Taking a value removes its id as well, so a second take finds nothing. Code that needs a value
// twice must keep the first result.
TEST(Conversion, ValuesAreTakenOutNotCopied) {
  Matches matches = with_text("id", "x");
  EXPECT_EQ(matches.take_one<std::string>("id"), "x");
  EXPECT_FALSE(matches.contains_id("id"));
  EXPECT_EQ(matches.take_one<std::string>("id"), std::nullopt);
}

// Formatting leaves the message bare. The 'error:' prefix, the usage of the given command and the
// closing hint appear only in error_text.
TEST(Conversion, AFormattedConversionErrorKeepsItsKindAndMessage) {
  const auto error =
      cmdline::format_error(cmdline::raw_error(ErrorKind::MissingSubcommand,
                                               "a subcommand is required but one was not provided"),
                            ulk::root_command());
  EXPECT_EQ(error.kind, ErrorKind::MissingSubcommand);
  EXPECT_EQ(cmdline::error_text(error),
            "error: a subcommand is required but one was not provided\n\n"
            "Usage: ulk [COMMAND]\n\n"
            "For more information, try 'ulk --help'.\n");
}

TEST(Conversion, IsCommandNameKnowsExactlyTheTwentyNineNames) {
  int names = 0;
  for (const auto& command : ulk::root_command().subcommands) {
    EXPECT_TRUE(ulk::is_command_name(command.name));
    ++names;
  }
  // Without the count, the loop above would also pass on an empty grammar. A command added to or
  // removed from the root must change this number.
  EXPECT_EQ(names, 29);
  // Near misses: an alias, another case, the empty word and a trailing blank. Names are compared
  // whole, with no trimming or folding.
  for (std::string_view word : {"deliver", "ask", "Setup", "help", "", "setup "}) {
    EXPECT_FALSE(ulk::is_command_name(word)) << word;
  }
}

}  // namespace
