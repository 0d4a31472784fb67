// Completion by the parser's rules, as a table of (words, cursor) ->
// candidates on a small grammar; and one shown view of a command, which
// help, the manual page, the reference and completion all agree on.
#include "ulk/cmdline/complete.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "text/quoting.hpp"
#include "ulk/cmdline/generate.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueKind;

constexpr Arg run_args[] = {
    {.id = "id", .required = true, .help = "Whom to run", .completer = "ids"},
    {.id = "count", .kind = ValueKind::U64, .help = "How many", .short_name = 'n'},
    {.id = "all",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "all",
     .conflicts_with = "offline"},
    {.id = "offline", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "offline"},
    {.id = "file", .kind = ValueKind::Path, .long_name = "file"},
    {.id = "tag", .action = Action::Append, .long_name = "tag"},
    {.id = "secret",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "secret",
     .hidden = true},
};
constexpr Arg note_args[] = {
    {.id = "words", .action = Action::Append, .trailing = true},
};
constexpr Arg secret_args[] = {
    {.id = "key", .hidden = true, .completer = "ids"},
};
constexpr Arg pick_args[] = {
    {.id = "apple", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "apple"},
    {.id = "banana", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "banana"},
    {.id = "ripe", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "ripe"},
};
constexpr std::string_view one_fruit[] = {"apple", "banana"};
constexpr Command subcommands[] = {
    {.name = "run", .about = "Run one. More words here", .hidden_alias = "go", .args = run_args},
    {.name = "note", .about = "Take a note", .args = note_args},
    {.name = "secret", .hidden = true, .args = secret_args},
    {.name = "pick",
     .hidden = true,
     .group = cmdline::ArgGroup{.id = "fruit", .multiple = false, .members = one_fruit},
     .args = pick_args},
};
constexpr Command root{.name = "prog", .version = "1.0", .subcommands = subcommands};

const cmdline::NamedCompleter completers[] = {
    {"ids", [](std::string_view) {
       return std::vector<cmdline::Suggested>{{"alpha", "the first"}, {"beta"}, {"-dash"}};
     }}};

std::string words_of(const std::vector<cmdline::Completion>& found) {
  std::string out;
  for (const auto& candidate : found) out += (out.empty() ? "" : " ") + candidate.word;
  return out;
}

TEST(Complete, OffersWhatTheParserWouldTake) {
  struct Row {
    std::vector<std::string_view> words;  // the last is the word under the cursor
    std::string expected;
  };
  const Row rows[] = {
      {{"prog", ""}, "run note help"},
      {{"prog", "r"}, "run"},
      {{"prog", "-"}, "--help -h --version -V"},
      // Hidden commands and aliases only once typed in full.
      {{"prog", "se"}, ""},
      {{"prog", "secret"}, "secret"},
      {{"prog", "go"}, "go"},
      {{"prog", "help", ""}, "run note help"},
      {{"prog", "help", "run", "-"}, ""},
      // The program's values for a positional; one that reads as an option
      // is not offered where it would be read as one.
      {{"prog", "run", ""}, "alpha beta"},
      {{"prog", "run", "a"}, "alpha"},
      {{"prog", "go", "b"}, "beta"},
      // Options: not given twice (but a list), not against a conflict, a
      // hidden one never.
      {{"prog", "run", "x", "--"}, "--all --offline --file --tag --help"},
      {{"prog", "run", "x", "--all", "--"}, "--file --tag --help"},
      {{"prog", "run", "x", "--offline", "--a"}, ""},
      {{"prog", "run", "x", "--tag", "t", "--t"}, "--tag"},
      {{"prog", "run", "x", "-n", "5", "-"}, "--all --offline --file --tag --help -h"},
      {{"prog", "run", "x", "--s"}, ""},
      // An option's value: in its own word and after '='; a number has none.
      {{"prog", "run", "-n", ""}, ""},
      {{"prog", "run", "--file=x", ""}, "alpha beta"},
      // ... but none for an option that may not be given again.
      {{"prog", "run", "x", "--file=a", "--file="}, ""},
      // Nothing where options would be after '--', nor in a trailing list.
      {{"prog", "run", "--", "-"}, "-dash"},
      {{"prog", "note", "a", "-"}, ""},
      {{"prog", "note", "--"}, "--help"},
      {{"prog", "--", "r"}, ""},
      // Read as the parser reads: a flag takes no word, a letter's value may
      // be glued to it, an option that wants a value is refused one that
      // names an option (the line is already wrong), and '--' is no value.
      {{"prog", "run", "--all", "x", ""}, ""},
      {{"prog", "run", "x", "-n5", "-"}, "--all --offline --file --tag --help -h"},
      {{"prog", "run", "x", "--tag", "--all", "--a"}, ""},
      {{"prog", "run", "x", "-n", "--", "-"}, ""},
      {{"prog", "run", "--bogus", "x", "--a"}, ""},
      // No option is named by '--=': nothing to offer a value for.
      {{"prog", "run", "x", "--=a"}, ""},
      // A hidden positional is never offered values, even by its completer.
      {{"prog", "secret", ""}, ""},
      // A group that takes one member offers no second.
      {{"prog", "pick", "--"}, "--apple --banana --ripe --help"},
      {{"prog", "pick", "--apple", "--"}, "--ripe --help"},
  };
  for (const Row& row : rows) {
    std::string line;
    for (auto word : row.words) line += std::string(word) + " ";
    const auto found = cmdline::complete(root, row.words, row.words.size() - 1, completers);
    EXPECT_EQ(words_of(found), row.expected) << line;
  }
  // Descriptions are one short line: the first sentence.
  const std::vector<std::string_view> words{"prog", "ru"};
  EXPECT_EQ(cmdline::complete(root, words, 1).front().description, "Run one");
}

