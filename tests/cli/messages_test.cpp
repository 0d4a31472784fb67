// What ulk's errors tell a user, and what they point at: one table of
// command lines with the tip each must get (or none), so that a tip never
// names something the user did not mean, nor anything hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "grammar_lines.hpp"
#include "text/similarity.hpp"
#include "ulk/cli.hpp"

namespace {

struct TipRow {
  std::vector<std::string_view> words;  // after the program name
  std::string_view tip;                 // the first tip line; empty: no tip at all
  std::string_view try_line{};          // the corrected line, as it is to be pasted
};

std::string joined(const std::vector<std::string_view>& words) {
  std::string line;
  for (auto word : words) line += std::string(word) + " ";
  return line;
}

// The line a tip proposes, as the error text shows it ("" when none).
std::string try_line(const ulk::ParseError& error) {
  const std::string text = cmdline::error_text(error);
  const auto at = text.find("  try: ");
  if (at == std::string::npos) return "";
  return text.substr(at + 7, text.find('\n', at) - at - 7);
}

// The line fails, with the row's first tip (or none) and its line to run.
void check_tip(const TipRow& row) {
  std::vector<std::string_view> words{"ulk"};
  words.insert(words.end(), row.words.begin(), row.words.end());
  const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
  ASSERT_FALSE(cli) << joined(row.words);
  const auto& tips = cli.error().tips;
  if (row.tip.empty()) {
    EXPECT_TRUE(tips.empty()) << joined(row.words) << "\n" << cmdline::error_text(cli.error());
  } else {
    ASSERT_FALSE(tips.empty()) << joined(row.words);
    EXPECT_EQ(tips.front().text, row.tip) << joined(row.words);
  }
  EXPECT_EQ(try_line(cli.error()), row.try_line) << joined(row.words);
}

TEST(Tips, PointOnlyAtWhatTheUserMayHaveMeant) {
  const TipRow rows[] = {
      // Lines where a rule of thumb once led an agent astray.
      {{"live", "setup", "x"}, "'setup' is a command of 'ulk', one level up", "ulk setup x"},
      {{"send", "bob", "--reply-to", "-carol"},
       "to pass '-carol' as the value of '--reply-to', join them with '='",
       "ulk send bob --reply-to=-carol"},
      {{"live", "signoff", "me", "-m", "-- wrap up"},
       "to pass '-- wrap up' as the value of '--message', join them with '='",
       "ulk live signoff me --message='-- wrap up'"},
      {{"stop", "--id", "bob"}, "'[ID]' is given by its position, not as '--id'", "ulk stop bob"},
      // Letter case is a slip, as everywhere else.
      {{"live", "start", "--ID", "bob"},
       "'<ID>' is given by its position, not as '--ID'",
       "ulk live start bob"},
      {{"live", "commune", "--self-id", "x"},
       "'[SELF_ID]' is given by its position, not as '--self-id'",
       "ulk live commune x"},
      {{"poll", "x", "-V"},
       "'-V' is an argument of 'ulk', not of its subcommands",
       "ulk --version"},
      {{"send", "a", "--all"}, ""},
      {{"--verbose", "list"},
       "'--verbose' is an argument of the subcommand 'ulk list'; give it after the subcommand",
       "ulk list --verbose"},
      {{"list-psyches"},
       "a subcommand of that name exists: 'ulk live list-psyches'",
       "ulk live list-psyches"},
      {{"new-alarm", "me", "10m", "--message", "check"},
       "'[MESSAGE]...' is given by its position, not as '--message'",
       "ulk new-alarm me 10m check"},
      {{"poll", "me", "--timeout", "-1"}, ""},
      {{"live", "pulse-wait", "-5"}, ""},
      {{"live", "pick-spec", "--resolve", "-bob's agent"},
       "to pass '-bob's agent' as the value of '--resolve', join them with '='",
       R"(ulk live pick-spec --resolve='-bob'\''s agent')"},
      {{"ring", "bob", "--timeout", "30"}, ""},
      // Common guesses.
      {{"version"}, "'--version' is an option; give it with its dashes", "ulk --version"},
      {{"doctor", "help"},
       "for the help of 'ulk doctor', put 'help' before the command's name",
       "ulk help doctor"},
      {{"live", "--list"}, "'list' is a subcommand; give it without '--'", "ulk live list"},
      {{"--send", "bob"}, "'send' is a subcommand; give it without '--'", "ulk send bob"},
      {{"list", "-v"}, "a similar argument exists: '--verbose'", "ulk list --verbose"},
      {{"list", "all"}, "'--all' is an option; give it with its dashes", "ulk list --all"},
      // Near names, compared without dashes and letter case: the most similar.
      {{"poll", "x", "--timout"}, "a similar argument exists: '--timeout'", "ulk poll --help"},
      {{"poll", "x", "--timout=5"},
       "a similar argument exists: '--timeout'",
       "ulk poll x --timeout=5"},
      {{"list", "--hel"}, "a similar argument exists: '--help'", "ulk list --help"},
      {{"live", "signoff", "x", "--mesage", "hi"},
       "a similar argument exists: '--message'",
       "ulk live signoff x --message hi"},
      {{"send", "a", "--reply_to", "b"},
       "a similar argument exists: '--reply-to'",
       "ulk send a --reply-to b"},
      {{"SEND", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"SNED", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"aetup", "x"}, "a similar subcommand exists: 'setup'", "ulk setup x"},
      {{"send", "--DEFERRED", "a"},
       "a similar argument exists: '--deferred'",
       "ulk send --deferred a"},
      {{"-v"}, "a similar argument exists: '--version'", "ulk --version"},
      {{"live", "START", "x"}, "a similar subcommand exists: 'start'", "ulk live start x"},
      // A name right but the line short of what its command needs: its help.
      {{"sned"}, "a similar subcommand exists: 'send'", "ulk send --help"},
      {{"lve"}, "a similar subcommand exists: 'live'", "ulk live --help"},
      // Across levels.
      {{"start", "x"}, "a subcommand of that name exists: 'ulk live start'", "ulk live start x"},
      {{"fork", "a", "b"},
       "a subcommand of that name exists: 'ulk live fork'",
       "ulk live fork a b"},
      {{"help", "start"},
       "a subcommand of that name exists: 'ulk live start'",
       "ulk help live start"},
      {{"--deferred", "send", "a"},
       "'--deferred' is an argument of the subcommand 'ulk send'; give it after the subcommand",
       "ulk send --deferred a"},
      {{"live", "-m", "hi", "signoff", "x"},
       "'-m' is an argument of the subcommand 'ulk live signoff'; give it after the subcommand",
       "ulk live signoff -m hi x"},
      // Two faults, one line that parses.
      {{"sned", "bob", "--reply-to", "-carol"},
       "a similar subcommand exists: 'send'",
       "ulk send bob --reply-to=-carol"},
      // Two faults, only the first mended: its tip holds, but no line runs.
      {{"live", "strat", "bob", "--bogus"}, "a similar subcommand exists: 'start'"},
      {{"sned", "bob", "--bogus"}, "a similar subcommand exists: 'send'"},
      {{"poll", "me", "--timout", "-5"}, "a similar argument exists: '--timeout'"},
      // '--' only for a word that names no option anywhere, where a
      // positional is free, and where no later word would become data.
      {{"send", "-5"},
       "to pass '-5' as the value of '<TARGET>', put '--' before it",
       "ulk send -- -5"},
      {{"poll", "x", "--quiet"}, ""},
      {{"stop", "x", "--live"}, ""},
      {{"stop", "--id"}, ""},
      {{"setup", "a", "b", "-x"}, ""},
      {{"send", "-x", "--deferred"}, ""},
      {{"doctor", "--id"}, ""},
      {{"list", "--json"}, ""},
      {{"live", "start", "x", "--id"}, ""},
      {{"live", "list-psyches", "--all"}, ""},
      {{"send", "--=bob"}, ""},
      {{"--", "send", "x"},
       "subcommand 'send' exists; to use it, remove the '--' before it",
       "ulk send x"},
      // Not for a word given as a command name to help.
      {{"help", "send", "help"}, ""},
      {{"help", "send", "hepl"}, ""},
      // Hidden commands and aliases are never named, even when typed nearly.
      {{"_psyche-wrappe"}, ""},
      {{"--", "_psyche-wrapper"}, ""},
  };
  for (const TipRow& row : rows) check_tip(row);
}

TEST(Tips, ACorrectedLineIsOnlyOfferedWhereEveryWordCanBeTypedAsShown) {
  // The tip still explains; the word cannot be typed back as shown.
  const auto cli = ulk::parse_cli({"ulk", "send", "-\x1b[2J"});
  ASSERT_FALSE(cli);
  ASSERT_EQ(cli.error().tips.size(), 1u);
  EXPECT_EQ(cli.error().tips[0].text,
            "to pass '-\\u{1b}[2J' as the value of '<TARGET>', put '--' before it");
  EXPECT_TRUE(cli.error().corrected.empty());
  EXPECT_EQ(try_line(cli.error()), "");
  // The facts are there for a program that reads them.
  const auto fixed = ulk::parse_cli({"ulk", "send", "bob", "--reply-to", "-carol"});
  ASSERT_FALSE(fixed);
  EXPECT_EQ(fixed.error().word, "-carol");
  EXPECT_EQ(fixed.error().command, "ulk send");
  EXPECT_EQ(fixed.error().corrected,
            (std::vector<std::string>{"ulk", "send", "bob", "--reply-to=-carol"}));
  ASSERT_EQ(fixed.error().repairs.size(), 1u);
  EXPECT_EQ(fixed.error().repairs[0].kind, cmdline::RepairKind::JoinValue);
  EXPECT_EQ(fixed.error().repairs[0].at, 3u);
}

TEST(Tips, ARunnableLineOnlyForASlipOfTheKeys) {
  const std::string send_and_more = "send" + std::string(27, 'x');
  const TipRow rows[] = {
      // Slips: case, a transposed pair, a letter dropped, added or replaced.
      {{"sned", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"sedn", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"lsit"}, "a similar subcommand exists: 'list'", "ulk list"},
      {{"live", "statr", "w"}, "a similar subcommand exists: 'start'", "ulk live start w"},
      {{"live", "singoff", "me"}, "a similar subcommand exists: 'signoff'", "ulk live signoff me"},
      {{"live", "commnue"}, "a similar subcommand exists: 'commune'", "ulk live commune"},
      {{"docter"}, "a similar subcommand exists: 'doctor'", "ulk doctor"},
      {{"list", "--verbsoe"}, "a similar argument exists: '--verbose'", "ulk list --verbose"},
      {{"send", "--defered", "bob"},
       "a similar argument exists: '--deferred'",
       "ulk send --deferred bob"},
      {{"doctor", "--fx"}, "a similar argument exists: '--fix'", "ulk doctor --fix"},
      {{"new_alarm", "me", "5m"},
       "a similar subcommand exists: 'new-alarm'",
       "ulk new-alarm me 5m"},
      {{"live", "listpsyches"},
       "a similar subcommand exists: 'list-psyches'",
       "ulk live list-psyches"},
      // One dash where two were meant, tried before the word is read as
      // letters; never '--' before a word that names an option.
      {{"send", "-deferred", "bob"},
       "a similar argument exists: '--deferred'",
       "ulk send --deferred bob"},
      {{"stop", "-all"}, "a similar argument exists: '--all'", "ulk stop --all"},
      {{"list", "-verbose"}, "a similar argument exists: '--verbose'", "ulk list --verbose"},
      {{"poll", "me", "-timeout", "5"},
       "a similar argument exists: '--timeout'",
       "ulk poll me --timeout 5"},
      {{"poll", "me", "-once"}, "a similar argument exists: '--once'", "ulk poll me --once"},
      {{"new-alarm", "me", "5m", "-message-file", "n.txt"},
       "a similar argument exists: '--message-file'",
       "ulk new-alarm me 5m --message-file n.txt"},
      {{"send", "-setup"}, ""},
      {{"send", "-help"}, "a similar argument exists: '--help'", "ulk send --help"},
      {{"-version"}, "a similar argument exists: '--version'", "ulk --version"},
      // An option's name is never joined to another option as its value.
      {{"send", "bob", "--reply-to", "--all"}, ""},
      {{"send", "bob", "--reply-to", "---"},
       "to pass '---' as the value of '--reply-to', join them with '='",
       "ulk send bob --reply-to=---"},
      {{"live", "signoff", "x", "-m", "--all"}, ""},
      {{"new-alarm", "x", "--message-file", "-V", "y"}, ""},
      // Letters that are not all options are one word: data, never help.
      {{"send", "bob", "-hi there"},
       "to pass '-hi there' as the value of '<FROM>', put '--' before it",
       "ulk send bob -- '-hi there'"},
      // Command words are never made data, and two in the wrong order are
      // swapped.
      {{"live", "setup", "commune"}, ""},
      {{"clear-psyche", "live"},
       "a subcommand of that name exists: 'ulk live clear-psyche'",
       "ulk live clear-psyche"},
      {{"start", "live", "waffle"},
       "a subcommand of that name exists: 'ulk live start'",
       "ulk live start waffle"},
      // A flag given a value: on is the flag alone; off is for the user to
      // leave out. An option's name written as name=value.
      {{"send", "--deferred=1", "bob"},
       "'--deferred' alone turns it on",
       "ulk send --deferred bob"},
      {{"list", "--all=false"}, "'--all' is off unless given: leave it out", "ulk list"},
      {{"live", "start", "waffle", "period=600"},
       "'--period' is an option; give it with its dashes",
       "ulk live start waffle --period=600"},
      // A line that parses must still mean what was typed.
      {{"send", "alice", "--target", "bob"}, ""},
      {{"send", "--target", "-h"}, ""},
      {{"sned", "--help"}, "a similar subcommand exists: 'send'", "ulk send --help"},
      {{"SNED", "--DEFERED", "--reply_to", "x", "bob"},
       "a similar subcommand exists: 'send'",
       "ulk send --deferred --reply-to x bob"},
      // Other words that only look alike.
      {{"reset", "waffle"}, ""},
      {{"status", "me"}, ""},
      {{"stat"}, ""},
      {{"restart"}, ""},
      {{"delete", "me"}, ""},
      {{"live", "status", "waffle"}, ""},
      {{"live", "remove", "waffle"}, ""},
      {{"live", "show", "waffle"}, ""},
      {{"list", "--verb"}, ""},
      // A slip of a hidden name leads nowhere, and a command of another
      // level never falls through to a name that looks like it here.
      {{"singoff", "x"}, ""},
      {{"live", "stash", "me"}, ""},
      {{"live", "reply"}, ""},
      {{"live", "_psyche-wrapper"}, ""},
      // A word that only starts like a name is no slip of it.
      {{send_and_more}, ""},
  };
  for (const TipRow& row : rows) check_tip(row);
}

// A word in its own right (an English word of Debian's word list, or a
// POSIX utility) was meant as typed: its tip may name the near name, but no
// line runs that name in its place. The name itself in another case, and a
// regular form of it, are the name.
TEST(Tips, AWordInItsOwnRightGetsNoLine) {
  const TipRow rows[] = {
      {{"top"}, "a similar subcommand exists: 'stop'"},
      {{"TOP"}, "a similar subcommand exists: 'stop'"},  // the word, whatever its case
      {{"live", "top"}, "a similar subcommand exists: 'stop'"},
      {{"live", "stat", "me"}, "a similar subcommand exists: 'start'"},
      {{"live", "star", "me"}, "a similar subcommand exists: 'start'"},
      {{"end", "me"}, "a similar subcommand exists: 'send'"},
      {{"ping", "bob"}, "a similar subcommand exists: 'ring'"},
      {{"last"}, "a similar subcommand exists: 'list'"},
      {{"lint"}, "a similar subcommand exists: 'list'"},
      {{"seed"}, "a similar subcommand exists: 'send'"},
      {{"pull", "me"}, "a similar subcommand exists: 'poll'"},
      {{"pool", "me"}, "a similar subcommand exists: 'poll'"},
      {{"live", "revise", "x"}, "a similar subcommand exists: 'revive'"},
      {{"live", "form", "alpha", "beta"}, "a similar subcommand exists: 'fork'"},
      {{"poll", "me", "--life"}, "a similar argument exists: '--live'"},
      {{"list", "--there"}, "a similar argument exists: '--here'"},
      {{"doctor", "--mix"}, "a similar argument exists: '--fix'"},
      {{"list", "-there"}, "a similar argument exists: '--here'"},
      {{"sed", "bob"}, "a similar subcommand exists: 'send'"},  // a POSIX utility
      // Decided by the list: all words but "al" (only the name "Al" is listed).
      {{"pol", "me"}, "a similar subcommand exists: 'poll'"},
      {{"sent", "bob"}, "a similar subcommand exists: 'send'"},
      {{"live", "stars", "x"}, "a similar subcommand exists: 'start'"},
      {{"poll", "me", "--one"}, "a similar argument exists: '--once'"},
      {{"stop", "--al"}, "a similar argument exists: '--all'", "ulk stop --all"},
      // Slips keep their line.
      {{"sned", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"snd", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"sedn", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"lsit"}, "a similar subcommand exists: 'list'", "ulk list"},
      {{"live", "statr", "x"}, "a similar subcommand exists: 'start'", "ulk live start x"},
      {{"docter"}, "a similar subcommand exists: 'doctor'", "ulk doctor"},
      {{"live", "commnue", "x"}, "a similar subcommand exists: 'commune'", "ulk live commune x"},
      {{"setpu", "x"}, "a similar subcommand exists: 'setup'", "ulk setup x"},
      {{"Send", "bob"}, "a similar subcommand exists: 'send'", "ulk send bob"},
      {{"LIST"}, "a similar subcommand exists: 'list'", "ulk list"},
      {{"list", "--verbsoe"}, "a similar argument exists: '--verbose'", "ulk list --verbose"},
      {{"send", "bob", "--defered"},
       "a similar argument exists: '--deferred'",
       "ulk send bob --deferred"},
      {{"poll", "me", "--tiemout", "5"},
       "a similar argument exists: '--timeout'",
       "ulk poll me --timeout 5"},
      {{"send", "bob", "--Deferred"},
       "a similar argument exists: '--deferred'",
       "ulk send bob --deferred"},
      {{"-hepl"}, "a similar argument exists: '--help'", "ulk --help"},
      {{"stops"}, "a similar subcommand exists: 'stop'", "ulk stop"},
      {{"lists"}, "a similar subcommand exists: 'list'", "ulk list"},
      // A hidden name in another case or with other separators is that
      // name; any other slip of it stays without a tip.
      {{"hook_check"}, "a similar subcommand exists: 'hook-check'", "ulk hook-check"},
      {{"Hook-Check"}, "a similar subcommand exists: 'hook-check'", "ulk hook-check"},
      {{"hookcheck"}, "a similar subcommand exists: 'hook-check'", "ulk hook-check"},
      {{"hook-subagent_stop"},
       "a similar subcommand exists: 'hook-subagent-stop'",
       "ulk hook-subagent-stop"},
      {{"Ask", "bob"}, "a similar subcommand exists: 'ask'", "ulk ask bob"},
      {{"Reply", "bob"}, "a similar subcommand exists: 'reply'", "ulk reply bob"},
      {{"askk", "bob"}, ""},
      {{"hook-chekc"}, ""},
  };
  for (const TipRow& row : rows) check_tip(row);
}

// Each spelling of a flag's value gets the line it means, on or off; an
// option before a command is moved to the command the tip names.
TEST(Tips, AFlagsValueAndAnOptionOfAnotherLevel) {
  std::vector<TipRow> rows;
  const std::vector<std::string> values = {"1", "true", "yes", "on", "0", "false", "no", "OFF"};
  std::vector<std::string> words;
  words.reserve(values.size());
  for (const std::string& value : values) words.push_back("--deferred=" + value);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool on = i < 4;
    rows.push_back(
        {{"send", "bob", words[i]},
         on ? "'--deferred' alone turns it on" : "'--deferred' is off unless given: leave it out",
         on ? "ulk send bob --deferred" : "ulk send bob"});
  }
  rows.push_back({{"--all", "live", "list"},
                  "'--all' is an argument of the subcommand 'ulk live list'; give it after the "
                  "subcommand",
                  "ulk live list --all"});
  // Two slips for a name of eight letters; none dropped from what was typed.
  rows.push_back({{"send", "bob", "--deferd"},
                  "a similar argument exists: '--deferred'",
                  "ulk send bob --deferred"});
  rows.push_back({{"--whoami=bob"}, ""});
  // A long option's name, or a slip of it, after one dash is no letter with
  // a value: nobody means "-m essage".
  for (const std::vector<std::string_view>& tail :
       {std::vector<std::string_view>{"-message", "bye"}, {"-messag", "bye"}, {"-mesage", "bye"}}) {
    std::vector<std::string_view> line = {"live", "signoff", "me"};
    line.insert(line.end(), tail.begin(), tail.end());
    rows.push_back(
        {line, "a similar argument exists: '--message'", "ulk live signoff me --message bye"});
  }
  rows.push_back({{"live", "signoff", "me", "-message=bye"},
                  "a similar argument exists: '--message'",
                  "ulk live signoff me --message=bye"});
  // Dashes from prose before an option's name: an en dash, an em dash, a
  // minus sign, one or two.
  rows.push_back({{"list", "\u2014all"},
                  "'--all' is an option; write its dashes as two hyphens, not '\u2014'",
                  "ulk list --all"});
  rows.push_back({{"list", "\u2013all"},
                  "'--all' is an option; write its dashes as two hyphens, not '\u2013'",
                  "ulk list --all"});
  rows.push_back({{"live", "start", "x", "\u2212\u2212period=5"},
                  "'--period' is an option; write its dashes as two hyphens, not '\u2212\u2212'",
                  "ulk live start x --period=5"});
  // A joined value that is no slip of a long name stays a value.
  const auto hello = ulk::parse_cli({"ulk", "live", "signoff", "me", "-mhello"});
  ASSERT_TRUE(hello.has_value());
  EXPECT_EQ(ulk::render(*hello->command),
            R"(Live { command: Signoff { id: "me", has_psyche: None, message: Some("hello") } })");
  for (const TipRow& row : rows) check_tip(row);
}

