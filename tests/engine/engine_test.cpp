// The engine's word-reading conventions, on a small grammar of its own:
// one row per behaviour, command line in, matches or error kind out.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "output/style.hpp"
#include "text/similarity.hpp"
#include "text/text.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueKind;

// The order of these entries is part of each expected string, since summary() walks them as
// declared. An option that was not given and has no default prints nothing, while 'mode' falls
// back to 'listen' and the two flags print false. So a new flag or default here changes the
// expected text of the run rows below. The conflict is declared on 'offline' alone, though the
// rows expect it from either side.
constexpr Arg run_args[] = {
    {.id = "id", .required = true},
    {.id = "mode", .default_value = "listen"},
    {.id = "count", .kind = ValueKind::U64, .long_name = "count"},
    {.id = "limit", .kind = ValueKind::U32, .long_name = "limit"},
    {.id = "name", .long_name = "name"},
    {.id = "message", .long_name = "message", .short_name = 'm'},
    {.id = "file", .kind = ValueKind::Path, .long_name = "file"},
    {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
    {.id = "offline",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "offline",
     .conflicts_with = "all"},
};
// Two positionals and a flag: 'first' takes one word, and 'rest' is a trailing list that may stay
// empty. The flag is declared last, so 'loud' ends the summary even when it came first on the
// line.
constexpr Arg tail_args[] = {
    {.id = "first", .required = true},
    {.id = "rest", .action = Action::Append, .trailing = true},
    {.id = "loud", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "loud"},
};
// Neither has arguments, so a line that reaches one ends its summary at the name, as in "group:
// a:".
constexpr Command group_subcommands[] = {{.name = "a"}, {.name = "b"}};
// 'apple' and 'banana' have only short names, which is why the messages about them say '-a' and
// '-b', while 'cherry' is shown by its long name and takes a value.
constexpr Arg pick_args[] = {
    {.id = "apple", .kind = ValueKind::Flag, .action = Action::SetTrue, .short_name = 'a'},
    {.id = "banana", .kind = ValueKind::Flag, .action = Action::SetTrue, .short_name = 'b'},
    {.id = "cherry", .long_name = "cherry"},
};
// The members are argument ids, not option names, so each must match an id in pick_args.
constexpr std::string_view one_fruit[] = {"apple", "banana", "cherry"};
// Help lists the shown commands in this order, and the index that subcommand_index() gives counts
// along it. 'secret' and 'pick' are hidden: they still parse by name, but help leaves them out.
constexpr Command subcommands[] = {
    {.name = "run", .about = "Run one", .args = run_args},
    {.name = "tail", .args = tail_args},
    {.name = "group",
     .subcommand_required = true,
     .help_when_empty = true,
     .subcommands = group_subcommands},
    {.name = "secret", .hidden_alias = "hush", .hidden = true},
    {.name = "pick",
     .hidden = true,
     .group = cmdline::ArgGroup{.id = "fruit", .multiple = false, .members = one_fruit},
     .args = pick_args},
};
// The version is what gives the root its -V option; run declares none, so '-V' after it is an
// unexpected argument. With help_when_empty a line of no words is answered with help instead of an
// empty match.
constexpr Command root{.name = "prog",
                       .about = "A test program",
                       .version = "1.2.3",
                       .help_when_empty = true,
                       .subcommands = subcommands};

// The table is checked while compiling, so a fault in it stops the build before a row can fail for
// a confusing reason.
static_assert(cmdline::sound_grammar<root>);

// Writes a value so that the row also shows which type was stored: text in quotes, a path after
// "path:", a 32-bit number with a "u32" ending and a 64-bit unsigned one bare. Thus count=750 and
// limit=4294967295u32 can't be mistaken for each other's kind.
std::string show(const cmdline::Value& value) {
  // std::visit needs a call that fits each alternative of the variant, so a type added to Value
  // needs an overload here. The overloads take the exact types, since a number that had to convert
  // could match several of them equally well.
  struct {
    std::string operator()(const std::string& text) const { return "'" + text + "'"; }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::uint64_t number) const { return std::to_string(number); }
    std::string operator()(std::uint32_t number) const { return std::to_string(number) + "u32"; }
    // The native form is used as it is, with no conversion, so a path that is not valid UTF-8 can
    // be compared byte for byte, as the '\xff' row for --file does.
    std::string operator()(const std::filesystem::path& path) const {
      return "path:" + path.native();
    }
    std::string operator()(std::int64_t number) const { return std::to_string(number) + "i64"; }
    std::string operator()(double number) const { return std::to_string(number) + "f64"; }
  } visitor;
  return std::visit(visitor, value);
}

// "run: id='x' mode='listen' all=false": the leaf command and every value it
// holds, in declaration order.
std::string summary(cmdline::Matches matches, const Command& command) {
  // Walks down one level a turn, keeping the matches and the grammar's Command in step, then
  // prints the arguments of the level where it stopped. Values given to the commands above are not
  // shown.
  std::string out;
  const Command* current = &command;
  // Each take moves the subcommand's matches out of its parent, which is why the function owns its
  // Matches by value. The loop ends at the level that has no subcommand.
  while (auto sub = matches.take_subcommand()) {
    for (const Command& candidate : current->subcommands) {
      // The name compared is the declared one even when the line used an alias: 'hush' is reported
      // as 'secret'. Setting current inside the loop is harmless, because the range was fixed when
      // the loop began.
      if (candidate.name == sub->first) current = &candidate;
    }
    out += sub->first + ": ";
    matches = std::move(sub->second);
  }
  for (const Arg& arg : current->args) {
    // A null entry means the argument was neither given nor filled by a default, so it leaves no
    // trace in the summary.
    const auto* entry = matches.find(arg.id);
    if (entry == nullptr) continue;
    out += std::string(arg.id) + "=";
    // Only a list has more than one value here; they are joined by commas, as in rest='-b','c'.
    for (std::size_t i = 0; i < entry->values.size(); ++i) {
      out += (i ? "," : "") + show(entry->values[i]);
    }
    out += " ";
  }
  // Both the command part and each argument end in a blank. Dropping the last one turns "secret: "
  // into the "secret:" the rows expect.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

struct Row {
  std::vector<std::string_view> words;  // after the program name
  std::string expected;                 // the summary, or "error: <kind>: <message part>"
};

// Runs one row from words to text. The first word is a full path, as a shell may pass it, while
// the rows expect plain 'prog' in usage lines, so each row also covers the cutting of the path.
std::string outcome(const Row& row) {
  std::vector<std::string_view> words{"/usr/local/bin/prog"};
  words.insert(words.end(), row.words.begin(), row.words.end());
  auto matches = cmdline::parse(root, words);
  if (matches) return summary(std::move(*matches), root);
  // The kind stands before the message so that a row can tell apart two errors with similar
  // wording, or name the kind and only the start of the message.
  return "error: " + std::string(cmdline::kind_name(matches.error().kind)) + ": " +
         matches.error().message;
}

// Runs each row and goes on after a failure, since EXPECT does not leave the function; the words
// are printed so that the failing row can be found.
void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    std::string line;
    for (auto word : row.words) line += std::string(word) + " ";
    const std::string actual = outcome(row);
    // An expected error is a prefix: a row may stop after the part it is about, so a changed
    // ending passes unless the row spells it out. A summary on the other hand must match whole,
    // which catches a value that should not be there.
    if (row.expected.starts_with("error: ")) {
      EXPECT_TRUE(actual.starts_with(row.expected)) << "words: " << line << "\n got: " << actual;
    } else {
      EXPECT_EQ(actual, row.expected) << "words: " << line;
    }
  }
}

