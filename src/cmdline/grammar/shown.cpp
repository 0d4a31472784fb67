#include "grammar/shown.hpp"

#include <algorithm>

#include "grammar/names.hpp"

namespace cmdline::detail {

Shown shown(const CommandRow& command) {
  return {.options = ShownArgs(command, command.shown_options),
          .positionals = ShownArgs(command, command.shown_positionals),
          .subcommands = ShownCommands(command)};
}

std::vector<Cell> option_cell(const ArgRow& arg) {
  std::vector<Cell> cell;
  if (arg.short_name != '\0') cell.push_back({CellPart::Name, short_spelling(arg)});
  if (arg.short_name != '\0' && !arg.long_name.empty()) cell.push_back({CellPart::Separator, ", "});
  if (!arg.long_name.empty()) cell.push_back({CellPart::Name, long_spelling(arg)});
  if (arg.negatable) {
    // One row for both: "--reverse, --no-reverse".
    cell.push_back({CellPart::Separator, ", "});
    cell.push_back({CellPart::Name, negated_spelling(arg)});
  }
  if (arg.takes_value()) {
    cell.push_back({CellPart::Separator, " "});
    cell.push_back({CellPart::Value, value_placeholder(arg)});
  }
  return cell;
}

std::string plain(const std::vector<Cell>& cell) {
  std::string out;
  for (const Cell& part : cell) out += part.text;
  return out;
}

bool names_shown_command(const CommandRow& root, std::string_view name) {
  return std::ranges::any_of(root.subcommands, [&](const CommandRow& sub) {
    return any_command(sub, [&](const CommandRow& c) { return is_shown(c) && c.name == name; });
  });
}

}  // namespace cmdline::detail
