// The grammar as data: the versioned document, a call's JSON Schema and the
// MCP tool list, each read from the shown view, as help is.
#include <algorithm>

#include "../help.hpp"
#include "../names.hpp"
#include "../reader.hpp"
#include "../shown.hpp"
#include "../values.hpp"
#include "json_text.hpp"
#include "shown_path.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace {

using detail::Json;

std::string_view kind_word(ValueKind kind) {
  switch (kind) {
    case ValueKind::Text:
      return "text";
    case ValueKind::Flag:
      return "flag";
    case ValueKind::U64:
      return "u64";
    case ValueKind::U32:
      return "u32";
    case ValueKind::Path:
      return "path";
  }
  return "text";
}

bool is_number(const Arg& arg) { return arg.kind == ValueKind::U64 || arg.kind == ValueKind::U32; }
bool is_builtin(const Arg& arg) {
  return arg.action == Action::Help || arg.action == Action::Version;
}
// A positional that takes several words, or an option given several times.
bool takes_many(const Arg& arg) { return arg.action == Action::Append; }

// The shown arguments that `arg` cannot be given with.
std::vector<std::string_view> conflicts_of(const Command& command, const Arg& arg) {
  std::vector<std::string_view> ids;
  for (const Arg& other : command.args) {
    if (!other.hidden && detail::in_conflict(command, arg, other.id)) ids.push_back(other.id);
  }
  return ids;
}

Json argument_json(const Command& command, const Arg& arg, std::size_t position) {
  Json out;
  out["id"] = arg.id;
  out["kind"] = kind_word(arg.kind);
  out["value_name"] = arg.takes_value() ? Json(detail::value_name(arg)) : Json();
  if (is_number(arg)) {
    out["minimum"] = 0;
    out["maximum"] = detail::largest_number(arg);
  }
  out["required"] = arg.required;
  out["default"] = arg.default_value ? Json(std::string(*arg.default_value)) : Json();
  out["repeats"] = takes_many(arg) && !arg.is_positional();
  out["list"] = takes_many(arg) && arg.is_positional();
  out["trailing"] = arg.trailing;
  out["position"] = position == 0 ? Json() : Json(position);
  out["long"] = arg.long_name.empty() ? Json() : Json(std::string(arg.long_name));
  out["short"] = arg.short_name == '\0' ? Json() : Json(std::string(1, arg.short_name));
  out["conflicts_with"] = Json::array();
  for (const std::string_view id : conflicts_of(command, arg)) out["conflicts_with"].push_back(id);
  out["help"] = arg.help;
  out["completer"] = arg.completer.empty() ? Json() : Json(std::string(arg.completer));
  out["builtin"] = arg.action == Action::Help      ? Json("help")
                   : arg.action == Action::Version ? Json("version")
                                                   : Json();
  return out;
}

void add_commands(Json& list, const Command& root, const Command& command,
                  std::vector<std::string_view>& path) {
  const detail::Shown view = detail::shown(command);
  const std::string name = detail::full_name(root, path);
  Json out;
  out["path"] = Json::array();
  out["path"].push_back(root.name);
  for (const std::string_view part : path) out["path"].push_back(part);
  out["about"] = command.about;
  out["usage"] = detail::usage(command, name).text;
  out["subcommand_required"] = command.subcommand_required;
  out["subcommands"] = Json::array();
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command != nullptr) out["subcommands"].push_back(sub.name);
  }
  out["arguments"] = Json::array();
  for (std::size_t i = 0; i < view.positionals.size(); ++i) {
    out["arguments"].push_back(argument_json(command, *view.positionals[i], i + 1));
  }
  for (const Arg* option : view.options) {
    out["arguments"].push_back(argument_json(command, *option, 0));
  }
  list.push_back(std::move(out));
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command == nullptr) continue;
    path.push_back(sub.name);
    add_commands(list, root, *sub.command, path);
    path.pop_back();
  }
}

// The schema of one argument's value in a call.
Json value_schema(const Arg& arg) {
  Json one;
  switch (arg.kind) {
    case ValueKind::Flag:
      one["type"] = "boolean";
      break;
    case ValueKind::U64:
    case ValueKind::U32:
      one["type"] = "integer";
      one["minimum"] = 0;
      one["maximum"] = detail::largest_number(arg);
      break;
    case ValueKind::Path:
      one["type"] = "string";
      one["minLength"] = 1;  // an empty path names nothing
      break;
    case ValueKind::Text:
      one["type"] = "string";
      break;
  }
  if (!takes_many(arg)) return one;
  Json many;
  many["type"] = "array";
  many["items"] = std::move(one);
  if (arg.one_or_more) many["minItems"] = 1;
  return many;
}

// Given in a call: present, and neither null, false nor an empty list.
Json given() {
  Json nothing = Json::array();
  nothing.push_back(nullptr);
  nothing.push_back(false);
  nothing.push_back(Json::array());
  Json out;
  out["not"]["enum"] = std::move(nothing);
  return out;
}

