// The front of a program's main, through a console whose environment,
// streams and terminal facts the test sets: which stream, which colours,
// which width and which exit status each outcome gets.
#include "ulk/cmdline/program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ulk/cli.hpp"

namespace {

struct Setting {
  std::vector<std::pair<std::string, std::string>> environment{};
  bool terminal = false;
  std::size_t columns = 0;
  bool out_fails = false;
  bool err_terminal = false;  // stderr a terminal while stdout is not
  bool program_path = true;   // whether the console knows the program's path
};

struct Shown {
  std::string out;
  std::string err;
  int status = -1;
};

Shown run(const Setting& setting, std::vector<const char*> argv,
          std::span<const cmdline::NamedCompleter> completers = {}) {
  Shown shown;
  cmdline::Console console{.environment = [&](std::string_view name) -> std::optional<std::string> {
                             for (const auto& [key, value] : setting.environment) {
                               if (key == name) return value;
                             }
                             return std::nullopt;
                           },
                           .out = {.terminal = setting.terminal,
                                   .columns = setting.columns,
                                   .write =
                                       [&](std::string_view text) {
                                         if (setting.out_fails) return false;
                                         shown.out += text;
                                         return true;
                                       }},
                           .err = {.terminal = setting.terminal || setting.err_terminal,
                                   .columns = setting.columns,
                                   .write =
                                       [&](std::string_view text) {
                                         shown.err += text;
                                         return true;
                                       }},
                           .program_path = [] { return std::string("/opt/ulk/bin/ulk"); }};
  if (!setting.program_path) console.program_path = nullptr;
  argv.insert(argv.begin(), "ulk");
  const auto cli = ulk::parse_main(console, static_cast<int>(argv.size()), argv.data(), completers);
  shown.status = cli ? 0 : cli.error();
  if (cli) shown.status = cmdline::print(console, ulk::render(*cli->command) + "\n");
  return shown;
}

constexpr std::string_view escape = "\x1b[";

std::size_t widest_line(const std::string& text) {
  std::size_t widest = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    widest = std::max(widest, end - start);
  }
  return widest;
}