// Only the first '=' splits the word, so '--name==5' gives '=5'. An empty text after it is a value
// for a string, fails as a number for --count, and counts as no value for a path. A lone '-' is an
// ordinary value.
TEST(Engine, LongOptionsTakeTheNextWordOrTheTextAfterTheFirstEquals) {
  check({
      {{"run", "x", "--count", "750"},
       "run: id='x' mode='listen' count=750 all=false offline=false"},
      {{"run", "x", "--count=750"}, "run: id='x' mode='listen' count=750 all=false offline=false"},
      {{"run", "x", "--name==5"}, "run: id='x' mode='listen' name='=5' all=false offline=false"},
      {{"run", "x", "--name="}, "run: id='x' mode='listen' name='' all=false offline=false"},
      {{"run", "--name", "-", "x"}, "run: id='x' mode='listen' name='-' all=false offline=false"},
      {{"run", "x", "--count="}, "error: value validation: invalid value '' for '--count <COUNT>'"},
      {{"run", "x", "--file="}, "error: invalid value: a value is required for '--file <FILE>'"},
      {{"run", "x", "--file", "a b"},
       "run: id='x' mode='listen' file=path:a b all=false offline=false"},
  });
}

// One '=' directly after the letter is dropped, so '-mhi' and '-m=hi' mean the same. '-m=' is
// already complete with an empty value, and so the 'y' after it becomes the mode.
TEST(Engine, ShortOptionsTakeTheRestOfTheWordOrTheNextWord) {
  check({
      {{"run", "x", "-m", "hi"}, "run: id='x' mode='listen' message='hi' all=false offline=false"},
      {{"run", "x", "-mhi"}, "run: id='x' mode='listen' message='hi' all=false offline=false"},
      {{"run", "x", "-m=hi"}, "run: id='x' mode='listen' message='hi' all=false offline=false"},
      {{"run", "x", "-m=", "y"}, "run: id='x' mode='y' message='' all=false offline=false"},
      {{"run", "x", "-q"}, "error: unknown argument: unexpected argument '-q' found"},
  });
}

// Positionals are filled in their own order from the words that are left once options and their
// values are taken: in the first row 'x' and 'wait' are id and mode although '--count 1' stands
// between them.
TEST(Engine, OptionsMayStandAnywhereAmongPositionals) {
  check({
      {{"run", "--all", "x", "--count", "1", "wait"},
       "run: id='x' mode='wait' count=1 all=true offline=false"},
      {{"run", "x", "wait", "--all"}, "run: id='x' mode='wait' all=true offline=false"},
  });
}

// The word after an option is not taken as its value when it looks like an option or is '--'. If
// that word is one the command knows, the option lacks its value; if it is unknown, as '-5' or
// '--bogus=1' are, the word itself is reported, without its '=' part.
TEST(Engine, AMissingValueIsReportedAgainstTheOption) {
  check({
      {{"run", "x", "--name"},
       "error: invalid value: a value is required for '--name <NAME>' but none was supplied"},
      {{"run", "x", "--name", "--"},
       "error: invalid value: a value is required for '--name <NAME>'"},
      {{"run", "x", "--name", "--all"},
       "error: invalid value: a value is required for '--name <NAME>'"},
      {{"run", "x", "--name", "-m"},
       "error: invalid value: a value is required for '--name <NAME>'"},
      {{"run", "x", "--count", "-5"}, "error: unknown argument: unexpected argument '-5' found"},
      {{"run", "x", "--count", "--bogus=1"},
       "error: unknown argument: unexpected argument '--bogus' found"},
  });
}

// A repeat is counted by argument, not by spelling, so '-m' followed by '--message' is one too,
// and the message uses the long name for both. Equal or different values make no difference.
TEST(Engine, FlagsTakeNoValueAndNothingRepeats) {
  check({
      {{"run", "x", "--all=true"},
       "error: too many values: unexpected value 'true' for '--all' found"},
      {{"run", "x", "--all", "--all"},
       "error: argument conflict: the argument '--all' cannot be used multiple times"},
      {{"run", "x", "--count", "1", "--count=2"},
       "error: argument conflict: the argument '--count <COUNT>' cannot be used multiple times"},
      {{"run", "x", "-m", "a", "--message", "b"},
       "error: argument conflict: the argument '--message <MESSAGE>' cannot be used multiple "
       "times"},
  });
}

// The first argument named is the one that came first on the line, whichever side declares the
// conflict. A flag left at false does not count as present, or '--offline' alone would clash with
// 'all'.
TEST(Engine, ConflictsBindBothWaysAndNameTheArgumentsInCommandLineOrder) {
  check({
      {{"run", "x", "--offline", "--all"},
       "error: argument conflict: the argument '--offline' cannot be used with '--all'"},
      {{"run", "x", "--all", "--offline"},
       "error: argument conflict: the argument '--all' cannot be used with '--offline'"},
      {{"run", "x", "--offline"}, "run: id='x' mode='listen' all=false offline=true"},
      // A group that takes one member: any two of them conflict.
      {{"pick", "-a", "--cherry", "c"},
       "error: argument conflict: the argument '-a' cannot be used with '--cherry <CHERRY>'"},
      {{"pick", "-b", "-a"},
       "error: argument conflict: the argument '-b' cannot be used with '-a'"},
      {{"pick", "--cherry", "c"}, "pick: apple=false banana=false cherry='c'"},
  });
}

