/*
 * Edits build a new list and leave the given line untouched, but its words are views, so the text
 * behind them must outlive the result.
 */
#include "repair/line_edits.hpp"

#include <algorithm>

#include "grammar/names.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

Words replaced(const Words& words, std::size_t at, std::size_t count,
               std::initializer_list<std::string_view> with) {
  Words out(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), with.begin(), with.end());
  out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(at + count), words.end());
  return out;
}

Words moved(const Words& words, std::size_t at, std::size_t count, std::size_t to) {
  Words out;
  out.reserve(words.size());
  // Runs one past the last word so that `to` may be the line's end: moving one word from 1 to 3 in
  // "a -x b" gives "a b -x".
  for (std::size_t i = 0; i <= words.size(); ++i) {
    if (i == to) {
      out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(at),
                 words.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    if (i < words.size() && (i < at || i >= at + count)) out.push_back(words[i]);
  }
  return out;
}

std::vector<std::string> offered_line(const CommandRow& root, const Words& words) {
  // Needs at least one word, since the first is overwritten.
  Words line = words;
  line.front() = program_name(words, root);
  if (!std::ranges::all_of(line, retypable)) return {};
  return {line.begin(), line.end()};
}

}  // namespace cmdline::detail
