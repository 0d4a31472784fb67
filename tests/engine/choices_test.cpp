// Ranges and choices: what an argument takes, stated once in the grammar,
// enforced by the parser with its own value errors and said alike by help,
// Tab, the schema, the grammar document, the manual page and the reference.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/generate.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueKind;
using Json = nlohmann::json;

// Shared by the option format, the positional order and two of the faulty grammars further down,
// so a change here moves expected messages, schema enums and help text together.
constexpr std::string_view formats[] = {"text", "json"};
constexpr std::string_view colours[] = {"red", "green", "blue"};
// One argument of each shape that can be narrowed: a number with a range, an option taking one
// choice, a list whose items are choices, and a positional with choices. None is required, so each
// case below can give only the one it is about.
constexpr Arg list_args[] = {
    {.id = "limit",
     .kind = ValueKind::U32,
     .help = "Shows at most this many",
     .long_name = "limit",
     .default_value = "10",
     .range = {.min = 1, .max = 100}},
    {.id = "format", .help = "How to show them", .long_name = "format", .choices = formats},
    {.id = "colour", .action = Action::Append, .long_name = "colour", .choices = colours},
    {.id = "order", .choices = formats},
};
constexpr Command subcommands[] = {{.name = "list", .about = "Lists notes", .args = list_args}};
constexpr Command notes{.name = "notes", .subcommands = subcommands};
// Checked while compiling: a mistake in the tables above stops the build here instead of showing
// up as a puzzling parse result in the tests.
static_assert(cmdline::sound_grammar<notes>);

// The parser expects the program's name as the first word, so it is put in front here and the
// cases leave it out. The vector is taken by value, so the insertion changes only this copy.
std::expected<cmdline::Matches, cmdline::Error> parse(std::vector<std::string_view> words) {
  words.insert(words.begin(), "notes");
  return cmdline::parse(notes, words);
}

// No words give an empty string, which is how a case with no corrected line compares equal to its
// empty field.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(Choices, TheParserTakesOnlyWhatTheGrammarStates) {
  struct Case {
    std::vector<std::string_view> words;
    std::string message;  // empty: parses
    std::string corrected{};
  };
  // Starts with "; " because it follows "too small" or "too large". The case for a word that is no
  // number has nothing before it and drops those two characters with substr(2).
  const std::string range =
      "; a whole number from 1 to 100 is expected, in digits, a '+' before "
      "them allowed";
  // The limits are tried on both sides: 1 and 100 belong to the range and parse, 0 and 101 are the
  // nearest numbers outside it. The corrected lines keep the way the value was written, joined
  // with '=' or in its own word.
  const Case cases[] = {
      {{"list", "--limit", "1"}, ""},
      {{"list", "--limit", "100", "--format", "json", "--colour=red", "--colour", "blue"}, ""},
      {{"list", "--limit", "0"},
       "invalid value '0' for '--limit <LIMIT>': the number is too small; a whole number from 1 "
       "to 100 is expected, in digits, a '+' before them allowed"},
      {{"list", "--limit", "101"},
       "invalid value '101' for '--limit <LIMIT>': the number is too large" + range},
      // A word that is no number hears the range, which the grammar narrowed.
      {{"list", "--limit", "ten"}, "invalid value 'ten' for '--limit <LIMIT>': " + range.substr(2)},
      // The kind's bound is not the message's: the range is.
      {{"list", "--limit", "4294967296"},
       "invalid value '4294967296' for '--limit <LIMIT>': the number is too large" + range},
      // A slip of one choice comes back as the line with it, checked.
      {{"list", "--format", "jsno"},
       "invalid value 'jsno' for '--format <FORMAT>': possible values: text, json",
       "notes list --format json"},
      {{"list", "--format=JSON"},
       "invalid value 'JSON' for '--format <FORMAT>': possible values: text, json",
       "notes list --format=json"},
      {{"list", "--colour", "red", "--colour", "gren"},
       "invalid value 'gren' for '--colour <COLOUR>': possible values: red, green, blue",
       "notes list --colour red --colour green"},
      {{"list", "txet"},
       "invalid value 'txet' for '<ORDER>': possible values: text, json",
       "notes list text"},
      // Another word altogether gets the list, and no line.
      {{"list", "--format", "yaml"},
       "invalid value 'yaml' for '--format <FORMAT>': possible values: text, json"},
  };
  // A row with an empty message ends at the continue, because a successful result has no error for
  // the later checks to read.
  for (const Case& c : cases) {
    const auto parsed = parse(c.words);
    if (c.message.empty()) {
      EXPECT_TRUE(parsed.has_value()) << parsed.error().message;
      continue;
    }
    // An assertion, not an expectation: the lines after it read the error, which exists only if
    // the parse failed.
    ASSERT_FALSE(parsed.has_value()) << c.message;
    EXPECT_EQ(parsed.error().kind, ErrorKind::ValueValidation);
    EXPECT_EQ(parsed.error().message, c.message);
    // Compared for each refused row, so a row that states no corrected line also proves that none
    // was offered, as for 'yaml', which resembles neither choice.
    EXPECT_EQ(joined(parsed.error().corrected), c.corrected) << c.message;
    // A value error says everything in its line: no usage block follows.
    EXPECT_EQ(cmdline::error_text(parsed.error()).find("Usage:"), std::string::npos)
        << cmdline::error_text(parsed.error());
  }
  // The same slip as in the table, looked at for what the table does not hold: the tip in words
  // and the bare list of similar values.
  const auto slip = parse({"list", "--format", "jsno"});
  EXPECT_EQ(slip.error().tips.at(0).text, "a similar value exists: 'json'");
  EXPECT_EQ(slip.error().similar, std::vector<std::string>{"json"});
}