// Moved up, the option would mean what it means to the parent, where the
// user put it after the command they meant: named, with no line to run.
TEST(Engine, AParentsOptionIsNamedButNeverMovedUp) {
  // These tables are static so that their addresses are constants; a constexpr Command could not
  // refer to arrays that live on the stack.
  static constexpr Arg top_args[] = {{.id = "config", .long_name = "config"}};
  static constexpr Arg go_args[] = {{.id = "target", .required = true}};
  static constexpr Command go[] = {{.name = "go", .args = go_args}};
  static constexpr Command top{.name = "top", .args = top_args, .subcommands = go};
  const std::vector<std::string_view> words{"top", "go", "--config", "c.toml", "x"};
  const auto matches = cmdline::parse(top, words);
  ASSERT_FALSE(matches);
  // ASSERT and not EXPECT, because the next check reads tips[0], which must exist.
  ASSERT_FALSE(matches.error().tips.empty());
  EXPECT_EQ(matches.error().tips[0].text,
            "'--config' is an argument of 'top', not of its subcommands");
  // An empty correction means that the error offers no line to run, although the tip explains
  // where the option belongs.
  EXPECT_TRUE(matches.error().corrected.empty());
}

// A program can raise an error of its own after parsing: raw_error makes it from a kind and a
// message, and format_error adds the usage and the help pointer from the path, here for 'run' and
// not for the root.
TEST(Engine, AnErrorAgainstASubcommandNamesItsFullPath) {
  const std::vector<std::string_view> path{"run"};
  const cmdline::Error error = cmdline::format_error(
      cmdline::raw_error(ErrorKind::ValueValidation, "no such perch"), root, path);
  EXPECT_EQ(cmdline::error_text(error),
            "error: no such perch\n"
            "\n"
            "Usage: prog run [OPTIONS] <ID> [MODE]\n"
            "\n"
            "For more information, try 'prog run --help'.\n");
}

// The limits are tried on both sides: 18446744073709551615 is the largest 64-bit value and the
// next number is too large, as 4294967296 is for 32 bits. A number too big even for 64 bits gets
// the same 32-bit message from --limit. Negative values are written with '=', since '-1' as a word
// of its own would be read as an option. '-0' counts as negative, '--1' as no number at all.
TEST(Engine, NumbersAreStrictDecimals) {
  check({
      {{"run", "x", "--count", "0"}, "run: id='x' mode='listen' count=0 all=false offline=false"},
      {{"run", "x", "--count", "18446744073709551615"},
       "run: id='x' mode='listen' count=18446744073709551615 all=false offline=false"},
      {{"run", "x", "--count", "18446744073709551616"},
       "error: value validation: invalid value '18446744073709551616' for '--count <COUNT>': "
       "the number is too large; a whole number from 0 to 18446744073709551615 is expected, in "
       "digits, a '+' before "
       "them allowed"},
      {{"run", "x", "--count", "0x10"},
       "error: value validation: invalid value '0x10' for '--count <COUNT>': a whole number "
       "is expected, in digits, a '+' before them allowed"},
      {{"run", "x", "--count", "1e3"},
       "error: value validation: invalid value '1e3' for '--count <COUNT>': a whole number "
       "is expected, in digits, a '+' before them allowed"},
      {{"run", "x", "--count", " 1"},
       "error: value validation: invalid value ' 1' for '--count <COUNT>': a whole number "
       "is expected, in digits, a '+' before them allowed"},
      {{"run", "x", "--count=-0"},
       "error: value validation: invalid value '-0' for '--count <COUNT>': negative numbers are "
       "not accepted; a whole number is expected, in digits, a '+' "
       "before them allowed"},
      {{"run", "x", "--count=+7"}, "run: id='x' mode='listen' count=7 all=false offline=false"},
      {{"run", "x", "--count=-1"},
       "error: value validation: invalid value '-1' for '--count <COUNT>': negative numbers are "
       "not accepted; a whole number is expected, in digits, a '+' "
       "before them allowed"},
      {{"run", "x", "--count=--1"},
       "error: value validation: invalid value '--1' for '--count <COUNT>': a whole number "
       "is expected, in digits, a '+' before them allowed"},
      {{"run", "x", "--limit", "4294967295"},
       "run: id='x' mode='listen' limit=4294967295u32 all=false offline=false"},
      {{"run", "x", "--limit", "4294967296"},
       "error: value validation: invalid value '4294967296' for '--limit <LIMIT>': the number is "
       "too large; a whole number from 0 to 4294967295 is expected, in digits, a '+' before them "
       "allowed"},
      {{"run", "x", "--limit", "99999999999999999999"},
       "error: value validation: invalid value '99999999999999999999' for '--limit <LIMIT>': "
       "the number is too large; a whole number from 0 to 4294967295 is expected, in digits, a '+' "
       "before them allowed"},
      {{"run", "x", "--limit=-1"},
       "error: value validation: invalid value '-1' for '--limit <LIMIT>': negative numbers are "
       "not accepted; a whole number is expected, in digits, a '+' before "
       "them allowed"},
      {{"run", "x", "--limit=-9223372036854775808"},
       "error: value validation: invalid value '-9223372036854775808' for '--limit <LIMIT>': "
       "negative numbers are not accepted; a whole number is expected, in "
       "digits, a '+' before "
       "them allowed"},
      {{"run", "x", "--limit=-99999999999999999999"},
       "error: value validation: invalid value '-99999999999999999999' for '--limit <LIMIT>': "
       "negative numbers are not accepted; a whole number is expected, in "
       "digits, a '+' before "
       "them allowed"},
  });
}

// The first '--' is dropped and makes all later words positionals, so a second one is data: 'run
// -- x --' sets mode to '--'. It ends the search for subcommands too, which leaves 'run' after
// '--' as an unexpected word. The empty word is a valid id.
TEST(Engine, HyphenWordsAreOptionsUntilDoubleDash) {
  check({
      {{"run", "-5"}, "error: unknown argument: unexpected argument '-5' found"},
      {{"run", "--", "-5"}, "run: id='-5' mode='listen' all=false offline=false"},
      {{"run", "-"}, "run: id='-' mode='listen' all=false offline=false"},
      {{"run", "x", "--", "--all"}, "run: id='x' mode='--all' all=false offline=false"},
      {{"run", "--", "x", "--"}, "run: id='x' mode='--' all=false offline=false"},
      {{"run", ""}, "run: id='' mode='listen' all=false offline=false"},
      {{"run", "x", "y", "z"}, "error: unknown argument: unexpected argument 'z' found"},
      {{"--", "run"}, "error: unknown argument: unexpected argument 'run' found"},
  });
}

