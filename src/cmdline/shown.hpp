// What a command shows its user: its options with the built-ins, its
// positionals, its subcommands with `help`, and how an option is written.
// Help, the manual pages, the Markdown reference, completion and the tips
// all read this one answer, so none of them can show a command otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct ShownCommand {
  std::string_view name;
  std::string_view about;
  const CommandRow* command;  // null for `help`
};

struct Shown {
  std::vector<const ArgRow*> options;      // shown ones in declaration order, then the built-ins
  std::vector<const ArgRow*> positionals;  // shown ones, in order
  std::vector<ShownCommand> subcommands;   // shown ones, then `help` where the command has it
};

// Whether a subcommand is shown: the one rule the view and the walks over
// shown commands both follow.
[[nodiscard]] inline bool is_shown(const CommandRow& sub) { return !sub.hidden; }

// The shown subcommand of `command` called `name` (by its name, never an
// alias); null for none.
[[nodiscard]] inline const CommandRow* shown_subcommand(const CommandRow& command,
                                                        std::string_view name) {
  for (const CommandRow& sub : command.subcommands) {
    if (is_shown(sub) && sub.name == name) return &sub;
  }
  return nullptr;
}

[[nodiscard]] Shown shown(const CommandRow& command);

// An option as help, the manual page and the reference write it, in parts
// each output marks up its own way: "-m" ", " "--message" " " "<MESSAGE>".
enum class CellPart : std::uint8_t { Name, Separator, Value };
struct Cell {
  CellPart part;
  std::string text;
};
[[nodiscard]] std::vector<Cell> option_cell(const ArgRow& arg);

// The cell as plain text: "-m, --message <MESSAGE>".
[[nodiscard]] std::string plain(const std::vector<Cell>& cell);

}  // namespace cmdline::detail
