// Turning one command-line word into a value of an argument's kind.
#include "read/values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "text/text.hpp"
#include "text/utf8.hpp"

namespace cmdline::detail {

std::string choices_list(const ArgRow& arg) {
  std::string out;
  for (const std::string_view choice : arg.choices) {
    if (!out.empty()) out += ", ";
    out += grammar_value(choice);
  }
  return out;
}

namespace {

// A number refused: what was wrong with it, if anything beyond its form,
// then what the argument takes (with its bounds once the word went past
// one).
struct Refusal {
  const ArgRow& arg;
  std::string_view word;
  std::unexpected<Fault> operator()(std::string_view problem, bool past_bound = false) const {
    std::string reason(problem);
    if (!reason.empty()) reason += "; ";
    return std::unexpected(Fault{.problem = Problem::InvalidValue,
                                 .word = word,
                                 .arg = &arg,
                                 .reason = reason + expected_number(arg, past_bound)});
  }
};

// Decimal digits, with a leading '+' tolerated, as the mainstream parsers
// read numbers: no base prefixes, no separators, no blanks, no minus sign.
std::expected<Value, Fault> to_number(const ArgRow& arg, std::string_view word) {
  const Refusal refused{arg, word};
  // Zero too: an unsigned number has no sign to give.
  if (is_negative_number(word)) return refused("negative numbers are not accepted");
  const std::string_view digits = word.starts_with('+') ? word.substr(1) : word;
  if (!is_decimal(digits)) return refused("");
  const std::optional<std::uint64_t> read = decimal_value(digits);
  if (!read || *read > largest_number(arg)) return refused("the number is too large", true);
  const std::uint64_t number = *read;
  if (number < smallest_number(arg)) return refused("the number is too small", true);
  if (arg.kind == ValueKind::U32) return Value{static_cast<std::uint32_t>(number)};
  return Value{number};
}

std::expected<Value, Fault> to_signed(const ArgRow& arg, std::string_view word) {
  const SignedRange range = signed_range_of(arg);
  const Refusal refused{arg, word};
  const std::string_view digits =
      word.starts_with('+') || word.starts_with('-') ? word.substr(1) : word;
  if (!is_decimal(digits)) return refused("");
  const std::optional<std::int64_t> number = signed_value(word);
  const bool negative = word.starts_with('-');
  if (!number || *number < range.min || *number > range.max) {
    return refused(negative && (!number || *number < range.min) ? "the number is too small"
                                                                : "the number is too large",
                   true);
  }
  return Value{*number};
}

// The double a decimal number (is_decimal_number vouches for it) stands
// for: one too small to tell from zero is zero; none past the largest
// double either way.
std::optional<double> decimal_of(std::string_view word) {
  // from_chars takes no '+'.
  const std::string_view digits = word.starts_with('+') ? word.substr(1) : word;
  double number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc::result_out_of_range) return number;
  // from_chars leaves the number as it was: which way it went is read from
  // the digits.
  if (std::abs(approximate_decimal(word)) < 1) return 0.0;
  return std::nullopt;
}

std::expected<Value, Fault> to_decimal(const ArgRow& arg, std::string_view word) {
  const DecimalRange range = decimal_range_of(arg);
  const Refusal refused{arg, word};
  if (!is_decimal_number(word)) return refused("");
  const std::optional<double> number = decimal_of(word);
  if (!number) {
    return refused(word.starts_with('-') ? "the number is too small" : "the number is too large",
                   true);
  }
  if (*number < range.min) return refused("the number is too small", true);
  if (*number > range.max) return refused("the number is too large", true);
  return Value{*number};
}

}  // namespace

std::string bounds_text(const ArgRow& arg, std::string_view between) {
  switch (arg.kind) {
    case ValueKind::I64:
      return std::to_string(signed_range_of(arg).min) + std::string(between) +
             std::to_string(signed_range_of(arg).max);
    case ValueKind::F64:
      return decimal_text(decimal_range_of(arg).min) + std::string(between) +
             decimal_text(decimal_range_of(arg).max);
    default:
      return std::to_string(smallest_number(arg)) + std::string(between) +
             std::to_string(largest_number(arg));
  }
}

