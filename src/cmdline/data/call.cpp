// Structured calls: a JSON object of argument values becomes the command
// line that says the same, so the parser judges a call as it judges any
// line; and a line that parses becomes its call.
#include <algorithm>

#include "data/json_writer.hpp"
#include "data/shown_path.hpp"
#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/error_layout.hpp"
#include "output/errors.hpp"
#include "output/style.hpp"
#include "read/values.hpp"
#include "read/words.hpp"
#include "text/similarity.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace {

// Whether a word the line gives standing alone, where an option could
// stand, is read as a value of `arg`: the reader's rule of what is data
// (read_as_data, so that "-" alone is a value), and what the argument
// takes besides ("-5" where it takes negative numbers, any word but "--"
// where it takes hyphen values).
bool read_as_value(const ArgRow& arg, std::string_view word) {
  if (detail::read_as_data(word)) return true;
  if (detail::ends_options(word)) return false;
  return arg.allow_hyphen_values ||
         (detail::takes_negative(arg) && detail::reads_as_negative_number(word));
}

using detail::Fault;
using detail::JsonWriter;
using detail::Problem;

using Type = Json::Type;

// A value as a message shows it: scalars as written, containers by shape.
std::string written(const Json& value) {
  switch (value.type) {
    case Type::String:
      return to_json(value);  // "250", quoted, is no number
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
std::string takes(const ArgRow& arg) {
  std::string one;
  switch (arg.kind) {
    case ValueKind::Flag:
      return "true or false is expected";
    case ValueKind::Path:
      one = "a file path, as a string";
      break;
    case ValueKind::U64:
    case ValueKind::U32:
    case ValueKind::I64:
      one = "an integer from " + detail::bounds_text(arg, " to ");
      break;
    case ValueKind::F64:
      one = "a number" + (detail::narrows(arg) ? detail::range_phrase(arg) : "");
      break;
    case ValueKind::Text:
      one = arg.choices.empty() ? "a string" : "one of the strings " + detail::choices_list(arg);
      break;
  }
  if (arg.action == Action::Append) return "an array, each item " + one + ", is expected";
  return one + " is expected";
}

Error not_an_object(const CommandRow& root, const detail::CommandAt& at, const std::string& why) {
  std::string message =
      "the arguments of '" + detail::full_name(root, at.path) + "' are not one JSON object" + why;
  return format_error(raw_error(ErrorKind::InvalidValue, std::move(message)), Grammar(root),
                      at.path);
}

// A JSON number that is a whole number written another way ("250.0",
// "1e3", "2.5e2") as its digits, as JSON Schema counts it an integer; any
// other as written, for the parser to judge and a message to show as the
// caller wrote it.
std::string whole_digits(std::string_view written) {
  if (written.starts_with('-') || written.find_first_of(".eE") == std::string_view::npos) {
    return std::string(written);
  }
  const std::size_t e = written.find_first_of("eE");
  const std::string_view mantissa = written.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = written.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    // Beyond any integer type either way: left for the parser to refuse.
    if (digits.size() > 3) return std::string(written);
    for (const char c : digits) exponent = exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
  }
  const std::size_t dot = mantissa.find('.');
  std::string digits(mantissa.substr(0, dot));
  if (dot != std::string_view::npos) digits += mantissa.substr(dot + 1);
  const long point =
      static_cast<long>(dot == std::string_view::npos ? mantissa.size() : dot) + exponent;
  if (point > 40) return std::string(written);
  const auto whole = static_cast<std::size_t>(std::max(point, 0L));
  if (whole >= digits.size()) {
    digits.append(whole - digits.size(), '0');
  } else {
    if (digits.find_first_not_of('0', whole) != std::string::npos) return std::string(written);
    digits.resize(whole);
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// A call's own error, in its terms: the message as given, the command
// concerned as its command line's errors show it.
Error call_terms(const CommandRow& root, std::span<const std::string_view> path, ErrorKind kind,
                 detail::Message& message) {
  StyledText text = message.done();
  return format_error(raw_error(kind, std::move(text.text)), Grammar(root), path);
}

class Builder {
 public:
  Builder(const CommandRow& root, const detail::CommandAt& at) : root_(root), at_(at) {
    const detail::ShownArgs shown = detail::shown(*at.command).positionals;
    positionals_.assign(shown.begin(), shown.end());
    positional_words_.resize(positionals_.size());
  }

  // The error, shown against the called command as its command line's
  // errors are, and said in the call's terms.
  Error fail(Fault fault, std::string word) const {
    Error error = detail::error_of(fault);
    error.word = std::move(word);
    return call_error(Grammar(root_), at_.path,
                      format_error(std::move(error), Grammar(root_), at_.path));
  }
  Error wrong_type(const ArgRow& arg, const Json& value) const {
    const std::string shown = written(value);
    return fail(
        Fault{.problem = Problem::InvalidValue, .word = shown, .arg = &arg, .reason = takes(arg)},
        shown);
  }

  // The word the command line carries for one value, or the error.
  std::expected<std::string, Error> word_of(const ArgRow& arg, const Json& value) const {
    switch (arg.kind) {
      case ValueKind::U64:
      case ValueKind::U32:
        // A number, as the schema says (digits in a string are refused); the
        // parser judges it, with the words the command line gets.
        if (value.type == Type::Number) return whole_digits(value.text);
        break;
      case ValueKind::I64:
        // A minus is the number's own here, kept as written.
        if (value.type == Type::Number) {
          const bool negative = value.text.starts_with('-');
          const std::string digits = whole_digits(negative ? value.text.substr(1) : value.text);
          return negative ? "-" + digits : digits;
        }
        break;
      case ValueKind::F64:
        if (value.type == Type::Number) return value.text;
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

  std::optional<Error> add(const ArgRow& arg, const Json& value) {
    if (value.type == Type::Null) return std::nullopt;
    if (arg.action == Action::Count) {
      // The option given as many times as the number says, as a line would.
      const std::string digits = value.type == Type::Number ? whole_digits(value.text) : "";
      const std::optional<std::uint64_t> times =
          detail::is_decimal(digits) ? detail::decimal_value(digits) : std::nullopt;
      if (!times || *times > detail::largest_number(arg)) return wrong_type(arg, value);
      for (std::uint64_t i = 0; i < *times; ++i) options_.push_back(detail::spelling(arg));
      return std::nullopt;
    }
    if (arg.kind == ValueKind::Flag) {
      if (value.type == Type::Boolean) {
        // A flag that takes its value says it ("--rm=false"); one that is
        // set is given or left out.
        if (arg.takes_value()) {
          options_.push_back(detail::joined(arg, value.flag ? "true" : "false"));
        } else if (value.flag) {
          options_.push_back(detail::spelling(arg));
        }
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
    const bool several = detail::takes_several_words(arg);
    if (arg.action == Action::Append || several) {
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
    if (several && !words.empty()) {
      // One occurrence of its words: the first joined, the others after it,
      // where a word that begins with '-' would be read as an option.
      options_.push_back(detail::joined(arg, words.front()));
      for (std::size_t i = 1; i < words.size(); ++i) {
        if (!read_as_value(arg, words[i])) {
          return fail(Fault{.problem = Problem::InvalidValue,
                            .word = words[i],
                            .arg = &arg,
                            .reason = "a word after the first that begins with '-' is read as "
                                      "an option",
                            .own_check = true},
                      words[i]);
        }
        options_.push_back(std::move(words[i]));
      }
      if (!arg.value_terminator.empty()) options_.emplace_back(arg.value_terminator);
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
    // is data. One left out before one given would shift the others. Where
    // the command has a positional only '--' reaches, the others stand
    // before it, and its words alone after it.
    const bool has_last = !positionals_.empty() && positionals_.back()->last;
    bool dashes = false;
    const ArgRow* left_out = nullptr;
    for (std::size_t i = 0; i < positionals_.size(); ++i) {
      if (positional_words_[i].empty()) {
        if (left_out == nullptr && !positionals_[i]->last) left_out = positionals_[i];
        continue;
      }
      if (left_out != nullptr && !positionals_[i]->last) {
        return std::unexpected(
            fail(Fault{.problem = Problem::MissingRequired, .args = {left_out}}, ""));
      }
      if (!dashes && (!has_last || positionals_[i]->last)) {
        words.emplace_back(detail::end_of_options);
        dashes = true;
      }
      // Before the '--' that only the last positional's words follow, a
      // word that begins with '-' would be read as an option.
      for (const std::string& word : positional_words_[i]) {
        if (dashes || read_as_value(*positionals_[i], word)) continue;
        return std::unexpected(
            fail(Fault{.problem = Problem::InvalidValue,
                       .word = word,
                       .arg = positionals_[i],
                       .reason = "a word that begins with '-' is read as an "
                                 "option before '--', which only '" +
                                 std::string(positionals_.back()->id) + "' follows",
                       // Said as it stands: no kind's description fits.
                       .own_check = true},
                 word));
      }
      std::ranges::move(positional_words_[i], std::back_inserter(words));
    }
    return words;
  }

 private:
  const CommandRow& root_;
  const detail::CommandAt& at_;
  std::vector<const ArgRow*> positionals_;  // the shown ones, in order
  std::vector<std::string> options_;
  std::vector<std::vector<std::string>> positional_words_;  // by position
};

// A key that names no argument: the keys the command takes, and a slip of
// one (by the command line's slip rule) with the call that has it right.
Error unknown_key(const CommandRow& root, const detail::CommandAt& at, const Json& arguments,
                  const std::string& key, std::string_view program) {
  detail::Message message;
  message.text("unexpected key ").word(key).text("; the keys of ");
  message.quoted(detail::full_name(root, at.path), Emphasis::Literal).text(" are ");
  std::vector<detail::Name> keys;
  const auto listed = [&](const ArgRow& arg) {
    message.text(keys.empty() ? "" : ", ").quoted(arg.id, Emphasis::Valid);
    keys.push_back({.name = arg.id, .shown = true});
  };
  for (const ArgRow& arg : at.command->args) {
    if (detail::is_shown_arg(arg)) listed(arg);
  }
  // Then the global options above, as the schema lists them.
  for (const ArgRow* arg : detail::global_keys(root, at.path)) listed(*arg);
  if (keys.empty()) message.text("none");
  const std::vector<std::string_view> near = detail::slipped(key, keys);
  Error error = call_terms(root, at.path, ErrorKind::UnknownArgument, message);
  error.word = key;
  if (near.size() != 1) return error;
  detail::Message tip;
  tip.text("a similar key exists: ").quoted(near.front(), Emphasis::Valid);
  error.tips.push_back(tip.done());
  error.similar.emplace_back(near.front());
  Json renamed = arguments;
  for (JsonMember& member : renamed.members) {
    if (member.key == key) member.key = near.front();
  }
  // The call with this key mended, and any further slip of a key too.
  auto words = call_words(Grammar(root), at.path, renamed, program);
  if (words) {
    error.corrected = std::move(*words);
  } else if (words.error().kind == ErrorKind::UnknownArgument) {
    error.corrected = std::move(words.error().corrected);
  }
  return error;
}

}  // namespace

std::expected<std::vector<std::string>, Error> call_words(const Grammar& grammar,
                                                          std::span<const std::string_view> path,
                                                          const Json& arguments,
                                                          std::string_view program) {
  const CommandRow& root = grammar.root();
  auto at = detail::shown_command_at(root, path);
  if (!at) return std::unexpected(std::move(at.error()));
  if (arguments.type != Type::Object) return std::unexpected(not_an_object(root, *at, ""));
  Builder builder(root, *at);
  std::vector<std::string_view> seen;
  const std::vector<const ArgRow*> keys = detail::call_keys(root, *at->command, at->path);
  for (const JsonMember& member : arguments.members) {
    const auto found =
        std::ranges::find_if(keys, [&](const ArgRow* key) { return key->id == member.key; });
    const ArgRow* arg = found == keys.end() ? nullptr : *found;
    if (arg == nullptr) {
      return std::unexpected(unknown_key(root, *at, arguments, member.key, program));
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

std::expected<std::vector<std::string>, Error> call_words(const Grammar& grammar,
                                                          std::span<const std::string_view> path,
                                                          std::string_view arguments,
                                                          std::string_view program) {
  const CommandRow& root = grammar.root();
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
  return call_words(grammar, path, *value, program);
}

namespace {

// The arguments of `command` the error names, by their ids; none for an
// error its facts did not make (a hand-made one), or one naming another
// command's.
std::optional<std::vector<const ArgRow*>> called_arguments(const Error& error,
                                                           const CommandRow& root,
                                                           const detail::CommandAt& at) {
  if (error.argument_ids.empty() || error.argument_ids.size() != error.arguments.size()) {
    return std::nullopt;
  }
  const std::vector<const ArgRow*> keys = detail::call_keys(root, *at.command, at.path);
  std::vector<const ArgRow*> args;
  for (const std::string& id : error.argument_ids) {
    if (const ArgRow* arg = detail::find_arg(*at.command, id)) {
      args.push_back(arg);
      continue;
    }
    const auto key = std::ranges::find_if(keys, [&](const ArgRow* one) { return one->id == id; });
    if (key == keys.end()) return std::nullopt;
    args.push_back(*key);
  }
  return args;
}

bool said_in_keys(detail::Message& message, const Error& error,
                  const std::vector<const ArgRow*>& args) {
  const auto keys = [&](std::string_view one, std::string_view several) {
    message.text(args.size() == 1 ? one : several);
    for (std::size_t i = 0; i < args.size(); ++i) {
      message.text(i == 0                 ? ""
                   : i + 1 == args.size() ? " and "
                                          : ", ")
          .quoted(args[i]->id, Emphasis::Literal);
    }
  };
  switch (error.kind) {
    case ErrorKind::ValueValidation:
    case ErrorKind::InvalidValue:
    case ErrorKind::TooManyValues:
      if (args.size() != 1) return false;
      if (error.word.empty() && error.kind == ErrorKind::InvalidValue) {
        message.text("the value of ").quoted(args[0]->id, Emphasis::Literal).text(" is empty; ");
      } else {
        message.text("invalid value ")
            .word(error.word)
            .text(" for ")
            .quoted(args[0]->id, Emphasis::Literal);
        detail::say_source(message, error.variable);
        message.text(": ");
      }
      // A program's own check says why in its words; else what the kind takes.
      if (const std::string& own = detail::ErrorLayout::own_reason(error); !own.empty()) {
        message.text(own);
      } else {
        message.text(takes(*args[0]));
      }
      return true;
    case ErrorKind::MissingRequiredArgument:
      switch (detail::ErrorLayout::requirement(error)) {
        case detail::Requirement::Required:
          keys("the required key ", "the required keys ");
          message.text(args.size() == 1 ? " was not given" : " were not given");
          return true;
        case detail::Requirement::Needed:
          if (args.size() != 2) return false;
          message.text("the key ").quoted(args[0]->id, Emphasis::Literal);
          detail::say_source(message, error.variable);
          message.text(" requires the key ")
              .quoted(args[1]->id, Emphasis::Literal)
              .text(", which was not given");
          return true;
        case detail::Requirement::OneOf:
          message.text(args.size() == 1 ? "the key " : "one of the keys ");
          for (std::size_t i = 0; i < args.size(); ++i) {
            message.text(i == 0                 ? ""
                         : i + 1 == args.size() ? " or "
                                                : ", ")
                .quoted(args[i]->id, Emphasis::Literal);
          }
          message.text(" is required, and none was given");
          return true;
      }
      return false;
    case ErrorKind::ArgumentConflict:
      if (args.size() == 1) {
        message.text("the key ").quoted(args[0]->id, Emphasis::Literal).text(" is given twice");
        return true;
      }
      if (args.size() != 2) return false;
      keys("", "the keys ");
      message.text(" cannot be given together");
      return true;
    default:
      return false;
  }
}

}  // namespace

Error call_error(const Grammar& grammar, std::span<const std::string_view> path, Error error) {
  const CommandRow& root = grammar.root();
  auto at = detail::shown_command_at(root, path);
  if (!at) return error;
  const auto args = called_arguments(error, root, *at);
  if (!args) return error;
  detail::Message message;
  if (!said_in_keys(message, error, *args)) return error;
  Error said = call_terms(root, at->path, error.kind, message);
  said.word = std::move(error.word);
  // A value the server's environment gave is no value of the client's.
  said.variable = std::move(error.variable);
  for (const ArgRow* arg : *args) {
    said.arguments.emplace_back(arg->id);
    said.argument_ids.emplace_back(arg->id);
  }
  said.argument = said.arguments.front();
  // Tips speak of options and words: the corrected line stands for them.
  said.corrected = std::move(error.corrected);
  said.repairs = std::move(error.repairs);
  said.status = error.status;
  return said;
}

std::optional<Call> call_of(const Grammar& grammar, std::span<const std::string_view> words) {
  const CommandRow& root = grammar.root();
  auto matches = parse(grammar, words);
  if (!matches) return std::nullopt;
  Call call;
  const CommandRow* command = &root;
  Matches current = std::move(*matches);
  // The keys given on the line: the command's own, and the global options
  // of the commands above, whose matches hold them.
  JsonWriter out(call.arguments);
  out.begin_object();
  const auto write = [&](const ArgRow& arg, const Matches& level) {
    const Matches::Entry* entry = level.find(arg.id);
    if (!detail::is_shown_arg(arg) || entry == nullptr || !entry->explicit_()) return;
    if (arg.action == Action::Append || detail::takes_several_words(arg)) {
      out.key(arg.id);
      out.begin_array();
      for (const Value& value : entry->values) detail::write_value(out, value);
      out.end_array();
    } else if (!entry->values.empty()) {
      out.key(arg.id);
      detail::write_value(out, entry->values.front());
    }
  };
  while (auto sub = current.take_subcommand()) {
    for (const ArgRow& arg : command->args) {
      if (arg.global) write(arg, current);
    }
    const CommandRow* next = detail::find_subcommand(*command, sub->first);
    if (next == nullptr) return std::nullopt;
    command = next;
    call.path.push_back(std::string(next->name));
    current = std::move(sub->second);
  }
  for (const ArgRow& arg : command->args) write(arg, current);
  out.end_object();
  return call;
}

}  // namespace cmdline
