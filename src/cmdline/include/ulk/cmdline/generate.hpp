// Texts generated from a grammar: manual pages and a Markdown reference.
// Pure functions of the command tree, so they can never disagree with what
// the parser accepts. (The completion shims are in complete.hpp.)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/standard.hpp"

namespace cmdline {

struct ManPage {
  std::string file;  // "ulk-live-start.1"
  std::string text;  // roff, -man macros
};

// What the grammar cannot say: the program's own behaviour, as roff.
struct ManSections {
  std::string_view date{};         // YYYY-MM-DD, for the title line
  std::string_view exit_status{};  // every page
  std::string_view environment{};  // the root's page
};

// A section-1 page for the root and one for each shown command below it,
// root first.
[[nodiscard]] std::vector<ManPage> man_pages(const Command& root, const ManSections& sections);

// A Markdown reference of every shown command: usage, arguments, options,
// defaults.
[[nodiscard]] std::string markdown_reference(const Command& root);

}  // namespace cmdline