// The list begins with the first plain word after 'first', and from there nothing is an option,
// not even '-h' or '--'. Before that point options still work: 'a --loud b' sets the flag. A '--'
// in front of the list is dropped, whereas one inside it is kept.
TEST(Engine, ATrailingListTakesEveryWordAfterItsFirst) {
  check({
      {{"tail", "a"}, "tail: first='a' loud=false"},
      {{"tail", "a", "b", "-x", "--loud", "--", "c"},
       "tail: first='a' rest='b','-x','--loud','--','c' loud=false"},
      {{"tail", "--loud", "a", "b"}, "tail: first='a' rest='b' loud=true"},
      {{"tail", "a", "--loud", "b"}, "tail: first='a' rest='b' loud=true"},
      {{"tail", "a", "--", "-b", "c"}, "tail: first='a' rest='-b','c' loud=false"},
      {{"tail", "a", "-h"}, "error: display help: "},
      {{"tail", "a", "b", "-h"}, "tail: first='a' rest='b','-h' loud=false"},
      {{"tail", "a", "--bogus", "b"},
       "error: unknown argument: unexpected argument '--bogus' found"},
  });
}

// Names must match in full and in case, so neither 'Run' nor 'ru' finds 'run'. A lone '--' after
// 'group' is treated as an empty line. Bytes that are not UTF-8 are refused for text, but a path
// keeps them, since file names may hold such bytes.
TEST(Engine, SubcommandsAliasesAndHiddenCommands) {
  check({
      {{"secret"}, "secret:"},
      {{"hush"}, "secret:"},
      {{"Run", "x"}, "error: invalid subcommand: unrecognized subcommand 'Run'"},
      {{"ru", "x"}, "error: invalid subcommand: unrecognized subcommand 'ru'"},
      {{"group", "a"}, "group: a:"},
      {{"group", "c"}, "error: invalid subcommand: unrecognized subcommand 'c'"},
      {{"group", "--"}, "error: display help on missing argument or subcommand: "},
      {{"group"}, "error: display help on missing argument or subcommand: "},
      {{}, "error: display help on missing argument or subcommand: A test program"},
      {{"\xff"}, "error: invalid UTF-8: invalid UTF-8 was detected in the argument '\\xFF'"},
      {{"run", "\xff"},
       "error: invalid UTF-8: invalid UTF-8 was detected in the value '\\xFF' for '<ID>'"},
      {{"run", "x", "--file", "\xff"},
       "run: id='x' mode='listen' file=path:\xff all=false offline=false"},
  });
}

// Words are read from left to right and the first that settles the outcome wins: '-h' before
// '--bogus' gives help, after it the error. Help is given before required arguments are checked,
// so 'run --help' needs no id. 'help' walks a path of subcommands and accepts a hidden alias,
// answering with the declared name.
TEST(Engine, HelpAndVersionAreRequestsAnsweredWhereTheyStand) {
  check({
      {{"--help"}, "error: display help: A test program\n\nUsage: prog [COMMAND]"},
      {{"help"}, "error: display help: A test program"},
      {{"help", "run"}, "error: display help: Run one\n\nUsage: prog run [OPTIONS] <ID> [MODE]"},
      {{"help", "hush"}, "error: display help: Usage: prog secret"},
      {{"help", "group", "a"}, "error: display help: Usage: prog group a"},
      {{"help", "nope"}, "error: invalid subcommand: unrecognized subcommand 'nope'"},
      {{"help", "-h"}, "error: display help: Print this message or the help"},
      {{"help", "run", "--help"}, "error: display help: Run one"},
      {{"help", "run", "x"}, "error: invalid subcommand: unrecognized subcommand 'x'"},
      {{"run", "--help"}, "error: display help: Run one"},
      {{"run", "-h", "--bogus"}, "error: display help: Run one"},
      {{"run", "--bogus", "-h"}, "error: unknown argument: unexpected argument '--bogus' found"},
      {{"run", "--", "-h"}, "run: id='-h' mode='listen' all=false offline=false"},
      {{"-V"}, "error: display version: prog 1.2.3\n"},
      {{"--version"}, "error: display version: prog 1.2.3\n"},
      {{"run", "x", "-V"}, "error: unknown argument: unexpected argument '-V' found"},
  });
}

// The second row has two faults, a conflict and no id, and expects the conflict; so conflicts are
// checked before required arguments. Swapping the two checks would change which fault a user is
// told of.
TEST(Engine, ChecksAfterTheWordsRunInTheirFixedOrder) {
  check({
      {{"run"},
       "error: missing required argument: the following required arguments were not provided:\n  "
       "<ID>"},
      {{"run", "--all", "--offline"}, "error: argument conflict: "},
      {{"tail", "--loud"},
       "error: missing required argument: the following required arguments were not provided:\n  "
       "<FIRST>"},
  });
}

// The id is already 'x', so '-5' could only have been the mode, and the tip names that argument.
// The corrected line puts '--' just before the word and keeps the rest as typed.
TEST(Engine, ErrorTextHasTheMessageTipUsageAndPointer) {
  const std::vector<std::string_view> words{"prog", "run", "x", "-5"};
  const auto matches = cmdline::parse(root, words);
  ASSERT_FALSE(matches);
  EXPECT_EQ(cmdline::error_text(matches.error()),
            "error: unexpected argument '-5' found\n"
            "\n"
            "  tip: to pass '-5' as the value of '<MODE>', put '--' before it\n"
            "  try: prog run x -- -5\n"
            "\n"
            "Usage: prog run [OPTIONS] <ID> [MODE]\n"
            "\n"
            "For more information, try 'prog run --help'.\n");
}

// The text column stands two blanks after the widest entry, '-m, --message <MESSAGE>', so a longer
// option name shifts the help line too. Options without a short name are indented to keep the long
// names in one column. The default of 'mode' is shown beside it.
TEST(Engine, HelpTextListsSectionsInOrderAndHidesHiddenEntries) {
  const std::vector<std::string_view> path{"run"};
  EXPECT_EQ(cmdline::help_text(root, path, "prog"),
            "Run one\n"
            "\n"
            "Usage: prog run [OPTIONS] <ID> [MODE]\n"
            "\n"
            "Arguments:\n"
            "  <ID>\n"
            "  [MODE]  [default: listen]\n"
            "\n"
            "Options:\n"
            "      --count <COUNT>\n"
            "      --limit <LIMIT>\n"
            "      --name <NAME>\n"
            "  -m, --message <MESSAGE>\n"
            "      --file <FILE>\n"
            "      --all\n"
            "      --offline\n"
            "  -h, --help               Print help\n");
  // An empty path means the root. Its list lacks 'secret' and 'pick', and ends with the built-in
  // 'help', which subcommands does not declare.
  EXPECT_EQ(cmdline::help_text(root, {}, "prog"),
            "A test program\n"
            "\n"
            "Usage: prog [COMMAND]\n"
            "\n"
            "Commands:\n"
            "  run    Run one\n"
            "  tail\n"
            "  group\n"
            "  help   Print this message or the help of the given subcommand(s)\n"
            "\n"
            "Options:\n"
            "  -h, --help     Print help\n"
            "  -V, --version  Print version\n");
}

