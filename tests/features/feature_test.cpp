// Lines that mix the engine's features, on the grammar that declares them
// all: where each used to be read otherwise than meant.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "feature_grammar.hpp"
#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/generate.hpp"
#include "ulk/cmdline/keys.hpp"
#include "ulk/cmdline/mcp.hpp"

namespace {

using Words = std::vector<std::string_view>;

constexpr const auto& grammar = cmdline::compiled<feature::root>;

std::string first_tip(const cmdline::Error& error) {
  return error.tips.empty() ? "" : error.tips.front().text;
}

std::string line_of(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// A hook's runner reads 2 as "block": a line meant for the hook command
// ends 1 wherever the options before its word came from.
TEST(Features, TheHookStatusReadsOptionsAsTheReaderDoes) {
  struct Row {
    Words words;
    int status;
  };
  const Row rows[] = {
      {{"feat", "agent", "hok"}, 1},
      {{"feat", "agent", "--file", "x", "hok"}, 1},  // a global above, with its value
      {{"feat", "agent", "-f", "x", "hok"}, 1},      // the same by its letter
      {{"feat", "agent", "-ql", "x", "hok"}, 1},     // a group whose last letter takes x
      {{"feat", "agent", "-lx", "hok"}, 1},          // a value attached
      {{"feat", "agent", "--bogus", "hook"}, 1},     // stopped before the hook's word
      {{"feat", "agent", "-q", "--data-file=x", "hok"}, 1},
      {{"feat", "agent", "-l", "hok", "bogus"}, 2},  // hok is -l's value
      {{"feat", "serve", "--bogus", "hook"}, 2},     // data elsewhere says nothing
      {{"feat", "agent", "--", "hok"}, 1},
  };
  for (const Row& row : rows) {
    const auto parsed = cmdline::parse(grammar, row.words);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().status, row.status) << line_of({row.words.begin(), row.words.end()});
  }
}

// No tip offers a line that means something other than what was typed.
TEST(Features, TipsKeepWhatTheLineMeans) {
  struct Row {
    Words words;
    std::string message;
    std::string tip;
    std::string corrected;  // empty: no line to run
  };
  const Row rows[] = {
      // Moved up, -l would be the agent's log, not what the hook was told.
      {{"feat", "agent", "hook", "-l", "x"},
       "unexpected argument '-l' found",
       "'-l' is an argument of 'feat agent', not of its subcommands",
       ""},
      // Moved down, to the command the line names next: the only reading.
      {{"feat", "--cache", "serve", "bob"},
       "unexpected argument '--cache' found",
       "'--cache' is an argument of the subcommand 'feat serve'; give it after the subcommand",
       "feat serve --cache bob"},
      // A flag's letter given a value is that flag, never data after '--'.
      {{"feat", "serve", "-c=true", "bob"},
       "unexpected value 'true' for '--cache' found; it takes no value",
       "'--cache' alone turns it on",
       "feat serve --cache bob"},
      {{"feat", "serve", "-c=maybe", "bob"},
       "unexpected value 'maybe' for '--cache' found; it takes no value",
       "",
       ""},
      // A slip of a negation is mended as a slip of the name is.
      {{"feat", "serve", "bob", "--no-cahce"},
       "unexpected argument '--no-cahce' found",
       "a similar argument exists: '--no-cache'",
       "feat serve bob --no-cache"},
      {{"feat", "serve", "bob", "--nocache"},
       "unexpected argument '--nocache' found",
       "a similar argument exists: '--no-cache'",
       "feat serve bob --no-cache"},
  };
  for (const Row& row : rows) {
    const auto parsed = cmdline::parse(grammar, row.words);
    ASSERT_FALSE(parsed) << row.message;
    EXPECT_EQ(parsed.error().message, row.message);
    EXPECT_EQ(first_tip(parsed.error()), row.tip) << row.message;
    EXPECT_EQ(line_of(parsed.error().corrected), row.corrected) << row.message;
  }
}

TEST(Features, ANegatedDeprecatedNameWarnsAsTheNameDoes) {
  const Words words{"feat", "switch", "--no-forced", "--north"};
  ASSERT_TRUE(cmdline::parse(grammar, words));
  const std::vector<cmdline::Notice> said = cmdline::notices(grammar, words);
  ASSERT_EQ(said.size(), 1U);
  EXPECT_EQ(said[0].message, "'--no-forced' is deprecated; use '--no-force'");
  EXPECT_EQ(line_of(said[0].corrected), "feat switch --no-force --north");
  EXPECT_TRUE(cmdline::notices(grammar, Words{"feat", "switch", "--no-force", "--north"}).empty());
}

// A flag turned off again says it is not given: to conflicts, needs and
// groups alike, as the last of its words given wins.
TEST(Features, AFlagTurnedOffIsNotGiven) {
  struct Row {
    Words words;
    std::string message;  // empty: the line parses
  };
  const Row rows[] = {
      {{"feat", "switch", "--north", "--foo", "--no-foo", "--bar"}, ""},
      {{"feat", "switch", "--north", "--no-foo", "--foo", "--bar"},
       "the argument '--foo' cannot be used with '--bar'"},
      {{"feat", "switch", "--north", "--baz", "--no-foo"},
       "the argument '--baz' requires '--foo', which was not provided"},
      {{"feat", "switch", "--north", "--baz", "--foo"}, ""},
      {{"feat", "switch", "--north", "--no-north"},
       "one of the following arguments is required, and none was provided:\n  --north\n  "
       "--south"},
      {{"feat", "switch", "--no-north", "--north"}, ""},
  };
  for (const Row& row : rows) {
    const auto parsed = cmdline::parse(grammar, row.words);
    const std::string line = line_of({row.words.begin(), row.words.end()});
    if (row.message.empty()) {
      EXPECT_TRUE(parsed) << line << ": " << parsed.error().message;
      continue;
    }
    ASSERT_FALSE(parsed) << line;
    EXPECT_NE(parsed.error().message.find(row.message), std::string::npos)
        << line << ": " << parsed.error().message;
  }
}

// What fish inserts after an open quote is not escaped, and a bare
// leading '~' is expanded: such a value is not offered there, rather than
// offered changed; elsewhere it is.
TEST(Features, FishIsOfferedOnlyWhatItReadsBackExactly) {
  const cmdline::NamedCompleter completers[] = {
      {"names", [](std::string_view) {
         return std::vector<cmdline::Suggested>{
             {"alice"}, {"caf\u00e9"}, {"~root"}, {"t\x1b]0;PWN\a"}};
       }}};
  const auto offered = [&](std::string_view token) {
    const std::string_view args[] = {"feat", "serve", token};
    std::string answer =
        cmdline::completion_answer(cmdline::Shell::Fish, grammar, args, "", completers);
    for (char& c : answer) c = c == '\0' ? ' ' : c;
    return answer;
  };
  EXPECT_EQ(offered(""),
            "alice caf\u00e9 t\x1b]0;PWN\a ");        // fish escapes a control in a bare word
  EXPECT_EQ(offered("'"), "alice caf\u00e9 ~root ");  // inside quotes: no control, a tilde as is
  EXPECT_EQ(offered("\""), "alice caf\u00e9 ~root ");
  EXPECT_EQ(offered("\\"),
            "alice caf\u00e9 ~root t\x1b]0;PWN\a ");  // the tilde escaped by the user
}

// zsh and fish are offered no file name that is not UTF-8, which they
// could not insert as it is; bash, which quotes it, is.
TEST(Features, AFileNameThatIsNotUtf8ReachesOnlyBash) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("feat-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "ok.txt").put('x');
  std::ofstream(folder / "bad\xff.txt").put('x');
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const std::string_view words[] = {"feat", "serve", "bob", "--out", ""};
  const std::string zsh = cmdline::completion_answer(cmdline::Shell::Zsh, grammar, words, "");
  const std::string fish = cmdline::completion_answer(cmdline::Shell::Fish, grammar, words, "");
  const std::string_view line[] = {"feat serve bob --out "};
  const std::string bash = cmdline::completion_answer(cmdline::Shell::Bash, grammar, line, "");
  std::filesystem::current_path(was);
  std::filesystem::remove_all(folder);
  for (const std::string* answer : {&zsh, &fish, &bash}) {
    EXPECT_NE(answer->find("ok.txt"), std::string::npos) << *answer;
  }
  EXPECT_EQ(zsh.find("bad"), std::string::npos) << zsh;
  EXPECT_EQ(fish.find("bad"), std::string::npos) << fish;
  EXPECT_NE(bash.find("bad"), std::string::npos) << bash;
}

// A variable meets the relations as a value on the line does: it gives
// what another argument needs, and a list the line gives is the line's.
TEST(Features, AVariableMeetsTheRelations) {
  const cmdline::ParseContext context{
      .environment = [](std::string_view name) -> std::optional<std::string> {
        if (name == "FEAT_USER") return "u";
        if (name == "FEAT_TAGS") return "a";
        return std::nullopt;
      }};
  const auto served = [&](Words words) {
    auto parsed = cmdline::parse(grammar, words, context);
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().message);
    return parsed ? std::move(parsed->take_subcommand()->second) : cmdline::Matches{};
  };
  auto needed = served({"feat", "serve", "bob", "--token", "t"});
  EXPECT_EQ(needed.take_one<std::string>("user"), "u");
  EXPECT_EQ(served({"feat", "serve", "bob", "--tag", "b"}).take_list<std::string>("tag"),
            std::vector<std::string>{"b"});
  EXPECT_EQ(served({"feat", "serve", "bob"}).take_list<std::string>("tag"),
            std::vector<std::string>{"a"});
  EXPECT_EQ(cmdline::parse(grammar, Words{"feat", "serve", "bob"})
                ->take_subcommand()
                ->second.take_list<std::string>("tag"),
            std::vector<std::string>{"x"});
}

