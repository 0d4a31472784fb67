// Turning one command-line word into a value of an argument's kind.
#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "internal.hpp"

namespace cmdline::detail {

bool is_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  auto left = static_cast<utf8proc_ssize_t>(bytes.size());
  while (left > 0) {
    if (static_cast<unsigned char>(*p) < 0x80) {  // the common case, without a call
      ++p;
      --left;
      continue;
    }
    utf8proc_int32_t code_point = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(p, left, &code_point);
    if (used < 0) return false;
    p += used;
    left -= used;
  }
  return true;
}

std::string lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for_each_code_point(bytes, [&](utf8proc_int32_t code_point, std::string_view character) {
    const bool invalid = code_point == 0xFFFD && character != "\xEF\xBF\xBD";
    out += invalid ? std::string_view("\xEF\xBF\xBD") : character;
  });
  return out;
}

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  for_each_code_point(text, [&](utf8proc_int32_t code_point, std::string_view) {
    width += static_cast<std::size_t>(std::max(0, utf8proc_charwidth(code_point)));
  });
  return width;
}

namespace {

struct Number {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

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
  if (digits.empty()) return std::unexpected("invalid digit found in string");
  for (char c : digits) {
    if (c < '0' || c > '9') return std::unexpected("invalid digit found in string");
  }
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), number.magnitude);
  if (ec == std::errc::result_out_of_range || end != digits.data() + digits.size()) {
    return std::unexpected(number.negative ? "number too small to fit in target type"
                                           : "number too large to fit in target type");
  }
  return number;
}

Error invalid_value(const Arg& arg, std::string_view word, std::string_view reason) {
  Error error =
      raw_error(ErrorKind::ValueValidation, "invalid value '" + lossy(word) + "' for '" +
                                                display(arg) + "': " + std::string(reason));
  error.show_usage = false;
  return error;
}

std::expected<Value, Error> to_u64(const Arg& arg, std::string_view word) {
  const auto number = parse_decimal(word);
  if (!number) return std::unexpected(invalid_value(arg, word, number.error()));
  // An unsigned number has no sign to give, not even for zero.
  if (number->negative)
    return std::unexpected(invalid_value(arg, word, "invalid digit found in string"));
  return Value{number->magnitude};
}

// Read as a signed 64-bit number first, then held to the 32-bit range, so
// that an out-of-range word says which range it missed.
std::expected<Value, Error> to_u32(const Arg& arg, std::string_view word) {
  const auto number = parse_decimal(word);
  if (!number) return std::unexpected(invalid_value(arg, word, number.error()));
  constexpr std::uint64_t i64_max = 9223372036854775807ULL;
  if (number->magnitude > i64_max + (number->negative ? 1 : 0)) {
    return std::unexpected(invalid_value(arg, word,
                                         number->negative
                                             ? "number too small to fit in target type"
                                             : "number too large to fit in target type"));
  }
  if (number->negative && number->magnitude != 0) {
    return std::unexpected(invalid_value(
        arg, word, "-" + std::to_string(number->magnitude) + " is not in 0..=4294967295"));
  }
  if (number->magnitude > 4294967295ULL) {
    return std::unexpected(
        invalid_value(arg, word, std::to_string(number->magnitude) + " is not in 0..=4294967295"));
  }
  return Value{static_cast<std::uint32_t>(number->magnitude)};
}

}  // namespace

Error value_required(const Arg& arg) {
  StyledText message = Message()
                           .text("a value is required for ")
                           .quoted(display(arg), Emphasis::Literal)
                           .text(" but none was supplied")
                           .done();
  Error error = styled_error(ErrorKind::InvalidValue, std::move(message));
  error.show_usage = false;
  return error;
}

std::expected<Value, Error> convert(const Arg& arg, std::string_view word) {
  if (arg.kind == ValueKind::Path) {
    if (word.empty()) {
      Error error = raw_error(ErrorKind::InvalidValue, "a value is required for '" + display(arg) +
                                                           "' but none was supplied");
      error.show_usage = false;
      return std::unexpected(std::move(error));
    }
    return Value{std::filesystem::path(std::string(word))};
  }
  if (!is_utf8(word)) {
    return std::unexpected(
        raw_error(ErrorKind::InvalidUtf8, "invalid UTF-8 was detected in one or more arguments"));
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
  const auto value = convert(arg, arg.default_value.value_or(""));
  return value ? *value : Value{std::string(arg.default_value.value_or(""))};
}

}  // namespace cmdline::detail
