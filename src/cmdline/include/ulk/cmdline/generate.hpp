// Texts generated from a grammar: shell completions, a manual page and a
// fuzzing dictionary. Pure functions of the command tree, so they can never
// disagree with what the parser accepts.
#pragma once

#include "ulk/cmdline/standard.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline {

[[nodiscard]] std::string bash_completion(const Command& root);
[[nodiscard]] std::string zsh_completion(const Command& root);
[[nodiscard]] std::string fish_completion(const Command& root);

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

// Every word the grammar gives meaning to, in libFuzzer's dictionary format.
[[nodiscard]] std::string fuzz_dictionary(const Command& root);

}  // namespace cmdline
