// A command line as a tip or a notice edits it, and the line it then
// offers to run.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

using Words = std::vector<std::string_view>;

// The words [at, at + count) replaced by `with`.
[[nodiscard]] Words replaced(const Words& words, std::size_t at, std::size_t count,
                             std::initializer_list<std::string_view> with);

// The words [at, at + count) taken out and put back before the word `to`
// (an index of the line before the move).
[[nodiscard]] Words moved(const Words& words, std::size_t at, std::size_t count, std::size_t to);

// The line as it is offered to run: the program's name as it was started,
// then the words; empty when a word cannot be typed back as it is shown.
[[nodiscard]] std::vector<std::string> offered_line(const CommandRow& root, const Words& words);

}  // namespace cmdline::detail
