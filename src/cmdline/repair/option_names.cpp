// Repairs of option names: an option of another level, a positional given
// as --name, a subcommand written as an option, a slip of a name, one dash
// for two, dashes left out.
#include <algorithm>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "read/values.hpp"
#include "read/words.hpp"
#include "repair/search.hpp"
#include "text/quoting.hpp"
#include "text/similarity.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

namespace {

bool matches_option(const ArgRow& arg, const Named& option) {
  return option.is_long ? arg.long_name == option.name
                        : arg.short_name != '\0' && arg.short_name == option.name.front();
}

// How many words the option took with it: its value too, when it takes
// the next word and there is one.
std::size_t words_of(const Search& s, const ArgRow& arg) {
  return takes_next_word(arg, s.word()) && s.stop().at + 1 < s.words().size() ? 2 : 1;
}

bool exact_anywhere(const Search& s, const Named& option) {
  if (!option.is_long) {
    return any_command(s.root(), [&](const CommandRow& c) {
      return find_short(c, option.name.front()) != nullptr;
    });
  }
  return names_shown_command(s.root(), option.name) ||
         any_command(s.root(),
                     [&](const CommandRow& c) { return find_long(c, option.name) != nullptr; });
}

// Every long name a line can give the command, hidden ones too (a slip of
// a hidden name leads nowhere), the "no-" names of its negatable flags, the
// built-ins, and the same of the global options above it. `no-` names live
// in `negations`, which the names point into.
std::vector<Name> long_names(const Search& s, std::vector<std::string>& negations) {
  std::vector<const ArgRow*> args;
  for (const ArgRow& arg : s.command().args) args.push_back(&arg);
  const std::span<const Level> levels = s.stop().levels;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    for (const ArgRow& arg : levels[i].command->args) {
      if (arg.global) args.push_back(&arg);
    }
  }
  negations.clear();
  negations.reserve(args.size());
  std::vector<Name> names;
  for (const ArgRow* arg : args) {
    if (arg->long_name.empty()) continue;
    names.push_back({arg->long_name, is_shown_arg(*arg)});
    if (arg->negatable) {
      negations.push_back(negated_spelling(*arg).substr(2));
      names.push_back({negations.back(), is_shown_arg(*arg)});
    }
  }
  for (const ArgRow& arg : builtin::options_of(s.command())) names.push_back({arg.long_name, true});
  return names;
}

// The option a long name finds where the line stopped: the command's own,
// or a global one of a command above it.
const ArgRow* long_here(const Search& s, std::string_view name) {
  return find_along(s.stop().levels, [&](const CommandRow& c) { return find_long(c, name); }).arg;
}

// The same for a name a line can give, "no-NAME" of a negatable flag
// included, and how it is spelled ("--no-cache").
struct Spelled {
  const ArgRow* arg = nullptr;
  std::string spelling;
};
Spelled spelled_here(const Search& s, std::string_view name) {
  if (const ArgRow* arg = long_here(s, name)) return {arg, long_spelling(*arg)};
  const ArgRow* flag =
      find_along(s.stop().levels, [&](const CommandRow& c) { return find_negated(c, name); }).arg;
  if (flag == nullptr) return {};
  return {flag, negated_spelling(*flag)};
}

// The word replaced by `arg`, its "=value" kept.
void offer_option(Search& s, const ArgRow& arg, std::string spelling = {}) {
  if (spelling.empty()) spelling = long_spelling(arg);
  const std::string_view typed = s.keep_word(spelling + std::string(split_value(s.word()).tail));
  s.offer(make_candidate(make_tip(Hint::SimilarArgument, names_of(std::move(spelling))),
                         {RepairKind::ReplaceWord, s.stop().at},
                         replaced(s.words(), s.stop().at, 1, {typed}), s.stop().at,
                         arg.is_builtin()));
}

// The option a name typed near it names; only its name, with no line to
// run, where the typed name is a word in its own right ("--there" for
// "--here").
void offer_near_option(Search& s, const Spelled& near, std::string_view typed) {
  if (is_real_word(s.root(), typed, std::string_view(near.spelling).substr(2))) {
    s.tip_only(make_tip(Hint::SimilarArgument, names_of(near.spelling)));
    return;
  }
  offer_option(s, *near.arg, near.spelling);
}

// "-deferred" or "-deferd=x" for "--deferred": the word with a second
// dash, where its name is a long option of the command or a slip of one.
bool one_dash_long(Search& s) {
  const std::string_view typed = s.word();
  if (classify(typed).kind != WordKind::Short || typed.size() < 3) return false;
  const std::string_view name = split_value(typed.substr(1)).name;
  if (name.size() < 2) return false;
  Spelled found = spelled_here(s, name);
  if (found.arg == nullptr) {
    std::vector<std::string> negations;
    const std::vector<std::string_view> near = slipped(name, long_names(s, negations));
    if (near.size() == 1) found = spelled_here(s, near.front());
  }
  if (found.arg == nullptr || !is_shown_arg(*found.arg)) return false;
  offer_near_option(s, found, name);
  return true;
}

