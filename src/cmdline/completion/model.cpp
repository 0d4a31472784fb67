/*
 * Flattens a command tree into the list of nodes the shell tables are printed from, and holds the
 * text helpers the script writers share. The walk starts at the root with an empty path, fills one
 * node per command from its arguments, built-in options and subcommands, and appends it before the
 * nodes below it. Hidden commands get nodes too, so completion goes on below them once their name
 * is typed.
 */
#include "model.hpp"

#include "../internal.hpp"

namespace cmdline::completion {

namespace {

// The root's path is empty, so its children get no leading blank: "" and "live" give "live", then
// "live" and "start" give "live start".
std::string joined_path(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + " " + std::string(name);
}

void add_option(Node& node, const Arg& arg) {
  const auto add = [&](std::string spelling) {
    node.options.push_back({.spelling = std::move(spelling),
                            .id = std::string(arg.id),
                            .takes_value = arg.takes_value(),
                            .value = arg.takes_value() && arg.kind == ValueKind::Path
                                         ? ValueCompletion::Files
                                         : ValueCompletion::None,
                            .repeatable = arg.action == Action::Append,
                            .description = short_description(arg.help)});
  };
  if (!arg.long_name.empty()) add(detail::long_spelling(arg));
  if (arg.short_name != '\0') add(detail::short_spelling(arg));
}

void collect(const Command& command, const std::string& path, std::vector<Node>& nodes) {
  Node node;
  node.path = path;
  std::size_t positionals = 0;
  for (const Arg& arg : command.args) {
    // Positionals are counted even when hidden, since the index must match the words typed: a
    // trailing list after two others gets 3.
    if (arg.is_positional()) {
      ++positionals;
      if (arg.trailing) node.trailing = positionals;
    } else if (!arg.hidden) {
      add_option(node, arg);
    }
  }
  for (const Arg* builtin : builtin::options_of(command)) add_option(node, *builtin);
  for (const Command& sub : command.subcommands) {
    const std::string child = joined_path(path, sub.name);
    if (sub.hidden) {
      node.hidden.emplace_back(sub.name);
    } else {
      node.subcommands.push_back({std::string(sub.name), short_description(sub.about)});
    }
    node.children.emplace_back(sub.name, child);
    // The alias leads to the same child path as the name, so it needs no node of its own.
    if (!sub.hidden_alias.empty()) {
      node.hidden.emplace_back(sub.hidden_alias);
      node.children.emplace_back(sub.hidden_alias, child);
    }
  }
  if (builtin::has_help_command(command)) {
    node.subcommands.push_back(
        {std::string(builtin::help_command), short_description(builtin::help_command_about)});
  }
  nodes.push_back(std::move(node));
  // These paths must equal the ones stored in children above, as the scripts find a subcommand's
  // tables by that string.
  for (const Command& sub : command.subcommands) collect(sub, joined_path(path, sub.name), nodes);
}

}  // namespace

std::vector<Node> nodes_of(const Command& root) {
  std::vector<Node> nodes;
  collect(root, "", nodes);
  return nodes;
}

std::string short_description(std::string_view help) {
  constexpr std::size_t widest = 60;
  std::string_view line = help.substr(0, help.find('\n'));
  // The stop is dropped with what follows it; one that ends the line has no blank after it and
  // stays.
  if (const std::size_t end = line.find(". "); end != std::string_view::npos) {
    line = line.substr(0, end);
  }
  if (detail::display_width(line) <= widest) return std::string(line);
  std::string out;
  std::size_t width = 0;
  bool full = false;
  detail::for_each_character(line, [&](const detail::Character&, std::string_view bytes) {
    const std::size_t w = detail::display_width(bytes);
    // One column is kept for the ellipsis, leaving 59 for text. Once a character does not fit,
    // full stays set, so a narrower one later cannot slip in.
    full = full || width + w > widest - 1;
    if (full) return;
    out += bytes;
    width += w;
  });
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\u2026";
}

std::string sh_quoted(std::string_view text) {
  std::string out = "'";
  // Nothing can be escaped inside POSIX single quotes, so the quote is closed, an escaped one
  // added and a new one opened: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string fish_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string with_program(std::string body, std::string_view program) {
  constexpr std::string_view placeholder = "%PROG%";
  // The search resumes after the inserted name, so a name holding the placeholder cannot loop
  // forever.
  for (auto at = body.find(placeholder); at != std::string::npos;
       at = body.find(placeholder, at + program.size())) {
    body.replace(at, placeholder.size(), program);
  }
  return body;
}

}  // namespace cmdline::completion
