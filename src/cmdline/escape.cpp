// Untrusted words made safe to show: every character that could act on a
// terminal or a log (controls, C1 controls, other invisible characters) and
// every byte that is not UTF-8 becomes a visible escape.
#include <utf8proc.h>

#include <algorithm>

#include "internal.hpp"
#include "utf8.hpp"

namespace cmdline {

namespace {

// Grapheme_Extend, from the Grapheme_Cluster_Break property, which also
// files the emoji skin-tone modifiers under Extend; those are ordinary
// printable symbols. A combining mark shown raw would fuse with the quote
// before it.
bool is_grapheme_extend(char32_t c, const utf8proc_property_t& property) {
  const bool emoji_modifier = c >= 0x1F3FB && c <= 0x1F3FF;
  return property.boundclass == UTF8PROC_BOUNDCLASS_EXTEND && !emoji_modifier;
}

// Separators other than the plain blank, controls, format characters,
// surrogates, private use and unassigned code points have no visible form.
bool is_printable(char32_t c, const utf8proc_property_t& property) {
  switch (property.category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return false;
    case UTF8PROC_CATEGORY_ZS:
      return c == ' ';
    default:
      return true;
  }
}

void append_code_point_escape(std::string& out, char32_t c) {
  constexpr char digits[] = "0123456789abcdef";
  char reversed[8];
  int n = 0;
  auto value = static_cast<std::uint32_t>(c);
  do {
    reversed[n++] = digits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  out += "\\u{";
  while (n > 0) out += reversed[--n];
  out += '}';
}

void append_byte_escape(std::string& out, unsigned char byte) {
  constexpr char digits[] = "0123456789ABCDEF";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

// One character as shown; returns how many characters that took.
std::size_t append_character(std::string& out, const detail::Character& character,
                             std::string_view bytes, char quote) {
  const std::size_t before = out.size();
  const char32_t c = character.code_point;
  if (!character.valid) {
    append_byte_escape(out, static_cast<unsigned char>(bytes.front()));
  } else if (c == U'\0') {
    out += "\\0";
  } else if (c == U'\t') {
    out += "\\t";
  } else if (c == U'\n') {
    out += "\\n";
  } else if (c == U'\r') {
    out += "\\r";
  } else if (c == U'\\' || (quote != '\0' && c == static_cast<char32_t>(quote))) {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else {
    const utf8proc_property_t& property = *utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
    if (is_grapheme_extend(c, property) || !is_printable(c, property)) {
      append_code_point_escape(out, c);
    } else {
      out += bytes;
      return 1;
    }
  }
  return out.size() - before;  // escapes are ASCII
}

}  // namespace

void append_escaped(std::string& out, std::string_view bytes, char quote) {
  detail::for_each_character(bytes, [&](const detail::Character& character, std::string_view raw) {
    append_character(out, character, raw, quote);
  });
}

namespace detail {

Bounded bounded(std::string_view word, std::size_t limit) {
  Bounded shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < word.size();) {
    const Character character = decode(word, at);
    const std::size_t size_before = shown.text.size();
    characters += append_character(shown.text, character, word.substr(at, character.size), '\0');
    if (characters > limit) {
      shown.text.resize(size_before);
      shown.text += "\xE2\x80\xA6";  // …
      shown.cut = true;
      return shown;
    }
    at += character.size;
  }
  return shown;
}

bool retypable(std::string_view word) {
  const Bounded shown = bounded(word);
  return !shown.cut && shown.text == word;
}

namespace {

// Bytes a POSIX shell reads as themselves, wherever they stand in a word.
bool shell_safe(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./:,+@%").find(c) != std::string_view::npos;
  });
}

std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

std::string shell_quoted(std::string_view word) {
  if (shell_safe(word)) return std::string(word);
  // "--name=" stays bare, so that the option reads as typed.
  if (const std::size_t equals = word.find('='); word.starts_with("-") &&
                                                 equals != std::string_view::npos &&
                                                 shell_safe(word.substr(0, equals))) {
    const std::string_view value = word.substr(equals + 1);
    return std::string(word.substr(0, equals + 1)) +
           (shell_safe(value) ? std::string(value) : single_quoted(value));
  }
  return single_quoted(word);
}

}  // namespace detail

}  // namespace cmdline
