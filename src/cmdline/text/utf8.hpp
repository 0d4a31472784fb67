// The engine's one UTF-8 decoder: every walk over the characters of a word
// (validity, width, escapes, short option letters, roff) goes through it, so
// that all of them agree on which bytes are valid.
#pragma once

#include <utf8proc.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace cmdline::detail {

struct Character {
  char32_t code_point;  // U+FFFD for an invalid byte
  std::size_t size;     // bytes; 1 for an invalid byte
  bool valid;
};

// The character that starts at `at` (< text.size()). Reads no byte past the
// end of `text`, whatever follows it in memory. A byte that starts no valid
// sequence (a stray continuation, a truncated or overlong form, a surrogate,
// past U+10FFFF) comes alone.
[[nodiscard]] inline Character decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  utf8proc_int32_t code_point = 0;
  const utf8proc_ssize_t used =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                       static_cast<utf8proc_ssize_t>(text.size() - at), &code_point);
  if (used < 0) return {U'\uFFFD', 1, false};
  return {static_cast<char32_t>(code_point), static_cast<std::size_t>(used), true};
}

// `code_point` (a scalar value, no surrogate) as UTF-8, onto `out`.
inline void append_encoded(std::string& out, char32_t code_point) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t size =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(code_point), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

// Calls `visit(character, bytes)` for each character of `text`.
template <class Visit>
void for_each_character(std::string_view text, Visit visit) {
  for (std::size_t at = 0; at < text.size();) {
    const Character character = decode(text, at);
    visit(character, text.substr(at, character.size));
    at += character.size;
  }
}

[[nodiscard]] inline bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Character character = decode(text, at);
    if (!character.valid) return false;
    at += character.size;
  }
  return true;
}

}  // namespace cmdline::detail