// Help, messages and usage break lines by one rule; a newline of a text's
// own is a line break wherever it is laid out.
TEST(Wrapping, HelpAndMessagesBreakAlike) {
  using cmdline::detail::append_wrapped;
  // The text is 45 characters long, so width 80 keeps it on one line and the smaller widths break
  // it. At width 5 'epsilon' is longer than a line, and with indent 4 a single column is left,
  // which tries the case where a word can't fit.
  const std::string text = "alpha beta gamma delta epsilon zeta eta theta";
  for (const std::size_t width : {5U, 10U, 16U, 25U, 80U}) {
    for (const std::size_t indent : {0U, 4U}) {
      // The caller has already written the first line's indent, as help does with an option's
      // name; append_wrapped uses the indent for the lines that follow. The message form gets the
      // same blanks put in front to compare like with like.
      std::string help(indent, ' ');
      append_wrapped(help, text, indent, width);
      const std::string message = std::string(indent, ' ') +
                                  cmdline::detail::wrapped({text, {}}, width, indent, indent).text;
      EXPECT_EQ(help, message) << width << " " << indent;
    }
  }
  // This start is six characters wide, equal to the indent passed, so the line after the newline
  // begins under the 'f' of 'first'.
  std::string row = "  -x  ";
  append_wrapped(row, "first line\nsecond", 6, 80);
  EXPECT_EQ(row, "  -x  first line\n      second");
  // The last argument is kept in one piece: it moves to a new line and is not broken at its
  // blanks, although its 14 characters exceed the width of 6.
  std::string tailed;
  append_wrapped(tailed, "a b", 0, 6, "[default: x y]");
  EXPECT_EQ(tailed, "a b\n[default: x y]");
}

// Help is escaped where it would act on a terminal, wherever in the text
// the character stands: the scan takes eight plain bytes a step, so each
// place within and across a step is tried.
TEST(Wrapping, EveryPlaceOfAnActingCharacterIsEscaped) {
  using cmdline::detail::append_wrapped;
  // The entries are one to three bytes long. The longest can lie across a step of eight: at place
  // 6 it covers bytes 6, 7 and 8.
  for (const std::string_view acting : {"\x1b", "\x7f", "\x9b", "\xe2\x80\xae"}) {
    // Places 0 to 17 cover two whole steps and the start of a third, so a fault that shows only
    // after the first step is caught as well.
    for (std::size_t at = 0; at <= 17; ++at) {
      const std::string plain(at, 'a');
      std::string shown;
      // Ten plain bytes follow, so that the character is tried with text behind it, and the width
      // of 200 keeps line breaks out of the result.
      append_wrapped(shown, plain + std::string(acting) + "bcdefghijk", 0, 200);
      EXPECT_EQ(shown.find(acting), std::string::npos) << at;
      // The backslash must come directly after the plain part: nothing before the character may be
      // lost or changed.
      EXPECT_TRUE(shown.starts_with(plain + "\\")) << at << " " << shown;
    }
  }
}

TEST(Engine, ARequestTheMatchesCannotAnswerIsAFaultOfTheProgram) {
  // A misspelt id or another type than the argument's kind is said in
  // every build, and takes nothing: the right request still finds it.
  const std::vector<std::string_view> words{"prog", "run", "w", "--count", "5"};
  auto matches = cmdline::parse(root, words);
  ASSERT_TRUE(matches.has_value());
  // The subcommand's matches are moved out and held here, so the calls below all work on one
  // object and can see what an earlier one took.
  cmdline::Matches run = std::move(matches->take_subcommand()->second);
  EXPECT_THROW((void)run.take_one<std::string>("cuont"), std::invalid_argument);
  // The type must be the one the kind stores. A value of 5 would fit 32 bits, but 'count' is
  // declared as U64, so the request is refused and not converted.
  EXPECT_THROW((void)run.take_one<std::uint32_t>("count"), std::invalid_argument);
  EXPECT_THROW((void)run.take_all<bool>("count"), std::invalid_argument);
  // value_of gives a pointer to the value and leaves it there, which the take on the next line
  // proves.
  EXPECT_EQ(*run.value_of<std::uint64_t>("count"), 5U);  // read in place, left
  EXPECT_EQ(run.take_one<std::uint64_t>("count"), 5U);
  // Taken again is no "not given": said, as a wrong id is.
  EXPECT_THROW((void)run.take_one<std::uint64_t>("count"), std::invalid_argument);
  // take_all is refused in the same way: an empty list here would look as if the argument had not
  // been given.
  EXPECT_THROW((void)run.take_all<std::uint64_t>("count"), std::invalid_argument);
  EXPECT_EQ(run.take_one<std::string>("id"), "w");
  // Three outcomes have to be told apart: an argument not given is a null pointer here and nullopt
  // from take_one, while a wrong or repeated request throws.
  EXPECT_EQ(run.value_of<std::string>("name"), nullptr);
  EXPECT_EQ(run.take_one<std::string>("name"), std::nullopt);  // an argument not given
  EXPECT_THROW((void)run.value_of<std::uint32_t>("count"), std::invalid_argument);
}

TEST(Engine, MatchesCanBeLookedAtInPlace) {
  const std::vector<std::string_view> words{"prog", "run", "w", "--count", "5"};
  auto matches = cmdline::parse(root, words);
  ASSERT_TRUE(matches.has_value());
  // Through a const reference only calls that leave the matches unchanged compile, so the checks
  // that follow can't take anything by mistake.
  const cmdline::Matches& seen = *matches;
  const auto run = seen.subcommand();
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->name, "run");
  const cmdline::Matches::Entry* count = run->matches.find("count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(std::get<std::uint64_t>(count->values.at(0)), 5U);
  // 'run' is the last command on the line. Having no subcommand is an ordinary answer here, not an
  // error.
  EXPECT_FALSE(run->matches.subcommand().has_value());
  // Its place among the root's subcommands, as the grammar declares them.
  const auto place = seen.subcommand_index();
  ASSERT_TRUE(place.has_value());
  // The index is tied to the order of the declared table and is only meaningful against the same
  // grammar.
  EXPECT_EQ(root.subcommands[*place].name, "run");
  EXPECT_FALSE(run->matches.subcommand_index().has_value());
  // Looking takes nothing.
  EXPECT_EQ(matches->take_subcommand()->second.take_one<std::uint64_t>("count"), 5U);
}

