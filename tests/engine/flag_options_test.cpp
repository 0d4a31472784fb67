// Flags beyond on and off: a counted option ("-vvv" and "-v -v --verbose"
// are 3, never given is 0) and a negatable flag ("--reverse" and
// "--no-reverse", the last given wins), each read as the option it is by
// every output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"

namespace {

using cmdline::Action;
using cmdline::ValueKind;

// The rows differ in the ways the tests need: "verbose" counts, "quiet" is a plain flag with no
// negation, "reverse" can be negated, and "name" has neither a long nor a short name, so a bare
// word such as "x" lands there. Changing a name or a help text here also changes the help strings
// expected below.
constexpr cmdline::Arg args[] = {
    {.id = "verbose",
     .kind = ValueKind::U64,
     .action = Action::Count,
     .help = "Say more, once for each time given",
     .long_name = "verbose",
     .short_name = 'v'},
    {.id = "quiet",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "quiet",
     .short_name = 'q'},
    {.id = "reverse",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "Newest first",
     .long_name = "reverse",
     .negatable = true},
    {.id = "name"},
};
constexpr cmdline::Command sub[] = {{.name = "run", .args = args}};
constexpr cmdline::Command root{.name = "prog", .version = "1", .subcommands = sub};
// A reference to one compiled grammar that the Counted and Negatable tests read through, so
// parsing, help, completion and the JSON document are checked against the same definition.
constexpr const auto& grammar = cmdline::compiled<root>;

TEST(Counted, EachTimeGivenCounts) {
  struct Row {
    std::vector<std::string_view> words;
    std::uint64_t verbose;
  };
  // The "x" between two options fills "name" and neither ends option reading nor resets the count.
  // In "-vqv" the letters are read one by one, so the q sets "quiet" and the two v's still add up
  // to 2.
  const Row rows[] = {
      {{"prog", "run"}, 0},         {{"prog", "run", "-v"}, 1},
      {{"prog", "run", "-vvv"}, 3}, {{"prog", "run", "-v", "x", "-v", "--verbose"}, 3},
      {{"prog", "run", "-vqv"}, 2},
  };
  for (const Row& row : rows) {
    auto matches = cmdline::parse(grammar, row.words);
    ASSERT_TRUE(matches) << row.words.size();
    auto* run = matches->subcommand_matches();
    // Stops the test here if no subcommand was matched, since the next line dereferences the
    // pointer.
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->take_one<std::uint64_t>("verbose"), row.verbose) << row.words.back();
  }
  // It counts no further than most_counted.
  std::vector<std::string_view> many{"prog", "run"};
  // Kept in a named string because the word list holds views: a temporary would be gone before the
  // parse reads it. The 300 letters go past the limit, as 256 already does in the call test below,
  // so the count must stop at the limit and the parse must still succeed.
  const std::string letters = "-" + std::string(300, 'v');
  many.push_back(letters);
  auto counted = cmdline::parse(grammar, many);
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->subcommand_matches()->take_one<std::uint64_t>("verbose"),
            cmdline::detail::most_counted);
  // It takes no value.
  const std::vector<std::string_view> valued{"prog", "run", "--verbose=2"};
  ASSERT_FALSE(cmdline::parse(grammar, valued));
}

TEST(Counted, HelpTabDocumentsAndCallsReadItAsAnOption) {
  const std::vector<std::string_view> path{"run"};
  const std::string help = cmdline::help_text(grammar, path, "prog");
  // The gap is set by the widest entry: "      --reverse, --no-reverse" takes 29 columns and two
  // spaces follow, so help texts start after column 31. This entry takes 15 columns and is padded
  // with 16 spaces. A longer option name in the table would shift both expected help lines.
  EXPECT_NE(help.find("  -v, --verbose                Say more"), std::string::npos) << help;
  // Offered again once given.
  const std::vector<std::string_view> typed{"prog", "run", "-v", "--verb"};
  // The index is that of the word being completed, counted from the program name at 0, so 3 is
  // "--verb".
  const auto offered = cmdline::complete(grammar, typed, 3);
  ASSERT_EQ(offered.size(), 1U);
  EXPECT_EQ(offered[0].word, "--verbose");
  const auto document = cmdline::grammar_json(grammar, path);
  ASSERT_TRUE(document);
  EXPECT_NE(document->find("\"counted\": true"), std::string::npos) << *document;
  // A call gives the count as a number, and gets back the option that many
  // times; past most_counted it is refused.
  const auto words = cmdline::call_words(grammar, path, R"({"verbose": 2, "name": "x"})", "prog");
  ASSERT_TRUE(words);
  // The count of 2 becomes the long name written twice, not "-vv" or "--verbose=2", which the
  // parser refuses. The "--" ahead of "x" keeps a positional value from being read as an option,
  // even if it began with a dash.
  EXPECT_EQ(*words, (std::vector<std::string>{"prog", "run", "--verbose", "--verbose", "--", "x"}));
  EXPECT_FALSE(cmdline::call_words(grammar, path, R"({"verbose": 256})", "prog"));
  // The count must be a JSON number; a string is refused even when it holds digits.
  EXPECT_FALSE(cmdline::call_words(grammar, path, R"({"verbose": "2"})", "prog"));
}

