// What every shell's completion is generated from: for each shown command,
// the words that may come next and what each of them is, in tables keyed by
// the command's path ("" for the root, "live start" below it). All three
// shells read these same tables with the same walk over the typed words:
//   - `--` ends option reading; once a trailing list has its first word,
//     every later word is its own (nothing more is offered);
//   - an option word (`--name`, `--name=value`, `-x`, `-xvalue`) is looked
//     up to learn whether the next word is its value, and of which kind;
//   - `help`, where the command has subcommands, makes the later words
//     names of commands whose help is wanted;
//   - a subcommand word moves to that command; any other word is a
//     positional, counted to know when a trailing list has begun.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::completion {

// How the word after an option is completed.
enum class ValueCompletion : std::uint8_t { None, Files };

struct Candidate {
  std::string word;
  std::string description;  // one short line; empty when there is none
};

struct OptionSpelling {
  std::string spelling;  // "--timeout" or "-m"
  std::string id;        // the same for both spellings of one option
  bool takes_value = false;
  ValueCompletion value = ValueCompletion::None;
  bool repeatable = false;  // may be offered again once given
  std::string description;
};

struct Node {
  std::string path;
  std::vector<Candidate> subcommands;  // shown ones, then `help`
  std::vector<std::string> hidden;     // completed only once typed in full
  std::vector<OptionSpelling> options;
  std::size_t trailing = 0;  // 1-based positional index of a trailing list; 0: none
  std::vector<std::pair<std::string, std::string>> children;  // word -> child path
};

[[nodiscard]] std::vector<Node> nodes_of(const Command& root);

// A help text as one short line: its first sentence, cut to fit beside a
// candidate.
[[nodiscard]] std::string short_description(std::string_view help);

// Quoting for the scripts: single-quoted words of a POSIX shell, of fish.
[[nodiscard]] std::string sh_quoted(std::string_view text);
[[nodiscard]] std::string fish_quoted(std::string_view text);

// The scripts are written with %PROG% for the program's name.
[[nodiscard]] std::string with_program(std::string body, std::string_view program);

}  // namespace cmdline::completion
