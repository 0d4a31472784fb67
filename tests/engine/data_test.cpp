// The grammar as data, on a small grammar of the engine's own: what the
// document, a call's schema and the tool list say of it, how a structured
// call becomes a command line, and a command's own usage status.
#include "ulk/cmdline/data.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/json.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueKind;
using Json = nlohmann::json;

// The order of the positionals is what counts in this table: id comes first and mode second in the
// usage line, in the document's position numbers and in every command line made from a call. Two
// arguments have defaults, one of text and one a number, so both forms can be checked in the
// documents.
constexpr Arg run_args[] = {
    {.id = "id", .required = true, .help = "Who runs"},
    {.id = "mode", .default_value = "listen"},
    {.id = "count", .kind = ValueKind::U64, .long_name = "count", .default_value = "7"},
    {.id = "limit", .kind = ValueKind::U32, .long_name = "limit"},
    {.id = "message", .long_name = "message", .short_name = 'm', .completer = "messages"},
    {.id = "tag", .action = Action::Append, .long_name = "tag"},
    {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
    {.id = "offline",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "offline",
     .conflicts_with = "all"},
    {.id = "secret", .long_name = "secret", .hidden = true},
};
// A trailing list takes whatever words remain, even those that look like options, which the calls
// below use to pass "--" and "-h" as plain values.
constexpr Arg tail_args[] = {
    {.id = "first", .required = true},
    {.id = "rest", .action = Action::Append, .trailing = true},
};
constexpr Command group_subcommands[] = {{.name = "a", .about = "The a"}, {.name = "b"}};
// Each command is here for one property: run for its many arguments, tail for a usage status of
// its own, group for needing a subcommand, hush for being hidden. Their order is relied on by the
// tests that index into the documents.
constexpr Command subcommands[] = {
    {.name = "run", .about = "Run one", .args = run_args},
    {.name = "tail", .usage_status = 1, .args = tail_args},
    {.name = "group", .subcommand_required = true, .subcommands = group_subcommands},
    {.name = "hush", .hidden = true},
};
constexpr Command root{
    .name = "prog", .about = "A test program", .version = "1.2.3", .subcommands = subcommands};
// Makes sure at compile time that the shared grammar is sound, so a failing test below points at
// the documents or the calls and not at this table.
static_assert(cmdline::sound_grammar<root>);

// The pointer leads into the document passed in and lasts only as long as it does, so callers keep
// the parsed document in a variable. An id that is not listed gives null; callers that dereference
// the result at once rely on the argument being shown.
const Json* argument(const Json& command, std::string_view id) {
  for (const Json& arg : command["arguments"]) {
    if (arg["id"] == id) return &arg;
  }
  return nullptr;
}

TEST(GrammarDocument, SaysWhatHelpSaysAsData) {
  const auto text = cmdline::grammar_json(root);
  // The raw text is searched before it is parsed, because only the text shows how the number was
  // written.
  ASSERT_TRUE(text.has_value());
  // Exact: the largest 64-bit number as its digits, not a double's.
  EXPECT_NE(text->find("\"maximum\": 18446744073709551615"), std::string::npos);
  const Json document = Json::parse(*text);
  EXPECT_EQ(document["format_version"], 1);
  EXPECT_EQ(document["program"], "prog");
  EXPECT_EQ(document["version"], "1.2.3");
  // Parents come before their children, in the order of the grammar. The indexes used below depend
  // on this: 0 is the program itself, 1 is run, 2 is tail and 3 is group.
  std::vector<std::string> paths;
  for (const Json& command : document["commands"]) {
    std::string path;
    for (const Json& name : command["path"])
      path += (path.empty() ? "" : " ") + name.get<std::string>();
    paths.push_back(path);
  }
  // Hidden commands are left out, as help leaves them out.
  EXPECT_EQ(paths, (std::vector<std::string>{"prog", "prog run", "prog tail", "prog group",
                                             "prog group a", "prog group b"}));
  const Json& run = document["commands"][1];
  // Options are folded into one word, a required positional stands in angle brackets and an
  // optional one in square brackets.
  EXPECT_EQ(run["usage"], "prog run [OPTIONS] <ID> [MODE]");
  EXPECT_EQ(run["about"], "Run one");
  EXPECT_EQ(argument(run, "secret"), nullptr);
  const Json& id = *argument(run, "id");
  // Positions count from 1, not from 0, and an argument that is not positional has null there.
  EXPECT_EQ(id["position"], 1);
  EXPECT_EQ(id["required"], true);
  EXPECT_EQ(id["help"], "Who runs");
  EXPECT_EQ((*argument(run, "mode"))["default"], "listen");
  EXPECT_EQ((*argument(run, "mode"))["position"], 2);
  const Json& limit = *argument(run, "limit");
  EXPECT_EQ(limit["kind"], "u32");
  // The grammar gives this argument no range, so the maximum comes from its kind: 2^32 - 1 for a
  // u32.
  EXPECT_EQ(limit["maximum"], 4294967295U);
  EXPECT_EQ(limit["long"], "limit");
  EXPECT_TRUE(limit["position"].is_null());
  const Json& message = *argument(run, "message");
  EXPECT_EQ(message["short"], "m");
  EXPECT_EQ(message["completer"], "messages");
  EXPECT_EQ((*argument(run, "tag"))["repeats"], true);
  // A conflict binds both ways.
  EXPECT_EQ((*argument(run, "all"))["conflicts_with"], Json::array({"offline"}));
  EXPECT_EQ((*argument(run, "offline"))["conflicts_with"], Json::array({"all"}));
  EXPECT_EQ((*argument(run, "all"))["kind"], "flag");
  // A flag takes no value, so it has no name for one.
  EXPECT_TRUE((*argument(run, "all"))["value_name"].is_null());
  // Not in run_args: help is added by the engine, and the builtin field sets it apart from the
  // program's own arguments.
  EXPECT_EQ((*argument(run, "help"))["builtin"], "help");
  const Json& rest = *argument(document["commands"][2], "rest");
  EXPECT_EQ(rest["list"], true);
  EXPECT_EQ(rest["trailing"], true);
  EXPECT_EQ(document["commands"][3]["subcommands"], Json::array({"a", "b"}));
  // The hidden command is missing from its parent's list of names as well, not just from the list
  // of commands.
  EXPECT_EQ(document["commands"][0]["subcommands"], Json::array({"run", "tail", "group"}));
}

TEST(GrammarDocument, OneCommandAndTheOnesBelowIt) {
  const std::vector<std::string_view> group = {"group"};
  const Json document = Json::parse(*cmdline::grammar_json(root, group));
  // The group itself and its two subcommands. Their paths still begin with the program's name,
  // though the path asked for does not.
  ASSERT_EQ(document["commands"].size(), 3U);
  EXPECT_EQ(document["commands"][2]["path"], Json::array({"prog", "group", "b"}));
  // Three ways for a path to name nothing: a hidden command, a word after a command that has no
  // subcommands, and a misspelt name. All give the same kind of error.
  for (const std::vector<std::string_view>& path :
       {std::vector<std::string_view>{"hush"}, {"run", "x"}, {"grup"}}) {
    const auto refused = cmdline::grammar_json(root, path);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, ErrorKind::InvalidSubcommand);
  }
}