TEST(Complete, PathsComeFromTheFileSystemInAFormTheParserTakes) {
  const auto folder = std::filesystem::temp_directory_path() / "complete_test_paths";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "sub dir");
  for (const char* name : {"-rf", "body.txt", ".hidden"}) std::ofstream(folder / name) << "";
  const std::string base = folder.string() + "/";
  const auto paths = [&](std::vector<std::string_view> words) {
    std::string out;
    for (const auto& c : cmdline::complete(root, words, words.size() - 1)) {
      out += (out.empty() ? "" : " ") + c.word + (c.space ? "" : "<no space>");
    }
    return out;
  };
  const std::string own = base + "";
  EXPECT_EQ(paths({"prog", "run", "x", "--file", own}),
            base + "-rf " + base + "body.txt " + base + "sub dir/<no space>");
  const std::string dot = base + ".";
  EXPECT_EQ(paths({"prog", "run", "x", "--file", dot}), base + ".hidden");
  const std::string joined = "--file=" + base + "s";
  EXPECT_EQ(paths({"prog", "run", "x", joined}), "--file=" + base + "sub dir/<no space>");
  // In a word of its own, a name that begins with '-' is given as ./-rf.
  std::filesystem::current_path(folder);
  EXPECT_EQ(paths({"prog", "run", "x", "--file", "-r"}), "./-rf");
  EXPECT_EQ(paths({"prog", "run", "x", "--file=-r"}), "--file=-rf");
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
}