// An option given before the command that has it: moved after that
// command's name, where the line names it later on.
void option_of_subcommand(Search& s, const Named& option) {
  std::vector<const CommandRow*> trail;
  for_each_shown_descendant(
      s.command(), trail,
      [&](const CommandRow& owner, const std::vector<const CommandRow*>& steps) {
        const ArgRow* arg = nullptr;
        for (const ArgRow* a : shown(owner).options) {
          if (arg == nullptr && a->action != Action::Help && matches_option(*a, option)) arg = a;
        }
        if (arg == nullptr) return;
        const std::size_t count = words_of(s, *arg);
        // The names of the path, in order, after the option and its value;
        // a word that names another command of a level on the way leads
        // elsewhere ("ulk --all live list" is no "ulk list --all").
        std::size_t next = s.stop().at + count;
        const CommandRow* level = &s.command();
        for (const CommandRow* step : steps) {
          while (next < s.words().size() && !step->answers_to(s.words()[next])) {
            if (std::ranges::any_of(level->subcommands, [&](const CommandRow& sub) {
                  return sub.answers_to(s.words()[next]);
                })) {
              return;
            }
            ++next;
          }
          if (next == s.words().size()) return;
          ++next;
          level = step;
        }
        std::string shown = s.path(s.depth_of_command());
        for (const CommandRow* step : steps) shown += " " + std::string(step->name);
        Words line = moved(s.words(), s.stop().at, count, next);
        const std::size_t lands_at = next - count;
        s.offer(must_land(
            make_candidate(make_tip(Hint::OptionOfSubcommand,
                                    names_of(std::string(option.shown), std::move(shown))),
                           {RepairKind::MoveWord, s.stop().at}, std::move(line),
                           lands_at + count - 1),
            arg->takes_value() ? lands_at + count - 1 : no_word,
            s.depth_of_command() + steps.size(), arg->id));
      });
}

// An option of a command higher up, given after a subcommand: a help or
// version request stands alone. Any other is only named: the user put it
// after the command they meant, and moved up it would mean what it means
// there ("git commit -C HEAD" is no "git -C HEAD commit").
void option_of_parent(Search& s, const Named& option) {
  for (std::size_t level = s.stop().levels.size() - 1; level-- > 0;) {
    const CommandRow& owner = *s.stop().levels[level].command;
    const ArgRow* arg = nullptr;
    for_each_shown_option(owner, [&](const ArgRow& a) {
      if (arg == nullptr && matches_option(a, option)) arg = &a;
    });
    if (arg == nullptr) continue;
    Tip tip = make_tip(Hint::OptionOfParent, names_of(std::string(option.shown), s.path(level)));
    if (!arg->is_builtin()) {
      s.tip_only(std::move(tip));
      return;
    }
    // The request alone, after the command it asks of.
    const std::size_t owner_at = s.stop().levels[level].at;
    Words line(s.words().begin(), s.words().begin() + static_cast<std::ptrdiff_t>(owner_at + 1));
    line.push_back(s.keep_word(spelling(*arg)));
    const std::size_t edited = line.size() - 1;
    s.offer(make_candidate(std::move(tip), {RepairKind::ReplaceLine, s.stop().at}, std::move(line),
                           edited, true));
    return;
  }
}

// "--id bob" where <ID> is a positional: the value alone, in its place.
void positional_by_name(Search& s, const Named& option) {
  const NameValue typed = split_value(s.word());
  for (const ArgRow& arg : s.command().args) {
    if (!arg.is_positional() || !is_shown_arg(arg)) continue;
    // The same name but for letter case and separators, as slips count.
    if (slips(option.name, arg.id) != 0 && slips(option.name, detail::value_name(arg)) != 0) {
      continue;
    }
    Candidate candidate = must_land(
        make_candidate(
            make_tip(Hint::PositionalByName, names_of(std::string(option.shown), placeholder(arg))),
            {RepairKind::RemoveWord, s.stop().at}, {}, s.stop().at),
        s.stop().at, s.depth_of_command(), arg.id);
    std::string_view value;
    if (typed.value) {
      value = *typed.value;
      candidate.repair.kind = RepairKind::ReplaceWord;
      candidate.words = replaced(s.words(), s.stop().at, 1, {value});
    } else if (s.stop().at + 1 < s.words().size()) {
      value = s.words()[s.stop().at + 1];
      candidate.words = replaced(s.words(), s.stop().at, 1, {});
    }
    // A value that reads as an option would need more than this repair.
    if (value.empty() || classify(value).kind != WordKind::Plain) return;
    s.offer(std::move(candidate));
    return;
  }
}