TEST(Program, StreamColourWidthAndStatusFollowTheTerminalAndTheEnvironment) {
  struct Row {
    std::string what;
    Setting setting;
    std::vector<const char*> argv;
    bool on_stdout;
    bool colour;
    int status;
    std::size_t widest = 100;  // at most, and within a few columns for a help page
  };
  const Row rows[] = {
      {"a record", {}, {"setup", "x"}, true, false, 0},
      {"help on a pipe", {}, {"list", "--help"}, true, false, 0},
      {"help on a colour terminal", {{{"TERM", "xterm"}}, true}, {"list", "--help"}, true, true, 0},
      {"an error on a colour terminal", {{{"TERM", "xterm"}}, true}, {"sned"}, false, true, 2},
      {"TERM=dumb", {{{"TERM", "dumb"}}, true}, {"list", "--help"}, true, false, 0},
      {"TERM unset", {{}, true}, {"list", "--help"}, true, false, 0},
      {"CLICOLOR=0", {{{"TERM", "xterm"}, {"CLICOLOR", "0"}}, true}, {"sned"}, false, false, 2},
      {"CLICOLOR_FORCE on a pipe", {{{"CLICOLOR_FORCE", "1"}}}, {"sned"}, false, true, 2},
      {"CLICOLOR_FORCE=0 is no force", {{{"CLICOLOR_FORCE", "0"}}}, {"sned"}, false, false, 2},
      {"NO_COLOR above all",
       {{{"TERM", "xterm"}, {"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}}, true},
       {"sned"},
       false,
       false,
       2},
      {"the terminal's width", {{}, true, 60}, {"list", "--help"}, true, false, 0, 60},
      {"COLUMNS without a terminal", {{{"COLUMNS", "50"}}}, {"list", "--help"}, true, false, 0, 50},
      {"COLUMNS=0 is no width", {{{"COLUMNS", "0"}}}, {"list", "--help"}, true, false, 0, 100},
      {"COLUMNS not a number", {{{"COLUMNS", "wide"}}}, {"list", "--help"}, true, false, 0, 100},
      {"COLUMNS not only a number",
       {{{"COLUMNS", "50x"}}},
       {"list", "--help"},
       true,
       false,
       0,
       100},
      // Each stream is coloured as it is a terminal or not.
      {"help on a pipe, stderr a terminal",
       {.environment = {{"TERM", "xterm"}}, .err_terminal = true},
       {"list", "--help"},
       true,
       false,
       0},
      {"an error on a terminal, stdout a pipe",
       {.environment = {{"TERM", "xterm"}}, .err_terminal = true},
       {"sned"},
       false,
       true,
       2},
      {"never wider than 100", {{{"COLUMNS", "250"}}}, {"list", "--help"}, true, false, 0, 100},
      {"help when empty goes to stderr", {}, {}, false, false, 2},
      {"the version", {}, {"--version"}, true, false, 0},
      {"stdout cannot be written",
       {.environment = {}, .out_fails = true},
       {"--version"},
       false,
       false,
       1},
  };
  for (const Row& row : rows) {
    const Shown shown = run(row.setting, row.argv);
    const std::string& text = row.on_stdout ? shown.out : shown.err;
    EXPECT_EQ(shown.status, row.status) << row.what;
    EXPECT_FALSE(text.empty()) << row.what;
    EXPECT_TRUE((row.on_stdout ? shown.err : shown.out).empty() || row.setting.out_fails)
        << row.what;
    EXPECT_EQ(text.find(escape) != std::string::npos, row.colour) << row.what << "\n" << text;
    if (!row.colour) {
      EXPECT_LE(widest_line(text), row.widest) << row.what << "\n" << text;
      if (text.find("Options:") != std::string::npos) {
        EXPECT_GT(widest_line(text) + 12, row.widest) << row.what << "\n" << text;
      }
    }
  }
  const Shown failed = run({.environment = {}, .out_fails = true}, {"--version"});
  EXPECT_EQ(failed.err.rfind("error: cannot write to standard output", 0), 0u) << failed.err;
}

TEST(Program, ACompletionRequestIsAnsweredBeforeAnyParsing) {
  const Setting bash{{{"ULK_COMPLETE", "bash"}}};
  // The shim, for a shell's start-up file, naming the program by its path.
  const Shown shim = run(bash, {});
  EXPECT_EQ(shim.status, 0);
  EXPECT_NE(shim.out.find("complete -F _ulk ulk"), std::string::npos) << shim.out;
  EXPECT_NE(shim.out.find("/opt/ulk/bin/ulk --"), std::string::npos) << shim.out;
  // Without a path of its own, the shim still names the program.
  const Shown named = run({.environment = {{"ULK_COMPLETE", "bash"}}, .program_path = false}, {});
  EXPECT_NE(named.out.find("ULK_COMPLETE=bash ulk --"), std::string::npos) << named.out;
  // An answer: the words would not parse, and need not.
  const Shown answer = run(bash, {"--", "ulk live st"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out, std::string("\0start\0stop\0", 12));
  EXPECT_TRUE(answer.err.empty());
  // A line that parses but was probably misread: the record, and a warning.
  const Shown misread = run({}, {"stop", "all"});
  EXPECT_EQ(misread.status, 0);
  EXPECT_EQ(misread.out, "Stop { id: Some(\"all\"), all: false }\n");
  EXPECT_EQ(misread.err.rfind("warning: 'all' was taken as [ID]", 0), 0u) << misread.err;
  // Set but empty is no request.
  const Shown empty = run({{{"ULK_COMPLETE", ""}}}, {"send", "bob"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out.rfind("Send {", 0), 0u) << empty.out;
  // A shell it does not know is a usage error, said on stderr.
  const Shown unknown = run({{{"ULK_COMPLETE", "tcsh"}}}, {"--", "ulk "});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("bash, zsh, fish"), std::string::npos);
  // The program's own values, where the grammar names its completer.
  const cmdline::NamedCompleter perches[] = {
      {ulk::perch_ids_completer, [](std::string_view) {
         return std::vector<cmdline::Suggested>{{"alice"}, {"bob"}};
       }}};
  EXPECT_EQ(run(bash, {"--", "ulk send a --reply-to "}, perches).out,
            std::string("\0alice\0bob\0", 11));
  EXPECT_EQ(run(bash, {"--", "ulk send "}).out, std::string("\0", 1));
}

TEST(Program, DataWhenAskedAndTheHookCommandsStatus) {
  // The grammar, before any parsing: of the program, of one command, as a
  // call's schema, as MCP tools; an unknown command is its usual error.
  const Shown document = run({{{"ULK_GRAMMAR", "json"}}}, {"live", "start"});
  EXPECT_EQ(document.status, 0);
  EXPECT_NE(document.out.find("\"format_version\": 1"), std::string::npos);
  EXPECT_NE(document.out.find("\"ulk live start [OPTIONS] <ID>\""), std::string::npos);
  EXPECT_EQ(document.out.find("\"ulk send"), std::string::npos);
  EXPECT_NE(
      run({{{"ULK_GRAMMAR", "schema"}}}, {"send"}).out.find("\"required\": [\n    \"target\""),
      std::string::npos);
  EXPECT_NE(run({{{"ULK_GRAMMAR", "tools"}}}, {}).out.find("\"name\": \"live_start\""),
            std::string::npos);
  const Shown unknown = run({{{"ULK_GRAMMAR", "json"}}}, {"sned"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("error: unrecognized subcommand 'sned'", 0), 0U) << unknown.err;
  // The command line's tips, but not its line, which would not ask again.
  EXPECT_NE(unknown.err.find("tip: a similar subcommand exists: 'send'"), std::string::npos)
      << unknown.err;
  EXPECT_EQ(unknown.err.find("try:"), std::string::npos) << unknown.err;
  EXPECT_EQ(run({{{"ULK_GRAMMAR", "yaml"}}}, {}).status, 2);
  EXPECT_EQ(run({{{"ULK_GRAMMAR", ""}}}, {"send", "bob"}).out.rfind("Send {", 0), 0U);

  // Errors and notices as one JSON object a line, the status unchanged.
  const Setting json{{{"ULK_OUTPUT", "json"}}};
  const Shown error = run(json, {"sned", "bob"});
  EXPECT_EQ(error.status, 2);
  EXPECT_EQ(error.err.rfind("{\"kind\":\"InvalidSubcommand\"", 0), 0U) << error.err;
  EXPECT_NE(error.err.find("\"corrected\":[\"ulk\",\"send\",\"bob\"]"), std::string::npos);
  const Shown notice = run(json, {"stop", "all"});
  EXPECT_EQ(notice.status, 0);
  EXPECT_EQ(notice.err.rfind("{\"kind\":\"TakenAsData\",\"warning\":\"'all' was taken as [ID]", 0),
            0U)
      << notice.err;
  EXPECT_NE(notice.err.find("\"word\":\"all\",\"argument\":\"--all\",\"command\":\"ulk stop\""),
            std::string::npos);
  // A request the program cannot answer is an error like any other.
  for (const auto& [variable, value] :
       {std::pair{"ULK_GRAMMAR", "xml"}, {"ULK_COMPLETE", "tcsh"}}) {
    const Shown refused = run({{{"ULK_OUTPUT", "json"}, {variable, value}}}, {"--", "ulk s"});
    EXPECT_EQ(refused.status, 2) << variable;
    EXPECT_EQ(
        refused.err.rfind("{\"kind\":\"InvalidValue\",\"message\":\"" + std::string(variable), 0),
        0U)
        << refused.err;
  }
  // Help and the version are data too, on stdout with status 0.
  const Shown help = run(json, {"send", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("{\"kind\":\"DisplayHelp\",\"message\":\"Send a message", 0), 0U)
      << help.out;
  EXPECT_EQ(
      run(json, {"--version"}).out.rfind("{\"kind\":\"DisplayVersion\",\"message\":\"ulk ", 0), 0U);
  // Every missing argument named; several near names a list.
  const Shown missing = run(json, {"new-alarm"});
  EXPECT_NE(
      missing.err.find("\"argument\":\"<SELF_ID>\",\"arguments\":[\"<SELF_ID>\",\"<TIME_SPEC>\"]"),
      std::string::npos)
      << missing.err;
  EXPECT_NE(run(json, {"stup", "bob"}).err.find("\"similar\":[\"setup\",\"stop\"]"),
            std::string::npos);

  // A usage error in a hook command is reported with 1, never 2.
  for (const char* hook :
       {"hook-subagent-start", "hook-subagent-stop", "hook-check", "hook-idle", "hook-prompt"}) {
    const Shown stale = run({}, {hook, "--stale-option"});
    EXPECT_EQ(stale.status, 1) << hook;
    EXPECT_EQ(stale.err.rfind("error: unexpected argument '--stale-option' found", 0), 0U);
    EXPECT_EQ(run(json, {hook, "x"}).status, 1) << hook;
  }
  // A line meant for a hook command never blocks its runner: a slip of the
  // name, its name in another case, or its name after an earlier error.
  for (const std::vector<const char*>& line : {std::vector<const char*>{"hook-chek", "--x"},
                                               {"hook-chekc"},
                                               {"hook_check"},
                                               {"Hook-Check"},
                                               {"hookcheck"},
                                               {"hook-idel"},
                                               {"--", "hook-check"},
                                               {"-q", "hook-check"},
                                               {"hook-subagent_stop"}}) {
    EXPECT_EQ(run({}, line).status, 1) << line.front();
  }
  EXPECT_EQ(run({}, {"sned", "bob"}).status, 2);
  EXPECT_EQ(run({}, {"_psyche-wrapper", "--stale-option"}).status, 2);
  // Only the word in command position: a hook's name elsewhere is data of
  // another command, whose usage error keeps its 2.
  for (const std::vector<const char*>& line :
       {std::vector<const char*>{"send", "--bogus", "hook-idle"},
        {"send", "hook-idle", "--bogus"},
        {"send", "--bogus", "hook-chekc"},
        {"live", "hook-check"},
        {"sned", "hook-check"},
        {"--", "send", "hook-check"}}) {
    EXPECT_EQ(run({}, line).status, 2) << line.front() << " " << line[1];
  }
}

// The environment is read once a run: a console that can list the
// program's own variables in one pass is asked that once, and never for one
// of them by name; what is shown is what a console asked by name shows.
TEST(Program, TheEnvironmentIsReadOnceARun) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<const char*> argv;
  };
  const Row rows[] = {
      {{}, {"send", "bob", "hi"}},
      {{{"HOME", "/root"}, {"ULK_OUTPUT", "json"}}, {"send", "bob"}},
      {{{"ULK_OUTPUT", "json"}}, {"sned", "bob"}},
      {{{"ULK_GRAMMAR", "schema"}}, {"send"}},
      {{{"ULK_COMPLETE", "bash"}}, {"--", "ulk", "se"}},
      {{{"ULK_MCP", "tcp"}}, {}},
      {{{"ULK_OUTPUT", "json"}, {"ULK_OUTPUTS", "x"}, {"ULK_", "y"}}, {"stop", "all"}},
  };
  for (const Row& row : rows) {
    std::vector<const char*> argv = row.argv;
    argv.insert(argv.begin(), "ulk");
    const auto ask = [&](cmdline::Console console, Shown& shown) {
      console.out.write = [&](std::string_view text) { return shown.out += text, true; };
      console.err.write = [&](std::string_view text) { return shown.err += text, true; };
      shown.status = ulk::program_main(console, static_cast<int>(argv.size()), argv.data());
    };
    const auto by_name = [&](std::string_view name) -> std::optional<std::string> {
      for (const auto& [key, value] : row.environment) {
        if (key == name) return value;
      }
      return std::nullopt;
    };
    Shown asked_by_name;
    ask({.environment = by_name}, asked_by_name);

    int passes = 0;
    std::vector<std::string> named;
    Shown in_one_pass;
    ask({.environment =
             [&](std::string_view name) {
               named.emplace_back(name);
               return by_name(name);
             },
         .variables_with_prefix =
             [&](std::string_view prefix) {
               ++passes;
               std::vector<std::pair<std::string, std::string>> found;
               for (const auto& variable : row.environment) {
                 if (variable.first.starts_with(prefix)) found.push_back(variable);
               }
               return found;
             }},
        in_one_pass);
    const std::string line = argv.size() > 1 ? argv[1] : "";
    EXPECT_EQ(passes, 1) << line;
    EXPECT_TRUE(std::ranges::none_of(named, [](const std::string& name) {
      return name.starts_with("ULK_");
    })) << line;
    EXPECT_EQ(in_one_pass.out, asked_by_name.out) << line;
    EXPECT_EQ(in_one_pass.err, asked_by_name.err) << line;
    EXPECT_EQ(in_one_pass.status, asked_by_name.status) << line;
  }
}

}  // namespace
