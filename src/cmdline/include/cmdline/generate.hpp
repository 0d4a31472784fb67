// Texts generated from a grammar: shell completions, a manual page and a
// fuzzing dictionary. Pure functions of the command tree, so they can never
// disagree with what the parser accepts.
#pragma once

#include <string>

#include "cmdline/cmdline.hpp"

namespace cmdline {

[[nodiscard]] std::string bash_completion(const Command& root);
[[nodiscard]] std::string zsh_completion(const Command& root);
[[nodiscard]] std::string fish_completion(const Command& root);

// A section-1 manual page in roff (-man macros).
[[nodiscard]] std::string man_page(const Command& root);

// Every word the grammar gives meaning to, in libFuzzer's dictionary format.
[[nodiscard]] std::string fuzz_dictionary(const Command& root);

}  // namespace cmdline