TEST(CallSchema, PropertiesRequiredRangesAndConflicts) {
  const std::vector<std::string_view> run = {"run"};
  const Json schema = Json::parse(*cmdline::call_schema(root, run));
  EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
  EXPECT_EQ(schema["required"], Json::array({"id"}));
  EXPECT_EQ(schema["additionalProperties"], false);
  const Json& properties = schema["properties"];
  // The built-in help appears in the grammar document but is no part of a call, so the schema
  // leaves it out along with the hidden argument.
  EXPECT_FALSE(properties.contains("help"));
  EXPECT_FALSE(properties.contains("secret"));
  EXPECT_EQ(properties["id"]["type"], "string");
  // An optional argument also accepts null, which means the same as leaving it out. The required
  // id above has the plain type alone.
  EXPECT_EQ(properties["count"]["type"], Json::array({"integer", "null"}));
  // The grammar states the default as the text "7"; the schema must give it as a number, to agree
  // with the type it declares.
  EXPECT_EQ(properties["count"]["default"], 7);
  EXPECT_EQ(properties["count"]["maximum"], 18446744073709551615U);
  EXPECT_EQ(properties["limit"]["maximum"], 4294967295U);  // a u32 with no range of its own
  EXPECT_EQ(properties["tag"]["type"], Json::array({"array", "null"}));
  EXPECT_EQ(properties["tag"]["items"]["type"], "string");
  EXPECT_EQ(properties["all"]["type"], Json::array({"boolean", "null"}));
  // One conflict makes one entry, though the grammar document lists it under both arguments.
  ASSERT_EQ(schema["allOf"].size(), 1U);
  EXPECT_EQ(schema["allOf"][0]["not"]["required"], Json::array({"all", "offline"}));
  const std::vector<std::string_view> tail = {"tail"};
  // An optional list left empty is one not given, as a call may say.
  EXPECT_FALSE(
      Json::parse(*cmdline::call_schema(root, tail))["properties"]["rest"].contains("minItems"));
}

