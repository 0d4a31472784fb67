// How the engine's texts look in colour: one ANSI style per role, or none
// at all when colour is off, and the emphasised words they mark. Help and
// errors both paint through this, so a name looks the same wherever it is
// shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

class Paint {
 public:
  explicit Paint(bool on) : on_(on) {}

  [[nodiscard]] std::string heading(std::string_view text) const {
    return style(bold_underline, text);
  }
  [[nodiscard]] std::string error(std::string_view text) const { return style(bold_red, text); }
  [[nodiscard]] std::string tip(std::string_view text) const { return style(bold_green, text); }
  [[nodiscard]] std::string emphasis(Emphasis emphasis, std::string_view text) const;
  [[nodiscard]] std::string literal(std::string_view text) const {
    return emphasis(Emphasis::Literal, text);
  }
  [[nodiscard]] std::string placeholder(std::string_view text) const {
    return emphasis(Emphasis::Placeholder, text);
  }
  // `text` with the spans set apart; spans that do not fit the text, or
  // overlap one before them, are left plain rather than trusted.
  [[nodiscard]] std::string styled(std::string_view text, const std::vector<Span>& spans) const;
  // The line a checked tip offers to run, quoted for a POSIX shell, on a
  // line of its own under the message: "  try: ulk send bob".
  [[nodiscard]] std::string try_line(const std::vector<std::string>& words) const;
  // A tip, under the message: "  tip: a similar subcommand exists: 'send'",
  // broken at `width` (unbroken for none) under its first word.
  [[nodiscard]] std::string tip_line(const StyledText& tip, std::size_t width) const;
  [[nodiscard]] std::string styled(const StyledText& text) const {
    return styled(text.text, text.spans);
  }

 private:
  static constexpr char bold_underline[] = "\x1b[1;4m";
  static constexpr char bold_red[] = "\x1b[1;31m";
  static constexpr char bold_green[] = "\x1b[1;32m";

  [[nodiscard]] std::string style(std::string_view code, std::string_view text) const;
  bool on_;
};

// `styled` broken between words by line_breaks: the first line stands after
// `first` columns of a heading (`unbroken`: it is left whole), a line after
// a newline of its own from the first column, and a broken line goes on
// after `indent` blanks.
[[nodiscard]] StyledText wrapped(StyledText styled, std::size_t width, std::size_t first,
                                 std::size_t indent);

// Text with its emphasised words marked, for Paint to style: the one way
// messages and help name a grammar's names and a user's words.
class Message {
 public:
  Message& text(std::string_view text);
  Message& emphasised(std::string_view text, Emphasis emphasis);
  // A trusted name (from the grammar) in single quotes, emphasised.
  Message& quoted(std::string_view name, Emphasis emphasis);
  // An untrusted word in single quotes, escaped and bounded; a cut word is
  // followed by its full length.
  Message& word(std::string_view word, Emphasis emphasis = Emphasis::Invalid);
  [[nodiscard]] StyledText done();  // leaves the message empty

 private:
  StyledText styled_;
};

}  // namespace cmdline::detail
