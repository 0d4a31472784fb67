// Pieces shared by the engine's stages; not part of the public header.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fault.hpp"
#include "reader.hpp"
#include "ulk/cmdline/cmdline.hpp"
#include "utf8.hpp"

namespace cmdline::detail {

// --- untrusted words (escape.cpp)

// A quoted word is cut after this many characters as shown: enough to
// recognise it, too few for a huge word to flood a terminal or a log.
inline constexpr std::size_t shown_word_limit = 200;

struct Bounded {
  std::string text;  // escaped, ending in an ellipsis when cut
  bool cut = false;
};
[[nodiscard]] Bounded bounded(std::string_view word, std::size_t limit = shown_word_limit);

// --- messages with emphasised words (errors.cpp)
class Message {
 public:
  Message& text(std::string_view text);
  Message& emphasised(std::string_view text, Emphasis emphasis);
  // A trusted name (from the grammar) in single quotes, emphasised.
  Message& quoted(std::string_view name, Emphasis emphasis);
  // An untrusted word in single quotes, escaped and bounded; a cut word is
  // followed by its full length.
  Message& word(std::string_view word, Emphasis emphasis = Emphasis::Invalid);
  [[nodiscard]] StyledText done();  // leaves the message empty

 private:
  StyledText styled_;
};

// The last path component of words[0], as given; the root's name without one.
[[nodiscard]] std::string_view program_name(std::span<const std::string_view> words,
                                            const Command& root);

// A repair that was checked by parsing the line it proposes.
struct Correction {
  std::vector<Tip> tips;           // one explanation per edit
  std::vector<Repair> repairs;     // the edits, in the order they were made
  std::vector<std::string> words;  // the corrected line, program name first
};

// What the suggestions make of a stopped parse: the best checked
// correction, and, where none exists and the word at fault is a negative
// number that the argument it was meant for refuses, that argument.
struct Suggestion {
  std::optional<Correction> correction;
  const Arg* refuses_negative = nullptr;
};
[[nodiscard]] Suggestion suggest(const Command& root, std::span<const std::string_view> words,
                                 const Stop& stop);

// A command as messages name it: the program's name escaped, then the names
// of `levels` 1 to `through`.
[[nodiscard]] std::string command_path(const Command& root, std::span<const std::string_view> words,
                                       const std::vector<Level>& levels, std::size_t through);

// The error for a stopped parse: message, tips with their corrected line,
// usage and help path of the command concerned.
[[nodiscard]] Error error_for(const Command& root, std::span<const std::string_view> words,
                              const Stop& stop, bool lay_out_help);

// Whether `word` names an option of any command in the tree, hidden ones
// and the built-ins included: such a word is never offered as data.
[[nodiscard]] bool names_any_option(const Command& root, std::string_view word);

// Whether a word is shown exactly as typed (nothing escaped, nothing cut),
// so that it can be given back to be typed again.
[[nodiscard]] bool retypable(std::string_view word);

// A word as it is pasted into a POSIX shell: bare when it is safe so,
// else in single quotes ('\'' for a quote); "--name=" stays outside them.
[[nodiscard]] std::string shell_quoted(std::string_view word);

[[nodiscard]] ErrorKind kind_of(Problem problem);
// The error for `fault`, without a usage line (the parser adds the usage of
// the command concerned).
[[nodiscard]] Error error_of(const Fault& fault);
[[nodiscard]] StyledText tip_of(const Tip& tip);

// --- values (values.cpp)
[[nodiscard]] std::expected<Value, Fault> convert(const Arg& arg, std::string_view word);
[[nodiscard]] Value default_of(const Arg& arg);  // the grammar check vouches for it
// What a number argument takes: "a whole number from 0 to 4294967295 is
// expected, digits only".
[[nodiscard]] std::string expected_number(const Arg& arg);
[[nodiscard]] bool is_negative_number(std::string_view word);

// --- names (help.cpp)
// How an option is written on a command line: "--timeout", or "-m" when it
// has no long name. The other two give each name alone ("" when it has none).
[[nodiscard]] std::string spelled(const Arg& arg);
[[nodiscard]] std::string long_spelling(const Arg& arg);
[[nodiscard]] std::string short_spelling(const Arg& arg);
[[nodiscard]] std::string value_name(const Arg& arg);
// How a positional stands in a usage line: '<ID>', '[MODE]', '[MESSAGE]...'.
[[nodiscard]] std::string placeholder(const Arg& arg);
// How an argument is named in messages: '--timeout <TIMEOUT>', '<ID>', '--all'.
[[nodiscard]] std::string display(const Arg& arg);
// An argument's default as help shows it, "[default: listen]", unless its
// help text already states it (then empty); and the help text followed by
// that note.
[[nodiscard]] std::string default_note(const Arg& arg);
[[nodiscard]] std::string described(const Arg& arg);

// --- help layout (help.cpp)
// The usage without its "Usage: " heading; `path` is the command's full name.
[[nodiscard]] StyledText usage(const Command& command, std::string_view path);
[[nodiscard]] StyledText help_command_usage(std::string_view path);
// A usage broken between words so that "Usage: " and it fit `width`.
[[nodiscard]] StyledText wrapped_usage(StyledText usage, std::size_t width);
[[nodiscard]] std::string long_help(const Command& command, std::string_view path,
                                    Format format = {});
[[nodiscard]] std::string help_command_help(std::string_view path, Format format = {});
[[nodiscard]] std::string version_text(const Command& root);
[[nodiscard]] const Command* find_subcommand(const Command& command, std::string_view word);
// The option of `command` (hidden ones and the built-ins included) that a
// long name without its dashes, or a short letter, names; null for none.
[[nodiscard]] const Arg* find_long(const Command& command, std::string_view name);
[[nodiscard]] const Arg* find_short(const Command& command, char letter);

// --- suggestions (suggest.cpp)
[[nodiscard]] double jaro(std::string_view a, std::string_view b);
// The candidates similar to `word`, least similar first; letter case is not
// a difference (a name that differs only in case is the most similar).
[[nodiscard]] std::vector<std::string_view> similar(
    std::string_view word, const std::vector<std::string_view>& candidates);

}  // namespace cmdline::detail
