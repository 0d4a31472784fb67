// Text as a terminal shows it. Untrusted words are made safe to show: every
// character that could act on a terminal or a log (controls, C1 controls,
// other invisible characters) and every byte that is not UTF-8 becomes a
// visible escape.
#include "text/text.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "text/utf8.hpp"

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

// One character as shown; returns how many characters that took.
std::size_t append_character(std::string& out, const detail::Character& character,
                             std::string_view bytes, char quote) {
  const std::size_t before = out.size();
  const char32_t c = character.code_point;
  if (!character.valid) {
    detail::append_byte_escape(out, static_cast<unsigned char>(bytes.front()));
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

// Where a run of printable ASCII from `at` ends: those characters are shown
// as they are, in one piece (a backslash and `quote` are escaped).
std::size_t plain_run_end(std::string_view bytes, std::size_t at, char quote) {
  while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] < 0x7f && bytes[at] != '\\' &&
         bytes[at] != quote) {
    ++at;
  }
  return at;
}

}  // namespace

void append_escaped(std::string& out, std::string_view bytes, char quote) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = plain_run_end(bytes, at, quote);
    out.append(bytes.substr(at, end - at));
    if (end == bytes.size()) return;
    const detail::Character character = detail::decode(bytes, end);
    append_character(out, character, bytes.substr(end, character.size), quote);
    at = end + character.size;
  }
}

namespace detail {

bool hides_or_acts(char32_t c) {
  return !is_printable(c, *utf8proc_get_property(static_cast<utf8proc_int32_t>(c)));
}

std::size_t hiding_size(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return byte < 0x20 || byte == 0x7f ? 1 : 0;
  const Character character = decode(text, at);
  if (!character.valid) return 1;
  return hides_or_acts(character.code_point) ? character.size : 0;
}

Bounded bounded(std::string_view word, std::size_t limit) {
  Bounded shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t end = plain_run_end(word, at, '\0');
    if (end > at) {
      const std::size_t room = limit - characters;
      if (end - at > room) {
        shown.text.append(word.substr(at, room));
        shown.text += "\xE2\x80\xA6";  // …
        shown.cut = true;
        return shown;
      }
      shown.text.append(word.substr(at, end - at));
      characters += end - at;
      at = end;
      if (at == word.size()) break;
    }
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

std::string grammar_value(std::string_view value) {
  const auto plain = [&] {
    for (std::size_t at = 0; at < value.size(); ++at) {
      const char c = value[at];
      if (c == ' ' || c == '"' || c == '\\' || c == ',' || hiding_size(value, at) != 0) {
        return false;
      }
    }
    return !value.empty();
  };
  if (plain()) return std::string(value);
  std::string out = "\"";
  append_escaped(out, value, '"');
  out += '"';
  return out;
}

std::string_view trimmed_help(std::string_view help) {
  while (!help.empty() && (help.back() == '\n' || help.back() == ' ')) help.remove_suffix(1);
  return help;
}

bool retypable(std::string_view word) {
  const Bounded shown = bounded(word);
  return !shown.cut && shown.text == word;
}

std::size_t display_width(std::string_view text) {
  // ASCII text, the most of what is laid out, is as wide as it is long.
  if (std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; })) return text.size();
  std::size_t width = 0;
  for_each_character(text, [&](const Character& character, std::string_view) {
    width += static_cast<std::size_t>(
        std::max(0, utf8proc_charwidth(static_cast<utf8proc_int32_t>(character.code_point))));
  });
  return width;
}

std::vector<std::size_t> line_breaks(std::string_view text, const Breaking& how) {
  const auto room_after = [&](std::size_t taken) {
    return how.width > taken ? how.width - taken : 1;
  };
  std::vector<std::size_t> breaks;
  std::size_t room = how.first == unbroken ? unbroken : room_after(how.first);
  // The usual help row: one line that fits.
  if (text.find('\n') == std::string_view::npos && display_width(text) <= room) return breaks;
  std::size_t line_start = 0;  // where the current line's words begin
  std::size_t used = 0;        // columns from line_start to measured_to
  std::size_t measured_to = 0;
  std::size_t last_blank = std::string_view::npos;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const bool hard = at < text.size() && text[at] == '\n';
    if (at < text.size() && text[at] != ' ' && !hard) continue;
    // A line's own leading blanks are no place to break it.
    if (!hard && at < text.size() && (at == line_start || text[at - 1] == ' ')) continue;
    // A word ends at `at`: break before it when the line would pass the
    // room. Each stretch of the line is measured once.
    used += display_width(text.substr(measured_to, at - measured_to));
    measured_to = at;
    if (used > room && last_blank != std::string_view::npos && last_blank >= line_start) {
      breaks.push_back(last_blank);
      line_start = last_blank + 1;
      used = display_width(text.substr(line_start, at - line_start));
      room = room_after(how.indent);
    }
    if (hard) {
      line_start = at + 1;
      measured_to = line_start;
      used = 0;
      room = room_after(how.hard_indent);
      last_blank = std::string_view::npos;
      continue;
    }
    if (at < text.size() && at < how.whole_from) last_blank = at;
  }
  return breaks;
}

