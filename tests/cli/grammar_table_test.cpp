// ulk's grammar as the engine reads it: the table compiled with the program
// and the one compiled at run time from the same written grammar say, row by
// row, what the written grammar says (every offset lands on its own text),
// and a table compiled at run time lives as long as what was read with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace {

using cmdline::Arg;
using cmdline::ArgRow;
using cmdline::Command;
using cmdline::CommandRow;

// A row read anywhere else than where it was written would read another
// row's bytes: no code can copy one.
static_assert(!std::is_copy_constructible_v<ArgRow> && !std::is_copy_assignable_v<ArgRow>);
static_assert(!std::is_copy_constructible_v<CommandRow>);
// Text is held to the same rule as the rows that contain it, so the checks below read it in place
// through view() and never keep a Text of their own.
static_assert(!std::is_copy_constructible_v<cmdline::Text>);

// Compares one argument field by field. The EXPECT checks let one run report every field that
// differs, and each message ends with the command path and the argument's id.
void expect_same_arg(const Arg& written, const ArgRow& row, const std::string& where) {
  const std::string at = where + " " + std::string(written.id);
  EXPECT_EQ(row.id.view(), written.id) << at;
  EXPECT_EQ(row.value_name.view(), written.value_name) << at;
  EXPECT_EQ(row.required, written.required) << at;
  EXPECT_EQ(row.kind, written.kind) << at;
  EXPECT_EQ(row.action, written.action) << at;
  EXPECT_EQ(row.help.view(), written.help) << at;
  EXPECT_EQ(row.long_name.view(), written.long_name) << at;
  EXPECT_EQ(row.short_name, written.short_name) << at;
  // Compared as optionals, so an argument without a default stays distinct from one whose default
  // is an empty text.
  EXPECT_EQ(std::optional<std::string_view>(row.default_value), written.default_value) << at;
  EXPECT_EQ(row.conflicts_with.view(), written.conflicts_with) << at;
  EXPECT_EQ(row.trailing, written.trailing) << at;
  EXPECT_EQ(row.negatable, written.negatable) << at;
  EXPECT_EQ(row.hidden, written.hidden) << at;
  EXPECT_EQ(row.completer.view(), written.completer) << at;
  EXPECT_EQ(row.range.min, written.range.min) << at;
  EXPECT_EQ(row.range.max, written.range.max) << at;
  // The sizes must agree before the loop, which indexes the row by the written count. A failed
  // ASSERT leaves this function only, and the caller goes on to the next argument.
  ASSERT_EQ(row.choices.size(), written.choices.size()) << at;
  for (std::size_t i = 0; i < written.choices.size(); ++i) {
    EXPECT_EQ(row.choices[i].view(), written.choices[i]) << at;
  }
}

// Walks the written command and its row together, depth first. The path is taken by value because
// each level appends its own name: siblings start from the same parent path, and a failure reads
// like "compiled: ulk live start".
void expect_same_command(const Command& written, const CommandRow& row, std::string where) {
  where += " " + std::string(written.name);
  EXPECT_EQ(row.name.view(), written.name) << where;
  EXPECT_EQ(row.about.view(), written.about) << where;
  EXPECT_EQ(row.version.view(), written.version) << where;
  EXPECT_EQ(row.hidden_alias.view(), written.hidden_alias) << where;
  EXPECT_EQ(row.hidden, written.hidden) << where;
  EXPECT_EQ(row.subcommand_required, written.subcommand_required) << where;
  EXPECT_EQ(row.help_when_empty, written.help_when_empty) << where;
  EXPECT_EQ(row.usage_status, written.usage_status) << where;
  EXPECT_EQ(row.real_words.view(), written.real_words) << where;
  // Both must have a group or both lack one, since the block below dereferences the row's group on
  // the strength of the written one.
  ASSERT_EQ(row.group.has_value(), written.group.has_value()) << where;
  if (written.group) {
    EXPECT_EQ(row.group->id.view(), written.group->id) << where;
    EXPECT_EQ(row.group->multiple, written.group->multiple) << where;
    ASSERT_EQ(row.group->members.size(), written.group->members.size()) << where;
    for (std::size_t i = 0; i < written.group->members.size(); ++i) {
      EXPECT_EQ(row.group->members[i].view(), written.group->members[i]) << where;
    }
  }
  ASSERT_EQ(row.args.size(), written.args.size()) << where;
  for (std::size_t i = 0; i < written.args.size(); ++i) {
    expect_same_arg(written.args[i], row.args[i], where);
  }
  // Its built-ins follow its own arguments: help, and the version where
  // the command has one.
  const auto builtins = cmdline::builtin::options_of(written);
  ASSERT_EQ(row.builtins.size(), builtins.size()) << where;
  for (std::size_t i = 0; i < builtins.size(); ++i) {
    expect_same_arg(*builtins[i], row.builtins[i], where);
  }
  // The built-ins must start exactly where the arguments end, because the places checked below
  // count through both as a single run. A command without arguments has no such join to check.
  if (!row.args.empty()) {
    EXPECT_EQ(row.builtins.data(), row.args.end()) << where;
  }
  // What it shows, by place among its arguments and built-ins taken as one.
  std::vector<std::uint16_t> options;
  std::vector<std::uint16_t> positionals;
  // A place is the index in the full list, so hidden arguments are skipped but still counted: with
  // three arguments and the second hidden, the places are 0 and 2.
  for (std::uint16_t i = 0; i < written.args.size(); ++i) {
    if (written.args[i].hidden) continue;
    (written.args[i].is_positional() ? positionals : options).push_back(i);
  }
  // Built-ins are numbered after all arguments, hidden ones included: with three arguments, the
  // first built-in is place 3 and the second is place 4.
  for (std::size_t i = 0; i < builtins.size(); ++i) {
    options.push_back(static_cast<std::uint16_t>(written.args.size() + i));
  }
  // Subcommands are a list of their own, so their places start again at 0, and hidden ones leave
  // gaps here too.
  std::vector<std::uint16_t> subcommands;
  for (std::uint16_t i = 0; i < written.subcommands.size(); ++i) {
    if (!written.subcommands[i].hidden) subcommands.push_back(i);
  }
  // Copied into vectors so that EXPECT_EQ compares the numbers in order and prints both lists when
  // they differ.
  const auto places = [](const cmdline::Rows<std::uint16_t>& rows) {
    return std::vector<std::uint16_t>(rows.begin(), rows.end());
  };
  EXPECT_EQ(places(row.shown_options), options) << where;
  EXPECT_EQ(places(row.shown_positionals), positionals) << where;
  EXPECT_EQ(places(row.shown_subcommands), subcommands) << where;
  ASSERT_EQ(row.subcommands.size(), written.subcommands.size()) << where;
  // Hidden subcommands are compared as well; being hidden only keeps them out of the list of shown
  // places.
  for (std::size_t i = 0; i < written.subcommands.size(); ++i) {
    expect_same_command(written.subcommands[i], row.subcommands[i], where);
  }
}

