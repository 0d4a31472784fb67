// Structured calls: a JSON object of argument values becomes the command
// line that says the same, so the parser judges a call as it judges any
// line; and a line that parses becomes its call.
#include <algorithm>

#include "../errors.hpp"
#include "../names.hpp"
#include "../reader.hpp"
#include "../shown.hpp"
#include "../values.hpp"
#include "json_writer.hpp"
#include "shown_path.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace {

using detail::Fault;
using detail::JsonWriter;
using detail::Problem;

using Type = Json::Type;

// A value as a message shows it: scalars as written, containers by shape.
std::string written(const Json& value) {
  switch (value.type) {
    case Type::Null:
      return "null";
    case Type::Boolean:
      return value.flag ? "true" : "false";
    case Type::Array:
      return "[...]";
    case Type::Object:
      return "{...}";
    default:
      return value.text;
  }
}

// What a call must give for `arg`: one value, or an array of them.
std::string takes(const Arg& arg) {
  std::string one;
  switch (arg.kind) {
    case ValueKind::Flag:
      return "true or false is expected";
    case ValueKind::Path:
      one = "a file path, as a string";
      break;
    case ValueKind::U64:
    case ValueKind::U32:
      one = "a whole number from 0 to " + std::to_string(detail::largest_number(arg));
      break;
    case ValueKind::Text:
      one = "a string";
      break;
  }
  if (arg.action == Action::Append) return "an array, each item " + one + ", is expected";
  return one + " is expected";
}

Error not_an_object(const Command& root, const detail::CommandAt& at, const std::string& why) {
  std::string message =
      "the arguments of '" + detail::full_name(root, at.path) + "' are not one JSON object" + why;
  return format_error(raw_error(ErrorKind::InvalidValue, std::move(message)), root, at.path);
}

class Builder {
 public:
  Builder(const Command& root, const detail::CommandAt& at)
      : root_(root), at_(at), positionals_(detail::shown(*at.command).positionals) {
    positional_words_.resize(positionals_.size());
  }

  // The error, shown against the called command as its command line's
  // errors are.
  Error fail(Fault fault, std::string word) const {
    Error error = detail::error_of(fault);
    error.word = std::move(word);
    if (fault.arg != nullptr) error.argument = detail::display(*fault.arg);
    return format_error(std::move(error), root_, at_.path);
  }
  Error wrong_type(const Arg& arg, const Json& value) const {
    const std::string shown = written(value);
    return fail(
        Fault{.problem = Problem::InvalidValue, .word = shown, .arg = &arg, .reason = takes(arg)},
        shown);
  }

  // The word the command line carries for one value, or the error.
  std::expected<std::string, Error> word_of(const Arg& arg, const Json& value) const {
    switch (arg.kind) {
      case ValueKind::U64:
      case ValueKind::U32:
        // A number as written, or a string as typed: the parser judges it,
        // with the words the command line gets.
        if (value.type == Type::Number || value.type == Type::String) return value.text;
        break;
      case ValueKind::Text:
      case ValueKind::Path:
        if (value.type == Type::String) return value.text;
        break;
      case ValueKind::Flag:
        break;
    }
    return std::unexpected(wrong_type(arg, value));
  }

  std::optional<Error> add(const Arg& arg, const Json& value) {
    if (value.type == Type::Null) return std::nullopt;
    if (arg.kind == ValueKind::Flag) {
      if (value.type == Type::Boolean) {
        if (value.flag) options_.push_back(detail::spelled(arg));
        return std::nullopt;
      }
      // "yes" or 1: the command line's "--all=yes", and its error.
      if ((value.type == Type::String || value.type == Type::Number) && !arg.long_name.empty()) {
        options_.push_back(detail::joined(arg, value.text));
        return std::nullopt;
      }
      return wrong_type(arg, value);
    }
    std::vector<std::string> words;
    if (arg.action == Action::Append) {
      if (value.type != Type::Array) return wrong_type(arg, value);
      for (const Json& item : value.items) {
        auto word = word_of(arg, item);
        if (!word) return std::move(word.error());
        words.push_back(std::move(*word));
      }
    } else {
      auto word = word_of(arg, value);
      if (!word) return std::move(word.error());
      words.push_back(std::move(*word));
    }
    if (arg.is_positional()) {
      const auto at = std::ranges::find(positionals_, &arg) - positionals_.begin();
      positional_words_[static_cast<std::size_t>(at)] = std::move(words);
      return std::nullopt;
    }
    // Joined, so that a value that begins with '-' stays a value.
    for (const std::string& word : words) options_.push_back(detail::joined(arg, word));
    return std::nullopt;
  }