// An environment of the given variables alone.
cmdline::Environment environment_of(std::vector<std::pair<std::string, std::string>> variables) {
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    for (const auto& [key, value] : variables) {
      if (key == name) return value;
    }
    return std::nullopt;
  };
}

// A value from a variable is held to every rule a value of the line is:
// conflicts, a group that takes one member, needs; and a global option's
// variable waits for the whole line, so that a command below may still give it.
TEST(Features, AVariableIsHeldToTheRulesAsTheLineIs) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> variables;
    Words words;
    std::string message;  // empty: the line parses
  };
  const Row rows[] = {
      {{{"FEAT_USER", "u"}},
       {"feat", "serve", "bob", "--anonymous"},
       "the argument '--user <USER>' (from FEAT_USER) cannot be used with '--anonymous'"},
      {{{"FEAT_SECOND", "b"}},
       {"feat", "pick", "a"},
       "the argument '--second <SECOND>' (from FEAT_SECOND) cannot be used with '<FIRST>'"},
      {{{"FEAT_TOKEN", "t"}},
       {"feat", "serve", "bob"},
       "the argument '--token <TOKEN>' (from FEAT_TOKEN) requires '--user <USER>', which was "
       "not provided"},
      {{{"FEAT_TOKEN", "t"}, {"FEAT_USER", "u"}}, {"feat", "serve", "bob"}, ""},
      {{{"FEAT_SECOND", "b"}}, {"feat", "pick"}, ""},
      {{{"FEAT_JOBS", "9"}}, {"feat", "serve", "bob", "--jobs", "2"}, ""},
      {{{"FEAT_JOBS", "9"}}, {"feat", "--jobs", "2", "serve", "bob"}, ""},
      {{{"FEAT_JOBS", "9"}},
       {"feat", "serve", "bob"},
       "invalid value '9' for '--jobs <JOBS>' (from FEAT_JOBS): the number is too large"},
  };
  for (const Row& row : rows) {
    const cmdline::ParseContext context{.environment = environment_of(row.variables)};
    const auto parsed = cmdline::parse(grammar, row.words, context);
    const std::string line = line_of({row.words.begin(), row.words.end()});
    if (row.message.empty()) {
      EXPECT_TRUE(parsed) << line << ": " << parsed.error().message;
      continue;
    }
    ASSERT_FALSE(parsed) << line;
    EXPECT_TRUE(parsed.error().message.starts_with(row.message))
        << line << ": " << parsed.error().message;
    EXPECT_FALSE(parsed.error().variable.empty()) << line;
  }
}