TEST(GrammarTable, EachRowSaysWhatTheWrittenGrammarSays) {
  const Command written = ulk::root_command();
  // Compiled with the program, and compiled now from the same grammar.
  expect_same_command(written, ulk::root_grammar().root(), "compiled:");
  const cmdline::Grammar now(written);
  ASSERT_TRUE(now.storage());
  expect_same_command(written, now.root(), "at run time:");
}

TEST(GrammarTable, ReadWithEitherTableTheLinesParseAlike) {
  const cmdline::Grammar now(ulk::root_command());
  const std::vector<std::vector<std::string_view>> lines = {
      {"ulk", "send", "bob", "hi", "--reply-to=carol"},
      {"ulk", "live", "start", "a1", "--period", "5m"},
      {"ulk", "new-alarm", "me", "9am", "--", "--not-an-option", "x"},
      {"ulk", "poll", "me", "--timeout", "nope"},
      {"ulk", "sned", "bob"},
      {"ulk", "live"},
  };
  // For a line that is accepted, only the acceptance is compared, not the values read; for a
  // refused line the whole error text must match.
  for (const auto& line : lines) {
    const auto compiled = cmdline::parse(ulk::root_grammar(), line);
    const auto at_run_time = cmdline::parse(now, line);
    // This has to stop the test on a mismatch: below, error() is read from both results after
    // looking at only one of them.
    ASSERT_EQ(compiled.has_value(), at_run_time.has_value()) << line[1];
    if (!compiled) {
      EXPECT_EQ(cmdline::error_text(compiled.error()), cmdline::error_text(at_run_time.error()));
    }
  }
}

TEST(GrammarTable, MatchesKeepATableCompiledAtRunTime) {
  // The arrays are static, so they outlast the inner block; what ends with that block is the
  // command, the words and the parse result.
  static constexpr Arg args[] = {
      {.id = "name", .required = true},
      {.id = "tag", .action = cmdline::Action::Append, .long_name = "tag"}};
  static constexpr Command add[] = {{.name = "add", .args = args}};
  // Declared outside the block so that the matches are all that is carried out of it.
  std::optional<cmdline::Matches> kept;
  {
    // A grammar made in a scope of its own, gone before its matches are read.
    const Command notes{.name = "notes", .subcommands = add};
    const std::vector<std::string_view> line{"notes", "add", "milk", "--tag", "shop"};
    // The command itself is passed, so the test holds no Grammar that could keep the table alive
    // in place of the matches.
    auto parsed = cmdline::parse(notes, line);
    ASSERT_TRUE(parsed.has_value());
    kept = std::move(*parsed);
  }
  auto sub = kept->take_subcommand();
  ASSERT_TRUE(sub.has_value());
  EXPECT_EQ(sub->first, "add");
  EXPECT_EQ(sub->second.take_one<std::string>("name"), "milk");
  EXPECT_EQ(sub->second.take_all<std::string>("tag"), (std::vector<std::string>{"shop"}));
  // What the table says of the request is still checked.
  EXPECT_THROW(static_cast<void>(sub->second.take_one<std::string>("nmae")), std::invalid_argument);
}

TEST(GrammarTable, AFaultyGrammarMadeAtRunTimeIsRefusedByName) {
  static constexpr Arg args[] = {
      {.id = "count", .long_name = "count", .range = {.min = 1, .max = 5}}};
  // The argument sets a range but no kind, and that combination is the one fault in this grammar.
  const Command broken{.name = "prog", .args = args};
  // A try block instead of EXPECT_THROW, because the message is examined too. If the constructor
  // accepts the grammar, FAIL ends the test.
  try {
    const cmdline::Grammar grammar(broken);
    FAIL() << "compiled a grammar with a range on a text";
  } catch (const std::invalid_argument& fault) {
    EXPECT_NE(
        std::string(fault.what()).find("a range is given to an argument that is not a number"),
        std::string::npos)
        << fault.what();
    // The message must also name the argument at fault, so that it can be found in a large
    // grammar.
    EXPECT_NE(std::string(fault.what()).find("count"), std::string::npos) << fault.what();
  }
}

}  // namespace
