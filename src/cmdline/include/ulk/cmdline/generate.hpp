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
  std::string file;     // "ulk-live-start.1"
  std::string text;     // roff, -man macros
  std::string command;  // as shown: "ulk live start"
};

// What the grammar cannot say: the program's own behaviour, as roff.
// A status a program ends with for reasons of its own: 1 and "No such
// package".
struct ExitStatus {
  int status;
  std::string_view meaning;  // a sentence's start, no final stop
};

struct ManSections {
  std::string_view date{};         // YYYY-MM-DD, for the title line
  std::string_view exit_status{};  // every page; empty: standard_sections'
  std::string_view environment{};  // the root's page; empty: standard_sections'
  // The program's own statuses, said beside the engine's where exit_status
  // is left to standard_sections.
  std::span<const ExitStatus> statuses{};
};

// A section-1 page for the root and one for each shown command below it,
// root first.
[[nodiscard]] std::vector<ManPage> man_pages(const Grammar& grammar, const ManSections& sections);

// What every program built on the engine can say of itself, as roff for
// ManSections: the exit statuses of program.hpp (and the commands whose
// usage errors end in another), and the environment the engine reads.
struct StandardSections {
  std::string exit_status;
  std::string environment;
};
// With `statuses`, a program's own: a status the engine also ends with says
// both ("No such package; or the output could not be written").
[[nodiscard]] StandardSections standard_sections(const Grammar& grammar,
                                                 std::span<const ExitStatus> statuses = {});

// For Command::real_words, at a program's build (the engine reads no file
// when it runs): the words of `word_list` (one a line, as Debian's
// /usr/share/dict/american-english; only entries of lower-case letters) and
// the POSIX utilities that lie within a slip of a name of the grammar (a
// command, an alias, a long option, the built-ins). A name itself is not
// listed, nor a regular form of one (the name and -s or -es): those are
// the name. Sorted and unique.
[[nodiscard]] std::vector<std::string> near_words(const Grammar& grammar,
                                                  std::string_view word_list);

// Those words as a C++ header that defines them as `name`, the text
// Command::real_words takes: inline constexpr std::string_view name = "...";
[[nodiscard]] std::string words_header(std::string_view name, std::span<const std::string> words);

// A Markdown reference of every shown command: usage, arguments, options,
// defaults.
[[nodiscard]] std::string markdown_reference(const Grammar& grammar);

}  // namespace cmdline