// A tip's line and a notice's are read with the checks and variables the
// user's line was: one that holds is offered, one the check refuses is not.
TEST(Features, TipsAndNoticesAreReadWithTheContext) {
  const cmdline::NamedCheck checks[] = {
      {"port", [](std::string_view word) -> std::optional<std::string> {
         if (word == "0") return "port 0 is reserved";
         return std::nullopt;
       }}};
  const cmdline::ParseContext context{.checks = checks};
  const auto slip = cmdline::parse(grammar, Words{"feat", "serve", "bob", "--prot", "80"}, context);
  ASSERT_FALSE(slip);
  EXPECT_EQ(line_of(slip.error().corrected), "feat serve bob --port 80");
  const auto refused =
      cmdline::parse(grammar, Words{"feat", "serve", "bob", "--prot", "0"}, context);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().corrected.empty()) << line_of(refused.error().corrected);

  const Words old_name{"feat", "serve", "bob", "--listen", "80"};
  ASSERT_TRUE(cmdline::parse(grammar, old_name, context));
  const std::vector<cmdline::Notice> said = cmdline::notices(grammar, old_name, context);
  ASSERT_EQ(said.size(), 1U);
  EXPECT_EQ(line_of(said[0].corrected), "feat serve bob --port 80");
}

// Values read by keys the compiler checked, each as its kind's type.
TEST(Features, CheckedKeysReadEachKindsType) {
  constexpr auto level = cmdline::key<feature::root, "serve level">;
  constexpr auto tags = cmdline::key<feature::root, "serve tag">;
  constexpr auto out = cmdline::key<feature::root, "serve out">;
  constexpr auto verbose = cmdline::key<feature::root, "verbose">;
  static_assert(std::is_same_v<decltype(level), const cmdline::Key<std::uint32_t, false>>);
  static_assert(std::is_same_v<decltype(tags), const cmdline::Key<std::string, true>>);
  auto parsed = cmdline::parse(
      grammar, Words{"feat", "-vv", "serve", "bob", "--level", "3", "--tag", "a", "--out", "o"});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(cmdline::take(*parsed, verbose), 2U);
  cmdline::Matches& served = *parsed->subcommand_matches();
  EXPECT_EQ(cmdline::source_of(served, level), cmdline::ValueSource::CommandLine);
  EXPECT_EQ(cmdline::take(served, level), 3U);
  EXPECT_EQ(cmdline::take(served, tags), std::vector<std::string>{"a"});
  EXPECT_EQ(cmdline::take(served, out), std::filesystem::path("o"));
}

// Where each value came from, read without taking it.
TEST(Features, MatchesSayWhereEachValueCameFrom) {
  const cmdline::ParseContext context{.environment = environment_of({{"FEAT_USER", "u"}})};
  auto parsed = cmdline::parse(grammar, Words{"feat", "serve", "bob", "--level", "3"}, context);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->source_of("file"), cmdline::ValueSource::Default);
  EXPECT_EQ(parsed->source_of("jobs"), std::nullopt);
  const cmdline::Matches& served = parsed->subcommand()->matches;
  EXPECT_EQ(served.source_of("level"), cmdline::ValueSource::CommandLine);
  EXPECT_EQ(served.source_of("user"), cmdline::ValueSource::Environment);
  EXPECT_EQ(served.source_of("ratio"), cmdline::ValueSource::Default);
  EXPECT_EQ(served.source_of("token"), std::nullopt);
  EXPECT_THROW((void)served.source_of("nope"), std::invalid_argument);
}

