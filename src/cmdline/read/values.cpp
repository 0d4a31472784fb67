// Turning one command-line word into a value of an argument's kind.
#include "read/values.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/utf8.hpp"

namespace cmdline::detail {

std::string choices_list(const ArgRow& arg) {
  std::string out;
  for (const std::string_view choice : arg.choices) {
    if (!out.empty()) out += ", ";
    out += choice;
  }
  return out;
}

namespace {

// Decimal digits, with a leading '+' tolerated, as the mainstream parsers
// read numbers: no base prefixes, no separators, no blanks, no minus sign.
std::expected<Value, Fault> to_number(const ArgRow& arg, std::string_view word) {
  const auto refused = [&](std::string_view problem, bool past_bound = false) {
    std::string reason(problem);
    if (!reason.empty()) reason += "; ";
    return std::unexpected(Fault{.problem = Problem::InvalidValue,
                                 .word = word,
                                 .arg = &arg,
                                 .reason = reason + expected_number(arg, past_bound)});
  };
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

}  // namespace

std::string expected_number(const ArgRow& arg, bool past_bound) {
  const std::uint64_t kind_max = arg.kind == ValueKind::U32 ? UINT32_MAX : UINT64_MAX;
  // The bounds mean something to a reader only where the grammar narrows
  // the kind's, or where the word went past them.
  const bool narrowed = smallest_number(arg) > 0 || largest_number(arg) < kind_max;
  if (!narrowed && !past_bound)
    return "a whole number is expected, in digits, a '+' before them allowed";
  return "a whole number from " + std::to_string(smallest_number(arg)) + " to " +
         std::to_string(largest_number(arg)) + " is expected, in digits, a '+' before them allowed";
}

bool is_negative_number(std::string_view word) {
  return word.starts_with('-') && is_decimal(word.substr(1));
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
    case ValueKind::Text:
      if (!arg.choices.empty() && std::ranges::find(arg.choices, word) == arg.choices.end()) {
        return std::unexpected(Fault{.problem = Problem::InvalidValue,
                                     .word = word,
                                     .arg = &arg,
                                     .reason = "possible values: " + choices_list(arg)});
      }
      break;
    case ValueKind::Flag:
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

Value default_of(const ArgRow& arg) {
  const auto value = convert(arg, arg.default_value.value_or(""));
  return value ? *value : Value{std::string(arg.default_value.value_or(""))};
}

}  // namespace cmdline::detail
