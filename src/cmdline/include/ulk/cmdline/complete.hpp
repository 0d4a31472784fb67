// Completion, decided by the same rules as the parser: what may stand in
// the word under the cursor, given the words before it; and the protocol
// with the shells. The shell scripts only ask the program (see program.hpp)
// and show the answer, so the rules live here once, and a program can offer
// values only it knows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/standard.hpp"

namespace cmdline {

struct Completion {
  std::string word{};         // the whole word, unquoted
  std::string description{};  // one short line; empty when there is none
  bool space = true;          // whether a blank follows once it is taken
  bool file = false;          // a file name: the shell quotes it as one
};

// A value a program offers for an argument that names its completer.
struct Suggested {
  std::string word;
  std::string description{};
};

// Values that start with `prefix` (the engine keeps only those anyway).
using ValueCompleter = std::function<std::vector<Suggested>(std::string_view prefix)>;

struct NamedCompleter {
  std::string_view name;  // as `Arg::completer` names it
  ValueCompleter complete;
};

// What may stand in `words[cursor]`, of which the part typed so far is
// given, after `words[1 .. cursor)`; `words[0]` is the program name and
// later words are ignored. By the parser's rules: subcommands and `help`;
// options not yet given and in conflict with none given; nothing after
// `--` where options would be wanted, nor inside a trailing list; an
// option's value after `--opt ` or `--opt=`; hidden names only once typed
// in full. Paths are listed from the file system; other values come from
// the program's completers.
[[nodiscard]] std::vector<Completion> complete(const Grammar& grammar,
                                               std::span<const std::string_view> words,
                                               std::size_t cursor,
                                               std::span<const NamedCompleter> completers = {});

// Completion: a shim per shell that registers `command` and, at every Tab,
// asks `program` with the variable of `completion_variable` set
// ("ULK_COMPLETE=bash ulk -- WORDS"); the program answers with
// `completion_answer`. The shims hold no grammar.
enum class Shell : std::uint8_t { Bash, Zsh, Fish };
[[nodiscard]] std::optional<Shell> shell_named(std::string_view name);
[[nodiscard]] std::string completion_variable(const Grammar& grammar);  // "ULK_COMPLETE"
[[nodiscard]] std::string completion_script(Shell shell, const Grammar& grammar,
                                            std::string_view command, std::string_view program);
// The words after "--" as the shim hands them over (bash: the line up to
// the cursor, split here with COMP_WORDBREAKS; zsh: the words, unquoted;
// fish: the tokens, the last one as typed), answered as the shim reads it.
[[nodiscard]] std::string completion_answer(Shell shell, const Grammar& grammar,
                                            std::span<const std::string_view> args,
                                            std::string_view wordbreaks,
                                            std::span<const NamedCompleter> completers = {});
// The installed shims: the grammar's name for both command and program.
[[nodiscard]] std::string bash_completion(const Grammar& grammar);
[[nodiscard]] std::string zsh_completion(const Grammar& grammar);
[[nodiscard]] std::string fish_completion(const Grammar& grammar);

}  // namespace cmdline