// A call is read with the server's variables and checks, as its command
// line would be.
TEST(Features, AToolCallReadsTheServersContext) {
  const cmdline::NamedCheck checks[] = {
      {"port", [](std::string_view word) -> std::optional<std::string> {
         if (word == "0") return "port 0 is reserved";
         return std::nullopt;
       }}};
  const cmdline::McpServer server{
      .run = [](cmdline::Matches& call) -> std::expected<cmdline::ToolResult, cmdline::Error> {
        auto served = std::move(call.take_subcommand()->second);
        return cmdline::ToolResult{.text = served.take_one<std::string>("user").value_or("-")};
      },
      .context = {.environment = [](std::string_view name) -> std::optional<std::string> {
                    if (name == "FEAT_USER") return "u";
                    return std::nullopt;
                  },
                  .checks = checks}};
  const auto called = [&](std::string_view arguments) {
    return cmdline::mcp_answer(
               grammar, server,
               R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"serve","arguments":)" +
                   std::string(arguments) + "}}")
        .value_or("");
  };
  const std::string refused = called(R"({"name":"bob","port":0})");
  EXPECT_NE(refused.find("port 0 is reserved"), std::string::npos) << refused;
  EXPECT_NE(refused.find(R"("isError":true)"), std::string::npos) << refused;
  const std::string needed = called(R"({"name":"bob","token":"t"})");
  EXPECT_EQ(needed.find(R"("isError":true)"), std::string::npos) << needed;
  EXPECT_NE(needed.find(R"("text":"u")"), std::string::npos) << needed;
}

// A call that gives a global option's key is not refused for the value a
// variable would have given; one that does not is refused in the
// variable's name, not as the client's own value.
TEST(Features, AToolCallSaysWhatAVariableGave) {
  const cmdline::McpServer server{
      .run = [](cmdline::Matches&) -> std::expected<cmdline::ToolResult, cmdline::Error> {
        return cmdline::ToolResult{.text = "ok"};
      },
      .context = {.environment = environment_of({{"FEAT_JOBS", "9"}})}};
  const auto called = [&](std::string_view arguments) {
    return cmdline::mcp_answer(
               grammar, server,
               R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"serve","arguments":)" +
                   std::string(arguments) + "}}")
        .value_or("");
  };
  const std::string given = called(R"({"name":"bob","jobs":2})");
  EXPECT_EQ(given.find(R"("isError":true)"), std::string::npos) << given;
  const std::string refused = called(R"({"name":"bob"})");
  EXPECT_NE(refused.find("invalid value '9' for 'jobs' (from FEAT_JOBS)"), std::string::npos)
      << refused;
}

}  // namespace

namespace every_field {

using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;

template <class Each>
void each_command(const Command& command, const Each& each) {
  each(command);
  for (const Command& sub : command.subcommands) each_command(sub, each);
}

bool any_arg(const std::function<bool(const Arg&)>& sets) {
  bool found = false;
  each_command(feature::root, [&](const Command& command) {
    for (const Arg& arg : command.args) found = found || sets(arg);
  });
  return found;
}

bool any_command(const std::function<bool(const Command&)>& sets) {
  bool found = false;
  each_command(feature::root, [&](const Command& command) { found = found || sets(command); });
  return found;
}

bool any_group(const std::function<bool(const ArgGroup&)>& sets) {
  return any_command([&](const Command& command) { return command.group && sets(*command.group); });
}

}  // namespace every_field

