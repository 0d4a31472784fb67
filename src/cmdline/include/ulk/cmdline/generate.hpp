// Texts generated from a grammar: shell completions, a manual page and a
// fuzzing dictionary. Pure functions of the command tree, so they can never
// disagree with what the parser accepts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/standard.hpp"

namespace cmdline {

// Completion: a shim per shell that registers `command` and, at every Tab,
// asks `program` with the variable of `completion_variable` set
// ("ULK_COMPLETE=bash ulk -- WORDS"); the program answers with
// `completion_answer`. The shims hold no grammar.
enum class Shell : std::uint8_t { Bash, Zsh, Fish };
[[nodiscard]] std::optional<Shell> shell_named(std::string_view name);
[[nodiscard]] std::string completion_variable(const Command& root);  // "ULK_COMPLETE"
[[nodiscard]] std::string completion_script(Shell shell, const Command& root,
                                            std::string_view command, std::string_view program);
// The words after "--" as the shim hands them over (bash: the line up to
// the cursor, split here with COMP_WORDBREAKS; zsh: the words, unquoted;
// fish: the tokens, the last one as typed), answered as the shim reads it.
[[nodiscard]] std::string completion_answer(Shell shell, const Command& root,
                                            std::span<const std::string_view> args,
                                            std::string_view wordbreaks,
                                            std::span<const NamedCompleter> completers = {});
// The installed shims: the grammar's name for both command and program.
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