// The fields of an answer, split at its NUL bytes.
std::vector<std::string> fields_of(const std::string& answer) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end = answer.find('\0'); end != std::string::npos;
       end = answer.find('\0', start)) {
    fields.push_back(answer.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

TEST(Complete, WhatAShellPrintsAsItStandsIsEscapedWhatItInsertsIsExact) {
  const auto folder = std::filesystem::temp_directory_path() / "complete_test_controls";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : {"esc\x1b[31mred", "bell\a", "a\nb"}) std::ofstream(folder / name) << "";
  const std::string base = folder.string() + "/";
  const std::vector<std::string_view> args{"prog", "run", "x", "--file", base};
  const auto zsh = fields_of(cmdline::completion_answer(cmdline::Shell::Zsh, root, args, ""));
  // word, display, space: in the order of the names.
  ASSERT_EQ(zsh.size(), 9U);
  EXPECT_EQ(zsh[0], base + "a\nb");
  EXPECT_EQ(zsh[1], base + "a\\nb");
  EXPECT_EQ(zsh[3], base + "bell\a");
  EXPECT_EQ(zsh[4], base + "bell\\u{7}");
  EXPECT_EQ(zsh[6], base + "esc\x1b[31mred");
  EXPECT_EQ(zsh[7], base + "esc\\u{1b}[31mred");
  // A completer's descriptions are the program's, and shown escaped too.
  const cmdline::NamedCompleter hostile[] = {
      {"ids", [](std::string_view) {
         return std::vector<cmdline::Suggested>{{"alpha", "red\x1b[31m\nnext"}};
       }}};
  const std::vector<std::string_view> run_words{"prog", "run", "a"};
  const auto zsh_value =
      fields_of(cmdline::completion_answer(cmdline::Shell::Zsh, root, run_words, "", hostile));
  ASSERT_EQ(zsh_value.size(), 3U);
  EXPECT_EQ(zsh_value[1], "alpha  -- red\\u{1b}[31m\\nnext");
  const auto fish =
      fields_of(cmdline::completion_answer(cmdline::Shell::Fish, root, run_words, "", hostile));
  EXPECT_EQ(fish, std::vector<std::string>{"alpha\tred\\u{1b}[31m\\nnext"});
  // A value with a NUL, which no command line can hold, is offered nowhere.
  using std::string_literals::operator""s;
  const cmdline::NamedCompleter nul[] = {
      {"ids", [](std::string_view) { return std::vector<cmdline::Suggested>{{"al\0pha"s}}; }}};
  EXPECT_TRUE(cmdline::complete(root, run_words, 2, nul).empty());
  // zsh shows descriptions in one column.
  const std::vector<std::string_view> top{"prog", ""};
  const auto listed = fields_of(cmdline::completion_answer(cmdline::Shell::Zsh, root, top, ""));
  ASSERT_EQ(listed.size(), 9U);
  EXPECT_EQ(listed[1], "run   -- Run one");
  EXPECT_EQ(listed[4], "note  -- Take a note");
  EXPECT_EQ(listed[7].substr(0, 9), "help  -- ");
  // fish hides what starts with '.' until a dot is typed, and reads a tab
  // as a description's start: "./-rf" is given by the whole path, and a
  // name with a tab is not offered rather than offered cut.
  {
    const auto before = std::filesystem::current_path();
    const auto dashed = std::filesystem::temp_directory_path() / "complete_test_fish";
    std::filesystem::remove_all(dashed);
    std::filesystem::create_directories(dashed);
    for (const char* name : {"-rf", "tab\there", "body"}) std::ofstream(dashed / name) << "";
    std::filesystem::current_path(dashed);
    const std::vector<std::string_view> empty{"prog", "run", "x", "--file", ""};
    EXPECT_EQ(fields_of(cmdline::completion_answer(cmdline::Shell::Fish, root, empty, "")),
              (std::vector<std::string>{dashed.string() + "/-rf", "body"}));
    const std::vector<std::string_view> dotted{"prog", "run", "x", "--file", "./"};
    EXPECT_EQ(fields_of(cmdline::completion_answer(cmdline::Shell::Fish, root, dotted, "")),
              (std::vector<std::string>{"./-rf", "./body"}));
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dashed);
  }
  // A folder that cannot be listed gives no names.
  const std::vector<std::string_view> missing{"prog", "run", "x", "--file", "/nonexistent/x"};
  EXPECT_TRUE(cmdline::complete(root, missing, 4).empty());
  std::filesystem::remove_all(folder);
}

