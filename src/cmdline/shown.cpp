/*
 * Gathers what a command shows by walking its rows in declaration order, and spells one option as
 * typed parts that plain joins back into text. The gathered view points at the command's own rows,
 * so they must outlive it.
 */
#include "shown.hpp"

#include "names.hpp"

namespace cmdline::detail {

Shown shown(const CommandRow& command) {
  Shown out;
  for (const ArgRow& arg : command.args) {
    // Skipped before the sort into positionals and options, so a hidden argument of either sort
    // reaches no list.
    if (arg.hidden) continue;
    (arg.is_positional() ? out.positionals : out.options).push_back(&arg);
  }
  for (const ArgRow& builtin : builtin::options_of(command)) out.options.push_back(&builtin);
  for (const CommandRow& sub : command.subcommands) {
    if (is_shown(sub)) out.subcommands.push_back({sub.name, sub.about, &sub});
  }
  if (builtin::has_help_command(command)) {
    out.subcommands.push_back({builtin::help_command, builtin::help_command_about, nullptr});
  }
  return out;
}

std::vector<Cell> option_cell(const ArgRow& arg) {
  std::vector<Cell> cell;
  if (arg.short_name != '\0') cell.push_back({CellPart::Name, short_spelling(arg)});
  // Needs both names: an option with only 'm' starts "-m", with no comma.
  if (arg.short_name != '\0' && !arg.long_name.empty()) cell.push_back({CellPart::Separator, ", "});
  if (!arg.long_name.empty()) cell.push_back({CellPart::Name, long_spelling(arg)});
  if (arg.takes_value()) {
    cell.push_back({CellPart::Separator, " "});
    cell.push_back({CellPart::Value, "<" + value_name(arg) + ">"});
  }
  return cell;
}

std::string plain(const std::vector<Cell>& cell) {
  std::string out;
  for (const Cell& part : cell) out += part.text;
  return out;
}

}  // namespace cmdline::detail
