// A grammar that declares every feature the engine has, each where it
// meets the others: global options above a hook command and short groups,
// a negatable flag with a deprecated name beside a conflict and a need, a
// variable against a relation, numbers of every kind with open and closed
// ranges, a program's own check, a list with a default, choices and
// defaults that hold blanks, control characters or nothing, a required
// group, a parent with required positionals, a command whose subcommands
// are all hidden, and the value features together (a delimited list, an
// optional value after '=', a flag that takes a bool, dash and negative
// values, a positional after "--", overrides, conditional defaults, counts
// of words and a terminator). Its outputs are kept as goldens, so that a
// new feature, or a change of an old one, lands in a diff.
#pragma once

#include <string_view>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/grammar_check.hpp"

namespace feature {

using cmdline::Action;
using cmdline::Arg;
using cmdline::ArgGroup;
using cmdline::Command;
using cmdline::ValueKind;

inline constexpr Arg root_args[] = {
    {.id = "verbose",
     .kind = ValueKind::U64,
     .action = Action::Count,
     .help = "Says more",
     .long_name = "verbose",
     .short_name = 'v',
     .global = true},
    {.id = "file",
     .value_name = "FILE",
     .help = "The file to work on",
     .long_name = "file",
     .short_name = 'f',
     .default_value = "feat.txt",
     .deprecated_name = "data-file",
     .global = true,
     .env = "FEAT_FILE"},
    {.id = "jobs",
     .kind = ValueKind::U32,
     .help = "How many at once",
     .long_name = "jobs",
     .global = true,
     .env = "FEAT_JOBS",
     .range = {.min = 1, .max = 8}},
};

inline constexpr std::string_view modes[] = {"slow", "fast", "ludicrous speed"};
inline constexpr std::string_view pads[] = {" ", "x"};
inline constexpr std::string_view anonymous_conflicts[] = {"user", "token"};

inline constexpr Arg serve_args[] = {
    {.id = "name", .required = true, .help = "Who serves", .completer = "names"},
    {.id = "cache",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "Keeps answers",
     .long_name = "cache",
     .short_name = 'c',
     .negatable = true,
     .deprecated_name = "keep"},
    {.id = "user",
     .help = "Who asks",
     .long_name = "user",
     .short_name = 'u',
     .env = "FEAT_USER",
     .heading = "Access",
     .completer = "names"},
    {.id = "token",
     .help = "The secret's name",
     .long_name = "token",
     .env = "FEAT_TOKEN",
     .needs = "user",
     .heading = "Access"},
    {.id = "anonymous",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "Asks as nobody",
     .long_name = "anonymous",
     .conflicts_with_all = anonymous_conflicts,
     .heading = "Access"},
    {.id = "level",
     .kind = ValueKind::U32,
     .help = "How loud",
     .long_name = "level",
     .default_value = "5",
     .env = "FEAT_LEVEL",
     .range = {.min = 1, .max = 9}},
    {.id = "offset",
     .kind = ValueKind::I64,
     .help = "How far",
     .long_name = "offset",
     .signed_range = {.min = -5, .max = 5}},
    {.id = "cpus",
     .kind = ValueKind::F64,
     .help = "How many processors",
     .long_name = "cpus",
     .decimal_range = {.min = 0}},
    {.id = "ratio",
     .kind = ValueKind::F64,
     .help = "How much",
     .long_name = "ratio",
     .default_value = "0.5",
     .decimal_range = {.min = 0, .max = 1}},
    {.id = "port",
     .kind = ValueKind::U32,
     .help = "Where",
     .long_name = "port",
     .deprecated_name = "listen",
     .check = "port"},
    {.id = "tag",
     .action = Action::Append,
     .help = "A label, again for more",
     .long_name = "tag",
     .default_value = "x",
     .env = "FEAT_TAGS"},
    {.id = "mode",
     .help = "How fast",
     .long_name = "mode",
     .default_value = "fast",
     .choices = modes},
    {.id = "pad", .help = "What fills", .long_name = "pad", .choices = pads},
    {.id = "sep", .help = "Between answers\n", .long_name = "sep", .default_value = "\n"},
    {.id = "indent", .help = "Before answers", .long_name = "indent", .default_value = "\t"},
    {.id = "prefix", .help = "Before each line", .long_name = "prefix", .default_value = ""},
    {.id = "out", .kind = ValueKind::Path, .help = "Where answers go", .long_name = "out"},
    {.id = "config",
     .kind = ValueKind::Path,
     .help = "Settings",
     .long_name = "config",
     .hidden = true},
};

inline constexpr Arg hook_args[] = {{.id = "event", .help = "What happened"}};
inline constexpr Command agent_subs[] = {
    {.name = "hook", .about = "Answers a hook", .usage_status = 1, .args = hook_args},
};
inline constexpr Arg agent_args[] = {
    {.id = "quiet", .kind = ValueKind::Flag, .action = Action::SetTrue, .short_name = 'q'},
    {.id = "log", .help = "Where to write", .short_name = 'l'},
};

inline constexpr Arg switch_args[] = {
    {.id = "force",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "Goes ahead",
     .long_name = "force",
     .negatable = true,
     .deprecated_name = "forced"},
    {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"},
    {.id = "foo",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "foo",
     .negatable = true},
    {.id = "bar",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "bar",
     .conflicts_with = "foo"},
    {.id = "baz",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "baz",
     .needs = "foo"},
    {.id = "north",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .long_name = "north",
     .negatable = true},
    {.id = "south", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "south"},
};
inline constexpr std::string_view switch_members[] = {"north", "south"};

inline constexpr std::string_view pick_members[] = {"first", "second"};
inline constexpr Arg pick_args[] = {
    {.id = "first", .help = "One way"},
    {.id = "second", .help = "The other", .long_name = "second", .env = "FEAT_SECOND"},
};
inline constexpr std::string_view only_members[] = {"only"};
inline constexpr Arg only_args[] = {{.id = "only", .help = "The one"}};

inline constexpr Arg test_args[] = {
    {.id = "fast", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "fast"}};
inline constexpr Command parent_subs[] = {{.name = "test", .about = "Tries", .args = test_args}};
inline constexpr Arg parent_args[] = {
    {.id = "target", .required = true, .help = "Where"},
    {.id = "args", .required = true, .action = Action::Append, .help = "With what"},
};

inline constexpr Arg exec_args[] = {
    {.id = "program", .required = true, .help = "What to run"},
    {.id = "args", .action = Action::Append, .help = "Its words", .trailing = true},
};
// The value features together: a delimited list fed by a variable and a
// default, an optional value only after '=' that overrides itself, a flag
// that takes true or false, an option whose value may begin with a dash,
// one that takes negative numbers, a flag that overrides another option,
// and a positional only "--" reaches.
inline constexpr std::string_view colors[] = {"always", "never", "auto"};
inline constexpr cmdline::DefaultIf format_ifs[] = {
    {.when = "plain", .value = "bare"},
    {.when = "color", .equals = "always", .value = "rich"},
};
inline constexpr Arg log_args[] = {
    {.id = "tag",
     .action = Action::Append,
     .help = "Tags to show",
     .long_name = "tag",
     .short_name = 't',
     .default_value = "all,new",
     .env = "FEAT_TAGS",
     .value_delimiter = ','},
    {.id = "color",
     .value_name = "WHEN",
     .help = "When to color",
     .long_name = "color",
     .default_value = "auto",
     .choices = colors,
     .ignore_case = true,
     .default_missing_value = "always",
     .require_equals = true,
     .overrides_with = "color"},
    {.id = "rm",
     .kind = ValueKind::Flag,
     .help = "Remove it after",
     .long_name = "rm",
     .default_value = "false",
     .default_missing_value = "true",
     .require_equals = true},
    {.id = "message",
     .help = "What it says",
     .long_name = "message",
     .short_name = 'm',
     .allow_hyphen_values = true},
    {.id = "offset",
     .help = "Where to begin",
     .long_name = "offset",
     .allow_negative_numbers = true},
    {.id = "plain",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "No color at all",
     .long_name = "plain",
     .overrides_with = "color"},
    {.id = "format",
     .help = "How to show it",
     .long_name = "format",
     .default_value = "text",
     .default_value_ifs = format_ifs},
    {.id = "revision", .help = "Where to start"},
    {.id = "path", .action = Action::Append, .help = "Files to look at", .last = true},
};

// Counts of words: an option of two numbers, one of one to three words
// each time, and a trailing list of at least two.
inline constexpr Arg pair_args[] = {
    {.id = "point",
     .value_name = "N",
     .kind = ValueKind::I64,
     .help = "Where it is",
     .long_name = "point",
     .short_name = 'p',
     .num_args = cmdline::ValueCount{.min = 2, .max = 2}},
    {.id = "pick",
     .action = Action::Append,
     .help = "One to three picks a time",
     .long_name = "pick",
     .num_args = cmdline::ValueCount{.min = 1, .max = 3}},
    {.id = "exec",
     .value_name = "COMMAND",
     .help = "What to run on each",
     .long_name = "exec",
     .allow_hyphen_values = true,
     .num_args = cmdline::ValueCount{.min = 1, .max = cmdline::ValueCount::any},
     .value_terminator = ";"},
    {.id = "words",
     .required = true,
     .action = Action::Append,
     .help = "A container and its command",
     .trailing = true,
     .num_args = cmdline::ValueCount{.min = 2, .max = cmdline::ValueCount::any}},
};

// Rules on what is given: a requirement lifted by another argument, one
// lifted by two together, and an argument given alone.
inline constexpr std::string_view without_cert[] = {"insecure", "local"};
inline constexpr std::string_view without_user[] = {"token", "anonymous"};
inline constexpr Arg connect_args[] = {
    {.id = "host", .required = true, .help = "Where to"},
    {.id = "token",
     .help = "Who you are",
     .long_name = "token",
     .required_unless_present = "anonymous"},
    {.id = "anonymous",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "Nobody in particular",
     .long_name = "anonymous"},
    {.id = "user",
     .help = "Your name",
     .long_name = "user",
     .required_unless_present_any = without_user},
    {.id = "cert",
     .help = "The certificate",
     .long_name = "cert",
     .required_unless_present_all = without_cert},
    {.id = "insecure", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "insecure"},
    {.id = "local", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "local"},
    {.id = "list",
     .kind = ValueKind::Flag,
     .action = Action::SetTrue,
     .help = "Lists the hosts instead",
     .long_name = "list",
     .exclusive = true},
};

// A command whose options end at its first operand, as docker's run.
inline constexpr Arg run_args[] = {
    {.id = "rm", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "rm"},
    {.id = "publish",
     .action = Action::Append,
     .help = "Ports to publish",
     .long_name = "publish",
     .short_name = 'p'},
    {.id = "image", .required = true, .help = "What to run"},
    {.id = "command", .action = Action::Append, .help = "Its command and words"},
};

// A required argument that a subcommand given lifts, as git's stash.
inline constexpr Arg stash_args[] = {{.id = "message", .required = true, .help = "What to keep"}};
inline constexpr Command stash_subs[] = {{.name = "list", .about = "Lists what is kept"}};

inline constexpr std::string_view login_members[] = {"account", "password"};
inline constexpr Arg login_args[] = {
    {.id = "account", .help = "Whose", .long_name = "account"},
    {.id = "password", .help = "The secret", .long_name = "password", .env = "FEAT_PASSWORD"},
};

inline constexpr Command secret_subs[] = {
    {.name = "one", .about = "Not shown", .hidden = true},
    {.name = "two", .about = "Not shown either", .hidden = true},
};

inline constexpr Command subcommands[] = {
    {.name = "serve", .about = "Serves", .hidden_alias = "srv", .alias = "s", .args = serve_args},
    {.name = "agent",
     .about = "Runs an agent's hooks",
     .args = agent_args,
     .subcommands = agent_subs},
    {.name = "switch",
     .about = "Turns things on and off",
     .group = ArgGroup{.id = "way", .required = true, .members = switch_members},
     .args = switch_args},
    {.name = "pick",
     .about = "Takes one of two",
     .group = ArgGroup{.id = "which", .multiple = false, .required = true, .members = pick_members},
     .args = pick_args},
    {.name = "only",
     .about = "Takes the one",
     .group = ArgGroup{.id = "one", .required = true, .members = only_members},
     .args = only_args},
    {.name = "parent", .about = "Leads", .args = parent_args, .subcommands = parent_subs},
    {.name = "secret",
     .about = "Keeps its commands to itself",
     .subcommand_required = true,
     .subcommands = secret_subs},
    {.name = "exec", .about = "Runs a program", .help_when_empty = true, .args = exec_args},
    {.name = "log",
     .about = "Shows what happened",
     .args = log_args,
     .before_help = "Reads nothing but the log.",
     .after_help =
         "Examples:\n  feat log --tag a,b main -- src/x\n  feat log --color=never --plain\n"},
    {.name = "pair", .about = "Takes words in counts", .args = pair_args},
    {.name = "connect", .about = "Connects to a host", .args = connect_args},
    {.name = "run", .about = "Runs an image", .args = run_args, .interspersed = false},
    {.name = "stash",
     .about = "Keeps changes aside",
     .args = stash_args,
     .subcommands = stash_subs,
     .subcommand_negates_reqs = true},
    {.name = "login",
     .about = "Signs in",
     .group = ArgGroup{.id = "credentials", .together = true, .members = login_members},
     .args = login_args},
};

inline constexpr Command root{.name = "feat",
                              .about = "Declares every feature of the engine",
                              .version = "1.2.3",
                              .args = root_args,
                              .subcommands = subcommands,
                              .real_words = "nerve\n"};

static_assert(cmdline::sound_grammar<root>);

}  // namespace feature