// Help asked for inside a message stays help, and says that the words after
// its flag were not read, with the line that keeps them as data.
TEST(Notices, WordsAfterAHelpFlagInAMessage) {
  struct Row {
    std::vector<std::string_view> words;
    std::string_view try_line;  // empty: no notice
  };
  const Row rows[] = {
      {{"live", "context-save", "me", "-h", "is", "short", "for", "help"},
       "ulk live context-save me -- -h is short for help"},
      {{"new-alarm", "me", "5m", "--help", "me", "now"}, "ulk new-alarm me 5m -- --help me now"},
      {{"send", "--help", "bob"}, ""},  // no message would have taken it
      {{"new-alarm", "me", "5m", "--help"}, ""},
  };
  const cmdline::Grammar root = ulk::root_grammar();
  for (const Row& row : rows) {
    std::vector<std::string_view> words{"ulk"};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const auto parsed = ulk::parse_cli(std::span<const std::string_view>(words));
    ASSERT_FALSE(parsed.has_value());
    EXPECT_TRUE(parsed.error().is_success_display()) << joined(row.words);
    const auto found = cmdline::notices(root, words);
    if (row.try_line.empty()) {
      EXPECT_TRUE(found.empty()) << joined(row.words);
      continue;
    }
    ASSERT_EQ(found.size(), 1U) << joined(row.words);
    EXPECT_NE(cmdline::notice_text(found.front()).find("  try: " + std::string(row.try_line)),
              std::string::npos);
  }
}

