// A grammar's commands as MCP tools: the tool list, and the names of the
// tools and the command paths they stand for.
#include <algorithm>
#include <iterator>

#include "data/json_writer.hpp"
#include "data/shown_path.hpp"
#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace {

using detail::JsonWriter;

// Calls `visit(path, command)` for each tool: every shown command below the
// root that has no subcommands, with the names that lead to it; only below
// the paths `enter` accepts.
template <class Visit, class Enter>
void for_each_tool(const CommandRow& command, std::vector<std::string_view>& path, Visit& visit,
                   Enter& enter) {
  if (command.subcommands.empty()) {
    if (!path.empty()) visit(std::span<const std::string_view>(path), command);
    return;
  }
  for (const CommandRow& sub : command.subcommands) {
    if (!detail::is_shown(sub)) continue;
    path.push_back(sub.name);
    if (enter(std::span<const std::string_view>(path))) for_each_tool(sub, path, visit, enter);
    path.pop_back();
  }
}

template <class Visit>
void for_each_tool(const CommandRow& command, std::vector<std::string_view>& path, Visit& visit) {
  auto every = [](std::span<const std::string_view> /*names*/) { return true; };
  for_each_tool(command, path, visit, every);
}

// A command's name as a tool name spells it: one separator throughout, so
// '-' is written '_' ("pulse-wait" as "pulse_wait").
char tool_char(char c) { return c == '-' ? '_' : c; }

// Whether `tool` begins with `name` as a tool name spells it.
bool begins_with_name(std::string_view tool, std::string_view name) {
  if (tool.size() < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (tool[i] != tool_char(name[i])) return false;
  }
  return true;
}

// What is left of `tool` once `names` joined with '_' are taken from its
// front; none when they do not begin it. Compared in place.
std::optional<std::string_view> after_names(std::span<const std::string_view> names,
                                            std::string_view tool) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      if (!tool.starts_with('_')) return std::nullopt;
      tool.remove_prefix(1);
    }
    if (!begins_with_name(tool, names[i])) return std::nullopt;
    tool.remove_prefix(names[i].size());
  }
  return tool;
}

}  // namespace

void detail::write_tool_list(JsonWriter& out, const CommandRow& root) {
  out.begin_object();
  out.key("tools");
  out.begin_array();
  std::vector<std::string_view> path;
  auto add = [&](std::span<const std::string_view> names, const CommandRow& command) {
    out.begin_object();
    out.key("name");
    out.string(tool_name(names));
    out.key("title");
    out.string(detail::full_name(root, names));
    out.key("description");
    out.string(command.about);
    out.key("inputSchema");
    detail::write_call_schema(out, root, command, names, false);
    out.end_object();
  };
  for_each_tool(root, path, add);
  out.end_array();
  out.end_object();
}

std::string tool_list(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  return detail::document_text([&](JsonWriter& out) { detail::write_tool_list(out, root); }, 2);
}

Json tool_list_value(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  return detail::document_value([&](JsonWriter& out) { detail::write_tool_list(out, root); });
}

std::string tool_name(std::span<const std::string_view> path) {
  std::string name;
  for (const std::string_view part : path) {
    if (!name.empty()) name += '_';
    std::ranges::transform(part, std::back_inserter(name), tool_char);
  }
  return name;
}

std::vector<std::string> tool_names(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  std::vector<std::string> names;
  std::vector<std::string_view> path;
  auto add = [&](std::span<const std::string_view> found, const CommandRow& /*command*/) {
    names.push_back(tool_name(found));
  };
  for_each_tool(root, path, add);
  return names;
}

std::optional<std::vector<std::string>> tool_path(const Grammar& grammar, std::string_view tool) {
  const CommandRow& root = grammar.root();
  // The tools' own names, walked as the list is made: a name that holds
  // '_' itself can never be read as another path. Two paths that join to
  // one name ("a-b" and "a_b", "a b") call neither: a call must never reach
  // a command not meant.
  std::optional<std::vector<std::string>> found;
  std::size_t matches = 0;
  std::vector<std::string_view> path;
  auto match = [&](std::span<const std::string_view> names, const CommandRow& /*command*/) {
    if (after_names(names, tool) != "") return;
    found.emplace(names.begin(), names.end());
    ++matches;
  };
  // Only below names that begin the tool's name: one path, or the few that
  // share its first names.
  auto begins = [&](std::span<const std::string_view> names) {
    const auto rest = after_names(names, tool);
    return rest && (rest->empty() || rest->starts_with('_'));
  };
  for_each_tool(root, path, match, begins);
  if (matches > 1) return std::nullopt;
  return found;
}

}  // namespace cmdline
