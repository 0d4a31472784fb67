// Turning one command-line word into a value of an argument's kind.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "internal.hpp"

namespace cmdline::detail {

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  for_each_character(text, [&](const Character& character, std::string_view) {
    width += static_cast<std::size_t>(
        std::max(0, utf8proc_charwidth(static_cast<utf8proc_int32_t>(character.code_point))));
  });
  return width;
}

namespace {

struct Number {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

constexpr std::string_view invalid_digit = "invalid digit found in string";

// Decimal digits with an optional leading sign, as the mainstream parsers
// read numbers: no base prefixes, no separators, no blanks.
std::expected<Number, std::string_view> parse_decimal(std::string_view word) {
  if (word.empty()) return std::unexpected("cannot parse integer from empty string");
  Number number;
  std::string_view digits = word;
  if (digits.front() == '+' || digits.front() == '-') {
    number.negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::unexpected(invalid_digit);
  for (char c : digits) {
    if (c < '0' || c > '9') return std::unexpected(invalid_digit);
  }
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), number.magnitude);
  if (ec == std::errc::result_out_of_range || end != digits.data() + digits.size()) {
    return std::unexpected(number.negative ? "number too small to fit in target type"
                                           : "number too large to fit in target type");
  }
  return number;
}

Fault invalid_number(const Arg& arg, std::string_view word, std::string reason) {
  return {
      .problem = Problem::InvalidNumber, .word = word, .arg = &arg, .reason = std::move(reason)};
}

std::expected<Value, Fault> to_u64(const Arg& arg, std::string_view word) {
  const auto number = parse_decimal(word);
  if (!number) return std::unexpected(invalid_number(arg, word, std::string(number.error())));
  // An unsigned number has no sign to give, not even for zero.
  if (number->negative)
    return std::unexpected(invalid_number(arg, word, std::string(invalid_digit)));
  return Value{number->magnitude};
}

// Read as a signed 64-bit number first, then held to the 32-bit range, so
// that an out-of-range word says which range it missed.
std::expected<Value, Fault> to_u32(const Arg& arg, std::string_view word) {
  const auto number = parse_decimal(word);
  if (!number) return std::unexpected(invalid_number(arg, word, std::string(number.error())));
  constexpr std::uint64_t i64_max = 9223372036854775807ULL;
  if (number->magnitude > i64_max + (number->negative ? 1 : 0)) {
    return std::unexpected(invalid_number(arg, word,
                                          number->negative
                                              ? "number too small to fit in target type"
                                              : "number too large to fit in target type"));
  }
  if (number->negative) {
    // "-0" is no more an unsigned number here than it is for u64.
    if (number->magnitude == 0) {
      return std::unexpected(invalid_number(arg, word, std::string(invalid_digit)));
    }
    return std::unexpected(invalid_number(
        arg, word, "-" + std::to_string(number->magnitude) + " is not in 0..=4294967295"));
  }
  if (number->magnitude > 4294967295ULL) {
    return std::unexpected(
        invalid_number(arg, word, std::to_string(number->magnitude) + " is not in 0..=4294967295"));
  }
  return Value{static_cast<std::uint32_t>(number->magnitude)};
}

}  // namespace

std::expected<Value, Fault> convert(const Arg& arg, std::string_view word) {
  if (arg.kind == ValueKind::Path) {
    // An empty path names nothing: as if no value had been given.
    if (word.empty()) return std::unexpected(Fault{.problem = Problem::ValueRequired, .arg = &arg});
    return Value{std::filesystem::path(std::string(word))};
  }
  if (!is_utf8(word)) {
    return std::unexpected(Fault{.problem = Problem::InvalidUtf8, .word = word, .arg = &arg});
  }
  switch (arg.kind) {
    case ValueKind::U64:
      return to_u64(arg, word);
    case ValueKind::U32:
      return to_u32(arg, word);
    case ValueKind::Flag:
    case ValueKind::Text:
    case ValueKind::Path:
      break;
  }
  return Value{std::string(word)};
}

Value default_of(const Arg& arg) {
  // An absent default ends as an empty string whatever the kind: either convert returns it as
  // text, or it refuses the empty word and the fallback does the same.
  const auto value = convert(arg, arg.default_value.value_or(""));
  return value ? *value : Value{std::string(arg.default_value.value_or(""))};
}

}  // namespace cmdline::detail
