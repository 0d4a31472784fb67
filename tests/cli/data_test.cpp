// ulk's grammar, records and errors as data: a structured call gives the
// record its command line gives, a call's errors are the command line's,
// records and errors as JSON say what the prose says, and the hook commands
// never exit with the status that blocks a hook's tool call.
#include "ulk/cmdline/data.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "grammar_lines.hpp"
#include "text/quoting.hpp"
#include "ulk/cli.hpp"

namespace {

using Json = nlohmann::ordered_json;
using grammar_lines::Built;
using grammar_lines::Line;

std::vector<std::string_view> views(const std::vector<std::string>& words) {
  return {words.begin(), words.end()};
}

// The call a record makes, read back through the grammar and the parser.
std::expected<ulk::Cli, ulk::ParseError> through_call(const cmdline::Call& call) {
  const cmdline::Grammar root = ulk::root_grammar();
  const std::vector<std::string_view> path = views(call.path);
  auto words = cmdline::call_words(root, path, call.arguments, "ulk");
  if (!words) return std::unexpected(std::move(words.error()));
  return ulk::parse_cli(*words);
}

TEST(Call, EveryRecordComesBackThroughItsCallAndItsCallsLine) {
  std::vector<Built> built;
  grammar_lines::lines_of(ulk::root_grammar().root(), Built{.words = {"ulk"}}, built);
  std::vector<Line> lines;
  for (const Built& one : built) lines.push_back(one.words);
  // Values a call must keep whole: dashes, '=', '--', blanks, quotes,
  // controls, other scripts, an empty text, the largest numbers.
  const std::vector<Line> hand = {
      {"ulk", "send", "--", "-bob", "--all"},
      {"ulk", "send", "bob", "--reply-to=-carol", "--deferred"},
      {"ulk", "send", "a=b", "c d"},
      {"ulk", "new-alarm", "me", "5m", "hello", "--", "-x", "--message-file", ""},
      {"ulk", "new-alarm", "me", "5m", "--message-file", "n\x1b[31m.txt", "--", "--", "x"},
      {"ulk", "live", "start", "wäffle\t\"q\"", "--period", "18446744073709551615"},
      {"ulk", "live", "start", "", "--period", "+0"},
      {"ulk", "live", "context-save", "me", "--", "-h", "--help", "-V"},
      {"ulk", "poll", "me", "--timeout", "18446744073709551615", "--once"},
  };
  lines.insert(lines.end(), hand.begin(), hand.end());
  std::size_t compared = 0;
  for (const Line& line : lines) {
    const auto parsed = ulk::parse_cli(line);
    if (!parsed || !parsed->command) continue;  // a line for help, or none
    const cmdline::Call call = ulk::call_of(*parsed->command);
    const auto back = through_call(call);
    ASSERT_TRUE(back.has_value()) << ::testing::PrintToString(line) << "\n"
                                  << cmdline::to_json(call.arguments) << "\n"
                                  << back.error().message;
    EXPECT_EQ(*back, *parsed) << ::testing::PrintToString(line) << "\n"
                              << cmdline::to_json(call.arguments);
    // The record as a value is the record's JSON text, read.
    EXPECT_TRUE(cmdline::parse_json(ulk::render_json(*parsed)) == ulk::record_value(*parsed))
        << ulk::render_json(*parsed);
    // And the engine's own reading of the line makes a call that gives it too.
    const auto from_line = cmdline::call_of(ulk::root_grammar(), views(line));
    ASSERT_TRUE(from_line.has_value());
    EXPECT_EQ(from_line->path, call.path);
    const auto again = through_call(*from_line);
    ASSERT_TRUE(again.has_value()) << cmdline::to_json(from_line->arguments);
    EXPECT_EQ(*again, *parsed) << cmdline::to_json(from_line->arguments);
    ++compared;
  }
  EXPECT_GT(compared, 60U);
}

// What the command line says, and what the call that means the same gets:
// the same kind, said in the call's own terms (its keys, JSON's types).
TEST(Call, ACallsErrorsAreTheCommandLinesInItsOwnTerms) {
  struct Row {
    std::vector<std::string_view> path;
    std::string arguments;
    Line line;  // the command line that says the same; empty: none does
    cmdline::ErrorKind kind;
    std::string message;
    std::string argument{};
  };
  using K = cmdline::ErrorKind;
  const std::string integer = "an integer from 0 to 18446744073709551615 is expected";
  const std::string keys = "the keys of 'ulk send' are 'target', 'from', 'reply_to', 'deferred'";
  const std::vector<Row> rows = {
      // missing required, out of range, not a number, negative, conflict, a flag's value
      {{"send"},
       R"({"from": "me"})",
       {"ulk", "send"},
       K::MissingRequiredArgument,
       "the required key 'target' was not given",
       "target"},
      {{"new-alarm"},
       R"({})",
       {"ulk", "new-alarm"},
       K::MissingRequiredArgument,
       "the required keys 'self_id' and 'time_spec' were not given",
       "self_id"},
      {{"live", "start"},
       R"({"id": "w", "period": 18446744073709551616})",
       {"ulk", "live", "start", "w", "--period", "18446744073709551616"},
       K::ValueValidation,
       "invalid value '18446744073709551616' for 'period': " + integer,
       "period"},
      {{"live", "start"},
       R"({"id": "w", "period": "600"})",
       {},
       K::ValueValidation,
       "invalid value '\"600\"' for 'period': " + integer,
       "period"},
      {{"live", "start"},
       R"({"id": "w", "period": 1.5})",
       {"ulk", "live", "start", "w", "--period", "1.5"},
       K::ValueValidation,
       "invalid value '1.5' for 'period': " + integer,
       "period"},
      {{"live", "start"},
       R"({"id": "w", "period": -5})",
       {"ulk", "live", "start", "w", "--period=-5"},
       K::ValueValidation,
       "invalid value '-5' for 'period': " + integer,
       "period"},
      {{"list"},
       R"({"all": true, "offline": true})",
       {"ulk", "list", "--all", "--offline"},
       K::ArgumentConflict,
       "the keys 'all' and 'offline' cannot be given together",
       "all"},
      {{"send"},
       R"({"target": "bob", "deferred": "yes"})",
       {"ulk", "send", "--deferred=yes", "bob"},
       K::TooManyValues,
       "invalid value 'yes' for 'deferred': true or false is expected",
       "deferred"},
      {{"new-alarm"},
       R"({"self_id": "me", "time_spec": "5m", "message_file": ""})",
       {"ulk", "new-alarm", "me", "5m", "--message-file="},
       K::InvalidValue,
       "the value of 'message_file' is empty; a file path, as a string is expected",
       "message_file"},
      // what no command line says
      {{"send"},
       R"({"target": "bob", "tagret": "x"})",
       {},
       K::UnknownArgument,
       "unexpected key 'tagret'; " + keys},
      {{"send"},
       R"({"target": "bob", "help": true})",
       {},
       K::UnknownArgument,
       "unexpected key 'help'; " + keys},
      {{"send"},
       R"({"target": 5})",
       {},
       K::ValueValidation,
       "invalid value '5' for 'target': a string is expected",
       "target"},
      {{"send"},
       R"({"target": "bob", "deferred": [true]})",
       {},
       K::ValueValidation,
       "invalid value '[...]' for 'deferred': true or false is expected",
       "deferred"},
      {{"live", "start"},
       R"({"id": "w", "period": {"s": 5}})",
       {},
       K::ValueValidation,
       "invalid value '{...}' for 'period': " + integer,
       "period"},
      {{"new-alarm"},
       R"({"self_id": "me", "time_spec": "5m", "message": "hi"})",
       {},
       K::ValueValidation,
       "invalid value '\"hi\"' for 'message': an array, each item a string, is expected",
       "message"},
      {{"send"},
       R"({"target": "bob", "target": "carol"})",
       {},
       K::ArgumentConflict,
       "the key 'target' is given twice",
       "target"},
      {{"send"},
       R"({"from": "me", "target": null, "x": 1})",
       {},
       K::UnknownArgument,
       "unexpected key 'x'; " + keys},
      {{"send"},
       R"(["bob"])",
       {},
       K::InvalidValue,
       "the arguments of 'ulk send' are not one JSON object"},
      {{"send"},
       "{\"target\": \"b\xff\"}",
       {},
       K::InvalidValue,
       "the arguments of 'ulk send' are not one JSON object (the text stops being JSON at "
       "byte 14)"},
  };
  const cmdline::Grammar root = ulk::root_grammar();
  for (const Row& row : rows) {
    auto words = cmdline::call_words(root, row.path, row.arguments, "ulk");
    std::optional<ulk::ParseError> got;
    if (!words) {
      got = std::move(words.error());
    } else if (auto parsed = ulk::parse_cli(*words); !parsed) {
      got = cmdline::call_error(root, row.path, std::move(parsed.error()));
    }
    ASSERT_TRUE(got.has_value()) << row.arguments;
    EXPECT_EQ(got->kind, row.kind) << row.arguments;
    EXPECT_EQ(got->message, row.message) << row.arguments;
    EXPECT_EQ(got->argument, row.argument) << row.arguments;
    if (!row.line.empty()) {
      const auto said = ulk::parse_cli(row.line);
      ASSERT_FALSE(said.has_value()) << row.arguments;
      EXPECT_EQ(got->kind, said.error().kind) << row.arguments;
    }
    // Shown as the command line's errors are: against the called command.
    EXPECT_EQ(got->command, "ulk " + std::string(row.path.front()) +
                                (row.path.size() > 1 ? " " + std::string(row.path[1]) : ""))
        << row.arguments;
    EXPECT_NE(cmdline::error_text(*got).find("For more information"), std::string::npos)
        << row.arguments;
  }
  // An error its facts did not make names no argument to map back: it is
  // left as it came, whatever its kind.
  for (const auto kind : {K::MissingRequiredArgument, K::ArgumentConflict, K::InvalidValue}) {
    const ulk::ParseError hand_made = cmdline::raw_error(kind, "made by hand");
    const std::vector<std::string_view> path = {"send"};
    EXPECT_EQ(cmdline::call_error(root, path, hand_made).message, "made by hand");
  }
  // An unknown path is as the command line says it.
  const std::vector<std::string_view> unknown = {"sendd"};
  EXPECT_EQ(cmdline::call_words(root, unknown, "{}", "ulk").error().message,
            ulk::parse_cli({"ulk", "sendd"}).error().message);
  // A slip of a key comes back as the call with it mended.
  const std::vector<std::string_view> send = {"send"};
  const auto slip = cmdline::call_words(root, send, R"({"Target": "bob", "reply-to": "x"})", "ulk");
  ASSERT_FALSE(slip.has_value());
  EXPECT_EQ(slip.error().similar, std::vector<std::string>{"target"});
  const auto mended = cmdline::call_of(root, views(slip.error().corrected));
  ASSERT_TRUE(mended.has_value());
  EXPECT_EQ(cmdline::to_json(mended->arguments), R"({"target":"bob","reply_to":"x"})");
}

TEST(Call, AnErrorsCorrectedLineIsACallToo) {
  const cmdline::Grammar root = ulk::root_grammar();
  const std::vector<std::string_view> path = {"send"};
  auto words = cmdline::call_words(root, path, R"({"target": "bob", "deferred": "yes"})", "ulk");
  ASSERT_TRUE(words.has_value());
  const auto parsed = ulk::parse_cli(*words);
  ASSERT_FALSE(parsed.has_value());
  ASSERT_FALSE(parsed.error().corrected.empty());
  const auto call = cmdline::call_of(root, views(parsed.error().corrected));
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->path, std::vector<std::string>{"send"});
  EXPECT_EQ(cmdline::to_json(call->arguments), R"({"target":"bob","deferred":true})");
}

