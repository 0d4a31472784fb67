// The wording of errors: each problem written from its facts, untrusted
// words escaped and bounded, and the error layout robust to any error value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/error_layout.hpp"
#include "output/errors.hpp"
#include "output/style.hpp"
#include "read/matches_builder.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueKind;
using cmdline::detail::Fault;
using cmdline::detail::Hint;
using cmdline::detail::Problem;

// The facts name arguments by their rows in a compiled grammar.
constexpr Arg written[] = {
    {.id = "count", .kind = ValueKind::U64, .long_name = "count"},
    {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
    {.id = "id", .required = true},
    {.id = "message", .short_name = 'm'},
};
constexpr Command holder{.name = "prog", .args = written};
constexpr const auto& table = cmdline::compiled<holder>;
const cmdline::ArgRow& count = table.root().args[0];
const cmdline::ArgRow& all = table.root().args[1];
const cmdline::ArgRow& id = table.root().args[2];
const cmdline::ArgRow& message = table.root().args[3];

// One fault and what it must become. The fault holds pointers to the arguments above, which works
// because those live as long as the program.
struct Row {
  Fault fault;
  ErrorKind kind;
  std::string message;
};

TEST(Messages, EachProblemIsWordedFromItsFacts) {
  const Row rows[] = {
      {{.problem = Problem::UnexpectedArgument, .word = "-x"},
       ErrorKind::UnknownArgument,
       "unexpected argument '-x' found"},
      {{.problem = Problem::UnrecognizedSubcommand, .word = "sned"},
       ErrorKind::InvalidSubcommand,
       "unrecognized subcommand 'sned'"},
      {{.problem = Problem::MissingSubcommand, .command = "prog group", .names = {"a", "b"}},
       ErrorKind::MissingSubcommand,
       "'prog group' requires a subcommand but one was not provided\n  [subcommands: a, b]"},
      {{.problem = Problem::ValueRequired, .arg = &count},
       ErrorKind::InvalidValue,
       "a value is required for '--count <COUNT>' but none was supplied"},
      {{.problem = Problem::UnexpectedValue, .word = "yes", .arg = &all},
       ErrorKind::TooManyValues,
       "unexpected value 'yes' for '--all' found; it takes no value"},
      {{.problem = Problem::RepeatedArgument, .arg = &message},
       ErrorKind::ArgumentConflict,
       "the argument '-m <MESSAGE>' cannot be used multiple times"},
      {{.problem = Problem::Conflict, .arg = &all, .other = &count},
       ErrorKind::ArgumentConflict,
       "the argument '--all' cannot be used with '--count <COUNT>'"},
      {{.problem = Problem::InvalidValue, .word = "1e3", .arg = &count, .reason = "why"},
       ErrorKind::ValueValidation,
       "invalid value '1e3' for '--count <COUNT>': why"},
      {{.problem = Problem::InvalidUtf8, .word = "a\xff", .arg = &id},
       ErrorKind::InvalidUtf8,
       "invalid UTF-8 was detected in the value 'a\\xFF' for '<ID>'"},
      {{.problem = Problem::InvalidUtf8, .word = "\xc3"},
       ErrorKind::InvalidUtf8,
       "invalid UTF-8 was detected in the argument '\\xC3'"},
      {{.problem = Problem::MissingRequired, .args = {&id, &count}},
       ErrorKind::MissingRequiredArgument,
       "the following required arguments were not provided:\n  <ID>\n  --count <COUNT>"},
      {{.problem = Problem::UnexpectedArgument, .word = "-5", .arg = &count},
       ErrorKind::UnknownArgument,
       "unexpected argument '-5' found; negative numbers are not accepted for '--count "
       "<COUNT>': a whole number is expected, in digits, a '+' "
       "before them allowed"},
      {{.problem = Problem::UnexpectedArgument,
        .word = "c",
        .command = "prog run",
        .taken = {{"a", &id}, {"b\n", &message}, {"x", &id}}},
       ErrorKind::UnknownArgument,
       "unexpected argument 'c' found\n  'a' was taken as <ID>, 'b\\n' as [MESSAGE] and 'x' as "
       "<ID>; 'prog run' takes no more words"},
  };
  for (const Row& row : rows) {
    const cmdline::Error error = cmdline::detail::error_of(row.fault);
    EXPECT_EQ(error.kind, row.kind) << row.message;
    EXPECT_EQ(error.message, row.message);
  }
}

// Hands hand-made tips to tip_of. The order of the names carries meaning: in OptionOfSubcommand
// the first is the option and the rest are the commands that take it, so '--all', 'prog a', 'prog
// b' must not be reordered.
TEST(Messages, EachTipIsWordedFromItsFacts) {
  struct TipRow {
    cmdline::detail::Tip tip;
    std::string text;
  };
  // Some hints receive a name that their text leaves out: SubcommandNotOption gets '--send' and
  // 'send' but shows only the second, as OptionNotWord does with 'version' and '--version'. The
  // second row checks that a word is escaped in tips too.
  const TipRow rows[] = {
      {{.hint = Hint::PassAsValue, .names = {"<ID>"}, .word = "-5"},
       "to pass '-5' as the value of '<ID>', put '--' before it"},
      {{.hint = Hint::PassAsValue, .names = {"<ID>"}, .word = "-\x1b"},
       "to pass '-\\u{1b}' as the value of '<ID>', put '--' before it"},
      {{.hint = Hint::PassAsOptionValue, .names = {"--count"}, .word = "-5"},
       "to pass '-5' as the value of '--count', join them with '='"},
      {{.hint = Hint::SimilarSubcommands, .names = {"live", "list"}},
       "some similar subcommands exist: 'live', 'list'"},
      {{.hint = Hint::SimilarArgument, .names = {"--list"}}, "a similar argument exists: '--list'"},
      {{.hint = Hint::RemoveDoubleDash, .names = {"list"}},
       "subcommand 'list' exists; to use it, remove the '--' before it"},
      {{.hint = Hint::NestedSubcommand, .names = {"prog live list"}},
       "a subcommand of that name exists: 'prog live list'"},
      {{.hint = Hint::OptionOfSubcommand, .names = {"--all", "prog a", "prog b"}},
       "'--all' is an argument of the subcommands 'prog a', 'prog b'; give it after the "
       "subcommand"},
      {{.hint = Hint::CommandOneLevelUp, .names = {"setup", "prog"}},
       "'setup' is a command of 'prog', one level up"},
      {{.hint = Hint::OptionOfParent, .names = {"-V", "prog"}},
       "'-V' is an argument of 'prog', not of its subcommands"},
      {{.hint = Hint::PositionalByName, .names = {"--id", "[ID]"}},
       "'[ID]' is given by its position, not as '--id'"},
      {{.hint = Hint::SubcommandNotOption, .names = {"--send", "send"}},
       "'send' is a subcommand; give it without '--'"},
      {{.hint = Hint::OptionNotWord, .names = {"version", "--version"}},
       "'--version' is an option; give it with its dashes"},
      {{.hint = Hint::HelpBeforeCommand, .names = {"prog doctor"}},
       "for the help of 'prog doctor', put 'help' before the command's name"},
  };
  // Only the text is compared here; the emphasis spans of a tip play no part in this test.
  for (const TipRow& row : rows) EXPECT_EQ(cmdline::detail::tip_of(row.tip).text, row.text);
}

// A word is shown up to 200 characters, then an ellipsis and its full size in bytes. The limit
// counts characters as shown, not bytes: 199 y's and one two-byte letter fit, though they are 201
// bytes, while 199 y's and an escape character do not, since that is written with six characters.
TEST(Messages, UntrustedWordsAreEscapedAndBounded) {
  struct WordRow {
    std::string word;
    std::string shown;
  };
  // Fifty past the limit, so the row expects 200 y's and the note of 250 bytes.
  const std::string long_word(250, 'y');
  const WordRow rows[] = {
      {"plain", "'plain'"},
      {"x\x1b]0;pwned\a\x1b[2J\rfake", "'x\\u{1b}]0;pwned\\u{7}\\u{1b}[2J\\rfake'"},
      {"c\nerror: forged", "'c\\nerror: forged'"},
      {"\xc2\x9b"
       "2J",
       "'\\u{9b}2J'"},  // C1 control sequence introducer
      {"\x1b[0m", "'\\u{1b}[0m'"},
      {"a\xff\xfe", "'a\\xFF\\xFE'"},
      {"back\\slash", "'back\\\\slash'"},  // so that no escape can be forged
      {"caf\u00e9 \u6f22", "'caf\u00e9 \u6f22'"},
      // The skin-tone modifiers are printable, the first and last of them
      // too; the combining mark before and after their range is not.
      {"\U0001F44D\U0001F3FB \U0001F44D\U0001F3FF", "'\U0001F44D\U0001F3FB \U0001F44D\U0001F3FF'"},
      {"\U0001F3FB", "'\U0001F3FB'"},
      {"\u0301", "'\\u{301}'"},
      {long_word, "'" + std::string(200, 'y') + "\u2026' (250 bytes)"},
      // Cut between characters, never inside an escape or a sequence.
      {std::string(199, 'y') + "\x1b" + "yy", "'" + std::string(199, 'y') + "\u2026' (202 bytes)"},
      {std::string(199, 'y') + "\u00e9\u00e9",
       "'" + std::string(199, 'y') + "\u00e9\u2026' (203 bytes)"},
  };
  for (const WordRow& row : rows) {
    // word() adds the single quotes itself, which is why the expected texts carry them, with the
    // ellipsis inside and the byte count outside.
    EXPECT_EQ(cmdline::detail::Message().word(row.word).done().text, row.shown);
  }
}

TEST(Messages, ErrorTextShowsNoControlOfItsOwnWords) {
  // A word from the command line reaches every part of the layout: message,
  // tip and (through the program name) the usage line.
  static constexpr Arg args[] = {{.id = "id", .required = true}};
  constexpr Command root{.name = "prog", .args = args};
  // One word with a colour sequence, a carriage return, a newline, a bell, a C1 control in UTF-8,
  // DEL and a byte that no UTF-8 text holds.
  const std::string hostile = "\x1b[31m\r\n\a\xc2\x9b\x7f\xff";
  const std::string program = "/bin/" + hostile;
  // The leading dash makes the parser meet the word as an unknown option, so the parse fails and
  // the word is quoted in the error, instead of being taken as the id.
  const std::string option = "-" + hostile;
  // These are views into the two strings above, which therefore have to outlive the parse.
  const std::vector<std::string_view> words{program, option};
  const auto matches = cmdline::parse(root, words);
  ASSERT_FALSE(matches);
  for (const bool color : {false, true}) {
    std::string text = cmdline::error_text(matches.error(), {.color = color});
    // Take out the engine's own styles; nothing else may remain.
    for (std::size_t at; (at = text.find("\x1b[")) != std::string::npos;) {
      // A style runs from the escape character to the next 'm'. For "\x1b[1;31m" found at 0, end
      // is 6, the code is the four characters "1;31", and seven bytes are erased. Each pass
      // shortens the text, so searching again from the start comes to an end.
      const std::size_t end = text.find('m', at);
      ASSERT_NE(end, std::string::npos);
      const std::string code = text.substr(at + 2, end - at - 2);
      // Anything but digits and semicolons before the 'm' is not a plain style, for instance a
      // sequence that clears the screen and merely has an 'm' somewhere after it.
      ASSERT_TRUE(code.find_first_not_of("0123456789;") == std::string::npos) << code;
      text.erase(at, end - at + 1);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Where char is signed, bytes from 0x80 up would be negative and fail the comparison with
      // 0x20, so they are compared as unsigned.
      const auto byte = static_cast<unsigned char>(text[i]);
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << "byte " << i << ": " << text;
      // In UTF-8 the C1 controls, U+0080 to U+009F, are 0xc2 followed by 0x80 to 0x9f; from 0xa0
      // on the character is no longer a control.
      if (byte == 0xc2 && i + 1 < text.size()) {
        EXPECT_FALSE(static_cast<unsigned char>(text[i + 1]) < 0xa0) << text;
      }
    }
  }
}

TEST(Messages, TheErrorLayoutTakesAnyErrorValue) {
  // Spans need not fit the message: a hand-made error is shown, not thrown on.
  cmdline::Error error = cmdline::raw_error(ErrorKind::UnknownArgument, "short");
  // A span is a begin and an end, not a length: {1, 3} marks "ho" in "short". It is the only one
  // of the four to be drawn. The first ends past the five bytes, the second ends before it begins,
  // and the last starts inside the one already drawn.
  cmdline::detail::ErrorLayout::message_spans(error) = {{2, 400, cmdline::Emphasis::Invalid},
                                                        {9, 3, cmdline::Emphasis::Valid},
                                                        {1, 3, cmdline::Emphasis::Literal},
                                                        {0, 2, cmdline::Emphasis::Literal}};
  // The span begins past the three bytes of "tip" and ends before it begins, so the tip is
  // expected without emphasis.
  error.tips = {{"tip", {{5, 1, cmdline::Emphasis::Valid}}}};
  // The error comes from no parse, so the text has no usage line and the closing hint names
  // '--help' without a command.
  EXPECT_EQ(cmdline::error_text(error, {.color = true}),
            "\x1b[1;31merror:\x1b[0m s\x1b[1mho\x1b[0mrt\n\n  \x1b[1;32mtip:\x1b[0m tip\n\nFor "
            "more information, try '\x1b[1m--help\x1b[0m'.\n");
}

TEST(Messages, MatchesOwnTheirIds) {
  cmdline::Matches matches;
  cmdline::detail::MatchesBuilder::add(matches,
                                       std::string("a-temporary-id-longer-than-any-small-string"),
                                       std::string("v"), 1, cmdline::ValueSource::CommandLine);
  EXPECT_TRUE(matches.contains_id("a-temporary-id-longer-than-any-small-string"));
  EXPECT_EQ(matches.take_one<std::string>("a-temporary-id-longer-than-any-small-string"), "v");
}

// Every error made from a fault carries the same facts, whichever stage
// made it: the word and each argument concerned, the other one of a pair
// included.
TEST(Messages, AnErrorOfAFaultCarriesAllItsArguments) {
  const cmdline::Error error =
      cmdline::detail::error_of({.problem = Problem::Conflict, .arg = &all, .other = &count});
  EXPECT_EQ(error.arguments, (std::vector<std::string>{"--all", "--count <COUNT>"}));
  EXPECT_EQ(error.argument, "--all");
}

// One value is held in place and a second moves all to the heap: the
// values keep their order across that move, whether the room for a list
// was asked for before its first value, after it, or never.
TEST(Messages, ValuesKeepTheirOrderWhenTheyOutgrowOne) {
  for (const int reserve_after : {-1, 0, 1, 2}) {
    cmdline::Values values;
    for (int i = 0; i < 4; ++i) {
      if (i == reserve_after) values.reserve(4);
      values.push_back(std::string(1, static_cast<char>('a' + i)));
    }
    std::string seen;
    for (const cmdline::Value& value : values) seen += std::get<std::string>(value);
    EXPECT_EQ(seen, "abcd") << "reserved after " << reserve_after;
    EXPECT_EQ(std::get<std::string>(values.front()), "a");
    EXPECT_THROW(static_cast<void>(values.at(4)), std::out_of_range);
  }
  cmdline::Values one;
  EXPECT_TRUE(one.empty());
  one.push_back(true);
  EXPECT_EQ(one.size(), 1U);
  EXPECT_EQ(one.end() - one.begin(), 1);
}

// Taking an argument leaves every other one to be taken, by id and value.
TEST(Messages, TakingOneLeavesTheOthers) {
  cmdline::Matches matches;
  for (const std::string name : {"a", "b", "c", "d"}) {
    cmdline::detail::MatchesBuilder::add(matches, name, std::string(name + "!"), 1,
                                         cmdline::ValueSource::CommandLine);
  }
  EXPECT_EQ(matches.take_one<std::string>("b"), "b!");
  EXPECT_FALSE(matches.contains_id("b"));
  EXPECT_EQ(matches.take_one<std::string>("a"), "a!");
  // A list is looped over at once from take_list; none given is empty.
  std::string looped;
  for (const std::string& value : matches.take_list<std::string>("d")) looped += value;
  EXPECT_EQ(looped, "d!");
  EXPECT_TRUE(matches.take_list<std::string>("d").empty());
  EXPECT_EQ(matches.take_one<std::string>("c"), "c!");
  EXPECT_EQ(matches.take_one<std::string>("c"), std::nullopt);
}

}  // namespace