// The goldens and the schema checks of this grammar see only the fields it
// sets: so it sets each field of Arg, Command and ArgGroup, somewhere, to
// other than its default, and a field added to the lists of fields fails
// here until it does.
TEST(Features, TheGrammarSetsEveryField) {
  using namespace every_field;
  std::vector<std::string> unset;
  const Arg no_arg{};
  const Command no_command{};
  const ArgGroup no_group{};
#define ULK_ARG_FIELD(field) \
  if (!any_arg([&](const Arg& arg) { return arg.field != no_arg.field; })) unset.push_back(#field);
#define ULK_COMMAND_FIELD(field)                                                               \
  if (!any_command([&](const Command& command) { return command.field != no_command.field; })) \
    unset.push_back(#field);
  ULK_ARG_SCALARS(ULK_ARG_FIELD)
  ULK_ARG_TEXTS(ULK_ARG_FIELD)
  ULK_ARG_FIELD(default_value)
  ULK_ARG_FIELD(default_missing_value)
  ULK_COMMAND_SCALARS(ULK_COMMAND_FIELD)
  ULK_COMMAND_TEXTS(ULK_COMMAND_FIELD)
#undef ULK_ARG_FIELD
#undef ULK_COMMAND_FIELD
  // The fields the compile transforms, which the lists leave out.
  const std::pair<const char*, bool> transformed[] = {
      {"conflicts_with_all",
       any_arg([](const Arg& arg) { return !arg.conflicts_with_all.empty(); })},
      {"choices", any_arg([](const Arg& arg) { return !arg.choices.empty(); })},
      {"range", any_arg([](const Arg& arg) { return arg.range.narrows(); })},
      {"signed_range", any_arg([](const Arg& arg) { return arg.signed_range.narrows(); })},
      {"decimal_range", any_arg([](const Arg& arg) { return arg.decimal_range.narrows(); })},
      {"group", any_command([](const Command& command) { return command.group.has_value(); })},
      {"group id", any_group([&](const ArgGroup& group) { return group.id != no_group.id; })},
      {"group multiple",
       any_group([&](const ArgGroup& group) { return group.multiple != no_group.multiple; })},
      {"group required",
       any_group([&](const ArgGroup& group) { return group.required != no_group.required; })},
      {"group together",
       any_group([&](const ArgGroup& group) { return group.together != no_group.together; })},
      {"group members", any_group([](const ArgGroup& group) { return !group.members.empty(); })},
      {"default_value_ifs", any_arg([](const Arg& arg) { return !arg.default_value_ifs.empty(); })},
      {"required_unless_present_any",
       any_arg([](const Arg& arg) { return !arg.required_unless_present_any.empty(); })},
      {"required_unless_present_all",
       any_arg([](const Arg& arg) { return !arg.required_unless_present_all.empty(); })},
  };
  for (const auto& [field, set] : transformed) {
    if (!set) unset.emplace_back(field);
  }
  EXPECT_EQ(line_of(unset), "");
}

namespace value_features {

std::string joined_values(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& value : values) out += (out.empty() ? "" : "|") + value;
  return out;
}

// What a line gives `log`, as one line: each value, or the error's kind
// and its first line.
std::string logged(const Words& words, const cmdline::ParseContext& context = {}) {
  auto parsed = cmdline::parse(grammar, words, context);
  if (!parsed) {
    const std::string& message = parsed.error().message;
    return "error " + std::string(cmdline::kind_identifier(parsed.error().kind)) + ": " +
           message.substr(0, message.find('\n'));
  }
  cmdline::Matches log = std::move(parsed->take_subcommand()->second);
  const auto one = [&](std::string_view id) { return log.take_one<std::string>(id).value_or("-"); };
  std::string out = "tag=" + joined_values(log.take_list<std::string>("tag"));
  out += " color=" + one("color");
  out += " rm=" + std::string(log.take_one<bool>("rm").value_or(false) ? "true" : "false");
  out += " message=" + one("message");
  out += " offset=" + one("offset");
  out += " plain=" + std::string(log.take_one<bool>("plain").value_or(false) ? "yes" : "no");
  if (const std::string format = one("format"); format != "text") out += " format=" + format;
  out += " revision=" + one("revision");
  out += " path=" + joined_values(log.take_list<std::string>("path"));
  return out;
}

}  // namespace value_features

// The value features, as clap's tests of them read: each line with what it
// gives, or the error it stops at.
TEST(Features, ValueFeaturesReadAsTheGrammarSays) {
  using value_features::logged;
  const std::string untouched = " message=- offset=- plain=no revision=- path=";
  struct Row {
    Words words;
    std::string gives;
  };
  const Row rows[] = {
      // A delimited list: every word split, the default too.
      {{"feat", "log"}, "tag=all|new color=auto rm=false" + untouched},
      {{"feat", "log", "--tag", "a,b", "-t", "c", "--tag=,d"},
       "tag=a|b|c||d color=auto rm=false" + untouched},
      {{"feat", "log", "-ta,b"}, "tag=a|b color=auto rm=false" + untouched},
      // An optional value only after '=': alone it is the missing value,
      // and the next word is no value of it.
      // (with color always, the format's default is "rich"; with plain, "bare")
      {{"feat", "log", "--color"},
       "tag=all|new color=always rm=false message=- offset=- plain=no format=rich revision=- "
       "path="},
      {{"feat", "log", "--color=never"}, "tag=all|new color=never rm=false" + untouched},
      // In any case of its letters: the choice as the grammar writes it.
      {{"feat", "log", "--color=NeVeR"}, "tag=all|new color=never rm=false" + untouched},
      {{"feat", "log", "--color", "never"},
       "tag=all|new color=always rm=false message=- offset=- plain=no format=rich revision=never "
       "path="},
      {{"feat", "log", "--color=nevr"},
       "error ValueValidation: invalid value 'nevr' for '--color[=<WHEN>]': possible values: "
       "always, never, auto"},
      // It overrides itself: the last given stands; a flag that overrides
      // it takes its place, and the default comes back.
      {{"feat", "log", "--color=never", "--color"},
       "tag=all|new color=always rm=false message=- offset=- plain=no format=rich revision=- "
       "path="},
      {{"feat", "log", "--color=never", "--plain"},
       "tag=all|new color=auto rm=false message=- offset=- plain=yes format=bare revision=- path="},
      {{"feat", "log", "--plain", "--color=never"},
       "tag=all|new color=never rm=false message=- offset=- plain=no revision=- path="},
      // A flag that takes true or false, given alone or with '='.
      {{"feat", "log", "--rm"}, "tag=all|new color=auto rm=true" + untouched},
      {{"feat", "log", "--rm=false"}, "tag=all|new color=auto rm=false" + untouched},
      {{"feat", "log", "--rm=yes"},
       "error ValueValidation: invalid value 'yes' for '--rm[=<RM>]': possible values: true, "
       "false"},
      {{"feat", "log", "--rm", "--rm"},
       "error ArgumentConflict: the argument '--rm[=<RM>]' cannot be used multiple times"},
      // A value that begins with a dash, where the option takes one.
      {{"feat", "log", "-m", "- fixed"},
       "tag=all|new color=auto rm=false message=- fixed offset=- plain=no revision=- path="},
      {{"feat", "log", "-m", "--plain"},
       "tag=all|new color=auto rm=false message=--plain offset=- plain=no revision=- path="},
      {{"feat", "log", "-m", "--"},
       "error InvalidValue: a value is required for '--message <MESSAGE>' but none was "
       "supplied"},
      // Negative numbers where the option takes them, and nothing else.
      {{"feat", "log", "--offset", "-5"},
       "tag=all|new color=auto rm=false message=- offset=-5 plain=no revision=- path="},
      {{"feat", "log", "--offset", "-x"}, "error UnknownArgument: unexpected argument '-x' found"},
      // A positional only "--" reaches; before it, the others take words.
      {{"feat", "log", "main", "--", "a", "-b", "--c"},
       "tag=all|new color=auto rm=false message=- offset=- plain=no revision=main path=a|-b|--c"},
      {{"feat", "log", "--", "a"},
       "tag=all|new color=auto rm=false message=- offset=- plain=no revision=- path=a"},
      {{"feat", "log", "main", "a"}, "error UnknownArgument: unexpected argument 'a' found"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(logged(row.words), row.gives) << line_of({row.words.begin(), row.words.end()});
}

// A value reads the same from every source: a variable splits as the line
// does, and a call gives the line its words.
TEST(Features, ValueFeaturesReadAlikeFromEverySource) {
  using value_features::logged;
  const cmdline::ParseContext context{.environment = environment_of({{"FEAT_TAGS", "x,,y"}})};
  EXPECT_EQ(logged({"feat", "log"}, context),
            "tag=x||y color=auto rm=false message=- offset=- plain=no revision=- path=");
  EXPECT_EQ(logged({"feat", "log", "-t", "z"}, context),
            "tag=z color=auto rm=false message=- offset=- plain=no revision=- path=");
  const std::string_view path[] = {"log"};
  const auto words = cmdline::call_words(
      grammar, path,
      R"({"tag":["a,b","c"],"color":"never","rm":true,"message":"-m","offset":"-1",)"
      R"("revision":"r","path":["-p","q"]})",
      "feat");
  ASSERT_TRUE(words) << words.error().message;
  const Words line(words->begin(), words->end());
  EXPECT_EQ(logged(line),
            "tag=a|b|c color=never rm=true message=-m offset=-1 plain=no revision=r path=-p|q")
      << line_of(*words);
  // "-" alone is a value wherever it stands.
  const auto lone_dash = cmdline::call_words(grammar, path, R"({"revision":"-"})", "feat");
  ASSERT_TRUE(lone_dash) << lone_dash.error().message;
  auto dash_line = cmdline::parse(grammar, Words(lone_dash->begin(), lone_dash->end()));
  ASSERT_TRUE(dash_line) << dash_line.error().message;
  EXPECT_EQ(dash_line->take_subcommand()->second.take_one<std::string>("revision"), "-");
  // A word no line can give the positional before the last: said so.
  const auto dashed = cmdline::call_words(grammar, path, R"({"revision":"-r"})", "feat");
  ASSERT_FALSE(dashed);
  EXPECT_EQ(dashed.error().message,
            "invalid value '-r' for 'revision': a word that begins with '-' is read as an option "
            "before '--', which only 'path' follows");
  const auto off = cmdline::call_words(grammar, path, R"({"rm":false,"path":["a"]})", "feat");
  ASSERT_TRUE(off);
  EXPECT_EQ(logged(Words(off->begin(), off->end())),
            "tag=all|new color=auto rm=false message=- offset=- plain=no revision=- path=a");
}

// Tab offers what the parser takes: the piece after the last delimiter, a
// value after '=', a bool's two words, and nothing for a positional that
// only "--" reaches before it.
TEST(Features, TabOffersWhatTheValueFeaturesTake) {
  const auto offered = [&](Words words) {
    std::string out;
    for (const cmdline::Completion& completion :
         cmdline::complete(grammar, words, words.size() - 1, {})) {
      out += (out.empty() ? "" : " ") + completion.word;
    }
    return out;
  };
  EXPECT_EQ(offered({"feat", "log", "--color=n"}), "--color=never");
  EXPECT_EQ(offered({"feat", "log", "--color=AL"}), "--color=always");
  EXPECT_EQ(offered({"feat", "log", "--rm="}), "--rm=true --rm=false");
  EXPECT_EQ(offered({"feat", "log", "--color", ""}), "");  // the next word is no value of it
  EXPECT_EQ(offered({"feat", "log", "--pl"}), "--plain");
}

// A slip in any piece of a delimited list is mended in its place, the
// other pieces kept as typed.
TEST(Features, ASlipInAnyPieceOfAListIsMended) {
  static constexpr std::string_view formats[] = {"json", "text", "yaml"};
  static constexpr cmdline::Arg args[] = {{.id = "format",
                                           .action = cmdline::Action::Append,
                                           .long_name = "format",
                                           .choices = formats,
                                           .value_delimiter = ','}};
  static constexpr cmdline::Command prog{.name = "prog", .args = args};
  const cmdline::Grammar grammar(prog);
  const auto tried = [&](Words words) {
    const auto parsed = cmdline::parse(grammar, words);
    if (parsed) return std::string("parsed");
    return line_of(parsed.error().corrected);
  };
  EXPECT_EQ(tried({"prog", "--format", "jsn,text"}), "prog --format json,text");
  EXPECT_EQ(tried({"prog", "--format", "text,yml,json"}), "prog --format text,yaml,json");
  EXPECT_EQ(tried({"prog", "--format=text,jsno"}), "prog --format=text,json");
  EXPECT_EQ(tried({"prog", "--format", "text,json"}), "parsed");
}

// The tips of the value features keep each word's argument: a value given
// apart from an option that takes it only after '=' is joined to it, and a
// word only "--" lets reach the last positional gets "--" before it.
TEST(Features, TipsOfTheValueFeaturesKeepEachWordsArgument) {
  const auto tried = [&](Words words) {
    const auto parsed = cmdline::parse(grammar, words);
    if (parsed) return std::string("parsed");
    return line_of(parsed.error().corrected);
  };
  EXPECT_EQ(tried({"feat", "log", "main", "--rm", "true"}), "feat log main --rm=true");
  EXPECT_EQ(tried({"feat", "log", "main", "src"}), "feat log main -- src");
  // Where a later word would turn from an option into data: no line.
  EXPECT_EQ(tried({"feat", "log", "main", "src", "--plain"}), "");
}

// Where each value stood on the line, as programs that interleave options
// with files read it: a delimited word's pieces share its index, a default
// stands nowhere.
TEST(Features, IndicesSayWhereEachValueStood) {
  const Words words{"feat", "log", "-t", "a,b", "--plain", "-t", "c", "--", "x", "y"};
  auto parsed = cmdline::parse(grammar, words);
  ASSERT_TRUE(parsed) << parsed.error().message;
  const cmdline::Matches& log = parsed->subcommand()->matches;
  EXPECT_EQ(log.indices_of("tag"), (std::vector<std::size_t>{3, 3, 6}));
  EXPECT_EQ(log.indices_of("path"), (std::vector<std::size_t>{8, 9}));
  EXPECT_EQ(log.indices_of("plain"), (std::vector<std::size_t>{4}));
  EXPECT_EQ(log.indices_of("color"), (std::vector<std::size_t>{0}));  // its default
  EXPECT_TRUE(log.indices_of("message").empty());
  EXPECT_THROW((void)log.indices_of("tags"), std::invalid_argument);
  auto defaulted = cmdline::parse(grammar, Words{"feat", "log"});
  EXPECT_EQ(defaulted->subcommand()->matches.indices_of("tag"), (std::vector<std::size_t>{0, 0}));
}

// Counts of words: an option takes its words each time it is given, the
// fewest required and no more than the most; a list, in all; and a call
// gives the same words as a list.
TEST(Features, CountsOfWordsReadAsTheGrammarSays) {
  const auto paired = [](const Words& words) -> std::string {
    auto parsed = cmdline::parse(grammar, words);
    if (!parsed)
      return "error: " + parsed.error().message.substr(0, parsed.error().message.find('\n'));
    cmdline::Matches pair = std::move(parsed->take_subcommand()->second);
    std::string out = "point=";
    for (const std::int64_t n : pair.take_list<std::int64_t>("point"))
      out += std::to_string(n) + "|";
    out += " pick=" + value_features::joined_values(pair.take_list<std::string>("pick"));
    out += " words=" + value_features::joined_values(pair.take_list<std::string>("words"));
    if (const auto exec = pair.take_list<std::string>("exec"); !exec.empty()) {
      out += " exec=" + value_features::joined_values(exec);
    }
    return out;
  };
  struct Row {
    Words words;
    std::string gives;
  };
  const Row rows[] = {
      {{"feat", "pair", "--point", "1", "2", "c", "x"}, "point=1|2| pick= words=c|x"},
      {{"feat", "pair", "--point=-1", "-2", "c", "x"}, "point=-1|-2| pick= words=c|x"},
      {{"feat", "pair", "-p", "3", "4", "c", "x"}, "point=3|4| pick= words=c|x"},
      {{"feat", "pair", "--point", "1"},
       "error: a value is required for '--point <N> <N>' but only 1 of its 2 was given"},
      {{"feat", "pair", "--point", "1", "--pick", "a", "c", "x"},
       "error: a value is required for '--point <N> <N>' but only 1 of its 2 was given"},
      {{"feat", "pair", "--point", "1", "2", "--point", "3", "4", "c", "x"},
       "error: the argument '--point <N> <N>' cannot be used multiple times"},
      // No more than the most: the next words go on to the list.
      {{"feat", "pair", "--pick", "a", "b", "c", "d", "e"}, "point= pick=a|b|c words=d|e"},
      {{"feat", "pair", "--pick", "a", "--", "c", "x"}, "point= pick=a words=c|x"},
      {{"feat", "pair", "--pick", "a", "--pick", "b", "-p", "1", "2", "c", "x"},
       "point=1|2| pick=a|b words=c|x"},
      {{"feat", "pair", "c"},
       "error: a value is required for '<WORDS>...' but only 1 of the 2 or more it takes was "
       "given"},
      {{"feat", "pair", "c", "x", "-y"}, "point= pick= words=c|x|-y"},
      // Words up to the one that ends them, which is no value.
      {{"feat", "pair", "--exec", "rm", "-rf", "{}", ";", "c", "x"},
       "point= pick= words=c|x exec=rm|-rf|{}"},
      {{"feat", "pair", "--exec", ";", "c", "x"},
       "error: a value is required for '--exec <COMMAND>... ;' but none was supplied"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(paired(row.words), row.gives) << line_of({row.words.begin(), row.words.end()});
  }
  const std::string_view path[] = {"pair"};
  const auto called =
      cmdline::call_words(grammar, path, R"({"point":[5,-6],"words":["c","x"]})", "feat");
  ASSERT_TRUE(called) << called.error().message;
  EXPECT_EQ(paired(Words(called->begin(), called->end())), "point=5|-6| pick= words=c|x")
      << line_of(*called);
}

// Rules on what is given: a requirement that another argument lifts, or
// two together, named with what would lift it; an argument given alone,
// which nothing else may join and which asks for nothing else.
TEST(Features, ConditionalRequirementsAndAnArgumentAlone) {
  const auto connected = [](const Words& words) {
    auto parsed = cmdline::parse(grammar, words);
    if (parsed) return std::string("parsed");
    const cmdline::Error& error = parsed.error();
    return std::string(cmdline::kind_identifier(error.kind)) + ": " +
           error.message.substr(0, error.message.find("\n\nUsage"));
  };
  struct Row {
    Words words;
    std::string gives;
  };
  const Row rows[] = {
      {{"feat", "connect", "h", "--token", "t", "--cert", "c"}, "parsed"},
      {{"feat", "connect", "h", "--anonymous", "--insecure", "--local"}, "parsed"},
      {{"feat", "connect", "h", "--anonymous"},
       "MissingRequiredArgument: the following required arguments were not provided:\n  --cert "
       "<CERT> (unless '--insecure' and '--local' are given)"},
      {{"feat", "connect", "h", "--insecure"},
       "MissingRequiredArgument: the following required arguments were not provided:\n  --token "
       "<TOKEN> (unless '--anonymous' is given)\n  --user <USER> (unless '--token <TOKEN>' or "
       "'--anonymous' is given)\n  --cert <CERT> (unless '--insecure' and '--local' are given)"},
      {{"feat", "connect", "--list"}, "parsed"},
      {{"feat", "connect", "--list", "h"},
       "ArgumentConflict: the argument '--list' cannot be used with '<HOST>'"},
      {{"feat", "connect", "h", "--token", "t", "--list"},
       "ArgumentConflict: the argument '<HOST>' cannot be used with '--list'"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(connected(row.words), row.gives) << line_of({row.words.begin(), row.words.end()});
  }
  // A requirement error offers no line to run: another argument would
  // change what the line means.
  const auto missing = cmdline::parse(grammar, Words{"feat", "connect", "h", "--anonymous"});
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().corrected.empty());
  // A call gives what lifts a requirement as the line does.
  const std::string_view path[] = {"connect"};
  const auto called = cmdline::call_words(
      grammar, path, R"({"host":"h","anonymous":true,"insecure":true,"local":true})", "feat");
  ASSERT_TRUE(called) << called.error().message;
  EXPECT_EQ(connected(Words(called->begin(), called->end())), "parsed");
}

// Text before and after a command's help: as written in help, and what
// comes after under EXAMPLES in the manual, its lines kept as they are.
TEST(Features, TextBeforeAndAfterHelpAndAnExamplesSection) {
  const std::string_view path[] = {"log"};
  const std::string help = cmdline::help_text(grammar, path, "feat");
  EXPECT_TRUE(help.starts_with("Reads nothing but the log.\n\nShows what happened\n")) << help;
  EXPECT_TRUE(
      help.ends_with("\nExamples:\n  feat log --tag a,b main -- src/x\n  feat log "
                     "--color=never --plain\n"))
      << help;
  const auto pages = cmdline::man_pages(grammar, {});
  const auto log = std::ranges::find_if(
      pages, [](const cmdline::ManPage& page) { return page.file == "feat-log.1"; });
  ASSERT_NE(log, pages.end());
  EXPECT_NE(log->text.find(".SH EXAMPLES\n.nf\n  feat log \\-\\-tag a,b main \\-\\- src/x\n"),
            std::string::npos)
      << log->text;
  EXPECT_EQ(log->text.find("Examples:"), std::string::npos);  // the section says it
}

// Options that end at a command's first operand: every later word is data,
// the named positional before them kept.
TEST(Features, OptionsEndAtTheFirstOperand) {
  const auto ran = [](const Words& words) {
    auto parsed = cmdline::parse(grammar, words);
    if (!parsed)
      return "error: " + parsed.error().message.substr(0, parsed.error().message.find('\n'));
    cmdline::Matches run = std::move(parsed->take_subcommand()->second);
    return "rm=" + std::string(*run.take_one<bool>("rm") ? "yes" : "no") +
           " publish=" + value_features::joined_values(run.take_list<std::string>("publish")) +
           " image=" + run.take_one<std::string>("image").value_or("-") +
           " command=" + value_features::joined_values(run.take_list<std::string>("command"));
  };
  struct Row {
    Words words;
    std::string gives;
  };
  const Row rows[] = {
      {{"feat", "run", "--rm", "-p", "80:80", "ubuntu", "ls", "-la", "--color"},
       "rm=yes publish=80:80 image=ubuntu command=ls|-la|--color"},
      {{"feat", "run", "nginx", "-p", "8080:80"}, "rm=no publish= image=nginx command=-p|8080:80"},
      {{"feat", "run", "ubuntu", "--help"}, "rm=no publish= image=ubuntu command=--help"},
      {{"feat", "run", "-p"},
       "error: a value is required for '--publish <PUBLISH>' but none was supplied"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ran(row.words), row.gives) << line_of({row.words.begin(), row.words.end()});
  }
  // Tab offers no option after the first operand: none would be read.
  const Words typed{"feat", "run", "ubuntu", "--r"};
  EXPECT_TRUE(cmdline::complete(grammar, typed, 3, {}).empty());
}

// A subcommand given lifts its command's own requirements.
TEST(Features, ASubcommandLiftsItsCommandsRequirements) {
  EXPECT_TRUE(cmdline::parse(grammar, Words{"feat", "stash", "list"}));
  EXPECT_TRUE(cmdline::parse(grammar, Words{"feat", "stash", "work"}));
  const auto missing = cmdline::parse(grammar, Words{"feat", "stash"});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, cmdline::ErrorKind::MissingRequiredArgument);
}

// Tab offers no value to a positional that may not stand with what is
// given: an argument given alone takes no company.
TEST(Features, TabOffersNoValueThatWouldConflict) {
  static constexpr cmdline::Arg args[] = {
      {.id = "name", .completer = "names"},
      {.id = "list",
       .kind = cmdline::ValueKind::Flag,
       .action = cmdline::Action::SetTrue,
       .long_name = "list",
       .exclusive = true},
  };
  static constexpr cmdline::Command prog{.name = "prog", .args = args};
  const cmdline::Grammar alone(prog);
  const cmdline::NamedCompleter names[] = {
      {"names", [](std::string_view) { return std::vector<cmdline::Suggested>{{"bob"}}; }}};
  EXPECT_EQ(cmdline::complete(alone, Words{"prog", ""}, 1, names).size(), 1U);
  EXPECT_TRUE(cmdline::complete(alone, Words{"prog", "--list", ""}, 2, names).empty());
}
