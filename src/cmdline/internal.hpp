// Pieces shared by the engine's stages; not part of the public header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// What a raise site knows about a problem; `error_of` writes the sentence.
// Words are the user's (untrusted), names and arguments the grammar's.
enum class Problem : std::uint8_t {
  UnexpectedArgument,      // word
  UnrecognizedSubcommand,  // word
  MissingSubcommand,       // command, names (the subcommands)
  ValueRequired,           // arg
  UnexpectedValue,         // word, arg
  RepeatedArgument,        // arg
  Conflict,                // arg, other, in command-line order
  InvalidNumber,           // word, arg, reason
  InvalidUtf8,             // word, and arg unless the word stood for a subcommand
  MissingRequired,         // args
};

enum class Hint : std::uint8_t {
  SimilarSubcommands,  // names, least similar first
  SimilarArgument,     // names: the one best option, spelled
  PassAsValue,         // word
  PassAsOptionValue,   // word, names: the option spelled
  RemoveDoubleDash,    // names: the subcommand
  NestedSubcommand,    // names: full command paths that have the word as a subcommand
  OptionOfSubcommand,  // names: the option spelled, then the command paths that have it
};

struct Tip {
  Hint hint;
  std::vector<std::string> names{};
  std::string_view word{};
};

struct Fault {
  Problem problem;
  std::string_view word{};
  const Arg* arg = nullptr;
  const Arg* other = nullptr;
  std::string reason{};
  std::string_view command{};
  std::vector<std::string> names{};
  std::vector<const Arg*> args{};
  std::vector<Tip> tips{};
};

[[nodiscard]] ErrorKind kind_of(Problem problem);
// The error for `fault`, without a usage line (the parser adds the usage of
// the command concerned).
[[nodiscard]] Error error_of(const Fault& fault);
[[nodiscard]] StyledText tip_of(const Tip& tip);

// --- values (values.cpp)
[[nodiscard]] std::expected<Value, Fault> convert(const Arg& arg, std::string_view word);
[[nodiscard]] Value default_of(const Arg& arg);  // the grammar check vouches for it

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
[[nodiscard]] std::string long_help(const Command& command, std::string_view path,
                                    Format format = {});
[[nodiscard]] std::string help_command_help(std::string_view path, Format format = {});
[[nodiscard]] std::string version_text(const Command& root);
[[nodiscard]] const Command* find_subcommand(const Command& command, std::string_view word);

// --- suggestions (suggest.cpp)
[[nodiscard]] double jaro(std::string_view a, std::string_view b);
// The candidates similar to `word`, least similar first; letter case is not
// a difference (a name that differs only in case is the most similar).
[[nodiscard]] std::vector<std::string_view> similar(
    std::string_view word, const std::vector<std::string_view>& candidates);

}  // namespace cmdline::detail
