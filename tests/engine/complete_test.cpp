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
    {.id = "words", .action = Action::Append, .one_or_more = true, .trailing = true},
};
constexpr Command subcommands[] = {
    {.name = "run", .about = "Run one. More words here", .hidden_alias = "go", .args = run_args},
    {.name = "note", .about = "Take a note", .args = note_args},
    {.name = "secret", .hidden = true},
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
      // Nothing where options would be after '--', nor in a trailing list.
      {{"prog", "run", "--", "-"}, "-dash"},
      {{"prog", "note", "a", "-"}, ""},
      {{"prog", "note", "--"}, "--help"},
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
