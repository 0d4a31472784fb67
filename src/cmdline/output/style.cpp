/*
 * Builds marked-up text and turns it into terminal output. Message appends pieces to one string
 * and records byte ranges for the emphasised ones; done() hands both over, wrapped() may then
 * break the lines while keeping the ranges in step, and Paint adds the escape codes last. Breaking
 * must come before painting, since ranges and widths count the plain text.
 */
#include "output/style.hpp"

#include "text/quoting.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

std::string Paint::style(std::string_view code, std::string_view text) const {
  std::string out;
  if (!on_) {
    out = text;
    return out;
  }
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
      // Literal shares the bold below, which also serves a value outside the enumerators.
      break;
  }
  return style("\x1b[1m", text);
}

std::string Paint::styled(std::string_view text, const std::vector<Span>& spans) const {
  std::string out;
  std::size_t at = 0;
  for (const Span& span : spans) {
    // A skipped span leaves `at` alone, so its text still comes out, plain, with the next piece.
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
  // Taken at the end of the text, so spans come out ascending and disjoint, as styled() needs.
  styled_.spans.push_back({begin, styled_.text.size(), emphasis});
  return *this;
}

Message& Message::quoted(std::string_view name, Emphasis emphasis) {
  return text("'").emphasised(name, emphasis).text("'");
}

Message& Message::word(std::string_view word, Emphasis emphasis) {
  const Bounded shown = bounded(word);
  quoted(shown.text, emphasis);
  // Counts the word as given, not its escaped or cut form.
  if (shown.cut) text(" (" + std::to_string(word.size()) + " bytes)");
  return *this;
}

StyledText Message::done() { return std::exchange(styled_, {}); }

StyledText wrapped(StyledText styled, std::size_t width, std::size_t first, std::size_t indent) {
  const std::vector<std::size_t> breaks =
      line_breaks(styled.text, {.width = width, .first = first, .indent = indent});
  // From the last break back, so that the positions before it hold.
  for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) {
    const std::size_t blank = *at;
    styled.text[blank] = '\n';
    styled.text.insert(blank + 1, indent, ' ');
    for (Span& span : styled.spans) {
      // With indent 2, "ab cd" broken at 2 moves the span 3-5 to 5-7; a span across the break only
      // grows at its end.
      if (span.begin > blank) span.begin += indent;
      if (span.end > blank) span.end += indent;
    }
  }
  return styled;
}

std::string Paint::tip_line(const StyledText& tip, std::size_t width) const {
  // Seven columns, measured without escape codes.
  constexpr std::size_t heading = std::string_view("  tip: ").size();
  return "  " + this->tip("tip:") + " " + styled(wrapped(tip, width, heading, heading)) + "\n";
}

std::string Paint::try_line(const std::vector<std::string>& words) const {
  return "  " + tip("try:") + " " + emphasis(Emphasis::Valid, shell_line(words)) + "\n";
}

}  // namespace cmdline::detail
