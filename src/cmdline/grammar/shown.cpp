/*
 * Turns a command's row in the grammar's table into the lists and text parts that each output lays
 * out. `shown` gives index views over the table, and `option_sections` groups the option rows they
 * yield by heading, then adds what `shown_globals` collects from the commands above. `option_cell`
 * splits one option into parts that own their text, and `plain` joins them. The views and row
 * pointers borrow from the table, which must outlive them.
 */
#include "grammar/shown.hpp"

#include <algorithm>

#include "grammar/names.hpp"

namespace cmdline::detail {

Shown shown(const CommandRow& command) {
  return {.options = ShownArgs(command, command.shown_options),
          .positionals = ShownArgs(command, command.shown_positionals),
          .subcommands = ShownCommands(command)};
}

std::vector<OptionSection> option_sections(const CommandRow& command,
                                           std::span<const CommandRow* const> above) {
  // Seeded first so that it leads even when the first option names another heading.
  std::vector<OptionSection> sections{{.heading = options_heading, .options = {}}};
  for (const ArgRow* arg : shown(command).options) {
    const std::string_view heading = arg->heading.empty() ? options_heading : arg->heading.view();
    auto section = std::ranges::find(sections, heading, &OptionSection::heading);
    if (section == sections.end()) {
      // The iterator `insert` returns replaces `section`, since growing the vector can invalidate
      // old ones.
      section = sections.insert(sections.end(), {.heading = heading, .options = {}});
    }
    section->options.push_back(arg);
  }
  sections.push_back({.heading = global_options_heading, .options = shown_globals(above)});
  // Either the seeded section or the global one may have stayed empty.
  std::erase_if(sections, [](const OptionSection& section) { return section.options.empty(); });
  return sections;
}

// `above` must leave out the command itself, or `option_sections` would list its globals twice;
// `commands_along` ends with that command, so drop its last entry first.
std::vector<const ArgRow*> shown_globals(std::span<const CommandRow* const> above) {
  std::vector<const ArgRow*> globals;
  for (const CommandRow* upper : above) {
    for (const ArgRow* arg : shown(*upper).options) {
      if (arg->global) globals.push_back(arg);
    }
  }
  return globals;
}

bool has_shown_global(const CommandRow& command) {
  return std::ranges::any_of(shown(command).options, [](const ArgRow* arg) { return arg->global; });
}

bool takes_globals(std::span<const CommandRow* const> above) {
  return std::ranges::any_of(above,
                             [](const CommandRow* upper) { return has_shown_global(*upper); });
}

bool takes_globals(std::span<const Level> above) {
  return std::ranges::any_of(above,
                             [](const Level& level) { return has_shown_global(*level.command); });
}

std::vector<const CommandRow*> commands_along(const CommandRow& root,
                                              std::span<const std::string_view> path) {
  std::vector<const CommandRow*> along{&root};
  for (std::string_view name : path) {
    const CommandRow* sub = find_subcommand(*along.back(), name);
    // Keeps the part already matched: "live", "bogus" gives the root and "live".
    if (sub == nullptr) break;
    along.push_back(sub);
  }
  return along;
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
    ValueForm form = option_value_form(arg);
    if (!form.before.empty()) cell.push_back({CellPart::Separator, std::string(form.before)});
    cell.push_back({CellPart::Value, std::move(form.value)});
  }
  return cell;
}

std::string plain(const std::vector<Cell>& cell) {
  std::string out;
  for (const Cell& part : cell) out += part.text;
  return out;
}

// The root's own name does not count. A hidden command fails the test itself, but the walk still
// goes on to those below it.
bool names_shown_command(const CommandRow& root, std::string_view name) {
  return std::ranges::any_of(root.subcommands, [&](const CommandRow& sub) {
    return any_command(sub, [&](const CommandRow& c) { return is_shown(c) && c.name == name; });
  });
}

}  // namespace cmdline::detail
