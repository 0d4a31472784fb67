// The grammar as data: the versioned document and a call's JSON Schema,
// each read from the shown view, as help is.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "data/json_writer.hpp"
#include "data/shown_path.hpp"
#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/help.hpp"
#include "read/values.hpp"
#include "read/words.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace {

using detail::JsonWriter;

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
    case ValueKind::I64:
      return "i64";
    case ValueKind::F64:
      return "f64";
  }
  return "text";
}

bool is_number(const ArgRow& arg) {
  return arg.kind == ValueKind::U64 || arg.kind == ValueKind::U32;
}

// A number's bounds as "minimum" and "maximum": every whole number's, and a
// decimal one's where it has them (JSON has no infinity).
void write_bounds(JsonWriter& out, const ArgRow& arg) {
  if (is_number(arg)) {
    out.key("minimum");
    out.number(detail::smallest_number(arg));
    out.key("maximum");
    out.number(detail::largest_number(arg));
  } else if (arg.kind == ValueKind::I64) {
    out.key("minimum");
    out.number(detail::signed_range_of(arg).min);
    out.key("maximum");
    out.number(detail::signed_range_of(arg).max);
  } else if (arg.kind == ValueKind::F64) {
    const DecimalRange range = detail::decimal_range_of(arg);
    if (std::isfinite(range.min)) {
      out.key("minimum");
      out.number(range.min);
    }
    if (std::isfinite(range.max)) {
      out.key("maximum");
      out.number(range.max);
    }
  }
}
// A positional that takes several words, or an option given several times.
bool takes_many(const ArgRow& arg) { return arg.action == Action::Append; }
bool several_words(const ArgRow& arg) { return detail::takes_several_words(arg); }

// The shown arguments that `arg` cannot be given with.
std::vector<std::string_view> conflicts_of(const CommandRow& command, const ArgRow& arg) {
  std::vector<std::string_view> ids;
  for (const ArgRow& other : command.args) {
    if (detail::is_shown_arg(other) && detail::in_conflict(command, arg, other)) {
      ids.push_back(other.id);
    }
  }
  return ids;
}

