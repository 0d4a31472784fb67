// The fuzzing dictionary: every word the grammar gives a meaning to.
#include <algorithm>

#include "model.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

// Gathers fixed marks, subcommand words and option spellings from the grammar's nodes, then writes
// each distinct word in quotes on its own line.
std::string fuzz_dictionary(const Command& root) {
  std::vector<std::string> words{"--", "-", "=", std::string(builtin::help_command)};
  for (const completion::Node& node : completion::nodes_of(root)) {
    for (const auto& [word, child] : node.children) words.push_back(word);
    for (const completion::OptionSpelling& option : node.options) {
      words.push_back(option.spelling);
      // An option `--file` that takes a value yields both `--file` and `--file=`.
      if (option.takes_value) words.push_back(option.spelling + "=");
    }
  }
  // unique drops only neighbouring duplicates, so the sort must come first.
  std::ranges::sort(words);
  const auto [first, last] = std::ranges::unique(words);
  words.erase(first, last);
  std::string out;
  for (const std::string& word : words) out += "\"" + word + "\"\n";
  return out;
}

}  // namespace cmdline