namespace {

// The ends of a decimal range that lie at infinity.
struct OpenEnds {
  bool below;
  bool above;
};
OpenEnds open_ends(const ArgRow& arg) {
  const DecimalRange range = decimal_range_of(arg);
  return {std::isinf(range.min), std::isinf(range.max)};
}

// "such as 2, -0.5 or 1e3": examples of a decimal number's forms, only
// those the range holds, so that none shown is refused.
std::string decimal_examples(const ArgRow& arg) {
  constexpr std::array<std::pair<std::string_view, double>, 5> forms{
      {{"2", 2.0}, {"-0.5", -0.5}, {"1e3", 1e3}, {"0.5", 0.5}, {"0", 0.0}}};
  const DecimalRange range = decimal_range_of(arg);
  std::vector<std::string_view> fit;
  for (const auto& [text, value] : forms) {
    if (value >= range.min && value <= range.max && fit.size() < 3) fit.push_back(text);
  }
  std::string out;
  for (std::size_t i = 0; i < fit.size(); ++i) {
    out += i == 0 ? ", such as " : i + 1 == fit.size() ? " or " : ", ";
    out += fit[i];
  }
  return out;
}

}  // namespace

std::string range_phrase(const ArgRow& arg) {
  if (arg.kind == ValueKind::F64) {
    const OpenEnds open = open_ends(arg);
    const DecimalRange range = decimal_range_of(arg);
    if (open.above && !open.below) return " of at least " + decimal_text(range.min);
    if (open.below && !open.above) return " of at most " + decimal_text(range.max);
  }
  return " from " + bounds_text(arg, " to ");
}

std::string range_note(const ArgRow& arg) {
  switch (arg.kind) {
    case ValueKind::U64:
    case ValueKind::U32:
      return bounds_text(arg, "-");
    case ValueKind::F64: {
      const OpenEnds open = open_ends(arg);
      const DecimalRange range = decimal_range_of(arg);
      if (open.above && !open.below) return decimal_text(range.min) + " or more";
      if (open.below && !open.above) return "at most " + decimal_text(range.max);
      break;
    }
    default:
      break;
  }
  // A bound below zero would read as a dash: signed and decimal ranges say "to".
  return bounds_text(arg, " to ");
}

std::string expected_number(const ArgRow& arg, bool past_bound) {
  if (arg.kind == ValueKind::I64) {
    return "a whole number" + (narrows(arg) || past_bound ? range_phrase(arg) : "") +
           " is expected, in digits, a sign before them allowed";
  }
  if (arg.kind == ValueKind::F64) {
    // An unbounded decimal's ends are no numbers to show.
    return "a decimal number" + (narrows(arg) ? range_phrase(arg) : "") + " is expected" +
           decimal_examples(arg);
  }
  const std::uint64_t kind_max = arg.kind == ValueKind::U32 ? UINT32_MAX : UINT64_MAX;
  // The bounds mean something to a reader only where the grammar narrows
  // the kind's, or where the word went past them.
  const bool narrowed = smallest_number(arg) > 0 || largest_number(arg) < kind_max;
  const std::string bounds = narrowed || past_bound ? " from " + bounds_text(arg, " to ") : "";
  return "a whole number" + bounds + " is expected, in digits, a '+' before them allowed";
}

bool is_negative_number(std::string_view word) {
  return word.starts_with('-') && is_decimal(word.substr(1));
}

bool takes_negative(const ArgRow& arg) {
  return arg.takes_value() &&
         (arg.allow_negative_numbers || arg.kind == ValueKind::I64 || arg.kind == ValueKind::F64);
}

bool reads_as_negative_number(std::string_view word) {
  return word.starts_with('-') && is_decimal_number(word);
}