TEST(RecordJson, FieldsNullsFlagsListsNumbersAndNesting) {
  const std::vector<std::pair<Line, std::string>> rows = {
      {{"ulk", "send", "bob", "--deferred"},
       R"({"Send":{"target":"bob","from":null,"reply_to":null,"deferred":true}})"},
      {{"ulk", "live", "start", "w", "--period", "18446744073709551615"},
       R"({"Live":{"command":{"Start":{"id":"w","period":18446744073709551615}}}})"},
      {{"ulk", "new-alarm", "me", "5m", "a", "b"},
       R"({"NewAlarm":{"self_id":"me","time_spec":"5m","message_file":null,"message":["a","b"]}})"},
      {{"ulk", "live", "list-psyches"}, R"({"Live":{"command":{"ListPsyches":{}}}})"},
      // Escapes: controls, DEL, C1, other scripts, a byte that is not UTF-8.
      {{"ulk", "send", "a\x1b[31m\x7f\xc2\x9b\xe2\x80\xae\"\\"},
       R"({"Send":{"target":"a\u001b[31m\u007f\u009b\u202e\"\\","from":null,"reply_to":null,"deferred":false}})"},
      {{"ulk", "new-alarm", "me", "5m", "--message-file",
        "a\xff"
        "b"},
       R"({"NewAlarm":{"self_id":"me","time_spec":"5m","message_file":"a\ufffdb","message":[]}})"},
  };
  for (const auto& [line, expected] : rows) {
    const auto parsed = ulk::parse_cli(line);
    ASSERT_TRUE(parsed.has_value()) << ::testing::PrintToString(line);
    EXPECT_EQ(ulk::render_json(*parsed), expected);
    EXPECT_TRUE(Json::accept(ulk::render_json(*parsed)));
  }
  EXPECT_EQ(ulk::render_json(ulk::Cli{}), "null");
}

