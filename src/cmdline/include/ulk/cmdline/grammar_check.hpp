// Compile-time checks of a grammar; included by cmdline.hpp.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace cmdline {

namespace detail {

// What a command shows: the one rule the table's shown lists and the walks
// over shown commands follow (of a written argument or command, or a row).
template <class AnyArg>
[[nodiscard]] constexpr bool is_shown_arg(const AnyArg& arg) {
  return !arg.hidden;
}
template <class AnyCommand>
[[nodiscard]] constexpr bool is_shown_command(const AnyCommand& command) {
  return !command.hidden;
}

// What turns a negatable flag off: "--no-" before its long name.
inline constexpr std::string_view negation_prefix = "no-";

// Tells whether the text is one or more ASCII digits and nothing else: "007" passes; "", "+5",
// "-1" and "1 " do not. It sets no limit on length or value; `within` judges those, and relies on
// this test having passed.
[[nodiscard]] constexpr bool is_decimal(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A signed or a decimal argument's range, of a written argument or its row.
[[nodiscard]] constexpr SignedRange signed_range_of(const Arg& arg) { return arg.signed_range; }
[[nodiscard]] constexpr DecimalRange decimal_range_of(const Arg& arg) { return arg.decimal_range; }
[[nodiscard]] inline SignedRange signed_range_of(const ArgRow& arg) {
  return {.min = std::bit_cast<std::int64_t>(arg.range.min),
          .max = std::bit_cast<std::int64_t>(arg.range.max)};
}
[[nodiscard]] inline DecimalRange decimal_range_of(const ArgRow& arg) {
  return {.min = std::bit_cast<double>(arg.range.min), .max = std::bit_cast<double>(arg.range.max)};
}

// Whether an argument's range says more than "any number of its kind".
template <class AnyArg>
[[nodiscard]] constexpr bool narrows(const AnyArg& arg) {
  if (arg.kind == ValueKind::I64) return signed_range_of(arg).narrows();
  if (arg.kind == ValueKind::F64) return decimal_range_of(arg).narrows();
  return arg.range.narrows();
}

// Whether `text` is a decimal number as the engine reads one: a sign, digits
// with at most one point among or before them, and an exponent ("-0.5",
// "+2", "1e3", ".5"); no "inf", "nan", hex or blanks.
[[nodiscard]] constexpr bool is_decimal_number(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return i < text.size() && is_decimal(text.substr(i));
}

// The least and the largest number a number argument takes: its range
// where that is narrower than its kind.
// (Of a written argument or of its row.)
template <class AnyArg>
[[nodiscard]] constexpr std::uint64_t smallest_number(const AnyArg& arg) {
  return arg.range.min;
}
// A counted option counts up to most_counted: enough for any verbosity, and
// a structured call that asks for more does not grow a line without end.
inline constexpr std::uint64_t most_counted = 255;
template <class AnyArg>
[[nodiscard]] constexpr std::uint64_t largest_number(const AnyArg& arg) {
  const std::uint64_t kind_max = arg.kind == ValueKind::U32 ? UINT32_MAX : UINT64_MAX;
  if (arg.action == Action::Count) return most_counted;
  return std::min(kind_max, arg.range.max);
}

// The number decimal `digits` make (is_decimal vouches for them), however
// many leading zeros they carry; none past 2^64 - 1. The grammar check reads
// a default with it and the reader a typed word, so both take the same
// numbers.
[[nodiscard]] constexpr std::optional<std::uint64_t> decimal_value(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// A signed whole number, "-12" or "+3" or "7", when it is one in range of
// an int64_t.
[[nodiscard]] constexpr std::optional<std::int64_t> signed_value(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (!is_decimal(text)) return std::nullopt;
  const std::optional<std::uint64_t> magnitude = decimal_value(text);
  if (!magnitude) return std::nullopt;
  const auto limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1U : 0U);
  if (*magnitude > limit) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(*magnitude);
  return *magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(*magnitude);
}

// A decimal number's value, near enough to judge a default against its
// range while the program compiles (is_decimal_number vouches for it).
[[nodiscard]] constexpr double approximate_decimal(std::string_view text) {
  double value = 0;
  int scale = 0;
  bool point = false;
  bool negative = false;
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    value = value * 10 + (text[i] - '0');
    scale -= point ? 1 : 0;
  }
  if (i < text.size()) {
    const std::optional<std::int64_t> exponent = signed_value(text.substr(i + 1));
    // Past any double: the sign of the exponent says which way.
    if (!exponent || *exponent > 400 || *exponent < -400) {
      value = text.substr(i + 1).starts_with('-') || value == 0
                  ? 0
                  : std::numeric_limits<double>::infinity();
      return negative ? -value : value;
    }
    scale += static_cast<int>(*exponent);
  }
  constexpr double past_any = std::numeric_limits<double>::infinity();
  for (; scale > 0; --scale) {
    if (value > 1e307) return negative ? -past_any : past_any;
    value *= 10;
  }
  for (; scale < 0; ++scale) value /= 10;
  return negative ? -value : value;
}

// Whether decimal `digits` lie in [least, most], however many there are.
[[nodiscard]] constexpr bool within(std::string_view digits, std::uint64_t least,
                                    std::uint64_t most) {
  const std::optional<std::uint64_t> value = decimal_value(digits);
  return value && *value >= least && *value <= most;
}

// A variable's name as shells write it: letters, digits and '_', not
// beginning with a digit.
[[nodiscard]] constexpr bool is_variable_name(std::string_view name) {
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

[[nodiscard]] constexpr bool has_arg(const Command& command, std::string_view id) {
  for (const Arg& arg : command.args) {
    if (arg.id == id) return true;
  }
  return false;
}

// Whether any argument of `command` names another (a conflict, a need):
// asked once a command, so that each global option is not looked for in
// every argument of a command where none names any.
[[nodiscard]] constexpr bool any_named_by_another(const Command& command) {
  for (const Arg& arg : command.args) {
    if (!arg.conflicts_with.empty() || !arg.conflicts_with_all.empty() || !arg.needs.empty()) {
      return true;
    }
  }
  return false;
}

// The words a word gives the values of `arg` (an Arg, or its ArgRow): its
// pieces between the argument's value delimiter ("a,b" gives "a" and "b"),
// or the word itself. The one split: every source of a value, and the
// check of a default, read their words through it.
template <class AnyArg, class Each>
constexpr void for_each_value_word(const AnyArg& arg, std::string_view word, Each&& each) {
  if (arg.value_delimiter == '\0') {
    each(word);
    return;
  }
  for (std::size_t from = 0;;) {
    const std::size_t to = word.find(arg.value_delimiter, from);
    each(word.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return;
    from = to + 1;
  }
}

// Whether two texts are the same but for the case of ASCII letters (a
// choice of an argument that ignores case).
[[nodiscard]] constexpr bool same_ignoring_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// What is wrong with a value the grammar writes for `arg` (a default, a
// piece of one, the value of a missing one), judged by its kind, its range
// and its choices; null where it is the value it says.
[[nodiscard]] constexpr const char* written_value_fault(const Arg& arg, std::string_view value) {
  switch (arg.kind) {
    case ValueKind::U64:
    case ValueKind::U32:
      if (!is_decimal(value)) return "a numeric default is not a decimal number";
      if (!within(value, smallest_number(arg), largest_number(arg))) {
        return "a numeric default is outside its range";
      }
      return nullptr;
    case ValueKind::I64: {
      const std::optional<std::int64_t> number = signed_value(value);
      if (!number) return "a numeric default is not a decimal number";
      if (*number < arg.signed_range.min || *number > arg.signed_range.max) {
        return "a numeric default is outside its range";
      }
      return nullptr;
    }
    case ValueKind::F64: {
      if (!is_decimal_number(value)) return "a numeric default is not a decimal number";
      const double number = approximate_decimal(value);
      if (number < arg.decimal_range.min || number > arg.decimal_range.max) {
        return "a numeric default is outside its range";
      }
      return nullptr;
    }
    case ValueKind::Flag:
      return value == "true" || value == "false" ? nullptr
                                                 : "a default of a flag is neither true nor false";
    case ValueKind::Path:
      return value.empty() ? "a path default is empty" : nullptr;
    case ValueKind::Text:
      break;
  }
  if (arg.choices.empty()) return nullptr;
  for (std::string_view choice : arg.choices) {
    if (choice == value) return nullptr;
  }
  return "a default is not among the choices";
}

// `bound`: whether any argument of the command names another
// (any_named_by_another), which a global option's rule looks at.
[[nodiscard]] constexpr std::optional<GrammarFault> arg_fault(const Command& command,
                                                              const Arg& arg, bool bound = true) {
  auto fault = [&](std::string_view what) { return GrammarFault{command.name, what, arg.id}; };
  if (arg.id.empty()) return fault("an argument has an empty id");
  for (const Arg* builtin : builtin::options_of(command)) {
    if (arg.long_name == builtin->long_name || arg.short_name == builtin->short_name) {
      return fault(builtin->action == Action::Help ? "an argument takes the name of --help"
                                                   : "an argument takes the name of --version");
    }
  }
  if (arg.long_name.starts_with("-")) return fault("a long name starts with a hyphen");
  // A flag that takes a value ("--rm=false") stores it; otherwise it is set.
  if (arg.kind == ValueKind::Flag && arg.action != Action::SetTrue && arg.action != Action::Store) {
    return fault("a flag must use the set-true action");
  }
  // Its value is a bool, which a value of another kind is never read as.
  if (arg.action == Action::SetTrue && arg.kind != ValueKind::Flag) {
    return fault("a set-true argument must be of the flag kind");
  }
  if (arg.action == Action::SetTrue && (arg.required || arg.default_value)) {
    return fault("a flag can be neither required nor defaulted");
  }
  if (arg.is_builtin()) {
    return fault("help and version are built in");
  }
  if (!arg.deprecated_name.empty() && arg.long_name.empty()) {
    return fault("a deprecated name replaced by no long name");
  }
  if (arg.negatable && (arg.action != Action::SetTrue || arg.long_name.empty())) {
    return fault("only a flag with a long name can be negatable");
  }
  if (arg.action == Action::Count) {
    if (arg.kind != ValueKind::U64 && arg.kind != ValueKind::U32) {
      return fault("a counted option must be a number (u64 or u32)");
    }
    if (arg.is_positional()) return fault("a counted argument must be an option");
    if (arg.required || arg.default_value || arg.range.narrows()) {
      return fault("a counted option can be neither required, defaulted nor ranged");
    }
  }
  if (arg.trailing && !(arg.is_positional() && arg.action == Action::Append)) {
    return fault("only a positional list can be trailing");
  }
  if (arg.required && arg.default_value) return fault("a required argument has a default");
  const bool number = arg.kind == ValueKind::U64 || arg.kind == ValueKind::U32;
  if (arg.range.narrows()) {
    if (!number) return fault("a range is given to an argument that is not a number");
    if (smallest_number(arg) > largest_number(arg)) return fault("a range is empty");
  }
  if (arg.signed_range.narrows()) {
    if (arg.kind != ValueKind::I64) return fault("a signed range is given to an argument not i64");
    if (arg.signed_range.min > arg.signed_range.max) return fault("a range is empty");
  }
  if (arg.decimal_range.narrows()) {
    if (arg.kind != ValueKind::F64) return fault("a decimal range is given to an argument not f64");
    // Not a number at either end is no range either.
    if (!(arg.decimal_range.min <= arg.decimal_range.max)) return fault("a range is empty");
  }
  if (!arg.choices.empty()) {
    if (arg.kind != ValueKind::Text)
      return fault("choices are given to an argument that is not text");
    for (std::size_t i = 0; i < arg.choices.size(); ++i) {
      if (arg.choices[i].empty()) return fault("a choice is empty");
      for (std::size_t j = 0; j < i; ++j) {
        if (arg.choices[j] == arg.choices[i]) return fault("a choice is given twice");
        if (arg.ignore_case && same_ignoring_case(arg.choices[j], arg.choices[i])) {
          return fault("two choices differ only in case");
        }
      }
    }
  }
  // A default, each of its pieces where the argument has a delimiter, and
  // the value of a missing one: each is judged as the value it stands for.
  if (arg.default_value) {
    const char* wrong = nullptr;
    for_each_value_word(arg, *arg.default_value, [&](std::string_view piece) {
      if (wrong == nullptr) wrong = written_value_fault(arg, piece);
    });
    if (wrong != nullptr) return fault(wrong);
  }
  if (arg.default_missing_value) {
    if (arg.is_positional() || arg.action != Action::Store) {
      return fault("a default for a missing value is given to an argument that takes no one value");
    }
    if (const char* wrong = written_value_fault(arg, *arg.default_missing_value))
      return fault(wrong);
  }
  if (arg.value_delimiter != '\0') {
    if (arg.action != Action::Append) {
      return fault("a value delimiter is given to an argument that takes one value");
    }
    for (std::string_view choice : arg.choices) {
      if (choice.find(arg.value_delimiter) != std::string_view::npos) {
        return fault("a choice holds the value delimiter");
      }
    }
  }
  if (arg.allow_hyphen_values && !arg.takes_value()) {
    return fault("hyphen values are allowed to an argument that takes no value");
  }
  if (arg.allow_negative_numbers) {
    if (!arg.takes_value()) {
      return fault("negative numbers are allowed to an argument that takes no value");
    }
    if (arg.kind == ValueKind::I64 || arg.kind == ValueKind::F64 || arg.allow_hyphen_values) {
      return fault("negative numbers are allowed to an argument that takes them already");
    }
  }
  if (arg.require_equals && (arg.is_positional() || !arg.takes_value())) {
    return fault("only an option that takes a value can require an equals sign");
  }
  if (arg.last) {
    if (!arg.is_positional()) return fault("only a positional can be last");
    if (arg.trailing) return fault("a last positional is trailing as well");
    bool after = false;
    for (const Arg& other : command.args) {
      if (other.id == arg.id) {
        after = true;
      } else if (after && other.is_positional()) {
        return fault("a positional follows the last one");
      }
    }
  }
  if (arg.num_args) {
    const ValueCount count = *arg.num_args;
    if (!arg.takes_value())
      return fault("a count of values is given to an argument that takes none");
    if (count.min == 0) return fault("a count of values from none is an optional value");
    if (count.min > count.max) return fault("a count of values is empty");
    if (arg.is_positional() && arg.action != Action::Append) {
      return fault("a count of values is given to a positional of one value");
    }
    if (arg.trailing && count.max != ValueCount::any) {
      return fault("a trailing list takes every word left");
    }
    if (arg.require_equals && count.max > 1) {
      return fault("an option that requires an equals sign takes one word");
    }
    if (arg.default_missing_value && count.min > 1) {
      return fault("an option of several words has a default for a missing value");
    }
    if (arg.default_value) {
      std::size_t pieces = 0;
      for_each_value_word(arg, *arg.default_value, [&](std::string_view) { ++pieces; });
      if (pieces < count.min || pieces > count.max)
        return fault("a default has a count of values outside its own");
    }
  }
  const auto names_other = [&](std::string_view id) {
    return id != arg.id && has_arg(command, id);
  };
  if (!arg.required_unless_present.empty() || !arg.required_unless_present_any.empty() ||
      !arg.required_unless_present_all.empty()) {
    if (arg.required)
      return fault("a required argument is also required only unless others are given");
    if (!arg.required_unless_present.empty() && !names_other(arg.required_unless_present)) {
      return fault("a requirement names an unknown argument");
    }
    for (std::string_view id : arg.required_unless_present_any) {
      if (!names_other(id)) return fault("a requirement names an unknown argument");
    }
    for (std::string_view id : arg.required_unless_present_all) {
      if (!names_other(id)) return fault("a requirement names an unknown argument");
    }
  }
  if (arg.exclusive && arg.global) return fault("a global argument is exclusive");
  if (arg.ignore_case && arg.choices.empty()) return fault("a case is ignored of no choices");
  if (!command.interspersed && arg.last) {
    return fault("a last positional is given to a command whose options end at its first operand");
  }
  if (!arg.value_terminator.empty() &&
      (arg.is_positional() || !arg.num_args || arg.num_args->max < 2)) {
    return fault("a value terminator ends only an option of several words");
  }
  for (const DefaultIf& condition : arg.default_value_ifs) {
    if (!arg.takes_value())
      return fault("a conditional default is given to an argument that takes no value");
    if (arg.required) return fault("a required argument has a conditional default");
    // By place, not by address: a sanitized build cannot compare the
    // addresses while it compiles.
    std::size_t named = command.args.size();
    for (std::size_t i = 0; i < command.args.size(); ++i) {
      if (command.args[i].id == condition.when) named = i;
    }
    if (named == command.args.size() || condition.when == arg.id) {
      return fault("a conditional default names an unknown argument");
    }
    const Arg* other = &command.args[named];
    if (const char* wrong = written_value_fault(arg, condition.value)) return fault(wrong);
    if (condition.equals) {
      if (!other->takes_value() && other->action != Action::SetTrue) {
        return fault("a conditional default asks a value of an argument that has none");
      }
      if (const char* wrong = written_value_fault(*other, *condition.equals)) return fault(wrong);
    }
  }
  if (!arg.overrides_with.empty()) {
    if (!has_arg(command, arg.overrides_with)) {
      return fault("an override names an unknown argument");
    }
    if (arg.conflicts_with == arg.overrides_with && arg.overrides_with != arg.id) {
      return fault("an argument overrides one it conflicts with");
    }
  }
  if (arg.conflicts_with == arg.id && !arg.id.empty())
    return fault("an argument conflicts with itself");
  if (!arg.conflicts_with.empty() && !has_arg(command, arg.conflicts_with)) {
    return fault("a conflict names an unknown argument");
  }
  for (std::string_view other : arg.conflicts_with_all) {
    if (other == arg.id) return fault("an argument conflicts with itself");
    if (!has_arg(command, other)) return fault("a conflict names an unknown argument");
  }
  if (!arg.needs.empty()) {
    if (arg.needs == arg.id) return fault("an argument needs itself");
    if (!has_arg(command, arg.needs)) return fault("a requirement names an unknown argument");
  }
  if (!arg.env.empty()) {
    if (!is_variable_name(arg.env))
      return fault("a variable name holds more than letters, digits and _");
    if (!arg.takes_value()) return fault("a variable feeds only an argument that takes a value");
  }
  if (!arg.heading.empty() && arg.is_positional()) return fault("a positional has a heading");
  // Settings that would do nothing: a flag or a count takes no word to
  // judge or to offer.
  if (!arg.check.empty() && !arg.takes_value()) {
    return fault("a check judges only an argument that takes a value");
  }
  if (!arg.completer.empty() && !arg.takes_value()) {
    return fault("a completer offers values only to an argument that takes a value");
  }
  if (arg.global) {
    if (arg.is_positional()) return fault("a global argument must be an option");
    if (arg.required) return fault("a global option cannot be required");
    // Its value may come after a subcommand's words, once this command's
    // checks are done: nothing here can depend on it.
    if (!arg.conflicts_with.empty() || !arg.conflicts_with_all.empty() || !arg.needs.empty()) {
      return fault("a global option is bound to another argument");
    }
    for (const Arg& other : bound ? command.args : std::span<const Arg>()) {
      bool binds_it = other.conflicts_with == arg.id || other.needs == arg.id;
      for (std::string_view id : other.conflicts_with_all) binds_it = binds_it || id == arg.id;
      if (binds_it) return fault("a global option is bound to another argument");
    }
    if (command.group) {
      for (std::string_view member : command.group->members) {
        if (member == arg.id) return fault("a global option is bound to another argument");
      }
    }
  }
  return std::nullopt;
}

// The commands that lead to the one checked, nearest first: whose global
// options it accepts too.
struct Above {
  const Command* command = nullptr;
  const Above* up = nullptr;
};

// Whether the long name `name` (without dashes), on a line, reaches `arg`:
// its long name, its deprecated name, or the "no-" of either for a
// negatable flag, as the reader looks them up.
[[nodiscard]] constexpr bool reaches(const Arg& arg, std::string_view name) {
  if (name.empty()) return false;
  if (name == arg.long_name || name == arg.deprecated_name) return true;
  if (!arg.negatable || !name.starts_with(negation_prefix)) return false;
  const std::string_view negated = name.substr(negation_prefix.size());
  return negated == arg.long_name || negated == arg.deprecated_name;
}

// Whether one spelling a line can give reaches both `a` and `b`. A "no-"
// spelling is the flag's name behind the prefix, so comparing each one's
// own names with what reaches the other covers every pair.
[[nodiscard]] constexpr bool share_a_spelling(const Arg& a, const Arg& b) {
  return reaches(b, a.long_name) || reaches(b, a.deprecated_name) || reaches(a, b.long_name) ||
         reaches(a, b.deprecated_name);
}

// The global option of a command above whose name `arg` takes, if any.
[[nodiscard]] constexpr const Arg* global_named_like(const Above* above, const Arg& arg) {
  for (; above != nullptr; above = above->up) {
    for (const Arg& global : above->command->args) {
      if (!global.global) continue;
      // A call names it by its id, beside the command's own.
      if (share_a_spelling(arg, global) || arg.id == global.id ||
          (arg.short_name != '\0' && arg.short_name == global.short_name)) {
        return &global;
      }
    }
  }
  return nullptr;
}

// The long and deprecated names of a command's arguments, and the names and
// aliases of its subcommands, each with its place: what the check compares
// and the table's indexes hold.
constexpr auto long_names_of = [](const Command& command, auto&& each) {
  for (std::size_t i = 0; i < command.args.size(); ++i) {
    for (std::string_view name : {command.args[i].long_name, command.args[i].deprecated_name}) {
      if (!name.empty()) each(name, i);
    }
  }
};
constexpr auto subcommand_names_of = [](const Command& command, auto&& each) {
  for (std::size_t i = 0; i < command.subcommands.size(); ++i) {
    const Command& sub = command.subcommands[i];
    for (std::string_view name : {sub.name, sub.hidden_alias, sub.alias}) {
      if (!name.empty()) each(name, i);
    }
  }
};

// A name an argument answers to, in one of the spaces two arguments of a
// command may not share: its id, a long or deprecated name, its letter,
// and the stem a negation spells ("x" of a negatable "--x", and of a name
// "--no-x" that would read as its negation).
struct NameKey {
  std::string_view name;
  std::uint8_t space = 0;
  bool negation_of_plain = false;  // space 3: the rest of a "no-" name, not a flag's own
  std::size_t arg = 0;
};

// FNV-1a: names that differ almost always differ in it; equal ones always agree.
[[nodiscard]] constexpr std::uint64_t name_hash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return hash;
}

// Called only for a command of more names than the check can sort: no
// constant, so a grammar compiled with the program stops the build here,
// by this name; at run time, std::invalid_argument.
[[noreturn]] void too_many_names_to_check();

// Whether `a` and `b`, of one space, are one name on two arguments that
// may not share it.
[[nodiscard]] constexpr bool keys_clash(const NameKey& a, const NameKey& b) {
  // Two negatable flags of one stem share their long name already.
  return a.arg != b.arg && a.name == b.name &&
         (a.space != 3 || a.negation_of_plain != b.negation_of_plain);
}

// Whether two keys of `keys` name one thing twice (keys_clash): the keys
// sorted as numbers, not as names, since moving and comparing a number is
// one step of a constant evaluation and a name one a character. Each
// number is the key's space and a hash of its name above, its place below.
[[nodiscard]] constexpr bool any_key_shared(const NameKey* keys, std::size_t count) {
  constexpr unsigned place_bits = 24;
  if (count >= (std::size_t{1} << place_bits)) too_many_names_to_check();
  auto* order = new std::uint64_t[count];
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t hash = name_hash(keys[i].name) >> (place_bits + 2);
    order[i] = (std::uint64_t{keys[i].space} << 62) | (hash << place_bits) | i;
  }
  std::sort(order, order + count);
  constexpr std::uint64_t place_mask = (std::uint64_t{1} << place_bits) - 1;
  bool clash = false;
  // Each run of one space and hash is looked at whole: a run is almost
  // always one key, two where a name is shared.
  for (std::size_t first = 0; first < count && !clash;) {
    std::size_t end = first + 1;
    while (end < count && (order[end] >> place_bits) == (order[first] >> place_bits)) ++end;
    for (std::size_t i = first; i < end && !clash; ++i) {
      for (std::size_t j = i + 1; j < end && !clash; ++j) {
        clash = keys_clash(keys[order[i] & place_mask], keys[order[j] & place_mask]);
      }
    }
    first = end;
  }
  delete[] order;
  return clash;
}

// Whether two arguments of `command` may share a name: every name sorted,
// then neighbours compared, so that a command of thousands of options is
// checked in n log n where comparing every pair could not be afforded while
// the program compiles. Only then is every pair looked at, for the first
// fault in the order the arguments are written.
[[nodiscard]] constexpr bool names_may_clash(const Command& command) {
  // Room for every key an argument can give: its id, its letter, and three
  // for each of its two long names.
  auto* keys = new NameKey[8 * command.args.size()];
  std::size_t at = 0;
  for (std::size_t i = 0; i < command.args.size(); ++i) {
    const Arg& arg = command.args[i];
    keys[at++] = {.name = arg.id, .space = 0, .arg = i};
    if (arg.short_name != '\0') {
      keys[at++] = {.name = std::string_view(&arg.short_name, 1), .space = 2, .arg = i};
    }
  }
  long_names_of(command, [&](std::string_view name, std::size_t i) {
    keys[at++] = {.name = name, .space = 1, .arg = i};
    if (command.args[i].negatable) keys[at++] = {.name = name, .space = 3, .arg = i};
    if (name.starts_with(negation_prefix)) {
      keys[at++] = {.name = name.substr(negation_prefix.size()),
                    .space = 3,
                    .negation_of_plain = true,
                    .arg = i};
    }
  });
  const bool clash = any_key_shared(keys, at);
  delete[] keys;
  return clash;
}

// Whether two subcommands of `command` may answer to one word (a name or
// an alias), found as names_may_clash finds a shared name.
[[nodiscard]] constexpr bool subcommand_names_may_clash(const Command& command) {
  auto* keys = new NameKey[3 * command.subcommands.size()];  // a name and two aliases each
  std::size_t at = 0;
  subcommand_names_of(command, [&](std::string_view name, std::size_t i) {
    keys[at++] = {.name = name, .arg = i};
  });
  const bool clash = any_key_shared(keys, at);
  delete[] keys;
  return clash;
}

// The faults of `command` itself, below the commands `above`: its
// arguments, its group, and the names of its subcommands (not what lies
// inside them).
// The faults of arguments `from` to `to` of `command` taken one by one:
// each argument's own, and a name it shares with a global option above.
// `bound`: any_named_by_another(command), asked once by the caller.
[[nodiscard]] constexpr std::optional<GrammarFault> args_fault(const Command& command,
                                                               const Above* above, std::size_t from,
                                                               std::size_t to, bool bound) {
  for (std::size_t i = from; i < to && i < command.args.size(); ++i) {
    const Arg& arg = command.args[i];
    if (auto f = arg_fault(command, arg, bound)) return f;
    if (global_named_like(above, arg) != nullptr) {
      return GrammarFault{command.name, "an option takes the name of a global option above",
                          arg.id};
    }
  }
  return std::nullopt;
}

// `each_arg`: with the faults of each argument taken alone (args_fault),
// which a check in parts takes apart.
[[nodiscard]] constexpr std::optional<GrammarFault> own_fault(const Command& command,
                                                              const Above* above,
                                                              bool each_arg = true) {
  auto fault = [&](std::string_view what, std::string_view detail) {
    return GrammarFault{command.name, what, detail};
  };
  if (command.name.empty()) return fault("a command has no name", "");
  if (!command.interspersed && std::none_of(command.args.begin(), command.args.end(),
                                            [](const Arg& arg) { return arg.is_positional(); })) {
    return fault("a command without positionals ends its options at an operand", "");
  }
  if (command.subcommand_negates_reqs && command.subcommands.empty()) {
    return fault("a command without subcommands lifts its requirements for one", "");
  }
  bool seen_optional_positional = false;
  bool seen_list_positional = false;
  bool seen_hidden_positional = false;
  const bool may_clash = names_may_clash(command);
  const bool bound = each_arg && any_named_by_another(command);
  for (std::size_t i = 0; i < command.args.size(); ++i) {
    const Arg& arg = command.args[i];
    if (each_arg) {
      if (auto f = args_fault(command, above, i, i + 1, bound)) return f;
    }
    for (std::size_t j = 0; may_clash && j < i; ++j) {
      const Arg& other = command.args[j];
      if (other.id == arg.id) return fault("two arguments share an id", arg.id);
      if (!arg.long_name.empty() && other.long_name == arg.long_name) {
        return fault("two arguments share a long name", arg.long_name);
      }
      const auto clashes = [](const Arg& old_named, const Arg& named) {
        return !old_named.deprecated_name.empty() &&
               (old_named.deprecated_name == named.long_name ||
                old_named.deprecated_name == named.deprecated_name);
      };
      if (clashes(arg, other) || clashes(other, arg)) {
        return fault("a deprecated name is another argument's long name", arg.id);
      }
      if (arg.short_name != '\0' && other.short_name == arg.short_name) {
        return fault("two arguments share a short name", arg.id);
      }
      // "--no-all" would read as the negation of a negatable "--all".
      const auto negates = [](const Arg& flag, const Arg& named) {
        return flag.negatable &&
               named.long_name.size() == negation_prefix.size() + flag.long_name.size() &&
               named.long_name.starts_with(negation_prefix) &&
               named.long_name.ends_with(flag.long_name);
      };
      if (negates(arg, other) || negates(other, arg)) {
        return fault("a long name is the negation of a negatable flag", arg.id);
      }
      // The same through a deprecated name ("no-color" beside a negatable
      // "--color", "--no-old" of a flag whose old name is another's).
      if (share_a_spelling(arg, other)) {
        return fault("a deprecated name reads as the negation of another argument", arg.id);
      }
    }
    if (arg.is_positional()) {
      if (seen_list_positional) return fault("a positional follows a list positional", arg.id);
      if (arg.required && seen_optional_positional) {
        return fault("a required positional follows an optional one", arg.id);
      }
      // Positionals take words in their order, hidden ones too: a shown one
      // behind a hidden one could be reached only through it.
      if (is_shown_arg(arg) && seen_hidden_positional) {
        return fault("a shown positional follows a hidden one", arg.id);
      }
      seen_optional_positional = seen_optional_positional || !arg.required;
      seen_list_positional = arg.action == Action::Append;
      seen_hidden_positional = seen_hidden_positional || !is_shown_arg(arg);
    }
  }
  if (command.group) {
    for (std::string_view member : command.group->members) {
      if (!has_arg(command, member)) return fault("a group member names no argument", member);
    }
    if (command.group->required && command.group->members.empty()) {
      return fault("a required group has no members", command.group->id);
    }
    if (command.group->together && !command.group->multiple) {
      return fault("a group is given together and one at most", command.group->id);
    }
  }
  if (command.subcommand_required && command.subcommands.empty()) {
    return fault("a subcommand is required but none exists", "");
  }
  const bool subs_may_clash = subcommand_names_may_clash(command);
  for (std::size_t i = 0; i < command.subcommands.size(); ++i) {
    const Command& sub = command.subcommands[i];
    if (sub.answers_to(builtin::help_command))
      return fault("a subcommand takes the name of help", sub.name);
    if (!sub.version.empty()) return fault("only the root has a version", sub.name);
    for (std::size_t j = 0; subs_may_clash && j < i; ++j) {
      const Command& other = command.subcommands[j];
      if (other.answers_to(sub.name) ||
          (!sub.hidden_alias.empty() && other.answers_to(sub.hidden_alias)) ||
          (!sub.alias.empty() && other.answers_to(sub.alias))) {
        return fault("two subcommands share a name or alias", sub.name);
      }
    }
  }
  return std::nullopt;
}

// The first fault of the tree below `command`, the command's own first.
[[nodiscard]] constexpr std::optional<GrammarFault> command_fault(const Command& command,
                                                                  const Above* above = nullptr) {
  if (auto f = own_fault(command, above)) return f;
  const Above here{.command = &command, .up = above};
  for (const Command& sub : command.subcommands) {
    if (auto f = command_fault(sub, &here)) return f;
  }
  return std::nullopt;
}

// A text as a template argument, which the compiler prints whole in the
// message of any check that fails inside the template.
template <std::size_t N>
struct Said {
  char text[N + 1]{};
};
template <std::size_t N>
consteval Said<N> said(std::string_view text) {
  Said<N> out;
  std::copy(text.begin(), text.end(), out.text);
  return out;
}

// Instantiated only for a fault: the compiler's message shows the template
// arguments, which say the fault, the command and what it concerns.
template <Said Fault, Said InCommand, Said Concerning>
consteval bool grammar_fault_found() {
  static_assert(Fault.text[0] == '\0',
                "the grammar has a fault: Fault above says which, InCommand in which command, "
                "Concerning of which argument or name");
  return false;
}

// The command `Path` leads to from `Root`, one subcommand's place a step.
template <const Command& Root, std::size_t... Path>
consteval const Command& command_at() {
  const Command* command = &Root;
  ((command = &command->subcommands[Path]), ...);
  return *command;
}

// The own faults of that command, with the commands above it: its
// arguments' from `from` to `to` taken alone, or, with `from` past them
// all, the rest.
template <const Command& Root, std::size_t... Path>
consteval std::optional<GrammarFault> own_fault_at(std::size_t from, std::size_t to) {
  const Command* along[sizeof...(Path) + 1]{&Root};
  std::size_t depth = 0;
  ((along[depth + 1] = &along[depth]->subcommands[Path], ++depth), ...);
  Above above[sizeof...(Path) + 1]{};
  for (std::size_t i = 0; i < depth; ++i) {
    above[i] = {.command = along[i], .up = i == 0 ? nullptr : &above[i - 1]};
  }
  const Above* up = depth == 0 ? nullptr : &above[depth - 1];
  if (from < along[depth]->args.size()) {
    return args_fault(*along[depth], up, from, to, any_named_by_another(*along[depth]));
  }
  return own_fault(*along[depth], up, false);
}

// How many arguments a constant evaluation of its own checks: the compiler
// counts the steps of each evaluation, and a command of thousands of
// arguments is held to the limit a part of it is.
inline constexpr std::size_t args_checked_together = 256;

template <const Command& Root, std::size_t Part, std::size_t... Path>
inline constexpr std::optional<GrammarFault> part_fault =
    own_fault_at<Root, Path...>(Part* args_checked_together, (Part + 1) * args_checked_together);

// The first fault of the parts of the command's arguments, each part
// checked in an evaluation of its own.
template <const Command& Root, std::size_t... Path, std::size_t... Part>
consteval std::optional<GrammarFault> first_part_fault(std::index_sequence<Part...> /*parts*/) {
  std::optional<GrammarFault> found;
  ((found = found ? found : part_fault<Root, Part, Path...>), ...);
  return found;
}

template <const Command& Root, std::size_t... Path>
consteval bool sound_below();

// The subcommands of the command at `Path`, each in turn.
template <const Command& Root, std::size_t... Path, std::size_t... Sub>
consteval bool subcommands_sound(std::index_sequence<Sub...> /*places*/) {
  return (sound_below<Root, Path..., Sub>() && ...);
}

// Each command is checked in a constant evaluation of its own, as the
// compiler counts their steps, so that a tree of many commands is held to
// the limit each command is, not all of them together.
template <const Command& Root, std::size_t... Path>
consteval bool sound_below() {
  constexpr std::size_t parts =
      (command_at<Root, Path...>().args.size() + args_checked_together - 1) / args_checked_together;
  constexpr std::optional<GrammarFault> in_parts =
      first_part_fault<Root, Path...>(std::make_index_sequence<parts>{});
  constexpr std::optional<GrammarFault> fault =
      in_parts ? in_parts : own_fault_at<Root, Path...>(SIZE_MAX, SIZE_MAX);
  if constexpr (fault) {
    return grammar_fault_found<said<fault->what.size()>(fault->what),
                               said<fault->where.size()>(fault->where),
                               said<fault->detail.size()>(fault->detail)>();
  } else {
    constexpr std::size_t subs = command_at<Root, Path...>().subcommands.size();
    return subcommands_sound<Root, Path...>(std::make_index_sequence<subs>{});
  }
}

template <const Command& Root>
consteval bool grammar_is_sound() {
  return sound_below<Root>();
}

}  // namespace detail

// The entry point: nullopt means that no rule is broken in the whole tree below `command`. Being
// constexpr, it can be evaluated while compiling if the grammar is a constant expression.
constexpr std::optional<GrammarFault> first_grammar_fault(const Command& command) {
  return detail::command_fault(command);
}

// Whether the grammar rooted at `Root` (a constexpr object) is sound,
// decided while the program compiles; a fault stops the build with a
// message that names it, its command and the argument or name concerned:
//   static_assert(cmdline::sound_grammar<notes>);
template <const Command& Root>
inline constexpr bool sound_grammar = detail::grammar_is_sound<Root>();

}  // namespace cmdline