namespace {

// The program's own check of a word its kind accepted, by the name `arg`
// gives: the fault when the check refuses it.
std::optional<Fault> checked(const ArgRow& arg, std::string_view word,
                             std::span<const NamedCheck> checks) {
  const auto named =
      std::ranges::find_if(checks, [&](const NamedCheck& one) { return one.name == arg.check; });
  // A check the grammar names but the program did not give refuses every
  // value: what it was to keep out is never let in.
  std::optional<std::string> reason =
      named == checks.end() || !named->check
          ? std::optional<std::string>("no check named '" + std::string(arg.check) +
                                       "' was given to judge it")
          : named->check(word);
  if (!reason) return std::nullopt;
  // A reason may quote the word, which is the user's: escaped and cut as
  // every message shows one, so that nothing in it can act on a terminal
  // and a huge word quoted whole cannot flood it.
  return Fault{.problem = Problem::InvalidValue,
               .word = word,
               .arg = &arg,
               .reason = bounded(*reason, shown_reason_limit).text,
               .own_check = true};
}

}  // namespace

std::expected<Value, Fault> read_value(const ArgRow& arg, std::string_view word,
                                       std::span<const NamedCheck> checks) {
  auto value = convert(arg, word);
  if (!value || arg.check.empty()) return value;
  if (auto refused = checked(arg, word, checks)) return std::unexpected(std::move(*refused));
  return value;
}

std::expected<Value, Fault> convert(const ArgRow& arg, std::string_view word) {
  if (arg.kind == ValueKind::Path) {
    // An empty path names nothing: a value is still required.
    if (word.empty()) {
      return std::unexpected(Fault{
          .problem = Problem::ValueRequired, .arg = &arg, .reason = "the one given is empty"});
    }
    return Value{std::filesystem::path(std::string(word))};
  }
  if (!is_utf8(word)) {
    return std::unexpected(Fault{.problem = Problem::InvalidUtf8, .word = word, .arg = &arg});
  }
  switch (arg.kind) {
    case ValueKind::U64:
    case ValueKind::U32:
      return to_number(arg, word);
    case ValueKind::I64:
      return to_signed(arg, word);
    case ValueKind::F64:
      return to_decimal(arg, word);
    case ValueKind::Text:
      if (!arg.choices.empty() && std::ranges::find(arg.choices, word) == arg.choices.end()) {
        // In any case of its letters, where the argument says so: the
        // choice as the grammar writes it.
        if (arg.ignore_case) {
          const auto same = [&](std::string_view choice) {
            return same_ignoring_case(choice, word);
          };
          if (const auto found = std::ranges::find_if(arg.choices, same);
              found != arg.choices.end()) {
            return Value{std::string(*found)};
          }
        }
        return std::unexpected(Fault{.problem = Problem::InvalidValue,
                                     .word = word,
                                     .arg = &arg,
                                     .reason = "possible values: " + choices_list(arg)});
      }
      break;
    case ValueKind::Flag:
      // A flag that takes a value ("--rm=false"): the two words of a bool.
      if (word == "true" || word == "false") return Value{word == "true"};
      return std::unexpected(Fault{.problem = Problem::InvalidValue,
                                   .word = word,
                                   .arg = &arg,
                                   .reason = "possible values: true, false"});
    case ValueKind::Path:
      break;
  }
  return Value{std::string(word)};
}

Value counted(const ArgRow& arg, std::uint64_t times) {
  times = std::min(times, largest_number(arg));
  if (arg.kind == ValueKind::U32) return Value{static_cast<std::uint32_t>(times)};
  return Value{times};
}

Value default_of(const ArgRow& arg, std::string_view written) {
  const auto value = convert(arg, written);
  if (value) return *value;
  // A decimal default's range is judged only near enough while the program
  // compiles: one a hair past a bound is still the number it says, so that
  // the program reads a double as its kind promises.
  if (arg.kind == ValueKind::F64) return Value{decimal_of(written).value_or(0.0)};
  return Value{std::string(written)};
}

}  // namespace cmdline::detail