// The golden cases hold every error ulk shows; each as JSON parses and
// carries the kind, the status and the corrected line that the prose shows.
std::string unescaped(const std::string& line) {  // printf '%b', as the golden runner reads
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    const char next = line[++i];
    if (next == 'x' && i + 2 < line.size() + 1) {
      out += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else if (next == 'n') {
      out += '\n';
    } else if (next == 't') {
      out += '\t';
    } else if (next == 'e') {
      out += '\x1b';
    } else {
      out += next;
    }
  }
  return out;
}

TEST(ErrorJson, EveryGoldenErrorSaysInJsonWhatItsProseSays) {
  std::size_t errors = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ULK_GOLDEN_CASES)) {
    std::ifstream status_file(entry.path() / "status");
    int status = 0;
    status_file >> status;
    if (status == 0 || std::filesystem::exists(entry.path() / "argv0")) continue;
    Line words = {"ulk"};
    std::ifstream args(entry.path() / "args");
    for (std::string line; std::getline(args, line);) words.push_back(unescaped(line));
    const auto parsed = ulk::parse_cli(words);
    ASSERT_FALSE(parsed.has_value()) << entry.path();
    const cmdline::Error& error = parsed.error();
    const Json json = Json::parse(cmdline::error_json(error));
    EXPECT_EQ(json["kind"], cmdline::kind_identifier(error.kind)) << entry.path();
    EXPECT_EQ(json["status"], status) << entry.path();
    EXPECT_EQ(json["message"], error.message) << entry.path();
    // The try: line of the prose, read as a shell reads it, is the
    // corrected line of the JSON.
    std::ifstream err(entry.path() / "stderr");
    std::string prose((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    if (prose.find("\x1b[") != std::string::npos) {
      ++errors;
      continue;  // a coloured case; its plain twin checks the line
    }
    const std::size_t at = prose.find("try: ");
    if (at == std::string::npos || error.is_display()) {
      EXPECT_TRUE(json["corrected"].is_null()) << entry.path();
    } else {
      const std::string line = prose.substr(at + 5, prose.find('\n', at) - at - 5);
      const cmdline::detail::Split read = cmdline::detail::split_posix(line, "");
      ASSERT_TRUE(json["corrected"].is_array()) << entry.path();
      Line corrected;
      for (const auto& word : json["corrected"]) corrected.push_back(word.get<std::string>());
      EXPECT_EQ(corrected, read.words) << entry.path();
    }
    ++errors;
  }
  EXPECT_GT(errors, 20U);
}

}  // namespace