void argument_json(JsonWriter& out, const CommandRow& command, const ArgRow& arg,
                   std::size_t position) {
  out.begin_object();
  out.key("id");
  out.string(arg.id);
  out.key("kind");
  out.string(kind_word(arg.kind));
  out.key("value_name");
  if (arg.takes_value()) {
    out.string(detail::value_name(arg));
  } else {
    out.null();
  }
  write_bounds(out, arg);
  if (!arg.choices.empty()) {
    out.key("choices");
    out.begin_array();
    for (const std::string_view choice : arg.choices) out.string(choice);
    out.end_array();
  }
  out.key("required");
  out.boolean(arg.required);
  out.key("default");
  if (arg.default_value) {
    out.string(*arg.default_value);
  } else {
    out.null();
  }
  out.key("repeats");
  out.boolean((takes_many(arg) || arg.action == Action::Count) && !arg.is_positional());
  // Only where it is so: the documents of grammars without them stay as
  // they were.
  if (arg.action == Action::Count) {
    out.key("counted");
    out.boolean(true);
  }
  if (arg.negatable) {
    out.key("negated");
    out.string(detail::negated_spelling(arg));
  }
  if (!arg.deprecated_name.empty()) {
    out.key("deprecated_names");
    out.begin_array();
    out.string("--" + std::string(arg.deprecated_name));
    out.end_array();
  }
  if (arg.global) {
    out.key("global");
    out.boolean(true);
  }
  if (!arg.env.empty()) {
    out.key("env");
    out.string(arg.env);
  }
  if (!arg.needs.empty()) {
    out.key("needs");
    out.begin_array();
    out.string(arg.needs);
    out.end_array();
  }
  if (!arg.heading.empty()) {
    out.key("heading");
    out.string(arg.heading);
  }
  if (arg.value_delimiter != '\0') {
    out.key("value_delimiter");
    out.string(std::string_view(&arg.value_delimiter, 1));
  }
  const auto set = [&](std::string_view key, bool on) {
    if (!on) return;
    out.key(key);
    out.boolean(true);
  };
  set("ignore_case", arg.ignore_case);
  set("allow_hyphen_values", arg.allow_hyphen_values);
  set("allow_negative_numbers", arg.allow_negative_numbers);
  if (arg.default_missing_value) {
    out.key("default_missing_value");
    out.string(*arg.default_missing_value);
  }
  set("require_equals", arg.require_equals);
  set("last", arg.last);
  set("exclusive", arg.exclusive);
  if (!arg.required_unless_present.empty() || !arg.required_unless_present_any.empty()) {
    out.key("required_unless_present_any");
    out.begin_array();
    if (!arg.required_unless_present.empty()) out.string(arg.required_unless_present);
    for (const Text& id : arg.required_unless_present_any) out.string(id);
    out.end_array();
  }
  if (!arg.required_unless_present_all.empty()) {
    out.key("required_unless_present_all");
    out.begin_array();
    for (const Text& id : arg.required_unless_present_all) out.string(id);
    out.end_array();
  }
  if (!arg.value_terminator.empty()) {
    out.key("value_terminator");
    out.string(arg.value_terminator);
  }
  if (arg.num_args) {
    out.key("num_args");
    out.begin_object();
    out.key("min");
    out.number(std::uint64_t{arg.num_args->min});
    out.key("max");
    if (arg.num_args->max == ValueCount::any) {
      out.null();
    } else {
      out.number(std::uint64_t{arg.num_args->max});
    }
    out.end_object();
  }
  if (!arg.default_value_ifs.empty()) {
    out.key("default_value_ifs");
    out.begin_array();
    for (const DefaultIfRow& condition : arg.default_value_ifs) {
      out.begin_object();
      out.key("when");
      out.string(condition.when);
      out.key("equals");
      if (condition.equals) {
        out.string(*condition.equals);
      } else {
        out.null();
      }
      out.key("value");
      out.string(condition.value);
      out.end_object();
    }
    out.end_array();
  }
  if (!arg.overrides_with.empty()) {
    out.key("overrides_with");
    out.begin_array();
    out.string(arg.overrides_with);
    out.end_array();
  }
  out.key("list");
  out.boolean(takes_many(arg) && arg.is_positional());
  out.key("trailing");
  out.boolean(arg.trailing);
  out.key("position");
  if (position == 0) {
    out.null();
  } else {
    out.number(std::uint64_t{position});
  }
  out.key("long");
  out.text_or_null(arg.long_name);
  out.key("short");
  out.text_or_null(arg.short_name == '\0' ? std::string_view()
                                          : std::string_view(&arg.short_name, 1));
  out.key("conflicts_with");
  out.begin_array();
  for (const std::string_view id : conflicts_of(command, arg)) out.string(id);
  out.end_array();
  out.key("help");
  out.string(arg.help);
  out.key("completer");
  out.text_or_null(arg.completer);
  out.key("builtin");
  out.text_or_null(arg.action == Action::Help      ? "help"
                   : arg.action == Action::Version ? "version"
                                                   : "");
  out.end_object();
}