namespace {

// The bytes tested below are not valid text, so failure messages print them through this instead
// of raw.
std::string escaped(std::string_view bytes) {
  std::string out;
  cmdline::append_escaped(out, bytes);
  return out;
}

// A text argument takes a word only if it is UTF-8; every malformed shape
// is refused, whatever bytes follow the word in memory.
TEST(Utf8, ValuesMustBeWellFormed) {
  static constexpr cmdline::Arg args[] = {{.id = "text", .required = true}};
  static constexpr cmdline::Command root{.name = "prog", .args = args};
  // The first word is the program's name and the second fills the one required positional. No word
  // tested starts with a dash, so its encoding alone decides whether the parse succeeds.
  const auto parses = [](std::string_view word) {
    const std::vector<std::string_view> words{"prog", word};
    return cmdline::parse(root, words).has_value();
  };
  // The overlong forms all spell '/', 0x2f, in more bytes than it needs: 0xc0 0xaf, and the same
  // with one or two 0x80 bytes of padding after a longer lead.
  for (std::string_view bad : {
           "\x80",          // a continuation byte alone
           "a\xbf",         // stray continuation after ASCII
           "\xc3",          // truncated two-byte sequence
           "\xe2\x82",      // truncated three-byte sequence
           "\xf0\x9f\x98",  // truncated four-byte sequence
           "\xc0\xaf",
           "\xc1\xbf",              // overlong two-byte forms
           "\xe0\x80\xaf",          // overlong three-byte form
           "\xf0\x80\x80\xaf",      // overlong four-byte form
           "\xed\xa0\x80",          // a surrogate (U+D800)
           "\xed\xbf\xbf",          // a surrogate (U+DFFF)
           "\xf4\x90\x80\x80",      // past U+10FFFF
           "\xf8\x88\x80\x80\x80",  // five-byte form
           "\xfe",
           "\xff",
       }) {
    EXPECT_FALSE(parses(bad)) << escaped(bad);
  }
  // These are the edges of the valid ranges: the last one-byte character, the first and last of
  // two bytes, the first of three, the neighbours of the surrogates, U+D7FF and U+E000, then
  // U+FFFF, U+10000 and U+10FFFF.
  for (std::string_view good :
       {"\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80",
        "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf"}) {
    EXPECT_TRUE(parses(good)) << escaped(good);
  }
  // A word that ends where the next bytes would complete or break a
  // sequence is judged on its own bytes only.
  const std::string buffer = "caf\xc3\xa9\xff\xff";
  EXPECT_TRUE(parses(std::string_view(buffer).substr(0, 5)));
  // Four bytes end on the lead 0xc3. Its continuation is next in the buffer but outside the view,
  // so a check that reads past the end would wrongly accept the word.
  EXPECT_FALSE(parses(std::string_view(buffer).substr(0, 4)));
  const std::string completed = "x\xe2\x82\xac";
  // The same for three bytes: the view stops before 0xac, which would complete the character.
  EXPECT_FALSE(parses(std::string_view(completed).substr(0, 3)));
}

// A grammar whose group has no help for an empty command line: the error
// for a missing subcommand lists what it takes.
TEST(Errors, AMissingSubcommandListsTheSubcommands) {
  static constexpr cmdline::Command inner[] = {
      {.name = "a"}, {.name = "b"}, {.name = "c", .hidden = true}};
  static constexpr cmdline::Command groups[] = {
      {.name = "group", .subcommand_required = true, .subcommands = inner}};
  static constexpr cmdline::Command root{.name = "prog", .subcommands = groups};
  const std::vector<std::string_view> words{"/bin/prog", "group"};
  const auto matches = cmdline::parse(root, words);
  ASSERT_FALSE(matches);
  EXPECT_EQ(cmdline::kind_name(matches.error().kind), "missing subcommand");
  // The list leaves out the hidden 'c' and ends with 'help', which the grammar does not declare:
  // the engine adds it.
  EXPECT_EQ(cmdline::error_text(matches.error()),
            "error: 'prog group' requires a subcommand but one was not provided\n"
            "  [subcommands: a, b, help]\n"
            "\n"
            "Usage: prog group <COMMAND>\n"
            "\n"
            "For more information, try 'prog group --help'.\n");
}

}  // namespace

namespace {

// The help of timeout already states its default in words, so no bracketed note may follow it; the
// help of mode does not, so it gets one.
TEST(Help, ADefaultIsShownOnceAndNeverSplit) {
  static constexpr cmdline::Arg args[] = {
      {.id = "mode", .help = "How to wait for the next message", .default_value = "listen"},
      {.id = "timeout",
       .kind = cmdline::ValueKind::U64,
       .help = "Milliseconds (default: 500)",
       .long_name = "timeout",
       .default_value = "500"}};
  static constexpr cmdline::Command root{.name = "prog", .args = args};
  // "[default: listen]" is 17 characters long and fits on a line even at the narrowest width
  // tried. Trying each width up to 80 moves the line breaks through the text, and a break inside
  // the note would make the search for it fail.
  for (std::size_t width = 20; width <= 80; ++width) {
    const std::string help = cmdline::help_text(root, {}, "prog", {.width = width});
    EXPECT_NE(help.find("[default: listen]"), std::string::npos) << width << "\n" << help;
    EXPECT_EQ(help.find("[default: 500]"), std::string::npos) << width << "\n" << help;
  }
}

}  // namespace
