// The one reading of a command line. The parser, completion and the repairs
// behind the tips all drive this reader, so that which positional takes a
// word and where `help` leads are decided in one place; what a word is
// comes from words.hpp, which the reader and everything that looks at a
// word without reading the line ask alike.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "read/fault.hpp"
#include "read/words.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// Reads words one at a time, as the parser does, and tells at any point
// where the reading stands. A problem stops it: the Outcome holds the facts.
class Reader {
 public:
  // `context`: where the variables the grammar names are read, and the
  // program's checks; null: no variable is set, and no check given.
  Reader(const CommandRow& root, std::span<const std::string_view> words,
         const ParseContext* context = nullptr);
  // The levels point into the matches the reader holds.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads the words up to (not including) `end`; words[0] is the program.
  [[nodiscard]] std::optional<Outcome> read_to(std::size_t end);
  // The checks that need all of the last command's words, then the matches
  // (moved out: the reader is spent).
  [[nodiscard]] std::expected<Matches, Outcome> finish();

  // Where the reading stands after the words read so far.
  [[nodiscard]] const CommandRow& command() const { return *top().command; }
  [[nodiscard]] std::vector<Level> levels() const;
  // After `help`: the command the names read so far lead to; null before.
  [[nodiscard]] const CommandRow* help_target() const;
  // The option whose value the next word is.
  [[nodiscard]] const ArgRow* pending() const { return pending_; }
  // After "--", or after the first operand of a command whose options end
  // there (Command::interspersed).
  [[nodiscard]] bool options_ended() const {
    return double_dash_ != no_word || operands_at_ != no_word;
  }
  // The word at which a command whose options end at its first operand
  // took that operand; no_word before (or where "--" ended them first).
  [[nodiscard]] std::size_t operands_at() const { return operands_at_; }
  [[nodiscard]] std::size_t double_dash() const { return double_dash_; }
  // A trailing list has its first word: every word left is its.
  [[nodiscard]] bool in_trailing_list() const { return trailing_ != nullptr; }
  // The positional the next plain word goes to; null when none is left.
  [[nodiscard]] const ArgRow* free_positional() const;
  // Whether the command read last was given `id` on the line.
  [[nodiscard]] bool given(std::string_view id) const;
  [[nodiscard]] bool given(const ArgRow& arg) const;  // an argument of that command
  // Whether giving `arg` now would repeat it where it may not be: given
  // already, and no list.
  [[nodiscard]] bool would_repeat(const ArgRow& arg) const;
  [[nodiscard]] bool would_repeat(const ArgRow& arg, std::size_t owner) const;
  // The option a long name or a letter finds here: the command's own, or a
  // global one of a command above it.
  [[nodiscard]] FoundArg long_here(std::string_view name) const;
  [[nodiscard]] FoundArg short_here(char letter) const;
  // The negatable flag "no-NAME" turns off here.
  [[nodiscard]] FoundArg negated_here(std::string_view name) const;
  // The shown global options of the commands above the one read last,
  // which it accepts too, the root's first.
  [[nodiscard]] std::vector<FoundArg> globals_above() const;
  // Whether `arg`, given now, would conflict with an argument already given
  // to the command read last: the rule the end checks apply.
  [[nodiscard]] bool conflicts_with_given(const ArgRow& arg) const;

 private:
  // A command opened on the line. Its matches are built where the line's
  // matches will hold them (a subcommand's in its parent's), so that nothing
  // is moved when the line ends.
  struct CommandLevel {
    const CommandRow* command = nullptr;
    std::size_t at = 0;  // the word that named it
    Matches* matches = nullptr;
    std::size_t positionals = 0;  // positionals that took their word
    bool any_explicit = false;
  };

  [[nodiscard]] const CommandLevel& level(std::size_t index) const {
    return index < near_.size() ? near_[index] : far_[index - near_.size()];
  }
  [[nodiscard]] CommandLevel& level(std::size_t index) {
    return index < near_.size() ? near_[index] : far_[index - near_.size()];
  }
  // The option a name finds here: the command's own, or a global one above.
  template <class Find>
  [[nodiscard]] FoundArg find_here(Find&& find) const {
    return find_at_depth(
        depth_, [&](std::size_t i) -> const CommandRow& { return *level(i).command; }, find);
  }

  [[nodiscard]] const CommandLevel& top() const { return *top_; }
  [[nodiscard]] CommandLevel& top() { return *top_; }
  void open(const CommandRow& command, std::size_t at, Matches& matches);