void add_commands(JsonWriter& out, const CommandRow& root, const CommandRow& command,
                  std::vector<std::string_view>& path) {
  const detail::Shown view = detail::shown(command);
  const std::string name = detail::full_name(root, path);
  out.begin_object();
  out.key("path");
  out.begin_array();
  out.string(root.name);
  for (const std::string_view part : path) out.string(part);
  out.end_array();
  out.key("about");
  out.string(command.about);
  if (!command.interspersed) {
    out.key("interspersed");
    out.boolean(false);
  }
  if (command.subcommand_negates_reqs) {
    out.key("subcommand_negates_reqs");
    out.boolean(true);
  }
  for (const auto& [key, text] : {std::pair{"before_help", command.before_help.view()},
                                  std::pair{"after_help", command.after_help.view()}}) {
    if (text.empty()) continue;  // only where there is one, as for every key of its kind
    out.key(key);
    out.string(text);
  }
  if (!command.alias.empty()) {  // only where there is one, as for every key of its kind
    out.key("aliases");
    out.begin_array();
    out.string(command.alias);
    out.end_array();
  }
  // The group's members under the name of each rule it holds them to.
  const auto members = [&](std::string_view rule) {
    out.key(rule);
    out.begin_array();
    for (const Text& member : command.group->members) out.string(member);
    out.end_array();
  };
  if (command.group && command.group->together) members("together");
  if (command.group && command.group->required) members("one_required");
  out.key("usage");
  const std::vector<const CommandRow*> along = detail::commands_along(root, path);
  const std::span<const CommandRow* const> above(along.data(), along.size() - 1);
  out.string(detail::usage(command, name, above).text);
  out.key("subcommand_required");
  out.boolean(command.subcommand_required);
  out.key("subcommands");
  out.begin_array();
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command != nullptr) out.string(sub.name);
  }
  out.end_array();
  out.key("arguments");
  out.begin_array();
  for (std::size_t i = 0; i < view.positionals.size(); ++i) {
    argument_json(out, command, *view.positionals[i], i + 1);
  }
  for (const ArgRow* option : view.options) argument_json(out, command, *option, 0);
  out.end_array();
  out.end_object();
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command == nullptr) continue;
    path.push_back(sub.name);
    add_commands(out, root, *sub.command, path);
    path.pop_back();
  }
}

// The type of the argument's value, or (`item`) of one of its values.
std::string_view json_type(const ArgRow& arg, bool item = false) {
  if (!item && (takes_many(arg) || several_words(arg))) return "array";
  switch (arg.kind) {
    case ValueKind::Flag:
      return "boolean";
    case ValueKind::U64:
    case ValueKind::U32:
    case ValueKind::I64:
      return "integer";
    case ValueKind::F64:
      return "number";
    case ValueKind::Path:
    case ValueKind::Text:
      break;
  }
  return "string";
}

// The schema of one argument's value in a call, less its type; `or_null`
// when null may stand for it (an enum holds every value allowed).
void one_value_schema(JsonWriter& out, const ArgRow& arg, bool or_null) {
  if (!arg.choices.empty()) {
    out.key("enum");
    out.begin_array();
    for (const std::string_view choice : arg.choices) out.string(choice);
    if (or_null) out.null();
    out.end_array();
  }
  write_bounds(out, arg);
  if (arg.kind == ValueKind::Path) {
    out.key("minLength");
    out.number(1);  // an empty path names nothing
  }
}

// The schema of an argument's value in a call: absent and null alike leave
// an optional argument out.
void value_schema(JsonWriter& out, const ArgRow& arg) {
  out.key("type");
  if (arg.required) {
    out.string(json_type(arg));
  } else {
    out.begin_array();
    out.string(json_type(arg));
    out.string("null");
    out.end_array();
  }
  if (!takes_many(arg) && !several_words(arg)) {
    one_value_schema(out, arg, !arg.required);
    return;
  }
  out.key("items");
  out.begin_object();
  out.key("type");
  out.string(json_type(arg, true));
  one_value_schema(out, arg, false);
  out.end_object();
  // A list given is never empty on a command line: one that is required
  // needs an item; an optional one left empty is one not given. A count of
  // values bounds it: a positional list's in all, an option's of several
  // words each time it is given, which a call gives once.
  const bool counted = arg.num_args && (arg.is_positional() || !takes_many(arg));
  if (counted && arg.num_args->min > 1) {
    out.key("minItems");
    out.number(std::uint64_t{arg.num_args->min});
  } else if (arg.required) {
    out.key("minItems");
    out.number(1);
  }
  if (counted && arg.num_args->max != ValueCount::any) {
    out.key("maxItems");
    out.number(std::uint64_t{arg.num_args->max});
  }
}