TEST(ToolList, OneToolPerShownLeafNamedByItsPath) {
  const Json list = Json::parse(cmdline::tool_list(root));
  std::vector<std::string> names;
  for (const Json& tool : list["tools"]) {
    names.push_back(tool["name"]);
    EXPECT_EQ(tool["inputSchema"]["type"], "object");
    // The schema has this key when it is asked for alone, but not when it is nested in a tool.
    EXPECT_FALSE(tool["inputSchema"].contains("$schema"));
  }
  // Only commands that can be run become tools, so group is absent while its two subcommands are
  // present. A name is the path joined by underscores, without the program's name.
  EXPECT_EQ(names, (std::vector<std::string>{"run", "tail", "group_a", "group_b"}));
  EXPECT_EQ(list["tools"][2]["description"], "The a");
  EXPECT_EQ(list["tools"][0]["inputSchema"]["properties"]["limit"]["maximum"], 4294967295U);
  EXPECT_EQ(cmdline::tool_path(root, "group_b"), (std::vector<std::string>{"group", "b"}));
  // In order: a command that needs a subcommand, a hidden one, a path whose last name is empty, a
  // path that goes below a leaf, and no name at all.
  for (const std::string_view none : {"group", "hush", "group_", "run_a", ""}) {
    EXPECT_FALSE(cmdline::tool_path(root, none).has_value()) << none;
  }
  // "x_y" and "x" > "y" join to one name: a call to it reaches neither.
  static constexpr Command y[] = {{.name = "y"}};
  // Static, like the table above it, since each constexpr command refers to the one before by
  // address.
  static constexpr Command clash[] = {{.name = "x_y"}, {.name = "x", .subcommands = y}};
  static constexpr Command clashing{.name = "c", .subcommands = clash};
  EXPECT_FALSE(cmdline::tool_path(clashing, "x_y").has_value());
}