// On lines built from the grammar whose data words are random words,
// options' names without dashes or with a dash from prose, help and '--', a
// warning appears only where its word has a reading the line does not
// already state: an option of its command, not given on the line.
TEST(Notices, OnlyWhereAWordHasAReadingTheLineDoesNotState) {
  const cmdline::Grammar root = ulk::root_grammar();
  std::vector<grammar_lines::Built> built;
  grammar_lines::lines_of(root.root(), grammar_lines::Built{.words = {"ulk"}}, built);
  std::mt19937 random(2612);
  std::size_t warned = 0;
  for (const grammar_lines::Built& line : built) {
    if (line.positionals.empty()) continue;
    const cmdline::CommandRow& leaf = *line.path.back();
    std::vector<std::string> pool = {"zebra", "help", "--", "notes.txt"};
    for (const cmdline::ArgRow& arg : leaf.args) {
      if (arg.long_name.empty() || arg.hidden) continue;
      pool.emplace_back(arg.long_name);
      pool.push_back(std::string(arg.long_name) + "=5");
      pool.push_back("\u2014" + std::string(arg.long_name));
      pool.push_back("--" + std::string(arg.long_name));
    }
    for (int round = 0; round < 20; ++round) {
      grammar_lines::Line words = line.words;
      for (const auto& [at, id] : line.positionals) {
        words[at] = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
      }
      const std::vector<std::string_view> views(words.begin(), words.end());
      const auto read = cmdline::parse(root, views);
      if (!read || !ulk::parse_cli(std::span<const std::string_view>(views))) continue;
      const std::vector<cmdline::Notice> found = cmdline::notices(root, views);
      // Only a line the read flagged is looked at again for its notices.
      if (!found.empty()) {
        ASSERT_TRUE(read->maybe_misread()) << grammar_lines::shown(words);
      }
      for (const cmdline::Notice& notice : found) {
        ++warned;
        const std::string shown = grammar_lines::shown(words);
        ASSERT_EQ(notice.kind, cmdline::NoticeKind::TakenAsData) << shown;
        ASSERT_TRUE(notice.argument.starts_with("--")) << shown;
        // The option is one of the command's, and the line does not give it.
        const std::string option = notice.argument.substr(0, notice.argument.find(' '));
        EXPECT_TRUE(std::ranges::any_of(leaf.args, [&](const cmdline::ArgRow& arg) {
          return !arg.long_name.empty() && "--" + std::string(arg.long_name) == option;
        })) << shown;
        EXPECT_FALSE(std::ranges::any_of(words, [&](const std::string& word) {
          return word == option || word.starts_with(option + "=");
        })) << shown;
        EXPECT_NE(notice.word, "help") << shown;
      }
    }
  }
  EXPECT_GT(warned, 10U);
}

