// Numbers with a sign and decimal numbers, each in a range, and a value
// judged by the program's own check: read by the parse (a number below zero
// is a value, not letters), said by help and the documents, taken by calls,
// and refused in one voice on the command line and in a call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/data.hpp"

namespace {

using cmdline::ValueKind;

// The field that holds the bounds follows the kind: signed_range for whole numbers with a sign,
// decimal_range for decimals. scale has no range, so only its kind limits it. steps has no name
// and is positional, which lets a bare -3 be tested as a value. port has no range but names a
// check that the context must supply.
constexpr cmdline::Arg move_args[] = {
    {.id = "offset",
     .kind = ValueKind::I64,
     .help = "How far",
     .long_name = "offset",
     .short_name = 'o',
     .default_value = "0",
     .signed_range = {.min = -5, .max = 5}},
    {.id = "ratio",
     .kind = ValueKind::F64,
     .help = "How much",
     .long_name = "ratio",
     .decimal_range = {.min = 0, .max = 1}},
    {.id = "scale", .kind = ValueKind::F64, .long_name = "scale"},
    {.id = "port", .kind = ValueKind::U32, .long_name = "port", .check = "port"},
    {.id = "steps", .kind = ValueKind::I64},
    // Open at one end: help, messages and calls name only the other.
    {.id = "cpus",
     .kind = ValueKind::F64,
     .help = "How many",
     .long_name = "cpus",
     .decimal_range = {.min = 0}},
    {.id = "loss",
     .kind = ValueKind::F64,
     .help = "How little",
     .long_name = "loss",
     .decimal_range = {.max = 1.5}},
    // Seven significant digits, which a six-digit rendering would round.
    {.id = "gain",
     .kind = ValueKind::F64,
     .help = "How fine",
     .long_name = "gain",
     .default_value = "0.1234567",
     .decimal_range = {.min = -0.9876543, .max = 0.9876543}},
    {.id = "limit",
     .kind = ValueKind::I64,
     .long_name = "limit",
     .signed_range = {.min = -3, .max = 3}},
};
constexpr cmdline::Command subs[] = {{.name = "move", .args = move_args}};
constexpr cmdline::Command root{.name = "prog", .subcommands = subs};
constexpr const auto& grammar = cmdline::compiled<root>;

using Words = std::vector<std::string_view>;

// An argument finds its check by this name, which must match the one in its check field. Returning
// nullopt accepts the word, and a string refuses it and becomes the reason in the error.
const cmdline::NamedCheck checks[] = {
    {"port", [](std::string_view word) -> std::optional<std::string> {
       if (word == "0") return "port 0 is reserved";
       // The reason holds a raw escape character on purpose, so that a test can see it escaped in
       // the message.
       if (word == "7") return "'" + std::string(word) + "\x1b' is taken";
       return std::nullopt;
     }}};
const cmdline::ParseContext context{.checks = checks};

// Parses a line that should succeed and hands back the matches of move alone. It uses EXPECT
// because gtest's ASSERT macros return without a value and cannot stand in a function that returns
// one.
cmdline::Matches moved(Words words) {
  auto matches = cmdline::parse(grammar, words, context);
  EXPECT_TRUE(matches) << (matches ? "" : matches.error().message);
  // After a failed parse an empty result is returned, so the test carries on and reports its own
  // mismatches without dereferencing a failure.
  if (!matches) return {};
  // The matches are moved out because the parse result they belong to ends with this function.
  return std::move(*matches->take_subcommand()).second;
}

TEST(NumberKinds, ASignedNumberAndADecimalOneAreRead) {
  // -5 and -1e3 are values of the options before them, though they begin with a dash as options
  // do. The last -3 follows no option that waits for a value, so it fills the positional steps.
  auto matches = moved({"prog", "move", "--offset", "-5", "--ratio=.25", "--scale", "-1e3", "-3"});
  EXPECT_EQ(matches.take_one<std::int64_t>("offset"), -5);
  EXPECT_EQ(matches.take_one<double>("ratio"), 0.25);
  EXPECT_EQ(matches.take_one<double>("scale"), -1000.0);
  EXPECT_EQ(matches.take_one<std::int64_t>("steps"), -3);
  // A plus sign is accepted as well, here through the short name.
  auto defaults = moved({"prog", "move", "-o", "+2"});
  EXPECT_EQ(defaults.take_one<std::int64_t>("offset"), 2);
  // ratio has no default, so when absent it gives nullopt and not zero.
  EXPECT_EQ(defaults.take_one<double>("ratio"), std::nullopt);
}

TEST(NumberKinds, AWordOutsideTheKindOrItsRangeIsRefused) {
  struct Row {
    Words words;
    std::string message;
  };
  // Too small or too large is said only when the word is a number: 1.5 for a whole number gets the
  // plain expectation. Examples fit the range, so ratio, from 0 to 1, offers 0.5 or 0 but not 2.
  // 1e999 is too large for a double even though scale has no range, while inf and nan are no
  // decimal numbers at all. 0.9876544 passes the bound only in its seventh digit, so the bound
  // must be printed in full. --steps is unexpected because steps has no option name.
  const Row rows[] = {
      {{"prog", "move", "--offset", "-6"},
       "invalid value '-6' for '--offset <OFFSET>': the number is too small; a whole number from "
       "-5 to 5 is expected, in digits, a sign before them allowed"},
      {{"prog", "move", "--offset", "1.5"},
       "invalid value '1.5' for '--offset <OFFSET>': a whole number from -5 to 5 is expected, in "
       "digits, a sign before them allowed"},
      {{"prog", "move", "--ratio", "2"},
       "invalid value '2' for '--ratio <RATIO>': the number is too large; a decimal number from 0 "
       "to 1 is expected, such as 0.5 or 0"},
      // No example the range refuses, and no end at infinity named.
      {{"prog", "move", "--cpus", "-0.5"},
       "invalid value '-0.5' for '--cpus <CPUS>': the number is too small; a decimal number of "
       "at least 0 is expected, such as 2, 1e3 or 0.5"},
      {{"prog", "move", "--loss", "2"},
       "invalid value '2' for '--loss <LOSS>': the number is too large; a decimal number of at "
       "most 1.5 is expected, such as -0.5, 0.5 or 0"},
      // A word with no digits is no number, whatever else it holds.
      {{"prog", "move", "--scale", "."},
       "invalid value '.' for '--scale <SCALE>': a decimal number is expected, such as 2, -0.5 "
       "or 1e3"},
      {{"prog", "move", "--scale", "e5"},
       "invalid value 'e5' for '--scale <SCALE>': a decimal number is expected, such as 2, -0.5 "
       "or 1e3"},
      {{"prog", "move", "--scale=-."},
       "invalid value '-.' for '--scale <SCALE>': a decimal number is expected, such as 2, -0.5 "
       "or 1e3"},
      {{"prog", "move", "--limit", "4"},
       "invalid value '4' for '--limit <LIMIT>': the number is too large; a whole number from -3 "
       "to 3 is expected, in digits, a sign before them allowed"},
      {{"prog", "move", "--gain", "0.9876544"},
       "invalid value '0.9876544' for '--gain <GAIN>': the number is too large; a decimal number "
       "from -0.9876543 to 0.9876543 is expected, such as -0.5, 0.5 or 0"},
      {{"prog", "move", "--scale", "inf"},
       "invalid value 'inf' for '--scale <SCALE>': a decimal number is expected, such as 2, -0.5 "
       "or 1e3"},
      {{"prog", "move", "--scale", "nan"},
       "invalid value 'nan' for '--scale <SCALE>': a decimal number is expected, such as 2, -0.5 "
       "or 1e3"},
      {{"prog", "move", "--scale", "1e999"},
       "invalid value '1e999' for '--scale <SCALE>': the number is too large; a decimal number is "
       "expected, such as 2, -0.5 or 1e3"},
      {{"prog", "move", "--steps", "9223372036854775808"}, "unexpected argument '--steps' found"},
      {{"prog", "move", "9223372036854775808"},
       "invalid value '9223372036854775808' for '<STEPS>': the number is too large; a whole number "
       "from -9223372036854775808 to 9223372036854775807 is expected, in digits, a sign before "
       "them allowed"},
  };
  for (const Row& row : rows) {
    const auto parsed = cmdline::parse(grammar, row.words, context);
    ASSERT_FALSE(parsed) << row.message;
    // The whole message is compared, so a change of wording in the engine must be made here too.
    EXPECT_EQ(parsed.error().message, row.message);
  }
}

// Each end of a kind and of a range is in it; a decimal too small to hold
// is zero, not an error.
TEST(NumberKinds, TheEndsAreInsideAndUnderflowIsZero) {
  // The lowest value has a magnitude one above the highest, 9223372036854775808 against
  // 9223372036854775807, so reading the digits as a positive number first and negating them would
  // overflow.
  EXPECT_EQ(moved({"prog", "move", "-9223372036854775808"}).take_one<std::int64_t>("steps"),
            INT64_MIN);
  // The neighbour just above the lowest value must keep its last digit too.
  EXPECT_EQ(moved({"prog", "move", "-9223372036854775807"}).take_one<std::int64_t>("steps"),
            INT64_MIN + 1);
  EXPECT_EQ(moved({"prog", "move", "9223372036854775807"}).take_one<std::int64_t>("steps"),
            INT64_MAX);
  EXPECT_EQ(moved({"prog", "move", "--limit", "3"}).take_one<std::int64_t>("limit"), 3);
  EXPECT_EQ(moved({"prog", "move", "--limit", "-3"}).take_one<std::int64_t>("limit"), -3);
  // Exact equality is right here: the word and the literal are the same decimal and round to the
  // same double.
  EXPECT_EQ(moved({"prog", "move", "--gain", "0.9876543"}).take_one<double>("gain"), 0.9876543);
  // 1e-400 lies below the smallest double above zero and becomes 0, whereas 1e999 at the other end
  // is refused.
  EXPECT_EQ(moved({"prog", "move", "--scale", "1e-400"}).take_one<double>("scale"), 0.0);
  // With no --gain on the line the default text is turned into a number, all seven digits kept.
  EXPECT_EQ(moved({"prog", "move"}).take_one<double>("gain"), 0.1234567);
}

TEST(NumberKinds, HelpTheDocumentsAndCallsSayTheirBounds) {
  const Words path{"move"};
  const std::string help = cmdline::help_text(grammar, path, "prog");
  // The default is shown before the range, and the range in the form that fits its ends: both,
  // only a lower one or only an upper one.
  EXPECT_NE(help.find("How far [default: 0] [-5 to 5]"), std::string::npos) << help;
  EXPECT_NE(help.find("How much [0 to 1]"), std::string::npos) << help;
  EXPECT_NE(help.find("How many [0 or more]"), std::string::npos) << help;
  EXPECT_NE(help.find("How little [at most 1.5]"), std::string::npos) << help;
  EXPECT_NE(help.find("How fine [default: 0.1234567] [-0.9876543 to 0.9876543]"), std::string::npos)
      << help;
  const std::string document = *cmdline::grammar_json(grammar, path);
  EXPECT_NE(document.find(R"("kind": "i64")"), std::string::npos);
  EXPECT_NE(document.find(R"("minimum": -5)"), std::string::npos) << document;
  const std::string schema = *cmdline::call_schema(grammar, path);
  EXPECT_NE(schema.find("\"number\",\n"), std::string::npos) << schema;
  // Every digit of a bound and a default; an open end has no bound at all.
  EXPECT_NE(schema.find(R"("maximum": 0.9876543)"), std::string::npos) << schema;
  EXPECT_NE(schema.find(R"("default": 0.1234567)"), std::string::npos) << schema;
  // JSON has no infinity, so an open end must be left out. Nothing in the schema may be null,
  // which would show such an end written anyway.
  EXPECT_EQ(schema.find(": null"), std::string::npos) << schema;
  // A call's numbers, a minus and a fraction included, are the line's.
  const auto words = cmdline::call_words(
      grammar, path, std::string_view(R"({"offset": -4, "ratio": 0.5, "steps": -2})"), "prog");
  ASSERT_TRUE(words) << words.error().message;
  const std::vector<std::string_view> line(words->begin(), words->end());
  // No context is passed, and none is needed: port, the one argument with a check, is not on this
  // line.
  auto matches = cmdline::parse(grammar, line);
  ASSERT_TRUE(matches);
  const auto call = cmdline::call_of(grammar, line);
  ASSERT_TRUE(call);
  // The call comes back with the same keys and numbers it began with. The default of gain is not
  // added, since only what was given is carried.
  EXPECT_EQ(cmdline::to_json(call->arguments), R"({"offset":-4,"ratio":0.5,"steps":-2})");
  const auto wrong =
      cmdline::call_words(grammar, path, std::string_view(R"({"ratio": "x"})"), "prog");
  ASSERT_FALSE(wrong);
  // A value of the wrong type is refused while the words are being made, before any parse. It is
  // quoted as JSON, so the inner quotes show that a string was given, and it is named by its key
  // and not by its option.
  EXPECT_EQ(wrong.error().message,
            "invalid value '\"x\"' for 'ratio': a number from 0 to 1 is expected");
  const auto open =
      cmdline::call_words(grammar, path, std::string_view(R"({"cpus": "x"})"), "prog");
  ASSERT_FALSE(open);
  EXPECT_EQ(open.error().message,
            "invalid value '\"x\"' for 'cpus': a number of at least 0 is expected");
}

TEST(OwnChecks, ARefusalIsTheEnginesValueErrorEverywhere) {
  const auto parsed = cmdline::parse(grammar, Words{"prog", "move", "--port", "0"}, context);
  ASSERT_FALSE(parsed);
  // A refusal by the program's own check has the same kind as a bad number, so callers need no
  // separate case for it.
  EXPECT_EQ(parsed.error().kind, cmdline::ErrorKind::ValueValidation);
  EXPECT_EQ(parsed.error().message, "invalid value '0' for '--port <PORT>': port 0 is reserved");
  EXPECT_NE(cmdline::error_json(parsed.error()).find("port 0 is reserved"), std::string::npos);
  const Words path{"move"};
  // The reason passes through unchanged, and only the name before it turns from the option into
  // the key.
  EXPECT_EQ(cmdline::call_error(grammar, path, parsed.error()).message,
            "invalid value '0' for 'port': port 0 is reserved");
  // The reason quotes the user's word: shown escaped.
  const auto quoted = cmdline::parse(grammar, Words{"prog", "move", "--port", "7"}, context);
  ASSERT_FALSE(quoted);
  EXPECT_EQ(quoted.error().message, "invalid value '7' for '--port <PORT>': '7\\u{1b}' is taken");
  // A reason that quotes a huge word whole is cut, as the word's own quote is.
  const std::string huge(100'000, 'x');
  // The check captures huge by reference, which is sound because both live until the end of this
  // test.
  const cmdline::NamedCheck quoting[] = {
      {"port", [&](std::string_view) -> std::optional<std::string> { return huge + " is taken"; }}};
  const auto long_reason = cmdline::parse(grammar, Words{"prog", "move", "--port", "9"},
                                          cmdline::ParseContext{.checks = quoting});
  ASSERT_FALSE(long_reason);
  // The reason is over 100,000 characters long, so a message under 1000 shows that it was cut.
  EXPECT_LT(long_reason.error().message.size(), 1000U) << long_reason.error().message.size();
  // The ellipsis marks the cut, and the closing words "is taken" are lost with the rest.
  EXPECT_TRUE(long_reason.error().message.ends_with("\u2026")) << long_reason.error().message;
  // Passed, the value stands; a check named but not given lets nothing in.
  EXPECT_EQ(moved({"prog", "move", "--port", "80"}).take_one<std::uint32_t>("port"), 80U);
  // This is the line just accepted, now parsed without a context, so the missing check is the only
  // difference.
  const auto unchecked = cmdline::parse(grammar, Words{"prog", "move", "--port", "80"});
  ASSERT_FALSE(unchecked);
  EXPECT_EQ(unchecked.error().message,
            "invalid value '80' for '--port <PORT>': no check named 'port' was given to judge it");
}

}  // namespace
