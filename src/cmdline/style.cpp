/*
 * Turns message text with emphasis spans into terminal output. Message appends pieces and records
 * byte ranges for the emphasised ones, wrapped breaks the lines and moves those ranges along, and
 * Paint::styled adds the escape codes last. Wrapping has to come before painting, because it
 * measures and shifts plain text.
 */
#include "style.hpp"

#include "quoting.hpp"
#include "text.hpp"

namespace cmdline::detail {

std::string Paint::style(std::string_view code, std::string_view text) const {
  std::string out;
  if (!on_) {
    out = text;
    return out;
  }
  // The reset ends every style in force, so styled text placed inside other styled text would also
  // end the outer style.
  constexpr std::string_view reset = "\x1b[0m";
  out.reserve(code.size() + text.size() + reset.size());
  out += code;
  out += text;
  out += reset;
  return out;
}

std::string Paint::emphasis(Emphasis emphasis, std::string_view text) const {
  switch (emphasis) {
    case Emphasis::Invalid:
      return style("\x1b[1;33m", text);
    case Emphasis::Valid:
      return style("\x1b[32m", text);
    case Emphasis::Placeholder:
      return style("\x1b[36m", text);
    case Emphasis::Literal:
      break;
  }
  return style("\x1b[1m", text);
}

std::string Paint::styled(std::string_view text, const std::vector<Span>& spans) const {
  std::string out;
  std::size_t at = 0;
  for (const Span& span : spans) {
    // A span that is out of order, overlapping, reversed or past the end is passed over and its
    // text stays plain; otherwise the unsigned subtractions below would wrap.
    if (span.begin < at || span.begin > span.end || span.end > text.size()) continue;
    out += text.substr(at, span.begin - at);
    out += emphasis(span.emphasis, text.substr(span.begin, span.end - span.begin));
    at = span.end;
  }
  out += text.substr(at);
  return out;
}

Message& Message::text(std::string_view text) {
  styled_.text += text;
  return *this;
}

Message& Message::emphasised(std::string_view text, Emphasis emphasis) {
  const std::size_t begin = styled_.text.size();
  styled_.text += text;
  styled_.spans.push_back({begin, styled_.text.size(), emphasis});
  return *this;
}

Message& Message::quoted(std::string_view name, Emphasis emphasis) {
  return text("'").emphasised(name, emphasis).text("'");
}

Message& Message::word(std::string_view word, Emphasis emphasis) {
  // A cut word is followed by the byte count of the whole word, not of the part shown.
  const Bounded shown = bounded(word);
  quoted(shown.text, emphasis);
  if (shown.cut) text(" (" + std::to_string(word.size()) + " bytes)");
  return *this;
}

StyledText Message::done() { return std::exchange(styled_, {}); }

StyledText wrapped(StyledText styled, std::size_t width, std::size_t first, std::size_t indent) {
  std::string& text = styled.text;
  // Never 0, even when the indent fills the width.
  const auto room_after = [width](std::size_t taken) { return width > taken ? width - taken : 1; };
  std::size_t room = first == unbroken ? unbroken : room_after(first);
  std::size_t line_start = 0;  // where the current line's words begin
  std::size_t last_blank = std::string::npos;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const bool hard = at < text.size() && text[at] == '\n';
    if (at < text.size() && text[at] != ' ' && !hard) continue;
    // A line's own leading blanks are no place to break it.
    if (!hard && at < text.size() && (at == line_start || text[at - 1] == ' ')) continue;
    // A word ends at `at`: break before it when the line would pass the room.
    const std::size_t used =
        display_width(std::string_view(text).substr(line_start, at - line_start));
    // With no blank since the line began there is nowhere to break, so an overlong word stays
    // whole.
    if (used > room && last_blank != std::string::npos && last_blank >= line_start) {
      text[last_blank] = '\n';
      text.insert(last_blank + 1, indent, ' ');
      for (Span& span : styled.spans) {
        // Ends are exclusive: a span ending right at the blank stays put, while one that crosses
        // it grows by the indent.
        if (span.begin > last_blank) span.begin += indent;
        if (span.end > last_blank) span.end += indent;
      }
      line_start = last_blank + 1 + indent;
      // The insertion moved the current position too; without this step the same characters would
      // be scanned again.
      at += indent;
      room = room_after(indent);
    }
    if (hard) {
      line_start = at + 1;
      room = width;
      last_blank = std::string::npos;
      continue;
    }
    last_blank = at < text.size() ? at : last_blank;
  }
  return styled;
}

// Words are quoted before they are painted: "app" and "my file" read app 'my file'.
std::string Paint::try_line(const std::vector<std::string>& words) const {
  return "  " + tip("try:") + " " + emphasis(Emphasis::Valid, shell_line(words)) + "\n";
}

}  // namespace cmdline::detail