TEST(CallWords, OptionsJoinedThenPositionalsAfterDoubleDash) {
  struct Row {
    std::vector<std::string_view> path;
    std::string arguments;
    std::vector<std::string> words;
  };
  // Options follow the order of the call's keys, positionals that of the grammar: the first call
  // gives mode before id, yet "-w" comes before "-x". The false flag and the null limit leave no
  // word. Whole numbers in exponent form are written out, so 1.50e2 becomes 150. Only the first
  // "--" separates; the second one in tail's line is a value. A call with no positionals gets no
  // "--" at all.
  const std::vector<Row> rows = {
      {{"run"},
       R"({"mode": "-x", "id": "-w", "message": "--all", "all": true, "offline": false,
           "tag": ["a", "-b"], "count": 18446744073709551615, "limit": null})",
       {"p", "run", "--message=--all", "--all", "--tag=a", "--tag=-b",
        "--count=18446744073709551615", "--", "-w", "-x"}},
      {{"run"}, R"({"id": "w", "count": 5e0})", {"p", "run", "--count=5", "--", "w"}},
      {{"run"}, R"({"id": "w", "count": 1.50e2})", {"p", "run", "--count=150", "--", "w"}},
      {{"tail"}, R"({"first": "f", "rest": ["--", "-h"]})", {"p", "tail", "--", "f", "--", "-h"}},
      {{"tail"}, R"({"first": "f", "rest": []})", {"p", "tail", "--", "f"}},
      {{"group", "a"}, R"({})", {"p", "group", "a"}},
  };
  for (const Row& row : rows) {
    const auto words = cmdline::call_words(root, row.path, row.arguments, "p");
    ASSERT_TRUE(words.has_value()) << row.arguments << ": " << words.error().message;
    EXPECT_EQ(*words, row.words) << row.arguments;
    // The views point into the strings of words, which must stay alive and unchanged until the
    // line has been parsed.
    const std::vector<std::string_view> line(words->begin(), words->end());
    // Comparing words alone would not show that they are accepted, so each line is also read by
    // the real parser.
    EXPECT_TRUE(cmdline::parse(root, line).has_value()) << row.arguments;
  }
}

TEST(CallSchema, AGroupThatTakesOneMemberBindsEachToTheOthersOnly) {
  static constexpr Arg fruit_args[] = {
      {.id = "apple", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "apple"},
      {.id = "banana", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "banana"},
  };
  // The group names its members by id, and neither flag declares a conflict itself. The conflicts
  // checked below therefore come from the group alone.
  static constexpr std::string_view one_fruit[] = {"apple", "banana"};
  static constexpr Command fruit_commands[] = {
      {.name = "pick",
       .group = cmdline::ArgGroup{.id = "fruit", .multiple = false, .members = one_fruit},
       .args = fruit_args}};
  static constexpr Command fruit_root{.name = "f", .subcommands = fruit_commands};
  const std::vector<std::string_view> path{"pick"};
  const Json document = Json::parse(*cmdline::grammar_json(fruit_root, path));
  // The list must not contain the argument itself: a flag that conflicted with itself could never
  // be given.
  EXPECT_EQ((*argument(document["commands"][0], "apple"))["conflicts_with"],
            Json::array({"banana"}));
  const Json schema = Json::parse(*cmdline::call_schema(fruit_root, path));
  // Two members form a single pair, so there is one entry; an entry for each direction would make
  // two.
  ASSERT_EQ(schema["allOf"].size(), 1U);
  EXPECT_EQ(schema["allOf"][0]["not"]["required"], Json::array({"apple", "banana"}));
}

TEST(CallWords, AValueReachesItsOptionAsGiven) {
  // An option with only a short name takes its value joined as the reader
  // splits it: one '=' after the letter is the joint, so a value that
  // begins with '=' or '-', or is empty, arrives whole.
  static constexpr Arg short_args[] = {{.id = "x", .short_name = 'x'}, {.id = "rest"}};
  static constexpr Command short_commands[] = {{.name = "s", .args = short_args}};
  static constexpr Command short_root{.name = "q", .subcommands = short_commands};
  const std::vector<std::string_view> path{"s"};
  // Glued on without a joint, "=a" would make the word -x=a and arrive as "a". The empty string
  // and "--" are here because a value in a word of its own could be missed or taken for the
  // separator.
  for (const std::string value : {"=a", "a", "-a", "", "==", "--", "a=b"}) {
    const std::string arguments = Json{{"x", value}, {"rest", "r"}}.dump();
    const auto words = cmdline::call_words(short_root, path, arguments, "q");
    ASSERT_TRUE(words.has_value()) << arguments;
    const std::vector<std::string_view> line(words->begin(), words->end());
    // Not const, because the take calls below move the results out of it.
    auto matches = cmdline::parse(short_root, line);
    ASSERT_TRUE(matches.has_value()) << arguments << ": " << matches.error().message;
    auto sub = matches->take_subcommand();
    EXPECT_EQ(sub->second.take_one<std::string>("x"), value) << arguments;
    // The second argument is checked too: a value that spilled out of its option would land in
    // this positional.
    EXPECT_EQ(sub->second.take_one<std::string>("rest"), "r") << arguments;
  }
}

