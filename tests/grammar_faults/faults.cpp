// Grammars with one fault each, compiled by grammar_faults_test.sh: none
// may compile, and the compiler's message must name each fault, its command
// and what it concerns, as the line above each grammar says ("expect:
// fault | command | concerning").
#include "ulk/cmdline/cmdline.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueKind;

// Each fault in a command "p" of the arguments given.
#define FAULTY(grammar, ...)                                      \
  constexpr Arg grammar##_args[] = {__VA_ARGS__};                 \
  constexpr Command grammar{.name = "p", .args = grammar##_args}; \
  static_assert(cmdline::sound_grammar<grammar>)

constexpr std::string_view colours[] = {"red", "blue"};
constexpr std::string_view twice[] = {"red", "red"};
constexpr std::string_view blank[] = {""};
constexpr std::string_view comma_choices[] = {"a,b", "c"};
constexpr std::string_view upper_lower[] = {"info", "INFO"};
constexpr cmdline::DefaultIf when_machine[] = {{.when = "machine", .value = "json"}};
constexpr cmdline::DefaultIf when_machine_wide[] = {{.when = "machine", .value = "wide"}};

// expect: an argument has an empty id | p |
FAULTY(empty_id, {.id = ""});
// expect: an argument takes the name of --help | p | assist
FAULTY(takes_help, {.id = "assist", .long_name = "help"});
// expect: a long name starts with a hyphen | p | dashed
FAULTY(hyphen, {.id = "dashed", .long_name = "-dashed"});
// expect: a flag must use the set-true action | p | quiet
FAULTY(flag_listed,
       {.id = "quiet", .kind = ValueKind::Flag, .action = Action::Append, .long_name = "quiet"});
// expect: a default of a flag is neither true nor false | p | rm
FAULTY(flag_default_word,
       {.id = "rm", .kind = ValueKind::Flag, .long_name = "rm", .default_value = "yes"});
// expect: a value delimiter is given to an argument that takes one value | p | tag
FAULTY(delimited_one, {.id = "tag", .long_name = "tag", .value_delimiter = ','});
// expect: a choice holds the value delimiter | p | tags
FAULTY(delimiter_in_choice, {.id = "tags",
                             .action = Action::Append,
                             .long_name = "tags",
                             .choices = comma_choices,
                             .value_delimiter = ','});
// expect: a numeric default is not a decimal number | p | sizes
FAULTY(delimited_default_piece, {.id = "sizes",
                                 .kind = ValueKind::U32,
                                 .action = Action::Append,
                                 .long_name = "sizes",
                                 .default_value = "1,two",
                                 .value_delimiter = ','});
// expect: hyphen values are allowed to an argument that takes no value | p | all
FAULTY(hyphen_flag, {.id = "all",
                     .kind = ValueKind::Flag,
                     .action = Action::SetTrue,
                     .long_name = "all",
                     .allow_hyphen_values = true});
// expect: negative numbers are allowed to an argument that takes them already | p | offset
FAULTY(negative_twice, {.id = "offset",
                        .kind = ValueKind::I64,
                        .long_name = "offset",
                        .allow_negative_numbers = true});
// expect: a default for a missing value is given to an argument that takes no one value | p | file
FAULTY(missing_positional, {.id = "file", .default_missing_value = "-"});
// expect: a default is not among the choices | p | color
FAULTY(missing_not_a_choice,
       {.id = "color", .long_name = "color", .choices = colours, .default_missing_value = "green"});
// expect: only an option that takes a value can require an equals sign | p | name
FAULTY(equals_positional, {.id = "name", .require_equals = true});
// expect: only a positional can be last | p | path
FAULTY(last_option, {.id = "path", .long_name = "path", .last = true});
// expect: a positional follows the last one | p | paths
FAULTY(last_not_last, {.id = "paths", .action = Action::Append, .last = true}, {.id = "more"});
// expect: a conditional default names an unknown argument | p | format
FAULTY(condition_unknown,
       {.id = "format", .long_name = "format", .default_value_ifs = when_machine});
// expect: a numeric default is not a decimal number | p | width
FAULTY(
    condition_value,
    {.id = "machine", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "machine"},
    {.id = "width",
     .kind = ValueKind::U32,
     .long_name = "width",
     .default_value_ifs = when_machine_wide});
// expect: a count of values is given to an argument that takes none | p | all
FAULTY(count_flag, {.id = "all",
                    .kind = ValueKind::Flag,
                    .action = Action::SetTrue,
                    .long_name = "all",
                    .num_args = cmdline::ValueCount{.min = 2, .max = 2}});
// expect: a count of values is empty | p | point
FAULTY(count_empty,
       {.id = "point", .long_name = "point", .num_args = cmdline::ValueCount{.min = 3, .max = 2}});
// expect: a count of values from none is an optional value | p | point
FAULTY(count_none,
       {.id = "point", .long_name = "point", .num_args = cmdline::ValueCount{.min = 0, .max = 2}});
// expect: a trailing list takes every word left | p | rest
FAULTY(count_trailing, {.id = "rest",
                        .action = Action::Append,
                        .trailing = true,
                        .num_args = cmdline::ValueCount{.min = 1, .max = 3}});
// expect: a default has a count of values outside its own | p | pair
FAULTY(count_default, {.id = "pair",
                       .action = Action::Append,
                       .long_name = "pair",
                       .default_value = "a",
                       .value_delimiter = ',',
                       .num_args = cmdline::ValueCount{.min = 2, .max = 2}});
// expect: a value terminator ends only an option of several words | p | exec
FAULTY(terminator_one, {.id = "exec", .long_name = "exec", .value_terminator = ";"});
// expect: a requirement names an unknown argument | p | token
FAULTY(unless_unknown, {.id = "token", .long_name = "token", .required_unless_present = "anon"});
// expect: a required argument is also required only unless others are given | p | token
FAULTY(unless_required,
       {.id = "token", .required = true, .long_name = "token", .required_unless_present = "anon"},
       {.id = "anon", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "anon"});
// expect: a command without positionals ends its options at an operand | p |
constexpr Arg no_operand_args[] = {
    {.id = "all", .kind = ValueKind::Flag, .action = Action::SetTrue, .long_name = "all"}};
constexpr Command no_operand{.name = "p", .args = no_operand_args, .interspersed = false};
static_assert(cmdline::sound_grammar<no_operand>);
// expect: a case is ignored of no choices | p | name
FAULTY(case_no_choices, {.id = "name", .long_name = "name", .ignore_case = true});
// expect: two choices differ only in case | p | level
FAULTY(case_twice,
       {.id = "level", .long_name = "level", .choices = upper_lower, .ignore_case = true});
// expect: a command without subcommands lifts its requirements for one | p |
constexpr Command no_subs_to_lift{.name = "p", .subcommand_negates_reqs = true};
static_assert(cmdline::sound_grammar<no_subs_to_lift>);
// expect: an override names an unknown argument | p | color
FAULTY(override_unknown, {.id = "color", .long_name = "color", .overrides_with = "colour"});
// expect: a set-true argument must be of the flag kind | p | quiet
FAULTY(flag_of_text, {.id = "quiet", .action = Action::SetTrue, .long_name = "quiet"});
// expect: a flag can be neither required nor defaulted | p | loud
FAULTY(flag_required, {.id = "loud",
                       .required = true,
                       .kind = ValueKind::Flag,
                       .action = Action::SetTrue,
                       .long_name = "loud"});
// expect: help and version are built in | p | own
FAULTY(own_help, {.id = "own", .action = Action::Help, .long_name = "own"});
// expect: only a positional list can be trailing | p | rest
FAULTY(trailing_option, {.id = "rest", .long_name = "rest", .trailing = true});
// expect: a required argument has a default | p | target
FAULTY(required_default, {.id = "target", .required = true, .default_value = "bob"});
// expect: a numeric default is not a decimal number | p | count
FAULTY(not_decimal,
       {.id = "count", .kind = ValueKind::U64, .long_name = "count", .default_value = "ten"});
// expect: a range is given to an argument that is not a number | p | name
FAULTY(text_range, {.id = "name", .long_name = "name", .range = {.min = 1, .max = 5}});
// expect: a range is empty | p | size
FAULTY(empty_range,
       {.id = "size", .kind = ValueKind::U32, .long_name = "size", .range = {.min = 5, .max = 1}});
// expect: choices are given to an argument that is not text | p | level
FAULTY(number_choices,
       {.id = "level", .kind = ValueKind::U64, .long_name = "level", .choices = colours});
// expect: a choice is empty | p | colour
FAULTY(empty_choice, {.id = "colour", .long_name = "colour", .choices = blank});
// expect: a choice is given twice | p | shade
FAULTY(choice_twice, {.id = "shade", .long_name = "shade", .choices = twice});
// expect: a numeric default is outside its range | p | period
FAULTY(default_outside, {.id = "period",
                         .kind = ValueKind::U64,
                         .long_name = "period",
                         .default_value = "900",
                         .range = {.min = 1, .max = 600}});
// expect: a default is not among the choices | p | tint
FAULTY(default_not_choice,
       {.id = "tint", .long_name = "tint", .default_value = "green", .choices = colours});
// expect: a path default is empty | p | file
FAULTY(empty_path,
       {.id = "file", .kind = ValueKind::Path, .long_name = "file", .default_value = ""});
// expect: an argument conflicts with itself | p | all
FAULTY(self_conflict, {.id = "all",
                       .kind = ValueKind::Flag,
                       .action = Action::SetTrue,
                       .long_name = "all",
                       .conflicts_with = "all"});
// expect: a conflict names an unknown argument | p | here
FAULTY(unknown_conflict, {.id = "here",
                          .kind = ValueKind::Flag,
                          .action = Action::SetTrue,
                          .long_name = "here",
                          .conflicts_with = "there"});
// expect: two arguments share an id | p | id
FAULTY(same_id, {.id = "id"}, {.id = "id", .long_name = "id"});
// expect: two arguments share a long name | p | to
FAULTY(same_long, {.id = "a", .long_name = "to"}, {.id = "b", .long_name = "to"});
// expect: two arguments share a short name | p | second
FAULTY(same_short, {.id = "first", .short_name = 'x'}, {.id = "second", .short_name = 'x'});
// expect: a positional follows a list positional | p | last
FAULTY(after_list, {.id = "files", .action = Action::Append}, {.id = "last"});
// expect: a required positional follows an optional one | p | needed
FAULTY(required_after_optional, {.id = "maybe"}, {.id = "needed", .required = true});
// expect: a shown positional follows a hidden one | p | shown
FAULTY(shown_after_hidden, {.id = "legacy", .hidden = true}, {.id = "shown"});

// expect: an argument takes the name of --version | p | release
constexpr Arg release_args[] = {{.id = "release", .long_name = "version"}};
constexpr Command takes_version{.name = "p", .version = "1.0", .args = release_args};
static_assert(cmdline::sound_grammar<takes_version>);

// expect: a command has no name | |
constexpr Command unnamed{.name = ""};
static_assert(cmdline::sound_grammar<unnamed>);

// expect: a group member names no argument | p | ghost
constexpr std::string_view ghost[] = {"ghost"};
constexpr Command grouped{.name = "p", .group = cmdline::ArgGroup{.id = "g", .members = ghost}};
static_assert(cmdline::sound_grammar<grouped>);

// expect: a subcommand is required but none exists | p |
constexpr Command required_nothing{.name = "p", .subcommand_required = true};
static_assert(cmdline::sound_grammar<required_nothing>);

// expect: a subcommand takes the name of help | p | help
constexpr Command help_sub[] = {{.name = "help"}};
constexpr Command takes_help_command{.name = "p", .subcommands = help_sub};
static_assert(cmdline::sound_grammar<takes_help_command>);

// expect: only the root has a version | p | sub
constexpr Command versioned_sub[] = {{.name = "sub", .version = "2"}};
constexpr Command sub_version{.name = "p", .subcommands = versioned_sub};
static_assert(cmdline::sound_grammar<sub_version>);

// expect: two subcommands share a name or alias | p | go
constexpr Command same_names[] = {{.name = "run", .hidden_alias = "go"}, {.name = "go"}};
constexpr Command shared_name{.name = "p", .subcommands = same_names};
static_assert(cmdline::sound_grammar<shared_name>);

// Global options, variables, requirements and the number kinds.
// expect: a global argument must be an option | p | everywhere
FAULTY(global_positional, {.id = "everywhere", .global = true});
// expect: a variable name holds more than letters, digits and _ | p | file
FAULTY(bad_variable, {.id = "file", .long_name = "file", .env = "NOTES-FILE"});
// expect: a variable feeds only an argument that takes a value | p | all
FAULTY(variable_flag, {.id = "all",
                       .kind = ValueKind::Flag,
                       .action = Action::SetTrue,
                       .long_name = "all",
                       .env = "ALL"});
// expect: a requirement names an unknown argument | p | priority
FAULTY(needs_nothing, {.id = "priority", .long_name = "priority", .needs = "tag"});
// expect: a numeric default is outside its range | p | offset
FAULTY(signed_default, {.id = "offset",
                        .kind = ValueKind::I64,
                        .long_name = "offset",
                        .default_value = "-9",
                        .signed_range = {.min = -5, .max = 5}});
// expect: a numeric default is not a decimal number | p | ratio
FAULTY(decimal_default,
       {.id = "ratio", .kind = ValueKind::F64, .long_name = "ratio", .default_value = "nan"});
// expect: a decimal range is given to an argument not f64 | p | count
FAULTY(decimal_range_on_text,
       {.id = "count", .long_name = "count", .decimal_range = {.min = 0, .max = 1}});

// Settings that would do nothing.
// expect: a check judges only an argument that takes a value | p | quiet
FAULTY(checked_flag, {.id = "quiet",
                      .kind = ValueKind::Flag,
                      .action = Action::SetTrue,
                      .long_name = "quiet",
                      .check = "port"});
// expect: a completer offers values only to an argument that takes a value | p | loud
FAULTY(completed_count, {.id = "loud",
                         .kind = ValueKind::U64,
                         .action = Action::Count,
                         .long_name = "loud",
                         .completer = "names"});

// Each half of each compound rule, on its own.
// expect: only a flag with a long name can be negatable | p | mode
FAULTY(negatable_value, {.id = "mode", .long_name = "mode", .negatable = true});
// expect: only a flag with a long name can be negatable | p | quick
FAULTY(negatable_letter, {.id = "quick",
                          .kind = ValueKind::Flag,
                          .action = Action::SetTrue,
                          .short_name = 'q',
                          .negatable = true});
// expect: a global option cannot be required | p | level
FAULTY(global_required, {.id = "level", .required = true, .long_name = "level", .global = true});
// expect: a global option is bound to another argument | p | needy
FAULTY(global_needs, {.id = "needy", .long_name = "needy", .global = true, .needs = "other"},
       {.id = "other", .long_name = "other"});
// expect: a global option is bound to another argument | p | rival
FAULTY(global_conflicts,
       {.id = "rival", .long_name = "rival", .conflicts_with = "other", .global = true},
       {.id = "other", .long_name = "other"});
// expect: a global option is bound to another argument | p | needed
FAULTY(global_needed, {.id = "needed", .long_name = "needed", .global = true},
       {.id = "other", .long_name = "other", .needs = "needed"});

// expect: an option takes the name of a global option above | sub | quiet
constexpr Arg global_args[] = {{.id = "verbose", .long_name = "verbose", .global = true}};
constexpr Arg clashing_args[] = {{.id = "quiet", .long_name = "verbose"}};
constexpr Command clashing_sub[] = {{.name = "sub", .args = clashing_args}};
constexpr Command global_clash{.name = "p", .args = global_args, .subcommands = clashing_sub};
static_assert(cmdline::sound_grammar<global_clash>);

// Every spelling a line can give is compared: deprecated names and the
// "no-" spellings of negatable flags, in a command and against globals.
// expect: an option takes the name of a global option above | old | quiet
constexpr Arg old_global_args[] = {{.id = "verbose", .long_name = "verbose", .global = true}};
constexpr Arg old_clashing_args[] = {
    {.id = "quiet", .long_name = "quiet", .deprecated_name = "verbose"}};
constexpr Command old_clashing_sub[] = {{.name = "old", .args = old_clashing_args}};
constexpr Command old_global_clash{
    .name = "p", .args = old_global_args, .subcommands = old_clashing_sub};
static_assert(cmdline::sound_grammar<old_global_clash>);
// expect: an option takes the name of a global option above | neg | plain
constexpr Arg negatable_global_args[] = {{.id = "color",
                                          .kind = ValueKind::Flag,
                                          .action = Action::SetTrue,
                                          .long_name = "color",
                                          .negatable = true,
                                          .global = true}};
constexpr Arg no_color_args[] = {{.id = "plain", .long_name = "no-color"}};
constexpr Command no_color_sub[] = {{.name = "neg", .args = no_color_args}};
constexpr Command negated_global_clash{
    .name = "p", .args = negatable_global_args, .subcommands = no_color_sub};
static_assert(cmdline::sound_grammar<negated_global_clash>);
// expect: an option takes the name of a global option above | dep | plain
constexpr Arg old_no_color_args[] = {
    {.id = "plain", .long_name = "plain", .deprecated_name = "no-color"}};
constexpr Command old_no_color_sub[] = {{.name = "dep", .args = old_no_color_args}};
constexpr Command old_negated_global_clash{
    .name = "p", .args = negatable_global_args, .subcommands = old_no_color_sub};
static_assert(cmdline::sound_grammar<old_negated_global_clash>);
// expect: a deprecated name reads as the negation of another argument | p | plain
FAULTY(old_name_negates,
       {.id = "color",
        .kind = ValueKind::Flag,
        .action = Action::SetTrue,
        .long_name = "color",
        .negatable = true},
       {.id = "plain", .long_name = "plain", .deprecated_name = "no-color"});
// expect: a deprecated name reads as the negation of another argument | p | bare
FAULTY(negated_old_name,
       {.id = "color",
        .kind = ValueKind::Flag,
        .action = Action::SetTrue,
        .long_name = "color",
        .negatable = true,
        .deprecated_name = "colour"},
       {.id = "bare", .long_name = "no-colour"});

// A fault deep in the tree names the command it is in.
// expect: a range is empty | leaf | depth
constexpr Arg depth_args[] = {
    {.id = "depth", .kind = ValueKind::U64, .long_name = "depth", .range = {.min = 9, .max = 3}}};
constexpr Command leaf[] = {{.name = "leaf", .args = depth_args}};
constexpr Command branch[] = {{.name = "branch", .subcommands = leaf}};
constexpr Command deep{.name = "p", .subcommands = branch};
static_assert(cmdline::sound_grammar<deep>);

}  // namespace