TEST(Complete, EachShellsWordsAreUnquotedAsItQuotesThem) {
  using cmdline::detail::Quote;
  struct SplitRow {
    std::string_view line;  // bash's line up to the cursor
    std::vector<std::string> words;
    Quote quote = Quote::None;
    std::size_t replaced_from = 0;
  };
  const SplitRow rows[] = {
      // The cursor inside a line: only what is before it.
      {"ulk se", {"ulk", "se"}},
      {R"(ulk send "a\"b)", {"ulk", "send", "a\"b"}, Quote::Double, 0},
      {R"(ulk send "a\nb")", {"ulk", "send", "a\\nb"}},
      {R"(ulk it\'s)", {"ulk", "it's"}},
      {R"(ulk a\ b)", {"ulk", "a b"}},
      // A word break counts in the last word only.
      {"ulk poll --timeout=500 --se", {"ulk", "poll", "--timeout=500", "--se"}},
      {"ulk x --file=a", {"ulk", "x", "--file=a"}, Quote::None, 7},
      {"ulk x ", {"ulk", "x", ""}},
      // $'...', as bash completion inserts control characters.
      {R"(ulk send nl$'\n\x1b'x)", {"ulk", "send", "nl\n\x1bx"}, Quote::None, 2},
      {R"(ulk send $'it\'s)", {"ulk", "send", "it's"}, Quote::AnsiC, 0},
      {R"(ulk send $'a\tb')", {"ulk", "send", "a\tb"}},
      // $"...": its '$' is no character of the word.
      {R"(ulk send $"a)", {"ulk", "send", "a"}, Quote::Locale, 0},
      {R"(ulk send x$"a")", {"ulk", "send", "xa"}, Quote::None, 1},
  };
  for (const SplitRow& row : rows) {
    const cmdline::detail::Split split = cmdline::detail::split_posix(row.line, "=:");
    EXPECT_EQ(split.words, row.words) << row.line;
    EXPECT_EQ(split.quote, row.quote) << row.line;
    EXPECT_EQ(split.replaced_from, row.replaced_from) << row.line;
  }
  // fish hands the word under the cursor over as typed.
  const std::pair<std::string_view, std::string_view> fish[] = {
      {R"(x\ty)", "x\ty"}, {R"(x\ y)", "x y"},     {"'a b'", "a b"}, {R"("a\$b")", "a$b"},
      {"'open", "open"},   {R"('it\'s')", "it's"}, {R"(\)", ""},
  };
  for (const auto& [token, word] : fish) EXPECT_EQ(cmdline::detail::fish_unquoted(token), word);
  // The variable a shim sets is one every shell can set, whatever the
  // program is called.
  const std::pair<std::string_view, std::string_view> variables[] = {
      {"prog", "PROG_COMPLETE"},
      {"my-tool", "MY_TOOL_COMPLETE"},
      {"notes.py", "NOTES_PY_COMPLETE"},
      {"2fa", "_2FA_COMPLETE"},
  };
  for (const auto& [name, variable] : variables) {
    EXPECT_EQ(cmdline::completion_variable(Command{.name = name}), variable);
  }
  // A shim keeps no placeholder of its template.
  for (const cmdline::Shell shell :
       {cmdline::Shell::Bash, cmdline::Shell::Zsh, cmdline::Shell::Fish}) {
    const std::string shim = cmdline::completion_script(shell, root, "prog", "/opt/it's/prog");
    EXPECT_EQ(shim.find('%'), std::string::npos) << shim;
  }
}

TEST(Shown, AShortOnlyOptionWithAValueIsWrittenAlikeEverywhere) {
  const std::vector<std::string_view> path{"run"};
  const std::string help = cmdline::help_text(root, path, "prog");
  EXPECT_NE(help.find("  -n <COUNT>"), std::string::npos) << help;
  const auto pages = cmdline::man_pages(root, {});
  const auto page = std::ranges::find(pages, std::string("prog-run.1"), &cmdline::ManPage::file);
  ASSERT_NE(page, pages.end());
  EXPECT_NE(page->text.find(".TP\n\\fB\\-n\\fR \\fI<COUNT>\\fR\n"), std::string::npos)
      << page->text;
  const std::string reference = cmdline::markdown_reference(root);
  EXPECT_NE(reference.find("| `-n <COUNT>` | How many |"), std::string::npos) << reference;
  const std::vector<std::string_view> words{"prog", "run", "x", "-"};
  EXPECT_NE(words_of(cmdline::complete(root, words, 3)).find("-n"), std::string::npos);
  // A hidden option is in none of them.
  EXPECT_EQ(help.find("--secret"), std::string::npos);
  EXPECT_EQ(page->text.find("secret"), std::string::npos);
}

}  // namespace