// A line deeper than the reader keeps in place: every level's values stay
// with its own command, and what stops a deep level names its whole path.
constexpr Arg level_args[] = {
    {.id = "name", .required = true},
    {.id = "loud", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "loud"},
};
// Declared from the deepest level up, as each table has to exist before the one that refers to it.
// All levels share level_args, so the same ids return at every depth and a value stored with the
// wrong level would show.
constexpr Command level7[] = {{.name = "l7", .args = level_args}};
constexpr Command level6[] = {{.name = "l6", .args = level_args, .subcommands = level7}};
constexpr Command level5[] = {{.name = "l5", .args = level_args, .subcommands = level6}};
constexpr Command level4[] = {{.name = "l4", .args = level_args, .subcommands = level5}};
constexpr Command level3[] = {{.name = "l3", .args = level_args, .subcommands = level4}};
constexpr Command level2[] = {{.name = "l2", .args = level_args, .subcommands = level3}};
constexpr Command level1[] = {{.name = "l1", .args = level_args, .subcommands = level2}};
constexpr Command deep_root{.name = "deep", .subcommands = level1};
static_assert(cmdline::sound_grammar<deep_root>);

// Three lines on the same grammar: one that parses, one that lacks a value deep down, and one that
// asks for help at the last level.
TEST(Engine, EveryLevelOfADeepLineKeepsItsOwnValues) {
  // '--loud' stands only after 'b' and 'g', so the flag may be true for l2 and l7 alone; a flag
  // that leaked to another level would put a '!' in the wrong place.
  const std::vector<std::string_view> words{"deep", "l1", "a",  "l2", "b",     "--loud",
                                            "l3",   "c",  "l4", "d",  "l5",    "e",
                                            "l6",   "f",  "l7", "g",  "--loud"};
  auto matches = cmdline::parse(deep_root, words);
  ASSERT_TRUE(matches.has_value()) << matches.error().message;
  std::string seen;
  const cmdline::Matches* level = &*matches;
  while (const auto sub = level->subcommand()) {
    // Both entries must be there at each level: the name is required, and a flag that was not
    // given is still stored as false.
    const auto* name = sub->matches.find("name");
    const auto* loud = sub->matches.find("loud");
    ASSERT_TRUE(name != nullptr && loud != nullptr);
    seen += std::string(sub->name) + "=" + std::get<std::string>(name->values.at(0)) +
            (std::get<bool>(loud->values.at(0)) ? "! " : " ");
    // Each table holds one command, so the index is 0 as long as there is a deeper level. l7 has
    // none, and value_or makes that 0 as well.
    EXPECT_EQ(sub->matches.subcommand_index().value_or(0), 0U);
    // sub ends with this turn while level is used in the next condition, so the loop relies on
    // sub->matches naming storage that outlives sub.
    level = &sub->matches;
  }
  EXPECT_EQ(seen, "l1=a l2=b! l3=c l4=d l5=e l6=f l7=g! ");

  // 'l6' has no name before 'l7'. The word is read as the subcommand and not as the missing name,
  // and the error stops at l6, the level at fault, although the line goes on below it.
  const std::vector<std::string_view> missing{"deep", "l1", "a",  "l2", "b",  "l3", "c",
                                              "l4",   "d",  "l5", "e",  "l6", "l7", "g"};
  const auto error = cmdline::parse(deep_root, missing);
  ASSERT_FALSE(error.has_value());
  EXPECT_EQ(error.error().kind, ErrorKind::MissingRequiredArgument);
  EXPECT_EQ(error.error().command, "deep l1 l2 l3 l4 l5 l6");

  // The names typed are not repeated in the usage line: each level shows <NAME> instead of 'a',
  // 'b' and so on. The search text ends at 'l7', leaving the rest of the usage open.
  const std::vector<std::string_view> help{"deep", "l1", "a", "l2", "b", "l3", "c", "l4",
                                           "d",    "l5", "e", "l6", "f", "l7", "g", "--help"};
  const auto asked = cmdline::parse(deep_root, help);
  ASSERT_FALSE(asked.has_value());
  EXPECT_EQ(asked.error().kind, ErrorKind::DisplayHelp);
  // Each level's required positional stands after its name, as the line gives it.
  EXPECT_NE(asked.error().message.find(
                "deep l1 <NAME> l2 <NAME> l3 <NAME> l4 <NAME> l5 <NAME> l6 <NAME> l7"),
            std::string::npos)
      << asked.error().message;
}

TEST(Engine, GrammarCheckFindsFaults) {
  // Each small grammar is faulty in one way, so the first fault found is the one meant. They are
  // checked by a call at run time, because sound_grammar in a static_assert would only stop the
  // build.
  constexpr Arg duplicate[] = {{.id = "a"}, {.id = "a"}};
  constexpr Arg list_then_positional[] = {
      {.id = "rest", .action = Action::Append, .trailing = true}, {.id = "b"}};
  constexpr Arg bad_conflict[] = {{.id = "a", .long_name = "a", .conflicts_with = "zz"}};
  constexpr Arg takes_help[] = {{.id = "a", .long_name = "help"}};
  constexpr Command same_alias[] = {{.name = "x"}, {.name = "y", .hidden_alias = "x"}};
  constexpr Arg hidden_then_shown[] = {{.id = "legacy", .hidden = true}, {.id = "name"}};
  EXPECT_EQ(cmdline::first_grammar_fault({.name = "p", .args = duplicate})->what,
            "two arguments share an id");
  EXPECT_EQ(cmdline::first_grammar_fault({.name = "p", .args = list_then_positional})->what,
            "a positional follows a list positional");
  EXPECT_EQ(cmdline::first_grammar_fault({.name = "p", .args = bad_conflict})->what,
            "a conflict names an unknown argument");
  EXPECT_EQ(cmdline::first_grammar_fault({.name = "p", .args = takes_help})->what,
            "an argument takes the name of --help");
  EXPECT_EQ(cmdline::first_grammar_fault({.name = "p", .subcommands = same_alias})->what,
            "two subcommands share a name or alias");
  // A call naming <NAME> alone would fill the hidden one.
  EXPECT_EQ(cmdline::first_grammar_fault({.name = "p", .args = hidden_then_shown})->what,
            "a shown positional follows a hidden one");
}

}  // namespace