// "--send": a subcommand written as an option.
void subcommand_not_option(Search& s, const Named& option) {
  if (s.word().size() != option.shown.size()) return;
  const CommandRow* sub = shown_subcommand(s.command(), option.name);
  if (sub == nullptr) return;
  s.offer(make_candidate(make_tip(Hint::SubcommandNotOption,
                                  names_of(std::string(option.shown), std::string(sub->name))),
                         {RepairKind::ReplaceWord, s.stop().at},
                         replaced(s.words(), s.stop().at, 1, {sub->name}), s.stop().at));
}

// "-v" where no such letter exists but exactly one long option of the
// command starts with it: that option, never one that differs in case.
void long_option_of_letter(Search& s, const Named& option) {
  const ArgRow* only = nullptr;
  int count = 0;
  for_each_shown_option(s.command(), [&](const ArgRow& arg) {
    if (!arg.long_name.empty() && arg.long_name.front() == option.name.front()) {
      only = &arg;
      ++count;
    }
  });
  if (count != 1) return;
  offer_option(s, *only);
}

// Whether any option of the command is near the word.
bool similar_option(Search& s, const Named& option) {
  if (!option.is_long) {
    // A short option is only ever mistaken in its case (-v for -V).
    const char letter = option.name.front();
    const char other = ascii_lower(letter) == letter ? ascii_upper(letter) : ascii_lower(letter);
    const ArgRow* arg = find_short(s.command(), other);
    if (arg == nullptr || !is_shown_arg(*arg)) return false;
    offer_option(s, *arg, short_spelling(*arg));
    return true;
  }
  std::vector<std::string> negations;
  const std::vector<std::string_view> near = slipped(option.name, long_names(s, negations));
  if (near.size() == 1) offer_near_option(s, spelled_here(s, near.front()), option.name);
  // Several as near: none is offered, and the word is still no data.
  return !near.empty();
}

}  // namespace

// Whether a hyphen word, with one dash or two, names an option somewhere
// (or a group of letters that are all options somewhere).
bool reads_as_option_name(const Search& s, std::string_view typed) {
  if (names_any_option(s.root(), typed)) return true;
  const std::size_t start = typed.find_first_not_of('-');
  if (start == std::string_view::npos || start == 0) return false;
  const std::string_view bare = split_value(typed.substr(start)).name;
  return !bare.empty() &&
         any_command(s.root(), [&](const CommandRow& c) { return find_long(c, bare) != nullptr; });
}

// "ulk version", "ulk list all": an option of this command (or, for a
// word where a subcommand stands, of one above) written without dashes.
void repair_option_without_dashes(Search& s, bool with_parents) {
  // "period=600" for "--period=600": the name before '=', for an option
  // that takes a value.
  // "—all": a dash from prose before the name.
  for (std::size_t level = s.stop().levels.size(); level-- > 0;) {
    const OptionInData named = option_in_data(*s.stop().levels[level].command, s.word());
    const auto& [option, prose, split] = named;
    const ArgRow* found = named.fits() && is_shown_arg(*option) ? option : nullptr;
    const std::string_view typed = split.name;
    const std::string_view value = split.tail;
    if (found != nullptr) {
      const std::string spelling = long_spelling(*found);
      s.offer(make_candidate(
          prose ? make_tip(Hint::OptionWithProseDash, names_of(std::string(prose->dash), spelling))
                : make_tip(Hint::OptionNotWord, names_of(std::string(typed), spelling)),
          {RepairKind::ReplaceWord, s.stop().at},
          replaced(s.words(), s.stop().at, 1, {s.keep_word(spelling + std::string(value))}),
          s.stop().at, found->is_builtin()));
      return;
    }
    if (!with_parents) return;
  }
}

void repair_option_name(Search& s) {
  // "-deferred": one dash where two were meant, tried before the word is
  // read as letters.
  if (one_dash_long(s)) return;
  const std::optional<Named> option = named(s.word());
  if (option) {
    option_of_subcommand(s, *option);
    option_of_parent(s, *option);
    if (option->is_long) {
      positional_by_name(s, *option);
      subcommand_not_option(s, *option);
    } else {
      long_option_of_letter(s, *option);
    }
    // A word that names an option, exactly or nearly, is never data.
    if (exact_anywhere(s, *option) || similar_option(s, *option)) return;
  }
  repair_as_positional_value(s);
}

}  // namespace cmdline::detail