TEST(Messages, SayWhatWasTakenAndWhatIsData) {
  const std::pair<std::vector<std::string_view>, std::string_view> rows[] = {
      // No advice to quote words into an argument that does not hold them.
      {{"send", "bob", "hello", "there", "friend"},
       "unexpected argument 'there' found\n"
       "  'bob' was taken as <TARGET> and 'hello' as [FROM]; 'ulk send' takes no more words"},
      {{"list", "--", "--all"}, "unexpected argument '--all' found; after '--' every word is data"},
      // "--=x" names no option, wherever it stands: the whole word is named.
      {{"send", "bob", "--=x"}, "unexpected argument '--=x' found"},
      {{"send", "bob", "--reply-to", "--=x"}, "unexpected argument '--=x' found"},
      {{"help", "send", "bob"},
       "unrecognized subcommand 'bob'; 'ulk send' has no subcommands: 'help' takes the names of "
       "commands only"},
      {{"help", "live", "strat"}, "unrecognized subcommand 'strat'"},
      {{"list", "--all=yes"}, "unexpected value 'yes' for '--all' found; it takes no value"},
  };
  for (const auto& [words, message] : rows) {
    std::vector<std::string_view> line{"ulk"};
    line.insert(line.end(), words.begin(), words.end());
    const auto cli = ulk::parse_cli(std::span<const std::string_view>(line));
    ASSERT_FALSE(cli) << joined(words);
    EXPECT_EQ(cli.error().message, message) << joined(words);
  }
}

