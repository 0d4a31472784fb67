// The search for what the user meant, shared by the repairs of each kind
// of word: a candidate line is read again and kept only if it means what
// its tip says (Search::offer). The repairs themselves live by what they
// mend: command words (command_words.cpp), option names
// (option_names.cpp), values and their places (values.cpp).
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/shown.hpp"
#include "read/fault.hpp"
#include "repair/line_edits.hpp"
#include "repair/repair.hpp"
#include "text/similarity.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// A proposed line, and what must hold once it is parsed.
struct Candidate {
  Tip tip;
  Repair repair;
  Words words{};
  std::size_t edited = 0;  // the last index the edit touched, in `words`
  bool shows = false;      // meant to end in a help or version display
  // The word the user meant as a value, and the argument it must land in:
  // `id` of the command `depth` levels below the root.
  std::size_t value_at = no_word;
  std::size_t depth = 0;
  std::string_view id{};
};

// Tips and candidates are built member by member, from values made first,
// never as one braced aggregate: when memory runs out in a later member's
// initialiser, g++ 12 destroys an earlier member twice.
[[nodiscard]] std::vector<std::string> names_of(std::string name);
[[nodiscard]] std::vector<std::string> names_of(std::string first, std::string second);
[[nodiscard]] Tip make_tip(Hint hint, std::vector<std::string> names, std::string_view word = {});
[[nodiscard]] Candidate make_candidate(Tip tip, Repair repair, Words words, std::size_t edited,
                                       bool shows = false);
// The candidate holds when the user's word at `at` lands in the argument
// `id` of the command `depth` levels below the root.
[[nodiscard]] Candidate must_land(Candidate candidate, std::size_t at, std::size_t depth,
                                  std::string_view id);

// --- the grammar, as tips may name it

template <class Visit>
void for_each_shown_option(const CommandRow& command, Visit visit) {
  for (const ArgRow* arg : shown(command).options) visit(*arg);
}

// Shown commands below `command`, each with the commands that lead to it.
template <class Visit>
void for_each_shown_descendant(const CommandRow& command, std::vector<const CommandRow*>& trail,
                               Visit visit) {
  for (const CommandRow& sub : command.subcommands) {
    if (!is_shown(sub)) continue;
    trail.push_back(&sub);
    visit(sub, trail);
    for_each_shown_descendant(sub, trail, visit);
    trail.pop_back();
  }
}

// "--name" or "-x": the option a hyphen word names, and how it is spelled,
// as the reader classifies the word.
struct Named {
  std::string_view shown;  // "--name" (without "=value") or "-x"
  std::string_view name;   // without dashes
  bool is_long;
};
[[nodiscard]] std::optional<Named> named(std::string_view word);

// Whether `word` names an option of any command in the tree, hidden ones
// and the built-ins included: such a word is never offered as data.
[[nodiscard]] bool names_any_option(const CommandRow& root, std::string_view word);

// Whether `typed`, a slip away from `name`, is a word in its own right
// (the root's real_words) and so was meant as typed: its tip may name the
// name, but no line runs it in the typed word's place.
[[nodiscard]] bool is_real_word(const CommandRow& root, std::string_view typed,
                                std::string_view name);

// What all the searches of one error share.
struct Context {
  const CommandRow& root;
  std::span<const std::string_view> typed;
  bool typed_display = false;            // the user asked for help or version somewhere
  std::deque<std::string> kept_words{};  // words the repairs made; views point here
  int budget = 32;                       // parses left for checking
  const ArgRow* refuses_negative = nullptr;
  // What the user's line was read with (variables, the program's checks):
  // each proposed line is read with it too, so that a tip holds when run.
  const ParseContext* parse_context = nullptr;
};

// One search for a stopped line: its candidates, in order of preference,
// each checked as it is made; the first that holds ends it.
class Search {
 public:
  Search(Context& context, const Words& words, const Outcome& stop, int depth)
      : context_(context),
        root_(context.root),
        words_(words),
        stop_(stop),
        depth_(depth),
        command_(*stop.levels.back().command) {}

  [[nodiscard]] std::optional<Correction> run();

  // The line and where it stopped, as the repairs read them.
  [[nodiscard]] const CommandRow& root() const { return root_; }
  [[nodiscard]] const Words& words() const { return words_; }
  [[nodiscard]] const Outcome& stop() const { return stop_; }
  [[nodiscard]] std::string_view word() const { return words_[stop_.at]; }
  [[nodiscard]] const CommandRow& command() const { return command_; }
  [[nodiscard]] std::size_t depth_of_command() const { return stop_.levels.size() - 1; }
  // The command path as typed, down to the level `through`.
  [[nodiscard]] std::string path(std::size_t through) const;

  // A word a repair makes, kept for as long as the search's lines.
  std::string_view keep_word(std::string text) {
    return context_.kept_words.emplace_back(std::move(text));
  }
  // Checks a candidate unless one was found already: the one step every
  // repair's line goes through.
  void offer(Candidate candidate);
  // A tip with no line to run: several names are as near.
  void tip_only(Tip tip);

 private:
  [[nodiscard]] bool named_option() const;
  [[nodiscard]] bool makes_command_data(const Matches& matches, const Candidate& candidate) const;
  void accept(const Candidate& candidate, std::optional<Correction> rest);

  Context& context_;
  const CommandRow& root_;
  const Words& words_;
  const Outcome& stop_;
  int depth_;
  const CommandRow& command_;
  std::optional<Correction> found_;
  std::optional<Correction> partial_;  // tips that mend this word, though not the line
};

// --- the repairs, by the word they mend

// Command words (command_words.cpp): a subcommand name no command has; a
// word no positional takes.
void repair_subcommand_name(Search& s);
void repair_surplus_word(Search& s);

// Option names (option_names.cpp): a hyphen word no option of the command
// has; an option written without its dashes ("ulk list all"), looked for in
// the levels above too when `with_parents`.
void repair_option_name(Search& s);
void repair_option_without_dashes(Search& s, bool with_parents);
// Whether a hyphen word, with one dash or two, names an option somewhere.
[[nodiscard]] bool reads_as_option_name(const Search& s, std::string_view typed);

// Values and their places (values.cpp): a word after an option that wants
// a value; a flag given one; a hyphen word meant as a positional's value;
// a choice mistyped.
void repair_pending_value(Search& s);
void repair_flag_value(Search& s);
void repair_as_positional_value(Search& s);
void repair_before_last(Search& s);
void repair_unjoined_value(Search& s);
// A value that is a slip of one of its argument's choices.
void repair_choice(Search& s);

}  // namespace cmdline::detail
