// Generated texts survive any grammar: a help text that roff would read as
// a request, a quote in the program's name, control bytes, and Markdown's
// own characters all reach the reader as they were written.
#include "ulk/cmdline/generate.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/quoting.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace {

std::string rendered(const std::string& roff, const char* options = "") {
  // A file of its own: the tests of this file run in parallel processes.
  static int calls = 0;
  const std::string path = testing::TempDir() + "generate_test_" + std::to_string(getpid()) + "_" +
                           std::to_string(++calls) + ".1";
  std::ofstream(path) << roff;
  std::string out;
  FILE* pipe = popen(
      ("groff " + std::string(options) + " -man -Tutf8 -P-c '" + path + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  std::remove(path.c_str());
  return out;
}

TEST(ManPages, TextsThatLookLikeRequestsSurvive) {
  static constexpr cmdline::Arg args[] = {
      {.id = "dot", .help = ".profile is read first", .long_name = "dot"},
      {.id = "quote", .help = "'quoted' words stay", .long_name = "quote"},
      {.id = "slash", .help = "a \\fB backslash and a - hyphen", .long_name = "slash"}};
  static constexpr cmdline::Command root{
      .name = "prog", .about = ".starts with a dot", .version = "1", .args = args};
  const auto pages = cmdline::man_pages(root, {.date = "2026-01-01"});
  ASSERT_EQ(pages.size(), 1u);
  const std::string text = rendered(pages[0].text);
  for (const char* expected : {".profile is read first", "'quoted' words stay",
                               "a \\fB backslash and a - hyphen", ".starts with a dot"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

TEST(ManPages, AProgramsOwnSectionsStandOnLinesOfTheirOwn) {
  // A lone command: no SEE ALSO to fill; sections whose text does not end
  // its last line.
  static constexpr cmdline::Command root{.name = "notes", .about = "Keeps notes", .version = "1"};
  const auto pages = cmdline::man_pages(
      root, {.date = "2026-01-01", .exit_status = "0 on success", .environment = "NOTES_DIR"});
  ASSERT_EQ(pages.size(), 1u);
  const std::string& page = pages[0].text;
  EXPECT_NE(page.find(".SH EXIT STATUS\n0 on success\n.SH ENVIRONMENT\nNOTES_DIR\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("SEE ALSO"), std::string::npos) << page;
}

// A program's own statuses stand on every page beside the engine's: one
// the engine also ends with says both, the others follow in order.
TEST(ManPages, AProgramsOwnStatusesStandBesideTheEngines) {
  static constexpr cmdline::Command add[] = {{.name = "add", .about = "Adds a note"}};
  static constexpr cmdline::Command root{
      .name = "notes", .about = "Keeps notes", .version = "1", .subcommands = add};
  static constexpr cmdline::ExitStatus statuses[] = {{5, "The notes file is locked"},
                                                     {1, "No such note"}};
  const cmdline::StandardSections standard = cmdline::standard_sections(root, statuses);
  const auto pages = cmdline::man_pages(
      root, {.date = "2026-01-01", .exit_status = standard.exit_status, .statuses = statuses});
  ASSERT_EQ(pages.size(), 2u);
  for (const cmdline::ManPage& page : pages) {
    EXPECT_NE(page.text.find(".B 1\nNo such note; or the output could not be written.\n"),
              std::string::npos)
        << page.text;
    const std::size_t three = page.text.find(".B 3\nMemory ran out.\n");
    const std::size_t five = page.text.find(".B 5\nThe notes file is locked.\n");
    EXPECT_NE(five, std::string::npos) << page.text;
    EXPECT_LT(three, five) << page.text;
  }
}

// A program whose every command ends a usage error in a status of its own
// (git's 129): that status is the invalid line's, and 2 is said of none.
// Where only some do, the root among them, each is named beside its status.
TEST(ManPages, TheExitStatusesFollowEachCommandsUsageStatus) {
  static constexpr cmdline::Command all_subs[] = {
      {.name = "commit", .about = "Records", .usage_status = 129}};
  static constexpr cmdline::Command all{
      .name = "git", .about = "Tracks", .usage_status = 129, .subcommands = all_subs};
  const std::string every = cmdline::standard_sections(all).exit_status;
  EXPECT_NE(every.find(".B 129\nThe command line is not valid.\n"), std::string::npos) << every;
  EXPECT_EQ(every.find(".B 2\n"), std::string::npos) << every;

  // A status reaches the commands below that have none of their own.
  static constexpr cmdline::Command inherited_subs[] = {{.name = "commit", .about = "Records"},
                                                        {.name = "log", .about = "Shows"}};
  static constexpr cmdline::Command inherited{
      .name = "git", .about = "Tracks", .usage_status = 129, .subcommands = inherited_subs};
  const std::string reached = cmdline::standard_sections(inherited).exit_status;
  EXPECT_NE(reached.find(".B 129\nThe command line is not valid.\n"), std::string::npos) << reached;
  EXPECT_EQ(reached.find(".B 2\n"), std::string::npos) << reached;

  // One of their own stands for them and what is below them.
  static constexpr cmdline::Command some_subs[] = {
      {.name = "commit", .about = "Records", .usage_status = 2}, {.name = "log", .about = "Shows"}};
  static constexpr cmdline::Command some{
      .name = "git", .about = "Tracks", .usage_status = 129, .subcommands = some_subs};
  const std::string mixed = cmdline::standard_sections(some).exit_status;
  EXPECT_NE(mixed.find(".B 2\nThe command line is not valid.\n"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find(".B 129\nThe command line of \\fBgit\\fR, \\fBgit log\\fR is not valid.\n"),
            std::string::npos)
      << mixed;
  // And the parse: a usage error below exits with the status it inherits.
  const std::vector<std::string_view> words{"git", "log", "--bogus"};
  EXPECT_EQ(cmdline::parse(cmdline::Grammar(inherited), words).error().status, 129);
  // Help in place of an empty line answers with the command's status too.
  static constexpr cmdline::Command empty_subs[] = {{.name = "log", .about = "Shows"}};
  static constexpr cmdline::Command empty{
      .name = "git", .help_when_empty = true, .usage_status = 129, .subcommands = empty_subs};
  const std::vector<std::string_view> nothing{"git"};
  const auto helped = cmdline::parse(cmdline::Grammar(empty), nothing);
  ASSERT_FALSE(helped);
  EXPECT_EQ(helped.error().kind, cmdline::ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand);
  EXPECT_EQ(helped.error().status, 129);
}

// A grammar a library user might write, with every character that could
// break a page or a table.
constexpr cmdline::Arg hostile_args[] = {
    {.id = "mode",
     .value_name = "A|`B`",
     .help = "one | two `three` and\nnew line",
     .default_value = "x|y"},
    {.id = "bell", .help = "rings \x07 here", .long_name = "bell"},
    {.id = "del",
     .value_name = "V\n.rm x",
     .help = "rubs \x7f out and \xc2\x9b"
             "2J",
     .long_name = "del",
     .default_value = "a\x01b"},
};
constexpr cmdline::Command hostile_sub[] = {
    {.name = "sub", .about = "- a list?\n---\n1. or a number\n1) first", .args = hostile_args}};
constexpr cmdline::Command hostile{
    .name = "pr\"og", .about = "About \x1b[31m red", .version = "1\"0", .subcommands = hostile_sub};

// Nothing but newlines below the blank, no DEL, no C1 control.
void expect_no_controls(const std::string& text, const std::string& what) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << what << " at " << i;
    if (byte == 0xc2 && i + 1 < text.size()) {
      EXPECT_GE(static_cast<unsigned char>(text[i + 1]), 0xa0) << what << " at " << i;
    }
  }
}

TEST(ManPages, TheStandardSectionsSayWhatTheEngineDoes) {
  // A command run by a hook ends its usage errors with 1; a hidden one is
  // not named.
  static constexpr cmdline::Command subcommands[] = {
      {.name = "add", .about = "Adds"},
      {.name = "hook", .about = "Runs in a hook", .usage_status = 1},
      {.name = "secret", .hidden = true, .usage_status = 1}};
  static constexpr cmdline::Command root{
      .name = "notes.py", .about = "Keeps notes", .version = "1", .subcommands = subcommands};
  const cmdline::StandardSections sections = cmdline::standard_sections(root);
  const auto pages = cmdline::man_pages(root, {.date = "2026-01-01",
                                               .exit_status = sections.exit_status,
                                               .environment = sections.environment});
  std::string text;  // without the terminal's overstruck bold ("N\bN")
  for (const char c : rendered(pages[0].text, "-ww -rLL=200n")) {
    if (c == '\b') {
      text.pop_back();
    } else {
      text += c;
    }
  }
  EXPECT_EQ(text.find("troff:"), std::string::npos) << text;
  // Every status, each once, in order.
  const std::size_t section = text.find("EXIT STATUS");
  ASSERT_NE(section, std::string::npos) << text;
  std::vector<std::string> statuses;
  std::istringstream lines(text.substr(section, text.find("ENVIRONMENT") - section));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.size() > first + 1 && std::isdigit(line[first]) &&
        line[first + 1] == ' ') {
      statuses.push_back(line.substr(first, 1));
    }
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"0", "1", "2", "3"})) << text;
  for (const char* expected :
       {"The output could not be written; or the command line of notes.py hook is not valid.",
        "NOTES_PY_COMPLETE", "NOTES_PY_GRAMMAR", "NOTES_PY_OUTPUT", "NOTES_PY_MCP", "NO_COLOR",
        "Memory ran out."}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_EQ(text.find("secret"), std::string::npos);
}

TEST(ManPages, SurviveAHostileGrammar) {
  const auto pages = cmdline::man_pages(hostile, {.date = "2026-01-01"});
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    // The title line keeps its five arguments: only its own quotes.
    const std::string title = page.text.substr(page.text.find(".TH "));
    const std::string line = title.substr(0, title.find('\n'));
    EXPECT_TRUE(line.ends_with(" 1 \"2026-01-01\" \"pr\\(dqog 1\\(dq0\" \"User Commands\""))
        << line;
    EXPECT_EQ(std::ranges::count(line, '"'), 6) << line;
    expect_no_controls(page.text, page.file);
    // groff reads it without a warning.
    EXPECT_EQ(rendered(page.text, "-ww -z"), "") << page.file;
  }
  EXPECT_NE(rendered(pages[0].text).find("About \\u{1b}[31m red"), std::string::npos)
      << rendered(pages[0].text);
}

// The rows of a Markdown table: each line that starts with '|'.
std::vector<std::string> table_rows(const std::string& markdown) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = markdown.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = markdown.substr(start, end - start);
    if (line.starts_with('|')) rows.push_back(line);
  }
  return rows;
}

