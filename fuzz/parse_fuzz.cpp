// Any words at all: parse_cli returns a record or an error, never crashes,
// what it returns can always be shown, the line a tip proposes parses, and
// what Tab offers for the last word is taken by the parser there.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "read/reader.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/complete.hpp"

namespace {

// NUL separates words: the only byte a real command-line word cannot hold.
std::vector<std::string_view> words_of(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> words{"ulk"};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    words.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void require(bool condition) {
  if (!condition) std::abort();
}

// Whatever the words, what ulk shows holds no control character but its own
// newlines and, with colour on, its own styles (ESC [ digits ; m). Neither
// C0 nor C1 controls (U+0080 to U+009F) from a word may get through.
void require_no_foreign_controls(std::string_view text, bool color) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0x1b && color && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[end])) != 0 || text[end] == ';')) {
        ++end;
      }
      require(end < text.size() && text[end] == 'm');
      i = end;
      continue;
    }
    require(byte == '\n' || (byte >= 0x20 && byte != 0x7f));
    if (byte == 0xc2 && i + 1 < text.size()) {
      require(static_cast<unsigned char>(text[i + 1]) >= 0xa0);
    }
  }
}

// Tab and the parser read alike: where the words before the cursor already
// fail, nothing is offered; a word that is offered does not stop the parser
// where it stands, nor bring a conflict.
void require_completion_agrees(const cmdline::Grammar& root,
                               const std::vector<std::string_view>& words) {
  const std::size_t cursor = words.size() - 1;
  const auto found = cmdline::complete(root, words, cursor);
  if (found.empty()) return;
  const auto before = cmdline::detail::read(root.root(), std::span(words).first(cursor));
  if (!before) {
    const cmdline::detail::Outcome& stop = before.error();
    const bool waiting =
        stop.fault.problem == cmdline::detail::Problem::ValueRequired && stop.at + 1 == cursor;
    require(waiting || stop.is_display() || stop.at == cmdline::detail::no_word);
  }
  for (const cmdline::Completion& candidate : found) {
    std::vector<std::string_view> line(words.begin(), words.end() - 1);
    line.push_back(candidate.word);
    const auto read = cmdline::detail::read(root.root(), line);
    if (read) continue;
    const cmdline::detail::Outcome& stop = read.error();
    require(stop.fault.problem != cmdline::detail::Problem::Conflict);
    require(stop.at != cursor || stop.is_display() ||
            stop.fault.problem == cmdline::detail::Problem::ValueRequired);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto words = words_of(data, size);
  const cmdline::Grammar root = ulk::root_grammar();
  require_completion_agrees(root, words);
  const auto cli = ulk::parse_cli(std::span<const std::string_view>(words));
  if (cli) {
    require(cli->command.has_value());
    const std::string line = ulk::render(*cli->command);
    require(!line.empty() && line.find('\n') == std::string::npos);
    const auto again = ulk::parse_cli(std::span<const std::string_view>(words));
    require(again && again->command && ulk::render(*again->command) == line);
    // A notice is shown like an error, and the line it offers parses.
    for (const cmdline::Notice& notice : cmdline::notices(root, words)) {
      require_no_foreign_controls(cmdline::notice_text(notice), false);
      if (!notice.corrected.empty()) require(ulk::parse_cli(notice.corrected).has_value());
    }
    return 0;
  }
  const ulk::ParseError& error = cli.error();
  require(!error.message.empty());
  require(!cmdline::error_text(error).empty());
  require_no_foreign_controls(cmdline::error_text(error), false);
  require(!cmdline::error_text(cmdline::format_error(error, root)).empty());
  for (const cmdline::Format format : {cmdline::Format{.color = true, .width = 100},
                                       cmdline::Format{.color = false, .width = 20}}) {
    const std::string shown = cmdline::display_text(root, error, format);
    require(!shown.empty() && shown.back() == '\n');
    require_no_foreign_controls(shown, format.color);
  }
  const auto again = ulk::parse_cli(std::span<const std::string_view>(words));
  require(!again && again.error().kind == error.kind && again.error().message == error.message);
  // A tip is a promise: the line it proposes parses, to a record or to the
  // help or version it asks for, and proposes nothing further.
  if (!error.corrected.empty()) {
    const auto fixed = ulk::parse_cli(error.corrected);
    require(fixed || (fixed.error().is_success_display() && fixed.error().corrected.empty()));
  }
  return 0;
}
