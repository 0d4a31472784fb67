// Options that reach beyond their own word: a global option, accepted below
// its command wherever it stands; a value from the environment; an
// argument that needs another, and a group of which one is required; and
// options grouped under headings. Each is read the same by the parse, help,
// the manual, the reference, Tab and the documents.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/generate.hpp"

namespace {

using cmdline::Action;
using cmdline::ValueKind;

// Both options are global, so each is accepted at the root and below any command and is read back
// from the root's matches. verbose counts its occurrences, giving 0 when absent and 2 for -vv.
// file holds one word, taken from the line, else from NOTES_FILE, else the default notes.txt.
constexpr cmdline::Arg root_args[] = {
    {.id = "verbose",
     .kind = ValueKind::U64,
     .action = Action::Count,
     .help = "Says more",
     .long_name = "verbose",
     .short_name = 'v',
     .global = true},
    {.id = "file",
     .value_name = "FILE",
     .help = "The notes file",
     .long_name = "file",
     .default_value = "notes.txt",
     .deprecated_name = "notes-file",
     .global = true,
     .env = "NOTES_FILE"},
};
// text has neither a long nor a short name, which makes it positional: in "add x" the word x fills
// it. priority needs tag but tag does not need priority, so the requirement runs one way only.
constexpr cmdline::Arg add_args[] = {
    {.id = "text", .required = true},
    {.id = "tag", .long_name = "tag"},
    {.id = "priority",
     .value_name = "N",
     .kind = ValueKind::U32,
     .long_name = "priority",
     .needs = "tag",
     .range = {.min = 1, .max = 5}},
};
// limit carries an environment variable, a default and a heading at once, so one option serves the
// precedence, help and manual tests. all has no heading and stays under the plain Options section,
// which gives the headings test two sections to order.
constexpr cmdline::Arg list_args[] = {
    {.id = "limit",
     .kind = ValueKind::U32,
     .help = "Shows at most this many",
     .long_name = "limit",
     .default_value = "10",
     .env = "NOTES_LIMIT",
     .heading = "Output"},
    {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
};
constexpr std::string_view sync_members[] = {"remote", "local"};
// Neither argument is required by itself. The demand for one of them comes from the group set on
// sync, and its error lists them in member order, --remote before --local.
constexpr cmdline::Arg sync_args[] = {
    {.id = "remote", .long_name = "remote"},
    {.id = "local", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "local"},
};
constexpr std::string_view share_members[] = {"user", "token"};
constexpr std::string_view public_conflicts[] = {"user", "token"};
// user and token must come together through the group on share, while public conflicts with both.
// That lets a line such as "--token t --public" break two rules at once, which fixes which of them
// is reported.
constexpr cmdline::Arg share_args[] = {
    {.id = "user", .long_name = "user"},
    {.id = "token", .long_name = "token"},
    {.id = "public",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "public",
     .conflicts_with_all = public_conflicts},
};
// The two groups use different rules: where is required, so giving no member is an error, and
// login is together, so giving none is fine but giving one alone is not. plain has no arguments,
// so any option in its usage line comes from the globals.
constexpr cmdline::Command subs[] = {
    {.name = "add", .args = add_args},
    {.name = "list", .args = list_args},
    {.name = "sync",
     .group = cmdline::ArgGroup{.id = "where", .required = true, .members = sync_members},
     .args = sync_args},
    {.name = "plain"},
    {.name = "share",
     .group = cmdline::ArgGroup{.id = "login", .together = true, .members = share_members},
     .args = share_args},
};
constexpr cmdline::Command root{
    .name = "notes", .version = "1", .args = root_args, .subcommands = subs};
// The grammar is checked while compiling, so a fault in the tables above stops the build before
// any test runs. Faulty grammars are therefore built at run time in a test of their own.
static_assert(cmdline::sound_grammar<root>);
constexpr const auto& grammar = cmdline::compiled<root>;

using Words = std::vector<std::string_view>;

// Builds a context whose lookup answers from the given map alone. The map is moved into the
// closure because the context is returned and outlives the parameter. std::less<> lets find take a
// string_view without building a string for each lookup.
cmdline::ParseContext environment(std::map<std::string, std::string, std::less<>> variables) {
  return {.environment = [variables = std::move(variables)](
                             std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    // An absent name gives nullopt and a variable set to nothing gives an empty string, so the two
    // cases reach the parser as different answers.
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }};
}

TEST(Globals, AreTheirCommandsWhereverTheyStand) {
  struct Row {
    Words words;
    std::uint64_t verbose;
    std::string file;
  };
  // Occurrences on both sides of the command go into one count: in the fourth row -v before list
  // and --verbose after it make 2. The last row puts one global above and the other below, after a
  // positional word.
  const Row rows[] = {
      {{"notes", "list"}, 0, "notes.txt"},
      {{"notes", "-v", "list"}, 1, "notes.txt"},
      {{"notes", "list", "-vv"}, 2, "notes.txt"},
      {{"notes", "-v", "list", "--all", "--verbose"}, 2, "notes.txt"},
      {{"notes", "list", "--file", "a.txt"}, 0, "a.txt"},
      {{"notes", "--file=b.txt", "add", "x", "-v"}, 1, "b.txt"},
  };
  for (const Row& row : rows) {
    auto matches = cmdline::parse(grammar, row.words);
    ASSERT_TRUE(matches) << row.words.back() << ": " << matches.error().message;
    // The values are asked of the root's matches even where the option stood after list. A
    // command's own option, such as limit, is read through subcommand_matches instead.
    EXPECT_EQ(matches->take_one<std::uint64_t>("verbose"), row.verbose) << row.words.back();
    EXPECT_EQ(matches->take_one<std::string>("file"), row.file) << row.words.back();
  }
  // Given twice, above and below, is given twice.
  const auto twice = cmdline::parse(grammar, Words{"notes", "--file", "a", "list", "--file", "b"});
  // The count adds up over the two levels, but file holds a single value, so a second --file one
  // level down is refused and does not replace the first.
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().message, "the argument '--file <FILE>' cannot be used multiple times");
  // A subcommand's option is not its parent's.
  EXPECT_FALSE(cmdline::parse(grammar, Words{"notes", "--all", "list"}));
  // A name it no longer goes by is warned of below as above.
  const Words old_name{"notes", "list", "--notes-file", "a"};
  // The old name still parses, and the warning comes from a separate call over the same words. The
  // parse result alone does not show that a deprecated name was used.
  ASSERT_TRUE(cmdline::parse(grammar, old_name));
  const auto said = cmdline::notices(grammar, old_name);
  // Stops here on any other count, because front() on an empty vector is undefined.
  ASSERT_EQ(said.size(), 1U);
  EXPECT_EQ(said.front().message, "'--notes-file' is deprecated; use '--file'");
  // corrected is the whole line again with only the old name replaced, value and order kept.
  EXPECT_EQ(said.front().corrected, (std::vector<std::string>{"notes", "list", "--file", "a"}));
}

TEST(Globals, HelpTabAndTheManualListThemBelow) {
  const Words path{"list"};
  const std::string help = cmdline::help_text(grammar, path, "notes");
  // The newline before the heading pins it to the start of a line, and the spaces fix the column
  // where the help text begins.
  EXPECT_NE(help.find("\nGlobal options:\n  -v, --verbose      Says more\n"), std::string::npos)
      << help;
  const std::string top = cmdline::help_text(grammar, {}, "notes");
  // At the root these are its own options, so the separate heading must not appear there.
  EXPECT_EQ(top.find("Global options"), std::string::npos) << top;
  // A command with no options of its own still takes the global ones.
  const Words plain{"plain"};
  EXPECT_NE(cmdline::help_text(grammar, plain, "notes").find("Usage: notes plain [OPTIONS]\n"),
            std::string::npos);
  const auto extra = cmdline::parse(grammar, Words{"notes", "plain", "x"});
  ASSERT_FALSE(extra);
  // The usage line inside a rendered error must agree with the one help prints, global options
  // included.
  EXPECT_NE(cmdline::error_text(extra.error()).find("Usage: notes plain [OPTIONS]\n"),
            std::string::npos)
      << cmdline::error_text(extra.error());
  // Tab offers them below, and not again once given.
  const auto offered = [](Words words) {
    std::vector<std::string> out;
    // The last word given is the one being completed and those before it are context, hence the
    // index size() - 1. The list must hold at least one word, or the subtraction wraps round.
    for (const auto& c : cmdline::complete(grammar, words, words.size() - 1)) out.push_back(c.word);
    return out;
  };
  EXPECT_EQ(offered({"notes", "list", "--f"}), std::vector<std::string>{"--file"});
  EXPECT_EQ(offered({"notes", "--file", "a", "list", "--f"}), std::vector<std::string>{});
  EXPECT_EQ(offered({"notes", "add", "x", "--verb"}), std::vector<std::string>{"--verbose"});
  // page stays empty if no manual page has the expected file name, so the search below fails in
  // that case too.
  std::string page;
  for (const cmdline::ManPage& man : cmdline::man_pages(grammar, {})) {
    // A command's page is named from the program and the command joined by a hyphen, with the
    // manual section as its suffix: notes and list give notes-list.1.
    if (man.file == "notes-list.1") page = man.text;
  }
  // The heading is quoted because it holds a space, unlike .SH OUTPUT for a one-word heading.
  // Hyphens are written as \- so that roff prints a real minus sign that can be copied into a
  // shell.
  EXPECT_NE(page.find(".SH \"GLOBAL OPTIONS\"\n.TP\n\\fB\\-v\\fR, \\fB\\-\\-verbose\\fR"),
            std::string::npos)
      << page;
  const std::string reference = cmdline::markdown_reference(grammar);
  EXPECT_NE(reference.find("Global options:\n\n| option |"), std::string::npos);
}

// Each row makes a two-level grammar from one argument above and one below and expects one
// particular fault. The check is called at run time, since a static_assert on such a grammar would
// not compile.
TEST(Globals, TheGrammarCheckKeepsThemUnambiguous) {
  struct Row {
    cmdline::Arg above;
    cmdline::Arg below;
    std::string_view fault;
  };
  // The ids v and w differ throughout, so the first two rows clash by option name alone, once by
  // the long name and once by the short one. The third has no name and so is positional, and in
  // the last v2 is the id of no argument.
  const Row rows[] = {
      {{.id = "v", .long_name = "verbose", .global = true},
       {.id = "w", .long_name = "verbose"},
       "an option takes the name of a global option above"},
      {{.id = "v", .short_name = 'v', .global = true},
       {.id = "w", .short_name = 'v'},
       "an option takes the name of a global option above"},
      {{.id = "v", .global = true}, {.id = "w"}, "a global argument must be an option"},
      {{.id = "v", .required = true, .long_name = "v", .global = true},
       {.id = "w"},
       "a global option cannot be required"},
      {{.id = "v", .long_name = "v", .global = true, .needs = "v2"},
       {.id = "w"},
       "a requirement names an unknown argument"},
  };
  for (const Row& row : rows) {
    // The arrays are named locals so that they live as long as the grammar built on them, which is
    // used only within this turn of the loop.
    const cmdline::Arg above[] = {row.above};
    const cmdline::Arg below[] = {row.below};
    const cmdline::Command sub[] = {{.name = "sub", .args = below}};
    const cmdline::Command top{.name = "top", .args = above, .subcommands = sub};
    // Only the first fault found is returned, so a row with two faults would test the order of the
    // checks as well.
    const auto fault = cmdline::first_grammar_fault(top);
    ASSERT_TRUE(fault) << row.fault;
    EXPECT_EQ(fault->what, row.fault);
  }
}

TEST(Environment, TheLineBeatsTheVariableAndTheVariableTheDefault) {
  // Variables arrive as text and go through the option's own kind: "3" is read as the number 3 for
  // limit.
  const auto env = environment({{"NOTES_FILE", "env.txt"}, {"NOTES_LIMIT", "3"}});
  auto from_env = cmdline::parse(grammar, Words{"notes", "list"}, env);
  ASSERT_TRUE(from_env);
  EXPECT_EQ(from_env->take_one<std::string>("file"), "env.txt");
  // limit belongs to list and is read from its matches, while the global file above is read from
  // the root's.
  EXPECT_EQ(from_env->subcommand_matches()->take_one<std::uint32_t>("limit"), 3U);
  // The same variables are still set here, so the result shows the line winning over them and not
  // merely their absence.
  auto from_line =
      cmdline::parse(grammar, Words{"notes", "list", "--file", "a", "--limit", "7"}, env);
  ASSERT_TRUE(from_line);
  EXPECT_EQ(from_line->take_one<std::string>("file"), "a");
  EXPECT_EQ(from_line->subcommand_matches()->take_one<std::uint32_t>("limit"), 7U);
  // Set but empty is unset; no environment, the default.
  auto empty = cmdline::parse(grammar, Words{"notes", "list"}, environment({{"NOTES_FILE", ""}}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->take_one<std::string>("file"), "notes.txt");
}

// The value is wrong as a number and also ends in an escape character, so one case covers both the
// refusal and how the value is shown.
TEST(Environment, AVariablesValueIsJudgedAsATypedWordAndNamed) {
  const auto parsed =
      cmdline::parse(grammar, Words{"notes", "list"}, environment({{"NOTES_LIMIT", "many\x1b"}}));
  ASSERT_FALSE(parsed);
  const cmdline::Error& error = parsed.error();
  EXPECT_EQ(error.kind, cmdline::ErrorKind::ValueValidation);
  EXPECT_EQ(error.message,
            "invalid value 'many\\u{1b}' for '--limit <LIMIT>' (from NOTES_LIMIT): a whole number "
            "is expected, in digits, a '+' before them allowed");
  EXPECT_EQ(error.variable, "NOTES_LIMIT");
  // word keeps the raw value, escape character included. Only the message is escaped.
  EXPECT_EQ(error.word, "many\x1b");
  const std::string json = cmdline::error_json(error);
  EXPECT_NE(json.find(R"("variable":"NOTES_LIMIT")"), std::string::npos) << json;
}

TEST(Environment, HelpAndTheManualNameTheVariable) {
  const Words path{"list"};
  const std::string help = cmdline::help_text(grammar, path, "notes");
  // The order is fixed: the help text, then the variable, then the default.
  EXPECT_NE(help.find("Shows at most this many [env: NOTES_LIMIT] [default: 10]"),
            std::string::npos)
      << help;
  std::string page;
  for (const cmdline::ManPage& man : cmdline::man_pages(grammar, {})) {
    if (man.file == "notes-list.1") page = man.text;
  }
  // list's own variable comes directly after the heading. The global's is only required to be
  // somewhere on the page.
  EXPECT_NE(page.find(".SH ENVIRONMENT\n.TP\n.B NOTES_LIMIT\n"), std::string::npos) << page;
  EXPECT_NE(page.find(".B NOTES_FILE\n"), std::string::npos) << page;
}

TEST(Requirements, AnArgumentThatNeedsAnotherAndAGroupOfWhichOneIsRequired) {
  struct Row {
    Words words;
    std::string message;  // empty: parses
  };
  // Rows cover each rule both kept and broken. A lone --token is reported as requiring --user, so
  // the together group reads like a need between its members. "--token t --public" lacks --user as
  // well, yet the conflict is what gets reported.
  const Row rows[] = {
      {{"notes", "add", "x", "--priority", "2", "--tag", "home"}, ""},
      {{"notes", "add", "x", "--tag", "home"}, ""},
      {{"notes", "add", "x", "--priority", "2"},
       "the argument '--priority <N>' requires '--tag <TAG>', which was not provided"},
      {{"notes", "sync", "--local"}, ""},
      {{"notes", "sync"},
       "one of the following arguments is required, and none was provided:\n  --remote "
       "<REMOTE>\n  --local"},
      // Given together or not at all; and one that conflicts with each.
      {{"notes", "share", "--user", "a", "--token", "t"}, ""},
      {{"notes", "share", "--public"}, ""},
      {{"notes", "share", "--token", "t"},
       "the argument '--token <TOKEN>' requires '--user <USER>', which was not provided"},
      {{"notes", "share", "--token", "t", "--public"},
       "the argument '--token <TOKEN>' cannot be used with '--public'"},
  };
  for (const Row& row : rows) {
    const auto parsed = cmdline::parse(grammar, row.words);
    if (row.message.empty()) {
      // gtest evaluates the streamed message only when the expectation fails, so error() is not
      // touched on a successful parse.
      EXPECT_TRUE(parsed) << parsed.error().message;
      continue;
    }
    ASSERT_FALSE(parsed) << row.message;
    EXPECT_EQ(parsed.error().message, row.message);
    // Every refusal here must also name the arguments concerned by id, so a caller need not pick
    // them out of the message.
    EXPECT_FALSE(parsed.error().argument_ids.empty());
  }
  const auto needed = cmdline::parse(grammar, Words{"notes", "add", "x", "--priority", "2"});
  // The argument that has the need comes first and the one it needs second.
  EXPECT_EQ(needed.error().argument_ids, (std::vector<std::string>{"priority", "tag"}));
}

TEST(Headings, GroupOptionsInHelpTheManualAndTheReference) {
  const Words path{"list"};
  const std::string help = cmdline::help_text(grammar, path, "notes");
  const auto options = help.find("\nOptions:\n");
  const auto output = help.find("\nOutput:\n      --limit <LIMIT>");
  const auto globals = help.find("\nGlobal options:\n");
  // Both sections must be found before their order is compared: a missing Output section gives
  // npos, which is greater than any position and would pass the first comparison.
  ASSERT_NE(options, std::string::npos) << help;
  ASSERT_NE(output, std::string::npos) << help;
  EXPECT_LT(options, output);
  EXPECT_LT(output, globals);
  std::string page;
  for (const cmdline::ManPage& man : cmdline::man_pages(grammar, {})) {
    if (man.file == "notes-list.1") page = man.text;
  }
  // The manual puts the heading in capitals, while help and the reference keep it as written in
  // the grammar.
  EXPECT_NE(page.find(".SH OUTPUT\n.TP\n\\fB\\-\\-limit\\fR"), std::string::npos) << page;
  EXPECT_NE(cmdline::markdown_reference(grammar).find("Output:\n\n| option |"), std::string::npos);
}

}  // namespace

namespace {

// Joins the words with single spaces for comparison. Nothing is quoted, so a word that holds a
// space cannot be told from two words.
std::string line_of(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(Data, TheDocumentsCarryEachRelation) {
  const std::string document = *cmdline::grammar_json(grammar, {});
  // The keys are matched with a space after the colon, as this document is laid out for reading;
  // to_json below writes none. needs is an array here although priority names a single argument.
  for (const std::string_view key : {R"("global": true)", R"("env": "NOTES_FILE")", R"("needs": [)",
                                     R"("heading": "Output")", R"("one_required": [)"}) {
    EXPECT_NE(document.find(key), std::string::npos) << key;
  }
  // A call of a command below takes the global options' keys, and says
  // what needs what and which one of a group is required.
  const Words list{"list"};
  const std::string schema = *cmdline::call_schema(grammar, list);
  EXPECT_NE(schema.find(R"("verbose": {)"), std::string::npos) << schema;
  EXPECT_NE(schema.find(R"("file": {)"), std::string::npos) << schema;
  const Words add{"add"};
  // The need of priority for tag depends on priority being given, so the schema states it as a
  // condition.
  EXPECT_NE(cmdline::call_schema(grammar, add)->find(R"("if": {)"), std::string::npos);
  const Words sync{"sync"};
  // In JSON Schema anyOf holds when one or more of its branches do, which fits a group that needs
  // at least one member.
  EXPECT_NE(cmdline::call_schema(grammar, sync)->find(R"("anyOf": [)"), std::string::npos);
  EXPECT_NE(cmdline::tool_list(grammar).find(R"("file": {)"), std::string::npos);
}

TEST(Data, ACallSetsAGlobalAndALineGivesItBack) {
  const Words list{"list"};
  const auto words = cmdline::call_words(
      grammar, list, std::string_view(R"({"verbose": 2, "file": "x.txt"})"), "notes");
  ASSERT_TRUE(words) << words.error().message;
  // A count in a call becomes that many repeats of the flag, so 2 gives --verbose twice. The text
  // value is joined to its option with an equals sign.
  EXPECT_EQ(line_of(*words), "notes list --verbose --verbose --file=x.txt");
  // These are views into words, which owns the strings and must outlive them.
  const std::vector<std::string_view> line(words->begin(), words->end());
  auto matches = cmdline::parse(grammar, line);
  ASSERT_TRUE(matches);
  EXPECT_EQ(matches->take_one<std::string>("file"), "x.txt");
  const auto call = cmdline::call_of(grammar, Words{"notes", "-v", "list", "--file", "a"});
  ASSERT_TRUE(call);
  // -v stood before list yet lands in list's arguments. limit was not given, and its default of 10
  // is left out of the call.
  EXPECT_EQ(cmdline::to_json(call->arguments), R"({"verbose":1,"file":"a"})");
  // An unknown key lists the globals' too.
  const auto unknown =
      cmdline::call_words(grammar, list, std::string_view(R"({"fil": "x"})"), "notes");
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().message.find("'file'"), std::string::npos) << unknown.error().message;
}

TEST(Data, ACallsRequirementErrorsSpeakOfKeys) {
  struct Row {
    std::string_view command;
    std::string_view arguments;
    std::string message;
  };
  // The second row passes an empty object, so the line made from it is just the program and the
  // command.
  const Row rows[] = {
      {"add", R"({"text": "x", "priority": 2})",
       "the key 'priority' requires the key 'tag', which was not given"},
      {"sync", "{}", "one of the keys 'remote' or 'local' is required, and none was given"},
  };
  for (const Row& row : rows) {
    const Words path{row.command};
    const auto words = cmdline::call_words(grammar, path, row.arguments, "notes");
    // A broken requirement does not stop the call from becoming words. The parse of those words
    // finds it.
    ASSERT_TRUE(words);
    const std::vector<std::string_view> line(words->begin(), words->end());
    const auto parsed = cmdline::parse(grammar, line);
    ASSERT_FALSE(parsed);
    // The parse error speaks of options, so call_error restates it in the keys that the caller
    // wrote.
    EXPECT_EQ(cmdline::call_error(grammar, path, parsed.error()).message, row.message);
  }
}

}  // namespace