// Cells are split at pipes that no backslash escapes.
std::size_t cells(const std::string& row) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\') {
      ++i;
    } else if (row[i] == '|') {
      ++count;
    }
  }
  return count - 1;
}

TEST(Reference, SurvivesAHostileGrammar) {
  const std::string markdown = cmdline::markdown_reference(hostile);
  expect_no_controls(markdown, "reference");
  // Every row of a table has as many cells as its header.
  std::size_t header = 0;
  for (const std::string& row : table_rows(markdown)) {
    if (row.starts_with("| ---")) continue;
    if (row.find(" description ") != std::string::npos) {
      header = cells(row);
      continue;
    }
    EXPECT_EQ(cells(row), header) << row;
  }
  // No line of an about text becomes a list item, a rule or a heading.
  EXPECT_NE(markdown.find("\\- a list?\n\\---\n1\\. or a number\n1\\) first"), std::string::npos)
      << markdown;
  // A backtick in a value name does not end its code span.
  EXPECT_NE(markdown.find("`` [A\\|`B`] ``"), std::string::npos) << markdown;
}

}  // namespace

namespace {

constexpr cmdline::Arg words_args[] = {
    {.id = "here",
     .kind = cmdline::ValueKind::Flag,
     .action = cmdline::Action::SetTrue,
     .long_name = "here"},
};
constexpr cmdline::Command words_subs[] = {
    {.name = "stop", .args = words_args},
    {.name = "send"},
    {.name = "list"},
};
constexpr cmdline::Command words_root{.name = "prog", .subcommands = words_subs};

// What a program's build derives from a word list: the words within a slip
// of a name, never a name, a regular form of one, a proper noun or a word
// with other characters; and the POSIX utilities among them.
TEST(NearWords, WordsWithinASlipOfTheNamesAndNoOthers) {
  const std::string list = "top\nthere\nstops\nTop\nlist\nab'c\nsnd\nend\r\nzebra\nhelm\nhelp\n";
  const std::vector<std::string> expected = {"end", "helm", "sed", "snd", "there", "top"};
  EXPECT_EQ(cmdline::near_words(words_root, list), expected);
  const std::string header = cmdline::words_header("near", expected);
  EXPECT_NE(header.find("inline constexpr std::string_view near =\n    \"end\\n\"\n"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("    \"top\\n\";\n"), std::string::npos) << header;
}

}  // namespace

// Whether a character can hide text or act has one answer, and every
// output that shows or inserts words gives it: help on the terminal, the
// manual page, the Markdown reference and what bash completion inserts
// each write such a character as its escape, never raw; a printable
// character outside ASCII is never taken for one.
TEST(HidingCharacters, EveryOutputAsksTheSameQuestion) {
  struct Row {
    const char* bytes;
    const char* escape;  // empty: printable, stays itself (or its glyph)
  };
  static constexpr Row rows[] = {
      {"\x07", "u{7}"},
      {"\xC2\x9B", "u{9b}"},
      {"\xE2\x80\xAE", "u{202e}"},
      {"\xE2\x81\xA0", "u{2060}"},
      {"\xE2\x80\xA8", "u{2028}"},
      {"\xC2\xAD", "u{ad}"},
      {"\xC3\xA9", ""},
      {"\xE4\xB8\xAD", ""},
  };
  for (const Row& row : rows) {
    const std::string help = std::string("before ") + row.bytes + " after";
    const cmdline::Arg args[] = {{.id = "opt", .help = help, .long_name = "opt"}};
    const cmdline::Command root{.name = "prog", .about = "About", .version = "1", .args = args};
    const std::string outputs[] = {
        cmdline::help_text(root, {}, "prog"),
        cmdline::man_pages(root, {.date = "2026-01-01"}).at(0).text,
        cmdline::markdown_reference(root),
        cmdline::detail::bash_inserted(help, cmdline::detail::Quote::None),
    };
    const bool hides = *row.escape != '\0';
    for (const std::string& out : outputs) {
      const bool raw = out.find(row.bytes) != std::string::npos;
      EXPECT_EQ(raw, !hides && &out != &outputs[1])
          << row.escape << " in output " << (&out - outputs) << "\n"
          << out;
      if (hides && &out != &outputs[3]) {
        EXPECT_NE(out.find(row.escape), std::string::npos) << row.escape << " in\n" << out;
      }
    }
  }
}
