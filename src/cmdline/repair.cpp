// What the user may have meant. From the facts of a stopped parse, propose
// edits of the command line (a name for a typo, an option moved to its
// command, a value joined to its option, a '--'), and offer one only once the
// line it proposes parses with the same grammar, and every word the user
// typed keeps the argument the user gave it to. An agent follows a tip
// literally; a tip that led anywhere else would be worse than none.
//
// Exact before near: a name that exists exactly elsewhere (a command one
// level up or down, an option of another level, a positional given as
// --name) is tried before any similar name at the same level, and where a
// word names something exactly anywhere, no similar name is offered at all.
#include "repair.hpp"

#include <algorithm>
#include <deque>

#include "line_edits.hpp"
#include "matches_builder.hpp"
#include "names.hpp"
#include "quoting.hpp"
#include "reader.hpp"
#include "shown.hpp"
#include "similarity.hpp"
#include "text.hpp"
#include "values.hpp"

namespace cmdline::detail {

namespace {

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

// --- the grammar, as tips may name it

template <class Visit>
void for_each_shown_option(const Command& command, Visit visit) {
  for (const Arg* arg : shown(command).options) visit(*arg);
}

// Shown commands below `command`, each with the commands that lead to it.
template <class Visit>
void for_each_shown_descendant(const Command& command, std::vector<const Command*>& trail,
                               Visit visit) {
  for (const Command& sub : command.subcommands) {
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

std::optional<Named> named(std::string_view word) {
  const std::string_view shown = option_spelling(word);
  if (shown.empty()) return std::nullopt;
  const bool is_long = shown.starts_with("--");
  return Named{shown, shown.substr(is_long ? 2 : 1), is_long};
}

bool is_short_flag_anywhere(const Command& root, char letter) {
  return any_command(root, [&](const Command& c) {
    return std::ranges::any_of(
               c.args,
               [&](const Arg& arg) { return arg.short_name == letter && !arg.takes_value(); }) ||
           std::ranges::any_of(builtin::options_of(c),
                               [&](const Arg* arg) { return arg->short_name == letter; });
  });
}

std::size_t longest_option_name(const Command& command) {
  std::size_t longest = 0;
  for (const Arg& arg : command.args) longest = std::max(longest, arg.long_name.size());
  for (const Command& sub : command.subcommands) {
    longest = std::max(longest, longest_option_name(sub));
  }
  return longest;
}

// Whether `word` names an option of any command in the tree, hidden ones
// and the built-ins included: such a word is never offered as data.
bool names_any_option(const Command& root, std::string_view word) {
  const Word classified = classify(word);
  if (classified.kind == WordKind::Long) {
    return any_command(root,
                       [&](const Command& c) { return find_long(c, classified.name) != nullptr; });
  }
  if (classified.kind != WordKind::Short) return false;
  if (classified.name.size() == 1) {
    return any_command(
        root, [&](const Command& c) { return find_short(c, classified.name[0]) != nullptr; });
  }
  // A group: only if every letter is a flag somewhere.
  return std::ranges::all_of(classified.name,
                             [&](char letter) { return is_short_flag_anywhere(root, letter); });
}

// Tips and candidates are built member by member, from values made first,
// never as one braced aggregate: when memory runs out in a later member's
// initialiser, g++ 12 destroys an earlier member twice.
std::vector<std::string> names_of(std::string name) {
  std::vector<std::string> names;
  names.push_back(std::move(name));
  return names;
}

std::vector<std::string> names_of(std::string first, std::string second) {
  std::vector<std::string> names;
  names.reserve(2);
  names.push_back(std::move(first));
  names.push_back(std::move(second));
  return names;
}

Tip make_tip(Hint hint, std::vector<std::string> names, std::string_view word = {}) {
  Tip tip{.hint = hint};
  tip.names = std::move(names);
  tip.word = word;
  return tip;
}

Candidate make_candidate(Tip tip, Repair repair, Words words, std::size_t edited,
                         bool shows = false) {
  Candidate candidate{.tip = {.hint = tip.hint}, .repair = repair};
  candidate.tip = std::move(tip);
  candidate.words = std::move(words);
  candidate.edited = edited;
  candidate.shows = shows;
  return candidate;
}

// The candidate holds when the user's word at `at` lands in the argument
// `id` of the command `depth` levels below the root.
Candidate landing(Candidate candidate, std::size_t at, std::size_t depth, std::string_view id) {
  candidate.value_at = at;
  candidate.depth = depth;
  candidate.id = id;
  return candidate;
}

// A name a word may be a slip of, and whether a tip may name it.
struct Name {
  std::string_view name;
  bool shown;
};

// The shown names `typed` is nearest a slip of. None when nothing is a slip,
// when a hidden name is as near (a slip of it must not lead elsewhere), or
// when two slips are needed and more than one name is that near.
std::vector<std::string_view> slipped(std::string_view typed, const std::vector<Name>& names) {
  const SlipCounter counter(typed);
  std::size_t best = 3;
  std::vector<std::size_t> counts;
  counts.reserve(names.size());
  for (const Name& name : names) {
    counts.push_back(counter.slips(name.name));
    if (counts.back() < best && counts.back() <= slips_allowed(name.name)) best = counts.back();
  }
  std::vector<std::string_view> near;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Name& name = names[i];
    if (best > 2 || counts[i] != best) continue;
    if (!name.shown) return {};
    if (std::ranges::find(near, name.name) == near.end()) near.push_back(name.name);
  }
  if (best == 2 && near.size() > 1) return {};
  return near;
}

// What all the searches of one error share.
struct Context {
  const Command& root;
  std::span<const std::string_view> typed;
  bool typed_display = false;      // the user asked for help or version somewhere
  std::deque<std::string> made{};  // words the repairs made; views point here
  int budget = 32;                 // parses left for checking
  const Arg* refuses_negative = nullptr;
};

// Whether the matches hold the candidate's value where the user meant it.
bool lands(Matches matches, const Candidate& candidate) {
  if (candidate.value_at == no_word) return true;
  for (std::size_t depth = 0; depth < candidate.depth; ++depth) {
    auto sub = matches.take_subcommand();
    if (!sub) return false;
    matches = std::move(sub->second);
  }
  const Matches::Entry* entry = matches.find(candidate.id);
  return entry != nullptr && entry->position == candidate.value_at;
}

// One search for a stopped line: its candidates, in order of preference,
// each checked as it is made; the first that holds ends it.
class Search {
 public:
  Search(Context& context, const Words& words, const Stop& stop, int depth)
      : context_(context),
        root_(context.root),
        words_(words),
        stop_(stop),
        depth_(depth),
        command_(*stop.levels.back().command) {}

  std::optional<Correction> run() {
    switch (stop_.fault.problem) {
      case Problem::UnexpectedArgument:
        if (stop_.in_help) break;
        if (stop_.pending != nullptr) {
          join_value();
        } else if (named_option()) {
          unknown_option();
        } else {
          surplus_word();
        }
        break;
      case Problem::UnrecognizedSubcommand:
        unknown_subcommand();
        break;
      case Problem::UnexpectedValue:
        flag_with_value();
        break;
      default:
        break;
    }
    if (found_) return std::move(found_);
    return std::move(partial_);
  }

 private:
  std::string_view word() const { return words_[stop_.at]; }
  bool named_option() const {
    return stop_.double_dash == no_word && classify(word()).kind != WordKind::Plain;
  }
  std::size_t depth_of_command() const { return stop_.levels.size() - 1; }
  std::string path(std::size_t through) const {
    return command_path(root_, context_.typed, stop_.levels, through);
  }
  std::string_view made(std::string text) { return context_.made.emplace_back(std::move(text)); }

  // Checks a candidate unless one was found already.
  void offer(Candidate candidate) {
    if (found_ || context_.budget <= 0) return;
    --context_.budget;
    auto outcome = read(root_, candidate.words);
    if (outcome) {
      if (!makes_command_data(*outcome, candidate) && lands(std::move(*outcome), candidate)) {
        accept(candidate, std::nullopt);
      }
      return;
    }
    const Stop& next = outcome.error();
    // The repaired words are right but the line stops short of what its
    // command needs: what to add is for the user to say, and that
    // command's help says what it takes.
    if (incomplete(next, candidate.words.size())) {
      candidate.words.resize(next.levels.back().at + 1);
      candidate.words.push_back(made(long_spelling(builtin::help)));
      candidate.value_at = no_word;
      candidate.shows = true;
      offer(std::move(candidate));
      return;
    }
    if (next.is_display()) {
      if (candidate.shows || context_.typed_display || stop_.in_help)
        accept(candidate, std::nullopt);
      return;
    }
    // The repair put a negative number where it was meant, and its
    // argument refused it: that is the reason to tell, if nothing works.
    if (depth_ == 0 && candidate.value_at != no_word && next.at == candidate.value_at &&
        next.fault.problem == Problem::InvalidValue && is_negative_number(word())) {
      context_.refuses_negative = next.fault.arg;
    }
    // A later word fails too: repair it as well, up to three edits in all.
    if (next.at == no_word || next.at <= candidate.edited) return;
    if (depth_ < 2) {
      Search rest(context_, candidate.words, next, depth_ + 1);
      if (auto more = rest.run()) {
        if (!more->partial) {
          accept(candidate, std::move(more));
        } else if (!partial_) {
          partial_ = joined(candidate, std::move(*more));
        }
        return;
      }
    }
    // Where the rest cannot be mended, the tip still holds for this word: the
    // repaired line reads further, up to a word the repair did not touch,
    // and no value had to land anywhere. It comes without a line to run.
    if (!partial_ && next.at > stop_.at && candidate.value_at == no_word) {
      partial_ = joined(candidate, Correction{.partial = true});
    }
  }

  static Correction joined(const Candidate& candidate, Correction rest) {
    Correction correction{.partial = rest.partial};
    correction.tips.push_back(candidate.tip);
    correction.tips.insert(correction.tips.end(), rest.tips.begin(), rest.tips.end());
    correction.repairs.push_back(candidate.repair);
    correction.repairs.insert(correction.repairs.end(), rest.repairs.begin(), rest.repairs.end());
    if (!rest.partial) correction.words = std::move(rest.words);
    return correction;
  }

  // Whether the repaired line reads a word after the edit that names a
  // command anywhere as a value: "ulk live setup commune" is no perch named
  // "commune" for "ulk setup".
  bool makes_command_data(const Matches& matches, const Candidate& candidate) const {
    for (const Matches* level = &matches; level != nullptr;
         level = MatchesBuilder::subcommand_of(*level)) {
      for (const Matches::Entry& entry : MatchesBuilder::entries(*level)) {
        if (!entry.explicit_ || entry.position <= candidate.edited) continue;
        const std::string_view word = candidate.words[entry.position];
        if (any_command(root_, [&](const Command& c) { return c.answers_to(word); })) return true;
      }
    }
    return false;
  }

  static bool incomplete(const Stop& stop, std::size_t words) {
    if (stop.fault.problem == Problem::ValueRequired) return stop.at + 1 == words;
    return stop.at == no_word && (stop.fault.problem == Problem::MissingRequired ||
                                  stop.fault.problem == Problem::MissingSubcommand ||
                                  stop.fault.problem == Problem::HelpWhenEmpty);
  }

  // A tip with no line to run: several names are as near.
  void tip_only(Tip tip) {
    if (partial_) return;
    Correction correction{.partial = true};
    correction.tips.push_back(std::move(tip));
    partial_ = std::move(correction);
  }

  void accept(const Candidate& candidate, std::optional<Correction> rest) {
    Correction correction;
    correction.tips.push_back(candidate.tip);
    correction.repairs.push_back(candidate.repair);
    if (rest) {
      correction.tips.insert(correction.tips.end(), rest->tips.begin(), rest->tips.end());
      correction.repairs.insert(correction.repairs.end(), rest->repairs.begin(),
                                rest->repairs.end());
      correction.words = std::move(rest->words);
    } else {
      // Only a line that can be typed as shown is offered (and copied).
      correction.words = offered_line(root_, candidate.words);
    }
    found_ = std::move(correction);
  }

  // A word after an option that needs a value: it stays that option's value.
  void join_value() {
    // A word that names an option somewhere, with one dash or two, was
    // meant as that option, not as this one's value.
    if (reads_as_option_name(word())) return;
    const Arg& option = *stop_.pending;
    const std::size_t option_at = stop_.at - 1;
    const std::string_view typed = words_[option_at];
    // A lone option is spelled in full; a group keeps its letters.
    const bool lone = !option_spelling(typed).empty();
    const std::string_view joined =
        made((lone ? spelled(option) : std::string(typed)) + "=" + std::string(word()));
    offer(
        landing(make_candidate(make_tip(Hint::PassAsOptionValue, names_of(spelled(option)), word()),
                               {RepairKind::JoinValue, option_at},
                               replaced(words_, option_at, 2, {joined}), option_at),
                option_at, depth_of_command(), option.id));
  }

  void unknown_option() {
    // "-deferred": one dash where two were meant, tried before the word is
    // read as letters.
    if (one_dash_long()) return;
    const std::optional<Named> option = named(word());
    if (option) {
      option_of_subcommand(*option);
      option_of_parent(*option);
      if (option->is_long) {
        positional_by_name(*option);
        subcommand_not_option(*option);
      } else {
        long_option_of_letter(*option);
      }
      // A word that names an option, exactly or nearly, is never data.
      if (exact_anywhere(*option) || similar_option(*option)) return;
    }
    pass_as_value();
  }

  // "-deferred" or "-deferd=x" for "--deferred": the word with a second
  // dash, where its name is a long option of the command or a slip of one.
  bool one_dash_long() {
    const std::string_view typed = word();
    if (classify(typed).kind != WordKind::Short || typed.size() < 3) return false;
    const std::string_view name = split_value(typed.substr(1)).name;
    if (name.size() < 2) return false;
    const Arg* arg = find_long(command_, name);
    if (arg == nullptr) {
      const std::vector<std::string_view> near = slipped(name, long_names());
      if (near.size() == 1) arg = find_long(command_, near.front());
    }
    if (arg == nullptr || arg->hidden) return false;
    offer_option(*arg);
    return true;
  }

  // Whether a hyphen word, with one dash or two, names an option somewhere
  // (or a group of letters that are all options somewhere).
  bool reads_as_option_name(std::string_view typed) const {
    if (names_any_option(root_, typed)) return true;
    const std::size_t start = typed.find_first_not_of('-');
    if (start == std::string_view::npos || start == 0) return false;
    const std::string_view bare = split_value(typed.substr(start)).name;
    return !bare.empty() &&
           any_command(root_, [&](const Command& c) { return find_long(c, bare) != nullptr; });
  }

  // Whether a hyphen word can only be data: a dash followed by a digit, a
  // blank or punctuation, or a word longer than any option's name.
  bool reads_as_data(std::string_view typed) const {
    if (typed.size() < 2) return true;
    const char first = typed[1];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (!letter) return true;
    // A blank or punctuation anywhere: no option's name has one.
    if (!is_plain(typed.substr(1), "-_")) return true;
    return typed.size() - 1 > longest_option_name(root_);
  }

  bool exact_anywhere(const Named& option) const {
    if (!option.is_long) {
      return any_command(
          root_, [&](const Command& c) { return find_short(c, option.name.front()) != nullptr; });
    }
    return names_shown_command(root_, option.name) || any_command(root_, [&](const Command& c) {
             return find_long(c, option.name) != nullptr;
           });
  }

  bool matches_option(const Arg& arg, const Named& option) const {
    return option.is_long ? arg.long_name == option.name
                          : arg.short_name != '\0' && arg.short_name == option.name.front();
  }

  // How many words the option took with it: its value too, when it takes
  // the next word and there is one.
  std::size_t words_of(const Arg& arg) const {
    return takes_next_word(arg, word()) && stop_.at + 1 < words_.size() ? 2 : 1;
  }

  // An option given before the command that has it: moved after that
  // command's name, where the line names it later on.
  void option_of_subcommand(const Named& option) {
    std::vector<const Command*> trail;
    for_each_shown_descendant(
        command_, trail, [&](const Command& owner, const std::vector<const Command*>& steps) {
          const Arg* arg = nullptr;
          for (const Arg* a : shown(owner).options) {
            if (arg == nullptr && a->action != Action::Help && matches_option(*a, option)) arg = a;
          }
          if (arg == nullptr) return;
          const std::size_t count = words_of(*arg);
          // The names of the path, in order, after the option and its value.
          std::size_t next = stop_.at + count;
          for (const Command* step : steps) {
            while (next < words_.size() && !step->answers_to(words_[next])) ++next;
            if (next == words_.size()) return;
            ++next;
          }
          std::string shown = path(depth_of_command());
          for (const Command* step : steps) shown += " " + std::string(step->name);
          Words line = moved(words_, stop_.at, count, next);
          const std::size_t lands_at = next - count;
          offer(landing(
              make_candidate(make_tip(Hint::OptionOfSubcommand,
                                      names_of(std::string(option.shown), std::move(shown))),
                             {RepairKind::MoveWord, stop_.at}, std::move(line),
                             lands_at + count - 1),
              arg->takes_value() ? lands_at + count - 1 : no_word,
              depth_of_command() + steps.size(), arg->id));
        });
  }

  // An option of a command higher up, given after a subcommand: moved
  // there; a help or version request stands alone.
  void option_of_parent(const Named& option) {
    for (std::size_t level = stop_.levels.size() - 1; level-- > 0;) {
      const Command& owner = *stop_.levels[level].command;
      const Arg* arg = nullptr;
      for_each_shown_option(owner, [&](const Arg& a) {
        if (arg == nullptr && matches_option(a, option)) arg = &a;
      });
      if (arg == nullptr) continue;
      const std::size_t owner_at = stop_.levels[level].at;
      Candidate candidate = make_candidate(
          make_tip(Hint::OptionOfParent, names_of(std::string(option.shown), path(level))),
          {RepairKind::MoveWord, stop_.at}, {}, 0);
      if (arg->action == Action::Help || arg->action == Action::Version) {
        candidate.repair.kind = RepairKind::ReplaceLine;
        candidate.words.assign(words_.begin(),
                               words_.begin() + static_cast<std::ptrdiff_t>(owner_at + 1));
        candidate.words.push_back(made(spelled(*arg)));
        candidate.shows = true;
      } else {
        const std::size_t count = words_of(*arg);
        candidate.words = moved(words_, stop_.at, count, owner_at + 1);
        candidate.edited = stop_.at;
        candidate.value_at = arg->takes_value() ? owner_at + count : no_word;
        candidate.depth = level;
        candidate.id = arg->id;
      }
      candidate.edited = std::max(candidate.edited, candidate.words.size() - 1);
      offer(std::move(candidate));
      return;
    }
  }

  // "--id bob" where <ID> is a positional: the value alone, in its place.
  void positional_by_name(const Named& option) {
    const NameValue typed = split_value(word());
    for (const Arg& arg : command_.args) {
      if (!arg.is_positional() || arg.hidden) continue;
      // The same name but for letter case and separators, as slips count.
      if (slips(option.name, arg.id) != 0 && slips(option.name, detail::value_name(arg)) != 0) {
        continue;
      }
      Candidate candidate =
          landing(make_candidate(make_tip(Hint::PositionalByName,
                                          names_of(std::string(option.shown), placeholder(arg))),
                                 {RepairKind::RemoveWord, stop_.at}, {}, stop_.at),
                  stop_.at, depth_of_command(), arg.id);
      std::string_view value;
      if (typed.value) {
        value = *typed.value;
        candidate.repair.kind = RepairKind::ReplaceWord;
        candidate.words = replaced(words_, stop_.at, 1, {value});
      } else if (stop_.at + 1 < words_.size()) {
        value = words_[stop_.at + 1];
        candidate.words = replaced(words_, stop_.at, 1, {});
      }
      // A value that reads as an option would need more than this repair.
      if (value.empty() || classify(value).kind != WordKind::Plain) return;
      offer(std::move(candidate));
      return;
    }
  }

  // "--send": a subcommand written as an option.
  void subcommand_not_option(const Named& option) {
    if (word().size() != option.shown.size()) return;
    const Command* sub = shown_subcommand(command_, option.name);
    if (sub == nullptr) return;
    offer(make_candidate(make_tip(Hint::SubcommandNotOption,
                                  names_of(std::string(option.shown), std::string(sub->name))),
                         {RepairKind::ReplaceWord, stop_.at},
                         replaced(words_, stop_.at, 1, {sub->name}), stop_.at));
  }

  // "-v" where no such letter exists but exactly one long option of the
  // command starts with it: that option, never one that differs in case.
  void long_option_of_letter(const Named& option) {
    const Arg* only = nullptr;
    int count = 0;
    for_each_shown_option(command_, [&](const Arg& arg) {
      if (!arg.long_name.empty() && arg.long_name.front() == option.name.front()) {
        only = &arg;
        ++count;
      }
    });
    if (count != 1) return;
    offer_option(*only);
  }

  // Whether any option of the command is near the word.
  bool similar_option(const Named& option) {
    if (!option.is_long) {
      // A short option is only ever mistaken in its case (-v for -V).
      const char letter = option.name.front();
      const char other = ascii_lower(letter) == letter ? ascii_upper(letter) : ascii_lower(letter);
      const Arg* arg = find_short(command_, other);
      if (arg == nullptr || arg->hidden) return false;
      offer_option(*arg, short_spelling(*arg));
      return true;
    }
    const std::vector<std::string_view> near = slipped(option.name, long_names());
    if (near.size() == 1) offer_option(*find_long(command_, near.front()));
    // Several as near: none is offered, and the word is still no data.
    return !near.empty();
  }

  // Every long name of the command, hidden ones too (a slip of a hidden
  // name leads nowhere), and the built-ins.
  std::vector<Name> long_names() const {
    std::vector<Name> names;
    for (const Arg& arg : command_.args) {
      if (!arg.long_name.empty()) names.push_back({arg.long_name, !arg.hidden});
    }
    for (const Arg* arg : builtin::options_of(command_)) names.push_back({arg->long_name, true});
    return names;
  }

  // The word replaced by `arg`, its "=value" kept.
  void offer_option(const Arg& arg, std::string spelling = {}) {
    if (spelling.empty()) spelling = long_spelling(arg);
    const std::string_view typed = made(spelling + std::string(split_value(word()).tail));
    offer(make_candidate(make_tip(Hint::SimilarArgument, names_of(std::move(spelling))),
                         {RepairKind::ReplaceWord, stop_.at},
                         replaced(words_, stop_.at, 1, {typed}), stop_.at,
                         arg.action == Action::Help || arg.action == Action::Version));
  }

  // "--" before a hyphen word meant as a positional's value ("-5", "-x");
  // never for a word written as a long option, nor one that names an
  // option anywhere, and never where a later word would turn from an
  // option into data.
  void pass_as_value() {
    const Arg* positional = stop_.free_positional;
    if (positional == nullptr || stop_.double_dash != no_word ||
        classify(word()).kind == WordKind::Long || !reads_as_data(word())) {
      return;
    }
    for (std::size_t i = stop_.at; i < words_.size(); ++i) {
      if (words_[i] == "--" || names_any_option(root_, words_[i])) return;
    }
    offer(
        landing(make_candidate(make_tip(Hint::PassAsValue, names_of(display(*positional)), word()),
                               {RepairKind::InsertDoubleDash, stop_.at},
                               replaced(words_, stop_.at, 0, {"--"}), stop_.at),
                stop_.at + 1, depth_of_command(), positional->id));
  }

  // A word no positional takes.
  void surplus_word() {
    const std::string_view typed = word();
    // "ulk -- send": the '--' stands in the way of the subcommand.
    if (stop_.double_dash != no_word && shown_subcommand(command_, typed) != nullptr) {
      offer(make_candidate(make_tip(Hint::RemoveDoubleDash, names_of(std::string(typed))),
                           {RepairKind::RemoveWord, stop_.double_dash},
                           replaced(words_, stop_.double_dash, 1, {}), stop_.double_dash));
    }
    // "ulk doctor help": help comes before the command it explains.
    if (typed == builtin::help_command && stop_.levels.size() > 1) {
      const std::size_t parent = stop_.levels.size() - 2;
      Words line(words_.begin(),
                 words_.begin() + static_cast<std::ptrdiff_t>(stop_.levels[parent].at + 1));
      line.push_back(builtin::help_command);
      line.push_back(words_[stop_.levels.back().at]);
      offer(make_candidate(make_tip(Hint::HelpBeforeCommand, names_of(path(depth_of_command()))),
                           {RepairKind::ReplaceLine, stop_.at}, std::move(line), stop_.at, true));
    }
    if (stop_.double_dash == no_word) option_without_dashes(false);
  }

  // "ulk version", "ulk list all": an option of this command (or, for a
  // word where a subcommand stands, of one above) written without dashes.
  void option_without_dashes(bool with_parents) {
    // "period=600" for "--period=600": the name before '=', for an option
    // that takes a value.
    const NameValue split = split_value(word());
    const std::string_view typed = split.name;
    const std::string_view value = split.tail;
    for (std::size_t level = stop_.levels.size(); level-- > 0;) {
      const Arg* found = nullptr;
      for_each_shown_option(*stop_.levels[level].command, [&](const Arg& arg) {
        if (found == nullptr && !arg.long_name.empty() && arg.long_name == typed &&
            (value.empty() || arg.takes_value())) {
          found = &arg;
        }
      });
      if (found != nullptr) {
        const std::string spelling = long_spelling(*found);
        offer(make_candidate(make_tip(Hint::OptionNotWord, names_of(std::string(typed), spelling)),
                             {RepairKind::ReplaceWord, stop_.at},
                             replaced(words_, stop_.at, 1, {made(spelling + std::string(value))}),
                             stop_.at,
                             found->action == Action::Help || found->action == Action::Version));
        return;
      }
      if (!with_parents) return;
    }
  }

  // "--deferred=1": a flag given a value. "On" is the flag alone; "off" is
  // the flag left out, which is for the user to do.
  void flag_with_value() {
    const Arg* flag = stop_.fault.arg;
    const std::string_view spelling = option_spelling(word());
    if (flag == nullptr || spelling.empty() || flag->hidden) return;
    std::string value(stop_.fault.word);
    std::ranges::transform(value, value.begin(), ascii_lower);
    const std::string shown = spelled(*flag);
    if (value == "1" || value == "true" || value == "yes" || value == "on") {
      offer(make_candidate(make_tip(Hint::FlagAlone, names_of(shown)),
                           {RepairKind::ReplaceWord, stop_.at},
                           replaced(words_, stop_.at, 1, {made(shown)}), stop_.at));
    } else if (value == "0" || value == "false" || value == "no" || value == "off") {
      tip_only(make_tip(Hint::FlagLeftOut, names_of(shown)));
    }
  }

  void unknown_subcommand() {
    const std::string_view typed = word();
    command_one_level_up();
    nested_subcommand();
    if (!stop_.in_help) option_without_dashes(true);
    // A word that names a command anywhere, hidden or shown, or an option,
    // never falls through to a name that only looks like it here.
    if (any_command(root_, [&](const Command& c) {
          return c.answers_to(typed) || find_long(c, typed) != nullptr;
        })) {
      return;
    }
    std::vector<Name> names;
    for (const Command& sub : command_.subcommands) {
      names.push_back({sub.name, is_shown(sub)});
      if (!sub.hidden_alias.empty()) names.push_back({sub.hidden_alias, false});
    }
    if (builtin::has_help_command(command_)) names.push_back({builtin::help_command, true});
    const std::vector<std::string_view> near = slipped(typed, names);
    const std::vector<std::string> listed(near.begin(), near.end());
    if (near.size() == 1) {
      offer(make_candidate(make_tip(Hint::SimilarSubcommands, listed),
                           {RepairKind::ReplaceWord, stop_.at},
                           replaced(words_, stop_.at, 1, {near.front()}), stop_.at,
                           near.front() == builtin::help_command));
    } else if (near.size() > 1) {
      tip_only(make_tip(Hint::SimilarSubcommands, listed));
    }
  }

  // "ulk live setup": a command of a level above, given below it.
  void command_one_level_up() {
    const std::size_t last = stop_.levels.size() - 1;
    for (std::size_t level = last; level-- > 0;) {
      if (shown_subcommand(*stop_.levels[level].command, word()) == nullptr) continue;
      // Only the names of the levels in between stand in the way.
      for (std::size_t i = level + 1; i <= last; ++i) {
        if (stop_.levels[i].at != stop_.at - (last + 1 - i)) return;
      }
      const std::size_t from = stop_.levels[level + 1].at;
      offer(make_candidate(
          make_tip(Hint::CommandOneLevelUp, names_of(std::string(word()), path(level))),
          {RepairKind::RemoveWord, from}, replaced(words_, from, stop_.at - from, {}), from));
      return;
    }
  }

  // "ulk start": a command of a level below, given without its parents.
  void nested_subcommand() {
    std::vector<std::pair<std::string, Words>> found;
    std::vector<const Command*> trail;
    for_each_shown_descendant(
        command_, trail, [&](const Command& below, const std::vector<const Command*>& steps) {
          if (steps.size() < 2 || below.name != word()) return;
          std::string shown = path(depth_of_command());
          Words line(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(stop_.at));
          for (const Command* step : steps) {
            shown += " " + std::string(step->name);
            line.push_back(step->name);
          }
          // "start live": the parents' names typed after it are the same
          // words in the wrong order, not data.
          std::size_t rest = stop_.at + 1;
          for (std::size_t i = 0;
               i + 1 < steps.size() && rest < words_.size() && steps[i]->answers_to(words_[rest]);
               ++i) {
            ++rest;
          }
          if (rest != stop_.at + steps.size()) rest = stop_.at + 1;
          line.insert(line.end(), words_.begin() + static_cast<std::ptrdiff_t>(rest), words_.end());
          found.emplace_back(std::move(shown), std::move(line));
        });
    std::vector<std::string> paths;
    for (const auto& [shown, line] : found) paths.push_back(shown);
    for (auto& [shown, line] : found) {
      // The last word the edit wrote: the path's last name.
      std::size_t edited = stop_.at;
      while (edited + 1 < line.size() && line[edited] != word()) ++edited;
      offer(make_candidate(make_tip(Hint::NestedSubcommand, paths),
                           {RepairKind::InsertPath, stop_.at}, std::move(line), edited));
    }
  }

  Context& context_;
  const Command& root_;
  const Words& words_;
  const Stop& stop_;
  int depth_;
  const Command& command_;
  std::optional<Correction> found_;
  std::optional<Correction> partial_;  // tips that mend this word, though not the line
};

}  // namespace

Suggestion suggest(const Command& root, std::span<const std::string_view> words, const Stop& stop) {
  if (stop.at == no_word || stop.at >= words.size()) return {};
  Context context{.root = root, .typed = words};
  context.typed_display = std::ranges::any_of(words.subspan(1), builtin::names_display);
  const Words line(words.begin(), words.end());
  Suggestion suggestion{.correction = Search(context, line, stop, 0).run()};
  if (!suggestion.correction || suggestion.correction->partial) {
    suggestion.refuses_negative = context.refuses_negative;
  }
  return suggestion;
}

}  // namespace cmdline::detail