// Given in a call: present, and neither null, false nor an empty list.
void given(JsonWriter& out) {
  // For these values Builder::add puts no word on the command line, so a call may hold both keys
  // of an excluded pair while one has such a value, as in {"a": true, "b": false}.
  out.begin_object();
  out.key("not");
  out.begin_object();
  out.key("enum");
  out.begin_array();
  out.null();
  out.boolean(false);
  out.begin_array();
  out.end_array();
  out.end_array();
  out.end_object();
  out.end_object();
}

// An object that has each of `keys`, given.
void given_keys(JsonWriter& out, std::initializer_list<std::string_view> keys) {
  out.begin_object();
  out.key("required");
  out.begin_array();
  for (const std::string_view key : keys) out.string(key);
  out.end_array();
  out.key("properties");
  out.begin_object();
  for (const std::string_view key : keys) {
    out.key(key);
    given(out);
  }
  out.end_object();
  out.end_object();
}

}  // namespace

void detail::write_call_schema(JsonWriter& out, const CommandRow& root, const CommandRow& command,
                               std::span<const std::string_view> path, bool with_dialect) {
  const std::vector<const ArgRow*> args = detail::call_keys(root, command, path);
  out.begin_object();
  if (with_dialect) {
    out.key("$schema");
    out.string("https://json-schema.org/draft/2020-12/schema");
  }
  out.key("title");
  out.string(detail::full_name(root, path));
  if (!command.about.empty()) {
    out.key("description");
    out.string(command.about);
  }
  out.key("type");
  out.string("object");
  out.key("properties");
  out.begin_object();
  for (const ArgRow* arg : args) {
    out.key(arg->id);
    out.begin_object();
    value_schema(out, *arg);
    const std::string help = detail::described(*arg);
    if (!help.empty()) {
      out.key("description");
      out.string(help);
    }
    // A default as the values it stands for: a number as a number, exactly;
    // a list's as the list the parse gives (its pieces, where it has a
    // delimiter).
    if (arg->default_value) {
      out.key("default");
      const bool list = arg->action == Action::Append || several_words(*arg);
      if (list) out.begin_array();
      detail::for_each_value_word(*arg, *arg->default_value, [&](std::string_view piece) {
        detail::write_value(out, detail::default_of(*arg, piece));
      });
      if (list) out.end_array();
    }
    out.end_object();
  }
  out.end_object();
  if (std::ranges::any_of(args, [](const ArgRow* arg) { return arg->required; })) {
    out.key("required");
    out.begin_array();
    for (const ArgRow* arg : args) {
      if (arg->required) out.string(arg->id);
    }
    out.end_array();
  }
  out.key("additionalProperties");
  out.boolean(false);
  bool relations = false;
  const auto relation = [&] {
    if (relations) return;
    out.key("allOf");
    out.begin_array();
    relations = true;
  };
  for (const ArgRow* arg : args) {
    for (const std::string_view other : conflicts_of(command, *arg)) {
      if (other < arg->id) continue;  // each pair once
      relation();
      out.begin_object();
      out.key("not");
      given_keys(out, {arg->id.view(), other});
      out.end_object();
    }
  }
  // An argument that needs another: given, the other is given too.
  for (const ArgRow* arg : args) {
    if (arg->needs.empty()) continue;
    relation();
    out.begin_object();
    out.key("if");
    given_keys(out, {arg->id.view()});
    out.key("then");
    given_keys(out, {arg->needs.view()});
    out.end_object();
  }
  // Required unless others are given: it, or one of those, or all of the
  // `_all` ones.
  for (const ArgRow* arg : args) {
    if (arg->required_unless_present.empty() && arg->required_unless_present_any.empty() &&
        arg->required_unless_present_all.empty()) {
      continue;
    }
    relation();
    out.begin_object();
    out.key("anyOf");
    out.begin_array();
    given_keys(out, {arg->id.view()});
    if (!arg->required_unless_present.empty()) {
      given_keys(out, {arg->required_unless_present.view()});
    }
    for (const Text& other : arg->required_unless_present_any) given_keys(out, {other.view()});
    if (!arg->required_unless_present_all.empty()) {
      out.begin_object();
      out.key("allOf");
      out.begin_array();
      for (const Text& other : arg->required_unless_present_all) given_keys(out, {other.view()});
      out.end_array();
      out.end_object();
    }
    out.end_array();
    out.end_object();
  }
  // A group given together: any member given, every member is.
  if (command.group && command.group->together) {
    for (const Text& member : command.group->members) {
      relation();
      out.begin_object();
      out.key("if");
      given_keys(out, {member.view()});
      out.key("then");
      out.begin_object();
      out.key("allOf");
      out.begin_array();
      for (const Text& other : command.group->members) given_keys(out, {other.view()});
      out.end_array();
      out.end_object();
      out.end_object();
    }
  }
  // A group of which one is required: one of its members given.
  if (command.group && command.group->required) {
    relation();
    out.begin_object();
    out.key("anyOf");
    out.begin_array();
    for (const Text& member : command.group->members) given_keys(out, {member.view()});
    out.end_array();
    out.end_object();
  }
  if (relations) out.end_array();
  out.end_object();
}

