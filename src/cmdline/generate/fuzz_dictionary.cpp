// The fuzzing dictionary: every word the grammar gives a meaning to.
#include "generate/fuzz_dictionary.hpp"

#include <algorithm>

#include "grammar/names.hpp"
#include "read/words.hpp"

namespace cmdline {

namespace {

// Goes through the subcommands as the grammar lists them, with no test for hidden ones. The same
// word may be added many times; fuzz_dictionary removes the repeats.
void collect(const CommandRow& command, std::vector<std::string>& words) {
  const auto option = [&](const ArgRow& arg) {
    for (std::string spelling : {detail::long_spelling(arg), detail::short_spelling(arg)}) {
      if (spelling.empty()) continue;
      // The joined form must be built first, because the next line moves `spelling` away.
      if (arg.takes_value()) words.push_back(detail::joined(spelling, ""));
      words.push_back(std::move(spelling));
    }
  };
  for (const ArgRow& arg : command.args) {
    if (!arg.is_positional()) option(arg);
  }
  for (const ArgRow& builtin : builtin::options_of(command)) option(builtin);
  for (const CommandRow& sub : command.subcommands) {
    words.emplace_back(sub.name);
    if (!sub.hidden_alias.empty()) words.emplace_back(sub.hidden_alias);
    if (!sub.alias.empty()) words.emplace_back(sub.alias);
    collect(sub, words);
  }
}

}  // namespace

std::string fuzz_dictionary(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  std::vector<std::string> words{"--", "-", "=", std::string(builtin::help_command)};
  collect(root, words);
  // unique drops only neighbouring repeats, so the sort has to come first. It also makes the
  // output independent of the order in which collect met the words.
  std::ranges::sort(words);
  const auto [first, last] = std::ranges::unique(words);
  words.erase(first, last);
  std::string out;
  for (const std::string& word : words) out += "\"" + word + "\"\n";
  return out;
}

}  // namespace cmdline