  std::expected<std::vector<std::string>, Error> line(std::string_view program) {
    std::vector<std::string> words{std::string(program)};
    for (const std::string_view name : at_.path) words.emplace_back(name);
    std::ranges::move(options_, std::back_inserter(words));
    // Positionals in their order, after '--': a value that begins with '-'
    // is data. One left out before one given would shift the others.
    bool dashes = false;
    const Arg* left_out = nullptr;
    for (std::size_t i = 0; i < positionals_.size(); ++i) {
      if (positional_words_[i].empty()) {
        if (left_out == nullptr) left_out = positionals_[i];
        continue;
      }
      if (left_out != nullptr) {
        return std::unexpected(
            fail(Fault{.problem = Problem::MissingRequired, .args = {left_out}}, ""));
      }
      if (!dashes) words.emplace_back("--");
      dashes = true;
      std::ranges::move(positional_words_[i], std::back_inserter(words));
    }
    return words;
  }

 private:
  const Command& root_;
  const detail::CommandAt& at_;
  std::vector<const Arg*> positionals_;  // the shown ones, in order
  std::vector<std::string> options_;
  std::vector<std::vector<std::string>> positional_words_;  // by position
};

}  // namespace

std::expected<std::vector<std::string>, Error> call_words(const Command& root,
                                                          std::span<const std::string_view> path,
                                                          const Json& arguments,
                                                          std::string_view program) {
  auto at = detail::shown_command_at(root, path);
  if (!at) return std::unexpected(std::move(at.error()));
  if (arguments.type != Type::Object) return std::unexpected(not_an_object(root, *at, ""));
  Builder builder(root, *at);
  std::vector<std::string_view> seen;
  for (const JsonMember& member : arguments.members) {
    const Arg* arg = nullptr;
    for (const Arg& candidate : at->command->args) {
      if (!candidate.hidden && candidate.id == member.key) arg = &candidate;
    }
    if (arg == nullptr) {
      return std::unexpected(builder.fail(
          Fault{.problem = Problem::UnexpectedArgument, .word = member.key}, member.key));
    }
    if (std::ranges::find(seen, arg->id) != seen.end()) {
      return std::unexpected(
          builder.fail(Fault{.problem = Problem::RepeatedArgument, .arg = arg}, member.key));
    }
    seen.push_back(arg->id);
    if (auto error = builder.add(*arg, member.value)) return std::unexpected(std::move(*error));
  }
  return builder.line(program);
}

std::expected<std::vector<std::string>, Error> call_words(const Command& root,
                                                          std::span<const std::string_view> path,
                                                          std::string_view arguments,
                                                          std::string_view program) {
  auto value = parse_json(arguments);
  if (!value) {
    auto at = detail::shown_command_at(root, path);
    if (!at) return std::unexpected(std::move(at.error()));
    const JsonSyntaxError& stopped = value.error();
    return std::unexpected(not_an_object(
        root, *at,
        stopped.too_deep
            ? " (the text nests deeper than " + std::to_string(json_depth_limit) + " at byte " +
                  std::to_string(stopped.at + 1) + ")"
            : " (the text stops being JSON at byte " + std::to_string(stopped.at + 1) + ")"));
  }
  return call_words(root, path, *value, program);
}

std::optional<Call> call_of(const Command& root, std::span<const std::string_view> words) {
  auto matches = parse(root, words);
  if (!matches) return std::nullopt;
  Call call;
  const Command* command = &root;
  Matches current = std::move(*matches);
  while (auto sub = current.take_subcommand()) {
    const Command* next = detail::find_subcommand(*command, sub->first);
    if (next == nullptr) return std::nullopt;
    command = next;
    call.path.push_back(std::string(next->name));
    current = std::move(sub->second);
  }
  JsonWriter out(call.arguments);
  out.begin_object();
  for (const Arg& arg : command->args) {
    const Matches::Entry* entry = current.find(arg.id);
    if (arg.hidden || entry == nullptr || !entry->explicit_) continue;
    if (arg.action == Action::Append) {
      out.key(arg.id);
      out.begin_array();
      for (const Value& value : entry->values) out.value(value);
      out.end_array();
    } else if (!entry->values.empty()) {
      out.key(arg.id);
      out.value(entry->values.front());
    }
  }
  out.end_object();
  return call;
}

}  // namespace cmdline
