// What the user may have meant: edits of a stopped command line, each
// offered only once the line it proposes has been read again and found to
// mean what the tip says.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "read/fault.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// What a tip says, with the names it shows.
enum class Hint : std::uint8_t {
  SimilarSubcommands,   // names, least similar first
  SimilarArgument,      // names: the one best option, spelled
  PassAsValue,          // word, names: the positional that takes it
  PassAsOptionValue,    // word, names: the option spelled
  RemoveDoubleDash,     // names: the subcommand
  NestedSubcommand,     // names: full command paths that have the word as a subcommand
  OptionOfSubcommand,   // names: the option spelled, then the command paths that have it
  CommandOneLevelUp,    // names: the word, then the path of the command that has it
  OptionOfParent,       // names: the option spelled, then the path of the command that has it
  PositionalByName,     // names: the option as typed, then the positional's placeholder
  SubcommandNotOption,  // names: the option as typed, then the subcommand
  OptionNotWord,        // names: the word, then the option spelled
  OptionWithProseDash,  // names: the word, then the option spelled
  HelpBeforeCommand,    // names: the command path whose help is meant
  FlagAlone,            // names: the flag spelled; the value given meant "on"
  FlagLeftOut,          // names: the flag spelled; the value given meant "off"
  SimilarValue,         // names: the choice the value is a slip of
};

struct Tip {
  Hint hint;
  std::vector<std::string> names{};
  std::string_view word{};
};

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
// `context`: what the line was read with, and each repair is read with.
[[nodiscard]] Suggestion suggest(const CommandRow& root, std::span<const std::string_view> words,
                                 const Outcome& stop, const ParseContext* context = nullptr);

}  // namespace cmdline::detail
