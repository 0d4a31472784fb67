// The options and the subcommand that every grammar has without declaring
// them. Lookup, help, suggestions, completions, manual pages and the grammar
// check all read them from here, so that none of them spells them again.
// Part of cmdline.hpp, which includes it once Arg and the table's rows are
// defined: include that.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace cmdline::builtin {

inline constexpr Arg help{.id = "help",
                          .kind = ValueKind::Flag,
                          .action = Action::Help,
                          .help = "Print help",
                          .long_name = "help",
                          .short_name = 'h'};

// Only a command that declares a version (the root) has this one.
inline constexpr Arg version{.id = "version",
                             .kind = ValueKind::Flag,
                             .action = Action::Version,
                             .help = "Print version",
                             .long_name = "version",
                             .short_name = 'V'};

// Every command that has subcommands also answers to this word. (Arrays of
// characters rather than string views: a view laid out in the program is a
// pointer that each start relocates.)
inline constexpr char help_command[] = "help";
inline constexpr char help_command_about[] =
    "Print this message or the help of the given subcommand(s)";
inline constexpr char help_command_argument_help[] = "Print help for the subcommand(s)";

namespace detail {
inline constexpr std::array<const Arg*, 2> with_version{&help, &version};
inline constexpr std::array<const Arg*, 1> without_version{&help};
}  // namespace detail

// The built-in options of a written `command`, in the order help lists them
// (last).
[[nodiscard]] constexpr std::span<const Arg* const> options_of(const Command& command) {
  if (command.version.empty()) return detail::without_version;
  return detail::with_version;
}

// A command's rows hold its built-ins (grammar_table.hpp).
[[nodiscard]] inline std::span<const ArgRow> options_of(const CommandRow& command) {
  return command.builtins;
}

template <class AnyCommand>
[[nodiscard]] constexpr bool has_help_command(const AnyCommand& command) {
  return !command.subcommands.empty();
}

}  // namespace cmdline::builtin