namespace {

// `text` with every character that hides or acts written as its escape,
// but for the newlines, which lay the text out; copied only when one is
// there.
std::string_view shown_lines(std::string_view text, std::string& storage) {
  std::size_t copied = 0;  // the text before it is in `storage`
  for (std::size_t at = 0; at < text.size();) {
    // Eight bytes a step while none can need an escape: no byte below a
    // blank (a newline among them takes the byte-wise path), none at DEL or
    // above. Help is read on every `--help`, and is nearly all such bytes.
    if (at + 8 <= text.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, sizeof word);
      constexpr std::uint64_t ones = 0x0101010101010101U;
      constexpr std::uint64_t highs = 0x8080808080808080U;
      const std::uint64_t below_blank = (word - ones * 0x20U) & ~word & highs;
      const std::uint64_t at_del =
          ((word ^ (ones * 0x7fU)) - ones) & ~(word ^ (ones * 0x7fU)) & highs;
      if (((word & highs) | below_blank | at_del) == 0) {
        at += 8;
        continue;
      }
    }
    // Help is nearly all printable ASCII: such a byte is passed over here,
    // without the question asked of every other.
    if (const auto byte = static_cast<unsigned char>(text[at]);
        (byte >= 0x20 && byte < 0x7f) || byte == '\n') {
      ++at;
      continue;
    }
    const std::size_t hiding = detail::hiding_size(text, at);
    if (hiding == 0) {
      at += static_cast<unsigned char>(text[at]) < 0x80 ? 1 : detail::decode(text, at).size;
      continue;
    }
    storage.append(text.substr(copied, at - copied));
    append_escaped(storage, text.substr(at, hiding), '\0');
    at += hiding;
    copied = at;
  }
  if (copied == 0) return text;  // nothing escaped
  storage.append(text.substr(copied));
  return storage;
}

}  // namespace

void append_wrapped(std::string& out, std::string_view plain, std::size_t indent, std::size_t width,
                    std::string_view tail) {
  std::string escaped;
  const std::string_view text = shown_lines(plain, escaped);
  // The tail, as one more word of the text: copied only when there is one.
  std::string with_tail;
  std::string_view joined = text;
  std::size_t whole_from = std::string_view::npos;
  if (!tail.empty()) {
    with_tail = text;
    if (!with_tail.empty()) with_tail += ' ';
    whole_from = with_tail.size();
    with_tail += tail;
    joined = with_tail;
  }
  const std::vector<std::size_t> breaks = line_breaks(joined, {.width = width,
                                                               .first = indent,
                                                               .indent = indent,
                                                               .hard_indent = indent,
                                                               .whole_from = whole_from});
  // Each break, and each newline of the text's own, goes on at the column.
  std::size_t from = 0;
  std::size_t next = 0;
  for (std::size_t at = joined.find('\n'); from <= joined.size();) {
    const std::size_t broken = next < breaks.size() ? breaks[next] : std::string::npos;
    const std::size_t end = std::min({at, broken, joined.size()});
    out.append(joined.substr(from, end - from));
    if (end == joined.size()) break;
    if (end == broken) ++next;
    if (end == at) at = joined.find('\n', at + 1);
    out += '\n';
    out.append(indent, ' ');
    from = end + 1;
  }
}

std::string_view first_sentence(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  int depth = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && depth > 0) --depth;
    if (depth == 0 && text[i] == '.' && text[i + 1] == ' ') return text.substr(0, i);
  }
  return text;
}

std::string cut_to_width(std::string_view text, std::size_t width) {
  if (display_width(text) <= width) return std::string(text);
  std::string out;
  std::size_t used = 0;
  bool full = false;
  for_each_character(text, [&](const Character&, std::string_view bytes) {
    const std::size_t w = display_width(bytes);
    full = full || used + w > width - 1;
    if (full) return;
    out += bytes;
    used += w;
  });
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\u2026";
}

void append_byte_escape(std::string& out, unsigned char byte) {
  constexpr char digits[] = "0123456789ABCDEF";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

bool is_line_of(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    if (end == std::string_view::npos) return false;
    if (list.substr(0, end) == word) return true;
    list.remove_prefix(end + 1);
  }
  return false;
}

std::string decimal_text(double value) {
  std::array<char, 32> buffer{};  // the shortest form of a double is at most 24
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), written.ptr);
}

}  // namespace detail

}  // namespace cmdline