TEST(Choices, HelpTabAndTheDocumentsSayThem) {
  // The path holds subcommand names only; the program's name is passed separately.
  const std::string_view path[] = {"list"};
  const std::string help = cmdline::help_text(notes, path, "notes");
  EXPECT_NE(help.find("Shows at most this many [default: 10] [1-100]"), std::string::npos) << help;
  EXPECT_NE(help.find("How to show them [possible values: text, json]"), std::string::npos);

  // Completes the last word given, so the list must not be empty. Each candidate is followed by a
  // space, which is why the expected strings end with one.
  const auto offered = [](std::vector<std::string_view> words) {
    std::string out;
    for (const auto& c : cmdline::complete(notes, words, words.size() - 1, {})) out += c.word + " ";
    return out;
  };
  EXPECT_EQ(offered({"notes", "list", "--format", ""}), "text json ");
  // A candidate replaces the whole word under the cursor, so for a value joined with '=' it comes
  // back with the option's name in front.
  EXPECT_EQ(offered({"notes", "list", "--colour=g"}), "--colour=green ");
  EXPECT_EQ(offered({"notes", "list", "t"}), "text ");

  // Schema and tool list are built from the same arguments, so the properties read here are kept
  // and compared with the tool's further down.
  const Json schema = Json::parse(*cmdline::call_schema(notes, path));
  const Json& properties = schema["properties"];
  EXPECT_EQ(properties["limit"]["minimum"], 1);
  EXPECT_EQ(properties["limit"]["maximum"], 100);
  // The option may be left out, and a call may say so with null, so null stands among the
  // permitted values.
  EXPECT_EQ(properties["format"]["enum"], Json::parse(R"(["text","json",null])"));
  // For a list the choices bind each item, so the enum sits under items and null is not in it.
  EXPECT_EQ(properties["colour"]["items"]["enum"], Json::parse(R"(["red","green","blue"])"));
  const Json tools = Json::parse(cmdline::tool_list(notes));
  EXPECT_EQ(tools["tools"][0]["inputSchema"]["properties"], properties);

  const Json document = Json::parse(*cmdline::grammar_json(notes));
  // The document lists arguments as an array. Keying them by id keeps the checks below independent
  // of their order.
  Json by_id;
  for (const Json& arg : document["commands"][1]["arguments"]) by_id[arg["id"]] = arg;
  EXPECT_EQ(by_id["limit"]["minimum"], 1);
  EXPECT_EQ(by_id["limit"]["maximum"], 100);
  EXPECT_EQ(by_id["format"]["choices"], Json::parse(R"(["text","json"])"));

  const std::string reference = cmdline::markdown_reference(notes);
  EXPECT_NE(reference.find(R"(How to show them \[possible values: text, json\])"),
            std::string::npos);
  // The default has a column of its own in the reference, so the range follows the help text
  // directly here, while in the help output the default stands between them.
  EXPECT_NE(reference.find(R"(Shows at most this many \[1-100\] | `10`)"), std::string::npos);
  const auto pages = cmdline::man_pages(notes, {});
  // One page for the program and one for its only subcommand; the count is asserted before the
  // second page is indexed.
  ASSERT_EQ(pages.size(), 2U);
  EXPECT_NE(pages[1].text.find("[possible values: text, json]"), std::string::npos);
}