TEST(Negatable, TheLastGivenWins) {
  struct Row {
    std::vector<std::string_view> words;
    bool reverse;
  };
  // Both orders of the pair are here, so a result that merely favoured one of the names would fail
  // a row. Repeating the same name is accepted, and a positional word in between changes nothing.
  const Row rows[] = {
      {{"prog", "run"}, false},
      {{"prog", "run", "--reverse"}, true},
      {{"prog", "run", "--no-reverse"}, false},
      {{"prog", "run", "--reverse", "--no-reverse"}, false},
      {{"prog", "run", "--no-reverse", "x", "--reverse"}, true},
      {{"prog", "run", "--reverse", "--reverse"}, true},
  };
  for (const Row& row : rows) {
    auto matches = cmdline::parse(grammar, row.words);
    ASSERT_TRUE(matches) << row.words.back();
    EXPECT_EQ(matches->subcommand_matches()->take_one<bool>("reverse"), row.reverse)
        << row.words.back();
  }
  // Each is refused on its own ground: a negation takes no value, "quiet" is a flag not marked
  // negatable, and "verbose" is a count rather than a flag.
  for (const std::string_view refused : {"--no-reverse=yes", "--no-quiet", "--no-verbose"}) {
    const std::vector<std::string_view> words{"prog", "run", refused};
    EXPECT_FALSE(cmdline::parse(grammar, words)) << refused;
  }
}

TEST(Negatable, HelpTabAndDocumentsShowBothNames) {
  const std::vector<std::string_view> path{"run"};
  const std::string help = cmdline::help_text(grammar, path, "prog");
  // The six leading spaces stand where a short name would go, as in "  -v, ", so long names line
  // up whether or not an option has one.
  EXPECT_NE(help.find("      --reverse, --no-reverse  Newest first"), std::string::npos) << help;
  const std::vector<std::string_view> typed{"prog", "run", "--reverse", "--no-r"};
  // "--reverse" is already on the line, yet its negation is still offered, because a later
  // "--no-reverse" would change the result.
  const auto offered = cmdline::complete(grammar, typed, 3);
  ASSERT_EQ(offered.size(), 1U);
  EXPECT_EQ(offered[0].word, "--no-reverse");
  const auto document = cmdline::grammar_json(grammar, path);
  ASSERT_TRUE(document);
  EXPECT_NE(document->find("\"negated\": \"--no-reverse\""), std::string::npos) << *document;
}

// These checks run while compiling, so a changed message or a missed fault stops the build instead
// of failing a test run. Each table is meant to break one rule, which keeps the first fault
// reported predictable.
TEST(Counted, TheGrammarCheckSaysWhatACountedOptionMustBe) {
  // No kind is given, and the default one is not a number.
  constexpr cmdline::Arg text[] = {{.id = "v", .action = Action::Count, .long_name = "v"}};
  // The kind is right here, but with no long or short name the argument is positional.
  constexpr cmdline::Arg positional[] = {
      {.id = "v", .kind = ValueKind::U64, .action = Action::Count}};
  // A number with a long name passes the two rules above, which leaves the default value as the
  // fault.
  constexpr cmdline::Arg defaulted[] = {{.id = "v",
                                         .kind = ValueKind::U64,
                                         .action = Action::Count,
                                         .long_name = "v",
                                         .default_value = "1"}};
  static_assert(cmdline::first_grammar_fault(cmdline::Command{.name = "p", .args = text})->what ==
                "a counted option must be a number (u64 or u32)");
  static_assert(
      cmdline::first_grammar_fault(cmdline::Command{.name = "p", .args = positional})->what ==
      "a counted argument must be an option");
  static_assert(
      cmdline::first_grammar_fault(cmdline::Command{.name = "p", .args = defaulted})->what ==
      "a counted option can be neither required, defaulted nor ranged");
  // With no kind and no flag action, this option takes a value, so there is nothing to negate.
  constexpr cmdline::Arg valued[] = {{.id = "v", .long_name = "v", .negatable = true}};
  // "--no-all" would mean two things: the negation of "all" and the long name of "none".
  constexpr cmdline::Arg clash[] = {
      {.id = "all",
       .kind = ValueKind::Flag,
       .action = Action::SetTrue,
       .long_name = "all",
       .negatable = true},
      {.id = "none", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "no-all"}};
  static_assert(cmdline::first_grammar_fault(cmdline::Command{.name = "p", .args = valued})->what ==
                "only a flag with a long name can be negatable");
  static_assert(cmdline::first_grammar_fault(cmdline::Command{.name = "p", .args = clash})->what ==
                "a long name is the negation of a negatable flag");
}

}  // namespace

