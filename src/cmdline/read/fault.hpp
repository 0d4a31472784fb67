// The facts of a problem met while reading a command line, and where the
// reading stood: what the repairs and the wording of errors start from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/names.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// What a raise site knows about a problem; `error_of` writes the sentence.
// Words are the user's (untrusted), names and arguments the grammar's.
enum class Problem : std::uint8_t {
  UnexpectedArgument,      // word; taken: what the positionals took, when none was left;
                           // arg: a number argument that refuses the word as negative
  UnrecognizedSubcommand,  // word
  MissingSubcommand,       // command, names (the subcommands)
  ValueRequired,           // arg
  UnexpectedValue,         // word, arg
  RepeatedArgument,        // arg
  Conflict,                // arg, other, in command-line order
  InvalidValue,            // word, arg, reason: what the argument takes
  InvalidUtf8,             // word, and arg unless the word stood for a subcommand
  MissingRequired,         // args
  MissingNeeded,           // arg: the one given, other: the one it needs
  MissingOneOf,            // args: the members of a group of which one is required
  // Not problems: a parse that ends in a display stops with one of these.
  HelpRequested,
  HelpWhenEmpty,
  VersionRequested,
};

// Whether a parse that stopped with `problem` ends in a display rather than
// an error: the problems listed last. Each makes an error of a display
// kind (is_display_kind), which errors.cpp checks while compiling.
[[nodiscard]] constexpr bool is_display_problem(Problem problem) {
  return problem >= Problem::HelpRequested;
}

// A positional that took a word before a surplus one arrived.
struct Taken {
  std::string_view word;
  const ArgRow* arg;
};

struct Fault {
  Problem problem;
  std::string_view word{};
  const ArgRow* arg = nullptr;
  const ArgRow* other = nullptr;
  std::string reason{};
  // The reason is the program's own check's (Arg::check), not the kind's.
  bool own_check = false;
  std::string_view command{};
  std::vector<std::string> names{};
  std::vector<const ArgRow*> args{};
  std::vector<Taken> taken{};
  // The command takes more words only after "--" (Arg::last).
  bool more_after_dashes = false;
  // For each of `args` that is required only unless others are given, what
  // would lift it ("unless '--anonymous' is given"); empty for the others.
  std::vector<std::string> unless{};
  // Where the word came from when not from the line: the variable that
  // gave it (the grammar's name), and the value read, which `word` views
  // (held here, since the environment's copy does not outlive the read).
  std::string_view variable{};
  std::shared_ptr<const std::string> held{};
  // The same for `other`, where a variable gave it (a conflict).
  std::string_view other_variable{};
  // Where the word stood: after '--' (data, whatever it looks like), or
  // among the names after `help`, after a command that has no subcommands.
  bool after_double_dash = false;
  bool in_help = false;
};

inline constexpr std::size_t no_word = static_cast<std::size_t>(-1);

// Everything a parse that ended without matches knows about why: the
// problem's facts and where the reading stood. Suggestions read it to
// propose repairs; errors.cpp words it.
struct Outcome {
  Fault fault;
  std::vector<Level> levels;                // the root first, the command concerned last
  std::size_t at = no_word;                 // the word at fault, when one is
  const ArgRow* pending = nullptr;          // the option that wanted that word as its value
  const ArgRow* free_positional = nullptr;  // the positional that would take the next word
  std::size_t double_dash = no_word;        // the '--' that ended option reading
  bool in_help = false;                     // stopped among the names after `help`
  bool help_usage = false;                  // the command concerned is `help` itself

  [[nodiscard]] bool is_display() const { return is_display_problem(fault.problem); }
};

}  // namespace cmdline::detail