TEST(CallWords, WhatNoCommandLineSaysIsRefusedWithItsKind) {
  const std::vector<std::string_view> run = {"run"};
  // A hundred thousand levels could exhaust the stack of a reader that recurses once per level
  // without a limit, so this must come back as an ordinary error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Hidden and built-in arguments are refused as if they did not exist. A key given twice is a
  // conflict, not a silent choice of the last one. Null means left out for any optional argument,
  // but false does so only for a flag, so a count of false has the wrong type. With id missing, a
  // lone mode would slide into the first position and be read as the id.
  const std::vector<std::pair<std::string, ErrorKind>> rows = {
      {R"({"id": "w", "secret": "s"})", ErrorKind::UnknownArgument},
      {R"({"id": "w", "help": true})", ErrorKind::UnknownArgument},
      {R"({"id": "w", "id": "v"})", ErrorKind::ArgumentConflict},
      {R"({"id": true})", ErrorKind::ValueValidation},
      {R"({"id": "w", "tag": "one"})", ErrorKind::ValueValidation},
      {R"({"id": "w", "tag": [1]})", ErrorKind::ValueValidation},
      {R"({"id": "w", "all": null, "count": false})", ErrorKind::ValueValidation},
      {R"({"mode": "m"})",
       ErrorKind::MissingRequiredArgument},  // a positional left out before one given
      // A value of the wrong shape is the argument's error; text nested
      // deeper than any value is read is the call's own.
      {R"({"id": [[["w"]]]})", ErrorKind::ValueValidation},
      {"{\"id\": " + deep + "}", ErrorKind::InvalidValue},
      {deep, ErrorKind::InvalidValue},
      {R"({"id": "w")", ErrorKind::InvalidValue},
      {"", ErrorKind::InvalidValue},
      {"\"w\"", ErrorKind::InvalidValue},
  };
  for (const auto& [arguments, kind] : rows) {
    const auto words = cmdline::call_words(root, run, arguments, "p");
    // The call is cut to 80 characters in the message, since one row is two hundred thousand
    // brackets long.
    ASSERT_FALSE(words.has_value()) << arguments.substr(0, 80);
    EXPECT_EQ(words.error().kind, kind) << arguments.substr(0, 80) << ": " << words.error().message;
    // The error names the command by the grammar's own name and path, not by the "p" passed in for
    // the command line.
    EXPECT_EQ(words.error().command, "prog run");
  }
}