TEST(Messages, ProseWrapsAtTheShownWidthALineToRunNever) {
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"ulk", "send", "bob", "hello", "there", "friend"},
        {"ulk", "live", "signoff", "me", "-m", "-- wrap up the long message now"},
        {"ulk", "--verbose", "list"}}) {
    const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
    ASSERT_FALSE(cli);
    const std::string text = cmdline::error_text(cli.error(), {.width = 40});
    std::size_t start = text.find('\n') + 1;  // the sentence itself stays whole
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = text.substr(start, end - start);
      if (line.starts_with("  try: ") || line.starts_with("For more")) continue;
      EXPECT_LE(line.size(), 40u) << line << "\n" << text;
    }
    if (!cli.error().corrected.empty()) {
      EXPECT_NE(text.find("  try: " + std::string(words[0])), std::string::npos) << text;
    }
  }
}

// Lines that parse, but probably not as meant: the record stands, a notice
// says what was read and the line of the other reading; '--' silences it.
TEST(Notices, SayWhatWasProbablyMisread) {
  struct Row {
    std::vector<std::string_view> words;
    std::string_view message;  // empty: no notice
    std::string_view try_line{};
  };
  const Row rows[] = {
      {{"stop", "all"},
       "'all' was taken as [ID]; for the option '--all', give it with its dashes; '--' before the "
       "word keeps it as data",
       "ulk stop --all"},
      {{"poll", "me", "once"},
       "'once' was taken as [MODE]; for the option '--once', give it with its dashes; '--' before "
       "the word keeps it as data",
       "ulk poll me --once"},
      {{"poll", "me", "timeout=5"},
       "'timeout=5' was taken as [MODE]; for the option '--timeout', give it with its dashes; '--' "
       "before the word keeps it as data",
       "ulk poll me --timeout=5"},
      {{"new-alarm", "me", "5m", "hi", "--message-file", "notes.txt"},
       "'--message-file' was taken as part of a list; for the option '--message-file', give it "
       "before the list",
       "ulk new-alarm me 5m --message-file notes.txt hi"},
      {{"stop", "--", "all"}, ""},
      {{"poll", "me", "--", "once"}, ""},
      {{"new-alarm", "me", "5m", "--", "hi", "--message-file", "x"}, ""},
      {{"send", "bob", "hello"}, ""},
      {{"live", "signoff", "me", "-m", "bye"}, ""},
      // "--all=1" would itself be an error: no reading to offer.
      {{"stop", "all=1"}, ""},
      // Dashes from prose, where the grammar takes the word as data.
      {{"send", "bob", "\u2014deferred"},
       "'\u2014deferred' was taken as [FROM]; for the option '--deferred', write its dashes as "
       "two hyphens; '--' before the word keeps it as data",
       "ulk send bob --deferred"},
      {{"poll", "me", "\u2013once"},
       "'\u2013once' was taken as [MODE]; for the option '--once', write its dashes as two "
       "hyphens; '--' before the word keeps it as data",
       "ulk poll me --once"},
      {{"send", "bob", "--", "\u2014deferred"}, ""},
      // Nothing was misread: help is never meant in place of data, an
      // option the line gives anyway, a '--' the user wrote in a list.
      {{"live", "amend-signoff", "me", "help", "needed", "on", "CI"}, ""},
      {{"live", "context-save", "me", "help", "text", "rewritten"}, ""},
      {{"new-alarm", "me", "1h", "help", "the", "reviewer"}, ""},
      {{"poll", "live", "live", "--live"}, ""},
      {{"live", "amend-signoff", "d", "x", "--", "--help"}, ""},
  };
  const cmdline::Grammar root = ulk::root_grammar();
  for (const Row& row : rows) {
    std::vector<std::string_view> words{"ulk"};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const auto read = cmdline::parse(root, words);
    ASSERT_TRUE(read) << joined(row.words);
    const auto found = cmdline::notices(root, words);
    // The read itself saw the word: a line it did not flag is never read again.
    if (!found.empty()) {
      EXPECT_TRUE(read->maybe_misread()) << joined(row.words);
    }
    if (row.message.empty()) {
      EXPECT_TRUE(found.empty()) << joined(row.words) << found.front().message;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << joined(row.words);
    EXPECT_EQ(found.front().message, row.message) << joined(row.words);
    const std::string text = cmdline::notice_text(found.front());
    EXPECT_NE(text.find("  try: " + std::string(row.try_line) + "\n"), std::string::npos) << text;
  }
}

// Random words that are no slip of any name of the grammar: no line is
// ever proposed with another name in their place.
TEST(Tips, NoLineForAWordThatIsNoSlipOfAnyName) {
  const cmdline::Grammar root = ulk::root_grammar();
  std::vector<std::string_view> names;
  const auto collect = [&](const auto& self, const cmdline::CommandRow& command) -> void {
    names.push_back(command.name);
    if (!command.hidden_alias.empty()) names.push_back(command.hidden_alias);
    for (const cmdline::ArgRow& arg : command.args) {
      if (!arg.long_name.empty()) names.push_back(arg.long_name);
    }
    for (const cmdline::CommandRow& sub : command.subcommands) self(self, sub);
  };
  collect(collect, root.root());
  for (const std::string_view builtin : {"help", "version"}) names.push_back(builtin);
  std::mt19937 random(20261217);
  std::size_t tried = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string word(3 + random() % 10, 'a');
    for (char& c : word) c = static_cast<char>('a' + random() % 26);
    if (std::ranges::any_of(names, [&](std::string_view name) {
          return cmdline::detail::slips(word, name) <= 2;
        })) {
      continue;
    }
    ++tried;
    for (const std::vector<std::string>& line : {std::vector<std::string>{"ulk", word, "x"},
                                                 {"ulk", "live", word, "x"},
                                                 {"ulk", "list", "--" + word},
                                                 {"ulk", "live", "start", "w", "--" + word}}) {
      const auto cli = ulk::parse_cli(line);
      ASSERT_FALSE(cli);
      EXPECT_TRUE(cli.error().corrected.empty())
          << line[1] << " " << line[2] << ": " << cmdline::error_text(cli.error());
    }
  }
  EXPECT_GT(tried, 1000u);
}