Json schema_of(const Command& root, const Command& command, std::span<const std::string_view> path,
               bool with_dialect) {
  const detail::Shown view = detail::shown(command);
  std::vector<const Arg*> args(view.positionals.begin(), view.positionals.end());
  for (const Arg* option : view.options) {
    if (!is_builtin(*option)) args.push_back(option);
  }
  Json schema;
  if (with_dialect) schema["$schema"] = "https://json-schema.org/draft/2020-12/schema";
  schema["title"] = detail::full_name(root, path);
  if (!command.about.empty()) schema["description"] = command.about;
  schema["type"] = "object";
  schema["properties"] = Json::object();
  Json required = Json::array();
  Json exclusions = Json::array();
  for (const Arg* arg : args) {
    Json property = value_schema(*arg);
    if (!arg->required) {
      // Absent and null alike leave an optional argument out.
      Json types = Json::array();
      types.push_back(property["type"]);
      types.push_back("null");
      property["type"] = std::move(types);
    }
    const std::string help = detail::described(*arg);
    if (!help.empty()) property["description"] = help;
    // A default as the value it stands for: a number as a number, exactly.
    if (arg->default_value) property["default"] = detail::json_of(detail::default_of(*arg));
    schema["properties"][std::string(arg->id)] = std::move(property);
    if (arg->required) required.push_back(arg->id);
    for (const std::string_view other : conflicts_of(command, *arg)) {
      if (other < arg->id) continue;  // each pair once
      Json both;
      both["required"] = Json::array({arg->id, other});
      both["properties"][std::string(arg->id)] = given();
      both["properties"][std::string(other)] = given();
      Json exclusion;
      exclusion["not"] = std::move(both);
      exclusions.push_back(std::move(exclusion));
    }
  }
  if (!required.empty()) schema["required"] = std::move(required);
  schema["additionalProperties"] = false;
  if (!exclusions.empty()) schema["allOf"] = std::move(exclusions);
  return schema;
}

// Calls `visit(path, command)` for each tool: every shown command below the
// root that has no subcommands, with the names that lead to it.
template <class Visit>
void for_each_tool(const Command& command, std::vector<std::string_view>& path, Visit& visit) {
  if (command.subcommands.empty()) {
    if (!path.empty()) visit(std::span<const std::string_view>(path), command);
    return;
  }
  for (const Command& sub : command.subcommands) {
    if (!detail::is_shown(sub)) continue;
    path.push_back(sub.name);
    for_each_tool(sub, path, visit);
    path.pop_back();
  }
}

}  // namespace

std::expected<std::string, Error> grammar_json(const Command& root,
                                               std::span<const std::string_view> path) {
  auto at = detail::shown_command_at(root, path);
  if (!at) return std::unexpected(std::move(at.error()));
  Json document;
  document["format"] = "cmdline-grammar";
  document["format_version"] = grammar_format_version;
  document["program"] = root.name;
  document["version"] = root.version.empty() ? Json() : Json(std::string(root.version));
  document["commands"] = Json::array();
  add_commands(document["commands"], root, *at->command, at->path);
  return detail::json_text(document, 2) + "\n";
}

std::expected<std::string, Error> call_schema(const Command& root,
                                              std::span<const std::string_view> path) {
  auto at = detail::shown_command_at(root, path);
  if (!at) return std::unexpected(std::move(at.error()));
  return detail::json_text(schema_of(root, *at->command, at->path, true), 2) + "\n";
}

std::string tool_list(const Command& root) {
  Json list;
  list["tools"] = Json::array();
  std::vector<std::string_view> path;
  auto add = [&](std::span<const std::string_view> names, const Command& command) {
    Json tool;
    tool["name"] = tool_name(names);
    tool["title"] = detail::full_name(root, names);
    tool["description"] = command.about;
    tool["inputSchema"] = schema_of(root, command, names, false);
    list["tools"].push_back(std::move(tool));
  };
  for_each_tool(root, path, add);
  return detail::json_text(list, 2) + "\n";
}

std::string tool_name(std::span<const std::string_view> path) {
  std::string name;
  for (const std::string_view part : path) {
    if (!name.empty()) name += '_';
    name += part;
  }
  return name;
}

std::optional<std::vector<std::string>> tool_path(const Command& root, std::string_view tool) {
  // The tools' own names, walked as the list is made: a name that holds
  // '_' itself can never be read as another path. Two paths that join to
  // one name call neither: a call must never reach a command not meant.
  std::optional<std::vector<std::string>> found;
  std::size_t matches = 0;
  std::vector<std::string_view> path;
  auto match = [&](std::span<const std::string_view> names, const Command& /*command*/) {
    if (tool_name(names) != tool) return;
    found.emplace(names.begin(), names.end());
    ++matches;
  };
  for_each_tool(root, path, match);
  if (matches > 1) return std::nullopt;
  return found;
}

}  // namespace cmdline