  std::optional<Outcome> word(std::size_t at);
  std::optional<Outcome> help_word(std::size_t at);
  std::optional<Outcome> value_of_pending(std::string_view word, std::size_t at);
  std::optional<Outcome> long_option(const Word& word, std::size_t at);
  std::optional<Outcome> short_options(std::string_view word, std::size_t at);
  // `owner`: the level whose command declares the option (a global one's
  // may lie above the command read last).
  // `joined_by_equals`: the inline value came after '=' ("-c=x", not "-cx").
  std::optional<Outcome> apply(const ArgRow& arg, std::size_t owner,
                               std::optional<std::string_view> inline_value, std::size_t at,
                               bool joined_by_equals);
  void override_earlier(const ArgRow& arg, std::size_t owner);
  // The next word is a value of `arg` (of level `owner`, given at `at`),
  // which has `taken` words so far this time.
  void await_value(const ArgRow& arg, std::size_t owner, std::size_t at, std::uint32_t taken);
  [[nodiscard]] std::optional<Outcome> wrong_count() const;
  [[nodiscard]] bool requirement_lifted(const ArgRow& arg) const;
  [[nodiscard]] static std::string unless_clause(const CommandRow& command, const ArgRow& arg);
  // The default of `arg` of level `owner` as the line leaves it: the first
  // of its conditional defaults that holds, else its own; none without.
  [[nodiscard]] std::optional<std::string_view> default_in_effect(const CommandRow& command,
                                                                  std::size_t owner,
                                                                  const ArgRow& arg) const;
  std::optional<Outcome> store(const ArgRow& arg, std::size_t owner, std::string_view word,
                               std::size_t at);
  // The one way a value enters the matches, whatever its source: converted
  // by its argument's kind, judged by the program's check, then kept with
  // where it came from. The fault when it is refused.
  [[nodiscard]] std::optional<Fault> admit(const ArgRow& arg, std::size_t owner,
                                           std::string_view word, std::size_t at,
                                           ValueSource source);
  // The same for each piece of a word that the argument's delimiter splits.
  [[nodiscard]] std::optional<Fault> admit_pieces(const ArgRow& arg, std::size_t owner,
                                                  std::string_view word, std::size_t at,
                                                  ValueSource source);
  // Whether `arg` of the level `owner` counts as given to the rules: from
  // the line (a flag not turned off again) or from a variable.
  [[nodiscard]] bool counts(const ArgRow& arg, std::size_t owner) const;
  // The variable that gave `arg` its value, if one did.
  [[nodiscard]] std::string_view variable_of(const ArgRow& arg, std::size_t owner) const;
  [[nodiscard]] bool given(const ArgRow& arg, std::size_t owner) const;
  std::optional<Outcome> positional(std::string_view word, std::size_t at);
  std::optional<Outcome> descend(const CommandRow& sub, std::size_t at);
  std::optional<Outcome> checks(bool has_subcommand);

  [[nodiscard]] bool names_option(std::string_view word) const;
  void note_other_reading(std::string_view word, const Word& classified, std::size_t at);
  [[nodiscard]] Outcome stop(Fault fault, std::size_t at = no_word) const;
  [[nodiscard]] Outcome unknown(std::string_view shown, std::size_t at) const;
  [[nodiscard]] Outcome help(Problem problem, std::vector<Level> levels,
                             bool of_help = false) const;
  [[nodiscard]] Outcome no_positional_left(std::string_view word, std::size_t at) const;
  [[nodiscard]] std::optional<Outcome> repeated(const ArgRow& arg, std::size_t owner,
                                                std::size_t at) const;
  [[nodiscard]] std::optional<Outcome> first_conflict() const;
  // The variables' values for the arguments of level `owner` that the line
  // left out: its global options alone (read once the whole line is, since
  // a command below may still give them), or all its others.
  [[nodiscard]] std::optional<Outcome> from_environment(std::size_t owner, bool globals);
  [[nodiscard]] std::span<const NamedCheck> checks() const {
    return context_ == nullptr ? std::span<const NamedCheck>() : context_->checks;
  }
  [[nodiscard]] std::optional<Outcome> missing_required() const;
  [[nodiscard]] std::optional<Outcome> missing_needed() const;
  // The defaults of level `owner`: of its global options alone, or of all
  // its others, as from_environment.
  void fill_defaults(std::size_t owner, bool globals);

  std::span<const std::string_view> words_;
  const ParseContext* context_ = nullptr;
  std::size_t next_ = 1;
  Matches matches_;  // the root's, and through them every level's
  // The commands opened, the root first: a line rarely goes deeper than a
  // few, and those levels cost no allocation.
  std::array<CommandLevel, 4> near_{};
  std::vector<CommandLevel> far_;
  std::size_t depth_ = 0;
  CommandLevel* top_ = nullptr;  // the last opened, read at every word
  const ArgRow* pending_ = nullptr;
  std::size_t pending_owner_ = 0;
  std::size_t pending_at_ = no_word;
  std::uint32_t pending_taken_ = 0;  // the words it has taken this time
  // The word of an option that takes its value only after '=' and, given
  // none, took its missing value: the word after it may have been meant.
  std::size_t missing_value_at_ = no_word;
  std::size_t double_dash_ = no_word;
  std::size_t operands_at_ = no_word;
  const ArgRow* trailing_ = nullptr;
  bool maybe_misread_ = false;  // what Matches::maybe_misread says
  std::vector<Level>
      help_walk_;  // after `help`: the levels read, then the commands named; empty before
};

// The whole line read: matches, or where and why it stopped. Computes no
// tips and lays out no help, so that a suggested line is checked cheaply.
[[nodiscard]] std::expected<Matches, Outcome> read(const CommandRow& root,
                                                   std::span<const std::string_view> words,
                                                   const ParseContext* context = nullptr);

}  // namespace cmdline::detail