// A JSON value: read as written, written back as the documents write, no
// deeper than the limit; and every document had as a value is its text read.
TEST(JsonValue, ReadAsWrittenWrittenBackBoundedInDepth) {
  struct Row {
    std::string text;
    std::string written;  // empty: the text stops being JSON
  };
  // Exactly as many arrays within each other as the reader allows; one more bracket around it
  // makes the shortest text that is too deep.
  const std::string at_limit =
      std::string(cmdline::json_depth_limit, '[') + std::string(cmdline::json_depth_limit, ']');
  // The first row shows what the value keeps: both entries under the repeated key "a", in order,
  // and a number one past the 64-bit maximum, digit for digit. Only the spacing is lost. A leading
  // byte order mark is skipped. The refused rows are one level too many, text after the value, a
  // byte that is not UTF-8, and a number with a leading zero.
  const Row rows[] = {
      {R"( {"a": [1, -0.5e3, 18446744073709551616, true, null], "b": "\u00e9\n\"", "a": {}} )",
       R"({"a":[1,-0.5e3,18446744073709551616,true,null],"b":"\u00e9\n\"","a":{}})"},
      {"\xef\xbb\xbf\"bom\"", R"("bom")"},
      {at_limit, at_limit},
      {"[" + at_limit + "]", ""},
      {"{\"a\": 1} x", ""},
      {"\"\xff\"", ""},
      {"01", ""},
  };
  for (const Row& row : rows) {
    const auto value = cmdline::parse_json(row.text);
    if (row.written.empty()) {
      EXPECT_FALSE(value.has_value()) << row.text.substr(0, 40);
      continue;
    }
    ASSERT_TRUE(value.has_value()) << row.text.substr(0, 40);
    EXPECT_EQ(cmdline::to_json(*value), row.written);
    // Reading the written form again must give an equal value, so writing loses nothing that the
    // comparison sees.
    EXPECT_TRUE(cmdline::parse_json(cmdline::to_json(*value)) == *value);
  }
  const auto deep = cmdline::parse_json("[" + at_limit + "]");
  EXPECT_TRUE(deep.error().too_deep);
  // Offsets count from 0, so the brackets at 0 up to the limit less one are within bounds, and the
  // one at the offset equal to the limit is the first too many.
  EXPECT_EQ(deep.error().at, cmdline::json_depth_limit);
  // An ordinary syntax error must not carry the mark for depth, or a caller could not tell the two
  // apart.
  EXPECT_FALSE(cmdline::parse_json("[1,]").error().too_deep);
  // Digits a program sets by hand are written only if they are a number.
  EXPECT_EQ(cmdline::to_json(cmdline::Json::array(
                {cmdline::Json::number_written("1x"), cmdline::Json::number(7)})),
            "[null,7]");

  const std::vector<std::string_view> run = {"run"};
  // Each document can be had as text or as a value. Reading the text and comparing it with the
  // value keeps the two forms from drifting apart.
  EXPECT_TRUE(cmdline::parse_json(cmdline::grammar_json(root).value()) ==
              cmdline::grammar_value(root).value());
  EXPECT_TRUE(cmdline::parse_json(cmdline::call_schema(root, run).value()) ==
              cmdline::call_schema_value(root, run).value());
  EXPECT_TRUE(cmdline::parse_json(cmdline::tool_list(root)) == cmdline::tool_list_value(root));
  const std::vector<std::string_view> line = {"p", "rnu", "w"};
  const cmdline::Error error = cmdline::parse(root, line).error();
  EXPECT_TRUE(cmdline::parse_json(cmdline::error_json(error)) == cmdline::error_value(error));
  // A call as a value says what its text says.
  const auto arguments = cmdline::parse_json(R"({"id": "w", "tag": ["a", "-b"], "all": true})");
  // Covers both overloads: one takes a value already read, the other reads the text itself.
  EXPECT_EQ(cmdline::call_words(root, run, *arguments, "p").value(),
            cmdline::call_words(root, run, R"({"id": "w", "tag": ["a", "-b"], "all": true})", "p")
                .value());
}

TEST(UsageStatus, ACommandMayGiveItsOwn) {
  // Gives -1 for a line that parses, which cannot be mistaken for any of the statuses expected
  // below.
  const auto status = [](std::vector<std::string_view> line) {
    const auto parsed = cmdline::parse(root, line);
    return parsed ? -1 : parsed.error().status;
  };
  EXPECT_EQ(status({"p", "tail"}), 1);
  EXPECT_EQ(status({"p", "tail", "f", "--nope"}), 1);
  // Help and version also come back through the error side of the result, but with status 0, even
  // for a command whose usage errors give 1.
  EXPECT_EQ(status({"p", "tail", "--help"}), 0);
  EXPECT_EQ(status({"p", "--version"}), 0);
  // This command sets no status, so the usual 2 applies.
  EXPECT_EQ(status({"p", "run"}), 2);
  // A line meant for such a command gets its status wherever it fails:
  // its name mistyped, or named after an earlier error.
  EXPECT_EQ(status({"p", "tial"}), 1);
  EXPECT_EQ(status({"p", "--bogus", "tail"}), 1);
  // The counterpart of "tial": the nearest name is run, which has no status of its own, so the
  // result stays 2.
  EXPECT_EQ(status({"p", "rnu"}), 2);
  const std::vector<std::string_view> tail = {"tail"};
  // Structured calls follow the same rule: an array is no call, and the refusal carries the status
  // of the command that was addressed.
  EXPECT_EQ(cmdline::call_words(root, tail, "[]", "p").error().status, 1);
}