TEST(Choices, ACallIsJudgedInItsOwnTerms) {
  const std::string_view path[] = {"list"};
  // A call can be refused at two stages: while it is turned into words, or when those words are
  // parsed. Either error goes through call_error, which restates it in terms of the call's keys
  // instead of the command line's options.
  const auto error = [&](std::string_view arguments) {
    auto words = cmdline::call_words(notes, path, arguments, "notes");
    if (!words) return cmdline::call_error(notes, path, words.error());
    const std::vector<std::string_view> line(words->begin(), words->end());
    auto parsed = cmdline::parse(notes, line);
    EXPECT_FALSE(parsed.has_value()) << arguments;
    return cmdline::call_error(notes, path, parsed.error());
  };
  EXPECT_EQ(error(R"({"limit":0})").message,
            "invalid value '0' for 'limit': an integer from 1 to 100 is expected");
  const cmdline::Error slip = error(R"({"format":"jsno"})");
  EXPECT_EQ(slip.message,
            "invalid value 'jsno' for 'format': one of the strings text, json is expected");
  // The message speaks of the key 'format', but the correction is still a command line, with the
  // value joined by '=' as call_words writes it.
  EXPECT_EQ(joined(slip.corrected), "notes list --format=json");
}

TEST(Choices, TheGrammarCheckRefusesWhatCouldNeverParse) {
  // Each grammar from here on has a single fault, so the first fault found is the one its row
  // names. This one leaves the kind unset, which makes the argument text.
  constexpr Arg text_range[] = {{.id = "a", .long_name = "a", .range = {.min = 1, .max = 2}}};
  constexpr Arg empty_range[] = {
      {.id = "a", .kind = ValueKind::U32, .long_name = "a", .range = {.min = 5, .max = 2}}};
  // Only the lower bound is given: the default 0 lies below 1, and no upper bound plays a part.
  constexpr Arg default_outside[] = {{.id = "a",
                                      .kind = ValueKind::U64,
                                      .long_name = "a",
                                      .default_value = "0",
                                      .range = {.min = 1}}};
  constexpr Arg number_choices[] = {
      {.id = "a", .kind = ValueKind::U64, .long_name = "a", .choices = formats}};
  constexpr Arg default_not_chosen[] = {
      {.id = "a", .long_name = "a", .default_value = "yaml", .choices = formats}};
  // Static because the constexpr argument below refers to this array, and a constant expression
  // may only hold the address of an object with static storage.
  static constexpr std::string_view twice[] = {"x", "x"};
  constexpr Arg choice_twice[] = {{.id = "a", .long_name = "a", .choices = twice}};
  const std::pair<std::span<const Arg>, std::string_view> cases[] = {
      {text_range, "a range is given to an argument that is not a number"},
      {empty_range, "a range is empty"},
      {default_outside, "a numeric default is outside its range"},
      {number_choices, "choices are given to an argument that is not text"},
      {default_not_chosen, "a default is not among the choices"},
      {choice_twice, "a choice is given twice"},
  };
  // The check is called at run time here, since a static_assert like the one on notes would not
  // let these grammars compile at all.
  for (const auto& [args, what] : cases) {
    const Command command{.name = "x", .args = args};
    const auto fault = cmdline::first_grammar_fault(command);
    ASSERT_TRUE(fault.has_value()) << what;
    EXPECT_EQ(fault->what, what);
  }
}

}  // namespace