namespace {

// A command's shown alias and an option's deprecated name: both accepted;
// the alias shown beside its command, the old name said to be deprecated,
// with the line that uses the name it goes by.
constexpr cmdline::Arg listed[] = {
    {.id = "limit", .kind = ValueKind::U32, .long_name = "limit", .deprecated_name = "max"}};
constexpr cmdline::Command aliased[] = {
    {.name = "list", .about = "Lists the notes", .alias = "ls", .args = listed}};
constexpr cmdline::Command notes{.name = "notes", .version = "1", .subcommands = aliased};
constexpr const auto& notes_grammar = cmdline::compiled<notes>;

TEST(Aliases, AShownAliasAndADeprecatedName) {
  const std::vector<std::string_view> by_alias{"notes", "ls", "--limit", "2"};
  auto matches = cmdline::parse(notes_grammar, by_alias);
  ASSERT_TRUE(matches);
  // The alias resolves to the command's own name, so code that picks a command by name need not
  // know its aliases.
  EXPECT_EQ(matches->subcommand_name(), "list");
  // The empty path asks for the help of the root, where the subcommands are listed.
  const std::string help = cmdline::help_text(notes_grammar, {}, "notes");
  EXPECT_NE(help.find("list  Lists the notes [aliases: ls]"), std::string::npos) << help;
  // Tab offers the alias where what is typed leads to it and not to the
  // name: "l" completes to the name alone.
  const auto offered = [](std::string_view typed) {
    const std::vector<std::string_view> words{"notes", typed};
    std::vector<std::string> out;
    // The words are copied into owned strings, so the returned list does not depend on the
    // completions, which end with the loop.
    for (const cmdline::Completion& one : cmdline::complete(notes_grammar, words, 1)) {
      out.push_back(one.word);
    }
    return out;
  };
  EXPECT_EQ(offered("l"), std::vector<std::string>{"list"});
  EXPECT_EQ(offered("ls"), std::vector<std::string>{"ls"});
  const auto document = cmdline::grammar_json(notes_grammar);
  ASSERT_TRUE(document);
  // This matches the document's exact line breaks and indentation, so a change of JSON layout
  // fails it even if the data is the same.
  EXPECT_NE(document->find("\"aliases\": [\n        \"ls\"\n      ]"), std::string::npos)
      << *document;
  EXPECT_NE(document->find("\"deprecated_names\""), std::string::npos);

  const std::vector<std::string_view> old_name{"notes", "list", "--max=3"};
  auto by_old_name = cmdline::parse(notes_grammar, old_name);
  ASSERT_TRUE(by_old_name);
  // The parse succeeds and yet is marked, which lets a caller know to ask for notices.
  EXPECT_TRUE(by_old_name->maybe_misread());
  // The value is stored under the argument's id, so it is read the same way whichever name was
  // typed.
  EXPECT_EQ(by_old_name->subcommand_matches()->take_one<std::uint32_t>("limit"), 3U);
  const auto said = cmdline::notices(notes_grammar, old_name);
  ASSERT_EQ(said.size(), 1U);
  EXPECT_EQ(said[0].kind, cmdline::NoticeKind::Deprecated);
  EXPECT_EQ(said[0].message, "'--max' is deprecated; use '--limit'");
  // Only the option's name is replaced: the other words and the attached "=3" stay as typed,
  // giving a line that can be run as it is.
  EXPECT_EQ(said[0].corrected, (std::vector<std::string>{"notes", "list", "--limit=3"}));
  // By the name it goes by, nothing is said.
  const std::vector<std::string_view> new_name{"notes", "list", "--limit=3"};
  EXPECT_TRUE(cmdline::notices(notes_grammar, new_name).empty());
}

}  // namespace
