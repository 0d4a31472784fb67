// Repairs of command words: a subcommand name that is a slip, a command of
// another level, or an option written without dashes; a word no positional
// takes.
#include <algorithm>

#include "grammar/names.hpp"
#include "read/values.hpp"
#include "read/words.hpp"
#include "repair/search.hpp"
#include "text/quoting.hpp"
#include "text/similarity.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

namespace {

// "ulk live setup": a command of a level above, given below it.
void command_one_level_up(Search& s) {
  const std::size_t last = s.stop().levels.size() - 1;
  for (std::size_t level = last; level-- > 0;) {
    if (shown_subcommand(*s.stop().levels[level].command, s.word()) == nullptr) continue;
    // Only the names of the levels in between stand in the way.
    for (std::size_t i = level + 1; i <= last; ++i) {
      if (s.stop().levels[i].at != s.stop().at - (last + 1 - i)) return;
    }
    const std::size_t from = s.stop().levels[level + 1].at;
    s.offer(make_candidate(
        make_tip(Hint::CommandOneLevelUp, names_of(std::string(s.word()), s.path(level))),
        {RepairKind::RemoveWord, from}, replaced(s.words(), from, s.stop().at - from, {}), from));
    return;
  }
}

// "ulk start": a command of a level below, given without its parents.
void nested_subcommand(Search& s) {
  std::vector<std::pair<std::string, Words>> found;
  std::vector<const CommandRow*> trail;
  for_each_shown_descendant(
      s.command(), trail,
      [&](const CommandRow& below, const std::vector<const CommandRow*>& steps) {
        if (steps.size() < 2 || below.name != s.word()) return;
        std::string shown = s.path(s.depth_of_command());
        Words line(s.words().begin(), s.words().begin() + static_cast<std::ptrdiff_t>(s.stop().at));
        for (const CommandRow* step : steps) {
          shown += " " + std::string(step->name);
          line.push_back(step->name);
        }
        // "start live": the parents' names typed after it are the same
        // words in the wrong order, not data.
        std::size_t rest = s.stop().at + 1;
        for (std::size_t i = 0; i + 1 < steps.size() && rest < s.words().size() &&
                                steps[i]->answers_to(s.words()[rest]);
             ++i) {
          ++rest;
        }
        if (rest != s.stop().at + steps.size()) rest = s.stop().at + 1;
        line.insert(line.end(), s.words().begin() + static_cast<std::ptrdiff_t>(rest),
                    s.words().end());
        found.emplace_back(std::move(shown), std::move(line));
      });
  std::vector<std::string> paths;
  for (const auto& [shown, line] : found) paths.push_back(shown);
  for (auto& [shown, line] : found) {
    // The last word the edit wrote: the path's last name.
    std::size_t edited = s.stop().at;
    while (edited + 1 < line.size() && line[edited] != s.word()) ++edited;
    s.offer(make_candidate(make_tip(Hint::NestedSubcommand, paths),
                           {RepairKind::InsertPath, s.stop().at}, std::move(line), edited));
  }
}

}  // namespace

void repair_subcommand_name(Search& s) {
  const std::string_view typed = s.word();
  command_one_level_up(s);
  nested_subcommand(s);
  if (!s.stop().in_help) repair_option_without_dashes(s, true);
  // A word that names a command anywhere, hidden or shown, or an option,
  // never falls through to a name that only looks like it here.
  if (any_command(s.root(), [&](const CommandRow& c) {
        return c.answers_to(typed) || find_long(c, typed) != nullptr;
      })) {
    return;
  }
  // A hidden name in another case or with other separators is that name:
  // whoever typed it knew it, and nothing is revealed.
  for (const CommandRow& sub : s.command().subcommands) {
    for (const std::string_view name : {sub.name.view(), sub.hidden_alias.view()}) {
      if (name.empty() || (is_shown(sub) && name == sub.name) || slips(typed, name) != 0) {
        continue;
      }
      s.offer(make_candidate(make_tip(Hint::SimilarSubcommands, names_of(std::string(name))),
                             {RepairKind::ReplaceWord, s.stop().at},
                             replaced(s.words(), s.stop().at, 1, {name}), s.stop().at));
      return;
    }
  }
  std::vector<Name> names;
  for (const CommandRow& sub : s.command().subcommands) {
    names.push_back({sub.name, is_shown(sub)});
    if (!sub.hidden_alias.empty()) names.push_back({sub.hidden_alias, false});
    if (!sub.alias.empty()) names.push_back({sub.alias, is_shown(sub)});
  }
  if (builtin::has_help_command(s.command())) names.push_back({builtin::help_command, true});
  const std::vector<std::string_view> near = slipped(typed, names);
  const std::vector<std::string> listed(near.begin(), near.end());
  // A word in its own right was meant: its tip names the command, no line runs it.
  if (near.size() == 1 && !is_real_word(s.root(), typed, near.front())) {
    s.offer(make_candidate(make_tip(Hint::SimilarSubcommands, listed),
                           {RepairKind::ReplaceWord, s.stop().at},
                           replaced(s.words(), s.stop().at, 1, {near.front()}), s.stop().at,
                           near.front() == builtin::help_command));
  } else if (!near.empty()) {
    s.tip_only(make_tip(Hint::SimilarSubcommands, listed));
  }
}

// A word no positional takes.
void repair_surplus_word(Search& s) {
  const std::string_view typed = s.word();
  // "ulk -- send": the '--' stands in the way of the subcommand.
  if (s.stop().double_dash != no_word && shown_subcommand(s.command(), typed) != nullptr) {
    s.offer(make_candidate(make_tip(Hint::RemoveDoubleDash, names_of(std::string(typed))),
                           {RepairKind::RemoveWord, s.stop().double_dash},
                           replaced(s.words(), s.stop().double_dash, 1, {}), s.stop().double_dash));
  }
  // "ulk doctor help": help comes before the command it explains.
  if (typed == builtin::help_command && s.stop().levels.size() > 1) {
    const std::size_t parent = s.stop().levels.size() - 2;
    Words line(s.words().begin(),
               s.words().begin() + static_cast<std::ptrdiff_t>(s.stop().levels[parent].at + 1));
    line.push_back(builtin::help_command);
    line.push_back(s.words()[s.stop().levels.back().at]);
    s.offer(
        make_candidate(make_tip(Hint::HelpBeforeCommand, names_of(s.path(s.depth_of_command()))),
                       {RepairKind::ReplaceLine, s.stop().at}, std::move(line), s.stop().at, true));
  }
  if (s.stop().double_dash == no_word) {
    repair_option_without_dashes(s, false);
    repair_unjoined_value(s);
    repair_before_last(s);
  }
}

}  // namespace cmdline::detail
