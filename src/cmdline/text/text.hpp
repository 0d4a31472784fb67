// Text as a terminal shows it: untrusted words escaped and bounded, the
// width of text in columns, wrapping, the first sentence of a help text,
// and ASCII letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline::detail {

// A quoted word is cut after this many characters as shown: enough to
// recognise it, too few for a huge word to flood a terminal or a log.
inline constexpr std::size_t shown_word_limit = 200;
// A program's own sentence about a word (a check's reason) may quote the
// word whole and say why: room for both, and no more.
inline constexpr std::size_t shown_reason_limit = 2 * shown_word_limit;

struct Bounded {
  std::string text;  // escaped, ending in an ellipsis when cut
  bool cut = false;
};
[[nodiscard]] Bounded bounded(std::string_view word, std::size_t limit = shown_word_limit);

// Whether a character has no visible form of its own and so can hide text
// or act on a terminal: a control (C0, DEL, C1), a format character (bidi
// controls, zero-width marks, the soft hyphen), a separator other than the
// blank, a surrogate, private use or unassigned. Every output that shows or
// inserts an untrusted word asks this, then writes such a character its
// own way.
[[nodiscard]] bool hides_or_acts(char32_t c);

// The bytes at `at` that cannot stand as themselves in an untrusted word: a
// whole character that hides or acts, or one byte that is not part of valid
// UTF-8; 0 for anything that may. The terminal, the shells' completion, the
// manual page and the reference all ask this, each then writing those
// bytes its own way.
[[nodiscard]] std::size_t hiding_size(std::string_view text, std::size_t at);

// A value the grammar holds (a default, a choice) as help, errors and the
// pages write it: as it stands where it reads as one plain word, else
// quoted with its characters escaped, so that an empty value, a blank or a
// control character is seen for what it is ("", " ", "\n", "ludicrous
// speed").
[[nodiscard]] std::string grammar_value(std::string_view value);

// A help text without the blank lines and blanks it may end in, which
// would show as an empty line.
[[nodiscard]] std::string_view trimmed_help(std::string_view help);

// Whether a word is shown exactly as typed (nothing escaped, nothing cut),
// so that it can be given back to be typed again.
[[nodiscard]] bool retypable(std::string_view word);

// Columns the text takes on a terminal.
[[nodiscard]] std::size_t display_width(std::string_view text);

// How a text is broken into lines: no line passes `width` columns; the
// first line stands after `first` columns (`unbroken`: it is left whole), a
// broken line goes on after `indent` columns, and a line after a newline of
// the text's own after `hard_indent`. Nothing from `whole_from` on is
// broken. A word longer than a line stands alone on its line.
inline constexpr std::size_t unbroken = static_cast<std::size_t>(-1);
struct Breaking {
  std::size_t width;
  std::size_t first = 0;
  std::size_t indent = 0;
  std::size_t hard_indent = 0;
  std::size_t whole_from = std::string_view::npos;
};
// The blanks of `text` that become line breaks: the one rule of wrapping,
// for help, messages and usage alike.
[[nodiscard]] std::vector<std::size_t> line_breaks(std::string_view text, const Breaking& how);

// Appends `text`, then `tail` (never broken), at a cursor that stands at
// column `indent`, where every further line starts too: after a break and
// after a newline of the text's own.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t width,
                    std::string_view tail = {});

// The first sentence of a help or about text, within its first line: the
// one-line summary completion and a manual page's NAME show. A full stop
// inside parentheses ends no sentence, so a summary never leaves one open.
[[nodiscard]] std::string_view first_sentence(std::string_view text);

// The text cut to `width` columns, an ellipsis marking the cut.
[[nodiscard]] std::string cut_to_width(std::string_view text, std::size_t width);

// A byte as messages and bash's $'...' both write it: "\xFF".
void append_byte_escape(std::string& out, unsigned char byte);

// The value of a hexadecimal digit, or -1 for any other character.
[[nodiscard]] constexpr int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[nodiscard]] constexpr char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
[[nodiscard]] constexpr char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
[[nodiscard]] std::string ascii_upper(std::string_view text);

// A double as messages and documents write it: the shortest digits that
// read back as the same number ("0.25", "1e+300").
[[nodiscard]] std::string decimal_text(double value);

// Whether `word` is one of the lines of `list`, each ended by a newline: a
// constant list kept as one text, since a table of views would be pointers
// that each start of the program relocates.
[[nodiscard]] bool is_line_of(std::string_view list, std::string_view word);

}  // namespace cmdline::detail