TEST(CallWords, AKeyNearTwoKeysIsNotGuessed) {
  // "fom" is one slip from "from" and from "form": which was meant is not
  // known, so no call is offered in its place; "fromm" is "from".
  static constexpr Arg mail_args[] = {{.id = "from", .long_name = "from"},
                                      {.id = "form", .long_name = "form"}};
  static constexpr Command mail[] = {{.name = "mail", .args = mail_args}};
  static constexpr Command mailing{.name = "p", .subcommands = mail};
  const std::vector<std::string_view> path = {"mail"};
  const auto ambiguous = cmdline::call_words(mailing, path, R"({"fom": "x"})", "p");
  ASSERT_FALSE(ambiguous.has_value());
  EXPECT_EQ(ambiguous.error().kind, ErrorKind::UnknownArgument);
  // Both the corrected line and the tips must be empty, since a tip naming one of the two keys
  // would be a guess as well.
  EXPECT_TRUE(ambiguous.error().corrected.empty());
  EXPECT_TRUE(ambiguous.error().tips.empty());
  // Dropping one letter gives "from", while "form" is further away, so there is a single nearest
  // key. The correction is the whole call as a command line, not just the key.
  const auto slipped = cmdline::call_words(mailing, path, R"({"fromm": "x"})", "p");
  ASSERT_FALSE(slipped.has_value());
  EXPECT_EQ(slipped.error().corrected, (std::vector<std::string>{"p", "mail", "--from=x"}));
}

TEST(ErrorJson, TheFactsOfTheErrorValue) {
  const std::vector<std::string_view> line = {"p", "rnu", "w"};
  const auto parsed = cmdline::parse(root, line);
  ASSERT_FALSE(parsed.has_value());
  const std::string text = cmdline::error_json(parsed.error());
  EXPECT_EQ(text.back(), '\n');
  const Json json = Json::parse(text);
  EXPECT_EQ(json["kind"], "InvalidSubcommand");
  EXPECT_EQ(json["word"], "rnu");
  EXPECT_EQ(json["command"], "p");
  // The whole line comes back with the one word replaced; the words after the mistake are kept.
  EXPECT_EQ(json["corrected"], Json::array({"p", "run", "w"}));
  EXPECT_EQ(json["status"], 2);
  EXPECT_EQ(json["tips"].size(), 1U);

  // A hostile word: no byte of it acts on a terminal, none is lost.
  const std::vector<std::string_view> hostile = {"p", "run", "w",
                                                 "--x\x1b[2J\xff"
                                                 "b\xc2\x9b"};
  const auto refused = cmdline::parse(root, hostile);
  ASSERT_FALSE(refused.has_value());
  const std::string written = cmdline::error_json(refused.error());
  // Everything outside printable ASCII has to be written as an escape, with the newline as the
  // only control character. The test holds whether char is signed or not: a byte of 0x80 or more
  // is then either negative or above 0x7e, and fails both ways.
  for (const char c : written) {
    EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << static_cast<int>(c);
  }
  // The byte 0xff is not valid UTF-8 and becomes the replacement character U+FFFD, whereas c2 9b
  // is a valid control character and survives. The literal is split before the "b" because a hex
  // escape would otherwise take that letter as another digit.
  EXPECT_EQ(Json::parse(written)["word"],
            "--x\x1b[2J\xef\xbf\xbd"
            "b\xc2\x9b");
}

}  // namespace
