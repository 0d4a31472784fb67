// The names of a grammar: how an option or a positional is spelled and
// shown, which option or subcommand a name finds, and how a command is named
// in messages. Lookups include hidden entries and the built-ins, as the
// parser reads them; what is shown comes from shown.hpp.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// A command on the way from the root to where a reading stands, and the
// index of the word that named it (0, the program name, for the root).
struct Level {
  const CommandRow* command;
  std::size_t at;
};

// How an option is written on a command line: "--timeout", or "-m" when it
// has no long name. The other two give each name alone ("" when it has none).
[[nodiscard]] std::string spelling(const ArgRow& arg);
[[nodiscard]] std::string long_spelling(const ArgRow& arg);
// "--no-NAME" for a negatable flag; empty for any other argument.
[[nodiscard]] std::string negated_spelling(const ArgRow& arg);
[[nodiscard]] std::string short_spelling(const ArgRow& arg);
// "--help", as the built-in option is written.
[[nodiscard]] std::string help_spelling();
// "TIMEOUT": the value name, or the id in capitals.
[[nodiscard]] std::string value_name(const ArgRow& arg);
// The value an option takes or a positional stands for, as usage, help,
// errors and the manual write it: "<ID>".
[[nodiscard]] std::string value_placeholder(const ArgRow& arg);
// How an option's value follows its name wherever the option is written
// with it (usage, help, the manual, the reference, messages): `before` it,
// then `value`. " <NAME>"; "<NAME>[,...]" for a list split at ','; "=" and
// "<NAME>" for a value given only after '='; " [<NAME>]" or "[=<NAME>]" for
// a value that may be left out.
struct ValueForm {
  std::string_view before;
  std::string value;
};
[[nodiscard]] ValueForm option_value_form(const ArgRow& arg);
// An option of one occurrence that takes several words ("--point 1 2"),
// whose value is a list in a call and its schema.
[[nodiscard]] inline bool takes_several_words(const ArgRow& arg) {
  return arg.action != Action::Append && arg.num_args && arg.num_args->max > 1;
}
// A default as help, the manual and the reference show it: each value
// quoted where it would not read as one plain word, joined by the
// argument's delimiter ("all,new").
[[nodiscard]] std::string shown_default(const ArgRow& arg);
// How a positional stands in a usage line: '<ID>', '[MODE]', '[MESSAGE]...'.
[[nodiscard]] std::string placeholder(const ArgRow& arg);
// How an argument is named in messages: '--timeout <TIMEOUT>', '<ID>', '--all'.
[[nodiscard]] std::string argument_label(const ArgRow& arg);

[[nodiscard]] const CommandRow* find_subcommand(const CommandRow& command, std::string_view word);

// A command as messages, usage lines and documents name it: the root's
// name and the names below it ("ulk live start").
[[nodiscard]] std::string full_name(const CommandRow& root, std::span<const std::string_view> path);
// The option of `command` (hidden ones and the built-ins included) that a
// long name without its dashes, or a short letter, names; null for none.
[[nodiscard]] const ArgRow* find_long(const CommandRow& command, std::string_view name);
[[nodiscard]] const ArgRow* find_short(const CommandRow& command, char letter);
// The negatable flag of `command` that "no-NAME" turns off; null for none.
[[nodiscard]] const ArgRow* find_negated(const CommandRow& command, std::string_view name);
// The argument of `command` whose id is `id` (hidden ones included, the
// built-ins not); null for none.
[[nodiscard]] const ArgRow* find_arg(const CommandRow& command, std::string_view id);

// An option found where a reading stands, and the level (the root 0) of the
// command that declares it, whose matches take its value.
struct FoundArg {
  const ArgRow* arg = nullptr;
  std::size_t level = 0;
};
// The option `find` finds where a reading stands `depth` commands deep
// (`command_at(i)` the i-th, the root first): the last command's own, else
// a global option of a command above it, the nearest first.
template <class CommandAt, class Find>
[[nodiscard]] FoundArg find_at_depth(std::size_t depth, CommandAt&& command_at, Find&& find) {
  const std::size_t last = depth - 1;
  if (const ArgRow* arg = find(command_at(last))) return {arg, last};
  for (std::size_t i = last; i-- > 0;) {
    const ArgRow* arg = find(command_at(i));
    if (arg != nullptr && arg->global) return {arg, i};
  }
  return {};
}
// The same along `levels`, as a stop or a completion has them.
template <class Find>
[[nodiscard]] FoundArg find_along(std::span<const Level> levels, Find&& find) {
  return find_at_depth(
      levels.size(), [&](std::size_t i) -> const CommandRow& { return *levels[i].command; }, find);
}

// Whether `test` holds for `command` or any command below it.
template <class Test>
[[nodiscard]] bool any_command(const CommandRow& command, Test&& test) {
  if (test(command)) return true;
  return std::ranges::any_of(command.subcommands,
                             [&](const CommandRow& sub) { return any_command(sub, test); });
}

// Whether the arguments `a` and `b` of `command` cannot both be given, as
// its table says (detail::binds, decided when the grammar compiled). The end
// checks, Tab and the grammar's data all ask this.
[[nodiscard]] bool in_conflict(const CommandRow& command, const ArgRow& a, const ArgRow& b);

// The `index`-th positional of `command`, hidden ones included; null past the last.
[[nodiscard]] const ArgRow* positional_at(const CommandRow& command, std::size_t index);
// The positional that only words after "--" reach (Arg::last); the grammar
// check makes it the last one declared.
[[nodiscard]] const ArgRow* last_positional(const CommandRow& command);

// The last path component of words[0], as given; the root's name without one.
[[nodiscard]] std::string_view program_name(std::span<const std::string_view> words,
                                            const CommandRow& root);
// The environment variable by which a program built on `root` is asked
// for something: "ULK_" and `what` for the root "ulk".
[[nodiscard]] std::string variable_for(const CommandRow& root, std::string_view what);

// A command as messages name it: the program's name escaped, then the names
// of `levels` 1 to `through`.
[[nodiscard]] std::string command_path(const CommandRow& root,
                                       std::span<const std::string_view> words,
                                       const std::vector<Level>& levels, std::size_t through);

}  // namespace cmdline::detail