namespace {

void write_grammar(JsonWriter& out, const CommandRow& root, detail::CommandAt& at) {
  out.begin_object();
  out.key("format");
  out.string("cmdline-grammar");
  out.key("format_version");
  out.number(grammar_format_version);
  out.key("program");
  out.string(root.name);
  out.key("version");
  out.text_or_null(root.version);
  out.key("commands");
  out.begin_array();
  add_commands(out, root, *at.command, at.path);
  out.end_array();
  out.end_object();
}

}  // namespace

namespace {

// What `make` makes of the command `path` names; the error of its command
// line when it names none.
template <class Make>
auto for_command(const CommandRow& root, std::span<const std::string_view> path, Make make)
    -> std::expected<decltype(make(std::declval<detail::CommandAt&>())), Error> {
  auto at = detail::shown_command_at(root, path);
  if (!at) return std::unexpected(std::move(at.error()));
  return make(*at);
}

}  // namespace

std::expected<std::string, Error> grammar_json(const Grammar& grammar,
                                               std::span<const std::string_view> path) {
  const CommandRow& root = grammar.root();
  return for_command(root, path, [&](detail::CommandAt& at) {
    return detail::document_text([&](JsonWriter& out) { write_grammar(out, root, at); }, 2);
  });
}

std::expected<Json, Error> grammar_value(const Grammar& grammar,
                                         std::span<const std::string_view> path) {
  const CommandRow& root = grammar.root();
  return for_command(root, path, [&](detail::CommandAt& at) {
    return detail::document_value([&](JsonWriter& out) { write_grammar(out, root, at); });
  });
}

std::expected<std::string, Error> call_schema(const Grammar& grammar,
                                              std::span<const std::string_view> path) {
  const CommandRow& root = grammar.root();
  return for_command(root, path, [&](const detail::CommandAt& at) {
    return detail::document_text(
        [&](JsonWriter& out) { detail::write_call_schema(out, root, *at.command, at.path, true); },
        2);
  });
}

std::expected<Json, Error> call_schema_value(const Grammar& grammar,
                                             std::span<const std::string_view> path) {
  const CommandRow& root = grammar.root();
  return for_command(root, path, [&](const detail::CommandAt& at) {
    return detail::document_value(
        [&](JsonWriter& out) { detail::write_call_schema(out, root, *at.command, at.path, true); });
  });
}

}  // namespace cmdline