namespace {

// Expects a count of single-key mistakes: a letter added, dropped or replaced, or two neighbours
// swapped, is one each. Case does not count, nor does an underscore for a hyphen or a hyphen left
// out.
TEST(Suggestions, ASlipOfTheKeysIsCountedAsTypingMakesIt) {
  using cmdline::detail::slips;
  struct SlipRow {
    std::string_view typed;
    std::string_view name;
    std::size_t slips;
  };
  // Some rows need several steps: 'reset' becomes 'reboot' by s to b, e to o and one more o, which
  // is 3, and 'remove' becomes 'revive' by m to v and o to i, which is 2. The last two try an
  // empty side.
  const SlipRow rows[] = {
      {"send", "send", 0},
      {"SEND", "send", 0},
      {"list_psyches", "list-psyches", 0},
      {"listpsyches", "list-psyches", 0},
      {"sned", "send", 1},
      {"sedn", "send", 1},  // neighbours transposed
      {"fx", "fix", 1},
      {"defered", "deferred", 1},  // a letter dropped
      {"sendd", "send", 1},
      {"docter", "doctor", 1},  // added, replaced
      {"commnue", "commune", 1},
      {"reset", "reboot", 3},
      {"status", "stash", 3},
      {"remove", "revive", 2},
      {"", "a", 1},
      {"abc", "", 3},
  };
  for (const SlipRow& row : rows) {
    EXPECT_EQ(slips(row.typed, row.name), row.slips) << row.typed << " for " << row.name;
  }
  // Two slips only for a long name.
  EXPECT_TRUE(cmdline::detail::is_slip("clenaup-sesion", "cleanup-session"));
  // Both words here are two slips away. 'rmeoev' swaps two pairs of a six-letter name and is
  // refused, while the long name above is accepted with one swap and one dropped letter.
  EXPECT_FALSE(cmdline::detail::is_slip("rmeoev", "remove"));
  // A huge word is compared at no cost.
  EXPECT_EQ(slips(std::string(1 << 20, 's'), "send"), 3u);
}

TEST(Suggestions, NeverNameHiddenCommandsOrAliases) {
  // Each is one letter short of, or beyond, 'secret' or its alias 'hush', close enough for a tip
  // if they were shown. The empty list proves that the hiding is the reason for silence, as 'runn'
  // below does get one.
  for (std::string_view typo : {"secre", "secrets", "hus", "hushh"}) {
    const std::vector<std::string_view> words{"prog", typo};
    const auto matches = cmdline::parse(root, words);
    ASSERT_FALSE(matches);
    EXPECT_TRUE(matches.error().tips.empty()) << typo;
  }
  const std::vector<std::string_view> words{"prog", "runn"};
  const auto matches = cmdline::parse(root, words);
  ASSERT_FALSE(matches);
  ASSERT_EQ(matches.error().tips.size(), 1u);
  EXPECT_EQ(matches.error().tips[0].text, "a similar subcommand exists: 'run'");
  // A hidden name as near as a shown one: the word may have meant either,
  // so neither is named.
  static constexpr Command near_names[] = {{.name = "alpha"}, {.name = "alphb", .hidden = true}};
  static constexpr Command near_root{.name = "prog", .subcommands = near_names};
  for (const auto& [typed, tip] : {std::pair<std::string_view, std::string_view>{"alphx", ""},
                                   {"alpah", "a similar subcommand exists: 'alpha'"}}) {
    const std::vector<std::string_view> line{"prog", typed};
    const auto parsed = cmdline::parse(near_root, line);
    ASSERT_FALSE(parsed) << typed;
    // No tip at all is compared as an empty text, which lets one loop cover both cases.
    EXPECT_EQ(parsed.error().tips.empty() ? "" : parsed.error().tips[0].text, tip) << typed;
  }
}

// A notice is about a plain word that is taken as a value but is also the name of a flag. 'all'
// becomes the target and draws one, while 'legacy' in the same place draws none.
TEST(Notices, NeverNameAHiddenOption) {
  // "legacy" as data is only data: a warning would name what help hides.
  static constexpr Arg args[] = {
      {.id = "target"},
      {.id = "legacy",
       .kind = ValueKind::Flag,
       .action = Action::SetTrue,
       .long_name = "legacy",
       .hidden = true},
      {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
  };
  static constexpr Command stop[] = {{.name = "stop", .args = args}};
  static constexpr Command stopping{.name = "prog", .subcommands = stop};
  const std::vector<std::string_view> hidden{"prog", "stop", "legacy"};
  EXPECT_TRUE(cmdline::notices(stopping, hidden).empty());
  const std::vector<std::string_view> shown{"prog", "stop", "all"};
  EXPECT_EQ(cmdline::notices(stopping, shown).size(), 1U);
}

// Compares the two sources with each other as well as with the text. The command starts with the
// last part of the path, 'other', and not with the grammar's own name 'prog'.
TEST(Notices, NameTheCommandAsTheLinesErrorsDo) {
  // Started under another name, a program's notices and errors both say
  // the command from the name it was started as.
  static constexpr Arg args[] = {
      {.id = "target"},
      {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
  };
  static constexpr Command stop[] = {{.name = "stop", .args = args}};
  static constexpr Command stopping{.name = "prog", .subcommands = stop};
  const std::vector<std::string_view> noticed{"/opt/bin/other", "stop", "all"};
  const std::vector<cmdline::Notice> notices = cmdline::notices(stopping, noticed);
  ASSERT_EQ(notices.size(), 1U);
  const std::vector<std::string_view> failed{"/opt/bin/other", "stop", "--bogus"};
  const auto parsed = cmdline::parse(stopping, failed);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(notices[0].command, "other stop");
  EXPECT_EQ(parsed.error().command, notices[0].command);
}

// 'all' would be the id here and is also the name of a flag of 'run', so the line has a word of
// the kind notices are about; the unknown option alone keeps the list empty.
TEST(Notices, ALineThatDoesNotParseHasNone) {
  // Its error says what there is to say; a warning beside it would guess.
  const std::vector<std::string_view> words{"prog", "run", "all", "--bogus"};
  EXPECT_TRUE(cmdline::notices(root, words).empty());
}

}  // namespace

namespace {

// A command of many names is read through an index of them: each long
// name, deprecated name, subcommand name and alias is found, and nothing
// else; the same words as a command of few names, read by a scan.
TEST(Engine, ACommandOfManyNamesFindsEachThroughItsIndex) {
  // The names are all made before an Arg or Command takes one. Growing a vector moves its strings,
  // and short ones keep their text inside the object, so a view taken earlier would be left
  // pointing at the old place.
  std::vector<std::string> ids;
  std::vector<std::string> longs;
  std::vector<std::string> olds;
  std::vector<std::string> names;
  std::vector<std::string> aliases;
  for (int i = 0; i < 40; ++i) {
    ids.push_back("o" + std::to_string(i));
    longs.push_back("option-" + std::to_string(i));
    olds.push_back("old-" + std::to_string(i));
    names.push_back("command-" + std::to_string(i));
    aliases.push_back("c" + std::to_string(i));
  }
  std::vector<Arg> args;
  std::vector<Command> subs;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    args.push_back({.id = ids[i], .long_name = longs[i], .deprecated_name = olds[i]});
    subs.push_back({.name = names[i], .alias = aliases[i]});
  }
  const Command big{.name = "big", .args = args, .subcommands = subs};
  // The grammar is built once and parsed against many times. It is made from big and the vectors
  // behind it, so they are declared first and outlive it.
  const cmdline::Grammar grammar(big);
  // Without these two checks the test would still pass if the command were read by a scan, and
  // would prove nothing about the index. If the number of names that calls for an index is raised,
  // 40 may no longer do.
  ASSERT_FALSE(grammar.root().long_index.empty());
  ASSERT_FALSE(grammar.root().subcommand_index.empty());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string by_name = "--" + longs[i];
    const std::string by_old = "--" + olds[i];
    // Two spellings of the option times two of the command make four lines for each of the 40
    // entries.
    for (const std::string& option : {by_name, by_old}) {
      for (const std::string& command : {names[i], aliases[i]}) {
        const std::vector<std::string_view> words{"big", option, "v", command};
        auto parsed = cmdline::parse(grammar, words);
        ASSERT_TRUE(parsed) << option << " " << command << ": " << parsed.error().message;
        // Whichever spelling was used, the value is stored under the argument's id, and the next
        // line expects the declared command name even for an alias.
        EXPECT_EQ(parsed->take_one<std::string>(ids[i]), "v");
        EXPECT_EQ(parsed->subcommand_name(), names[i]);
      }
    }
  }
  // Numbers stop at 39, so this is one past the end. 'option-4' does exist and is the start of
  // this word, so a lookup that compared only a prefix would wrongly find it.
  const std::vector<std::string_view> unknown{"big", "--option-40", "v"};
  EXPECT_FALSE(cmdline::parse(grammar, unknown));
  const std::vector<std::string_view> no_command{"big", "command-40"};
  EXPECT_FALSE(cmdline::parse(grammar, no_command));
  // The built-ins are found beside the index.
  const std::vector<std::string_view> help{"big", "--help"};
  const auto asked = cmdline::parse(grammar, help);
  ASSERT_FALSE(asked);
  EXPECT_EQ(asked.error().kind, ErrorKind::DisplayHelp);
}

// A command of many arguments keeps its matches by place: every value is
// found, and taken once, whatever the order the line and the program take
// them in (each take moves the last entry into the slot it leaves).
TEST(Engine, TheMatchesOfManyArgumentsKeepEachValueByItsPlace) {
  std::vector<std::string> ids;
  for (int i = 0; i < 40; ++i) ids.push_back("a" + std::to_string(i));
  std::vector<Arg> args;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Arg arg{.id = ids[i], .long_name = ids[i]};
    // The remainder of i by 4 picks the sort of argument: 0 a plain option, 1 a flag, 2 one with a
    // default, 3 a required one. All sorts are thus spread over the whole range of places.
    if (i % 4 == 1) {
      arg.kind = ValueKind::Flag;
      arg.action = Action::SetTrue;
    }
    if (i % 4 == 2) arg.default_value = "d";
    if (i % 4 == 3) arg.required = true;
    args.push_back(arg);
  }
  // With no long name this is a positional, declared last and filled by the closing 'f'.
  args.push_back({.id = "file", .required = true});
  const Command big{.name = "big", .args = args};
  const cmdline::Grammar grammar(big);
  std::vector<std::string> line{"big"};
  // Every third argument is given, whatever its sort. A flag gets no value word, since a stray one
  // would be read as a positional.
  for (std::size_t i = 0; i < ids.size(); i += 3) {
    line.push_back("--" + ids[i]);
    if (i % 4 != 1) line.push_back("v" + std::to_string(i));
  }
  // Adds the required arguments the first loop left out. Those divisible by 3 are skipped because
  // they are on the line already, and a repeat would be an error: 3 is there, 7 and 11 are added
  // here.
  for (std::size_t i = 3; i < ids.size(); i += 4) {
    if (i % 3 != 0) line.insert(line.end(), {"--" + ids[i], "v" + std::to_string(i)});
  }
  line.emplace_back("f");
  const std::vector<std::string_view> words(line.begin(), line.end());
  auto parsed = cmdline::parse(grammar, words);
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->take_one<std::string>("file"), "f");
  for (std::size_t step = 0; step < ids.size(); ++step) {
    // 7 and 40 share no factor, so the steps visit each index once: 0, 7, 14, 21, 28, 35, then 42
    // % 40 = 2, and so on.
    const std::size_t i = (step * 7) % ids.size();  // every one, out of order
    // Must mirror the two loops that built the line. For example, 9 is a flag that was given and 1
    // one that was not, so they read true and false.
    const bool given = i % 3 == 0 || i % 4 == 3;
    if (i % 4 == 1) {
      EXPECT_EQ(parsed->take_one<bool>(ids[i]), given) << ids[i];
    } else {
      // A given value wins over the default: 6 reads 'v6' and 2, which was not given, reads 'd'. 4
      // has neither and gives nullopt.
      const std::optional<std::string> expected =
          given ? std::optional<std::string>("v" + std::to_string(i))
                : (i % 4 == 2 ? std::optional<std::string>("d") : std::nullopt);
      EXPECT_EQ(parsed->take_one<std::string>(ids[i]), expected) << ids[i];
    }
    // A second take throws even where the first gave nullopt, as for 4, so an absent argument also
    // remembers that it was asked for.
    EXPECT_THROW((void)parsed->take_one<std::string>(ids[i]), std::invalid_argument) << ids[i];
  }
  // One required argument left out is named, and only that one.
  line.erase(std::ranges::find(line, "--a7"), std::ranges::find(line, "--a7") + 2);
  // The erase moved the later strings down, so the views in words no longer fit and a new list is
  // made.
  const std::vector<std::string_view> short_of_one(line.begin(), line.end());
  const auto missing = cmdline::parse(grammar, short_of_one);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("--a7"), std::string::npos) << missing.error().message;
  // 'a11' is required too but was given, so naming it would mean that the list holds more than
  // what is missing.
  EXPECT_EQ(missing.error().message.find("--a11"), std::string::npos) << missing.error().message;
}

}  // namespace