TEST(Messages, AnswerTheNextQuestion) {
  struct Row {
    std::vector<std::string_view> words;
    std::string text;
  };
  const Row rows[] = {
      {{"help", "send", "--bogus"},
       "error: unexpected argument '--bogus' found\n\nUsage: ulk help [COMMAND]...\n\nFor "
       "more information, try 'ulk help --help'.\n"},
      // Which words were taken, and as what.
      {{"send", "bob", "hello", "world"},
       "error: unexpected argument 'world' found\n"
       "  'bob' was taken as <TARGET> and 'hello' as [FROM]; 'ulk send' takes no more words"
       "\n\nUsage: ulk send [OPTIONS] <TARGET> [FROM]\n\n"
       "For more information, try 'ulk send --help'.\n"},
      {{"new-alarm", "me", "5m", "--deferred"},
       "error: unexpected argument '--deferred' found\n\n"
       "Usage: ulk new-alarm [OPTIONS] <SELF_ID> <TIME_SPEC> [MESSAGE]...\n\n"
       "For more information, try 'ulk new-alarm --help'.\n"},
      // What a number argument takes, and why a word is not one.
      {{"poll", "me", "--timeout", "-1"},
       "error: unexpected argument '-1' found; negative numbers are not accepted for "
       "'--timeout <TIMEOUT>': a whole number is expected, "
       "in digits, a '+' before them allowed\n\nUsage: ulk poll [OPTIONS] <ID> [MODE]\n\n"
       "For more information, try 'ulk poll --help'.\n"},
      {{"live", "pulse-wait", "-5"},
       "error: unexpected argument '-5' found; negative numbers are not accepted for "
       "'<SECONDS>': a whole number is expected, in digits, a '+' "
       "before them allowed\n\n"
       "Usage: ulk live pulse-wait <SECONDS>\n\n"
       "For more information, try 'ulk live pulse-wait --help'.\n"},
      {{"poll", "me", "--timeout=-0"},
       "error: invalid value '-0' for '--timeout <TIMEOUT>': negative numbers are not accepted; "
       "a whole number is expected, in digits, a '+' before them "
       "allowed\n\n"
       "For more information, try 'ulk poll --help'.\n"},
      {{"_psyche-wrapper", "me", "1", "--", "-9223372036854775808", "s"},
       "error: invalid value '-9223372036854775808' for '<GEN>': negative numbers are not "
       "accepted; a whole number is expected, in digits, a '+' before them "
       "allowed\n\n"
       "For more information, try 'ulk _psyche-wrapper --help'.\n"},
      {{"_psyche-wrapper", "me", "1", "4294967296", "s"},
       "error: invalid value '4294967296' for '<GEN>': the number is too large; a whole number "
       "from 0 to 4294967295 is expected, in digits, a '+' before them allowed\n\n"
       "For more information, try 'ulk _psyche-wrapper --help'.\n"},
      {{"poll", "me", "--timeout", "5s"},
       "error: invalid value '5s' for '--timeout <TIMEOUT>': a whole number "
       "is expected, in digits, a '+' before them allowed\n\n"
       "For more information, try 'ulk poll --help'.\n"},
  };
  for (const Row& row : rows) {
    std::vector<std::string_view> words{"ulk"};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
    ASSERT_FALSE(cli) << joined(row.words);
    EXPECT_EQ(cmdline::error_text(cli.error()), row.text) << joined(row.words);
  }
}

TEST(Messages, ANumberOfThirtyTwoBitsTakesNoSignEitherWay) {
  for (std::string_view gen : {"-0", "-1", "4294967296"}) {
    const auto cli = ulk::parse_cli({"ulk", "_psyche-wrapper", "me", "1", "--", gen, "x"});
    ASSERT_FALSE(cli) << gen;
    EXPECT_EQ(cli.error().kind, ulk::ErrorKind::ValueValidation) << gen;
  }
}

}  // namespace
