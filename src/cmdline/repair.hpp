// What the user may have meant: edits of a stopped command line, each
// offered only once the line it proposes has been read again and found to
// mean what the tip says.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fault.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// A repair that was checked by parsing the line it proposes.
struct Correction {
  // The line read further than the user's, up to a fault no repair mends:
  // the tips hold, but there is no line to run.
  bool partial = false;
  std::vector<Tip> tips{};           // one explanation per edit
  std::vector<Repair> repairs{};     // the edits, in the order they were made
  std::vector<std::string> words{};  // the corrected line, program name first; empty: none
};

// What the suggestions make of a stopped parse: the best checked
// correction, and, where none exists and the word at fault is a negative
// number that the argument it was meant for refuses, that argument.
struct Suggestion {
  std::optional<Correction> correction;
  const ArgRow* refuses_negative = nullptr;
};
[[nodiscard]] Suggestion suggest(const CommandRow& root, std::span<const std::string_view> words,
                                 const Stop& stop);

}  // namespace cmdline::detail
