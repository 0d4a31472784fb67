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
#include "repair/search.hpp"

#include <algorithm>

#include "grammar/names.hpp"
#include "read/matches_builder.hpp"
#include "read/reader.hpp"
#include "read/values.hpp"
#include "text/quoting.hpp"
#include "text/similarity.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

std::optional<Named> named(std::string_view word) {
  const std::string_view shown = option_part(word);
  if (shown.empty()) return std::nullopt;
  const bool is_long = classify(shown).kind == WordKind::Long;
  return Named{shown, shown.substr(is_long ? 2 : 1), is_long};
}

namespace {

bool is_short_flag_anywhere(const CommandRow& root, char letter) {
  return any_command(root, [&](const CommandRow& c) {
    return std::ranges::any_of(
               c.args,
               [&](const ArgRow& arg) { return arg.short_name == letter && !arg.takes_value(); }) ||
           std::ranges::any_of(builtin::options_of(c),
                               [&](const ArgRow& arg) { return arg.short_name == letter; });
  });
}

}  // namespace

bool names_any_option(const CommandRow& root, std::string_view word) {
  const Word classified = classify(word);
  if (classified.kind == WordKind::Long) {
    return any_command(
        root, [&](const CommandRow& c) { return find_long(c, classified.name) != nullptr; });
  }
  if (classified.kind != WordKind::Short) return false;
  if (classified.name.size() == 1) {
    return any_command(
        root, [&](const CommandRow& c) { return find_short(c, classified.name[0]) != nullptr; });
  }
  // A group: only if every letter is a flag somewhere.
  return std::ranges::all_of(classified.name,
                             [&](char letter) { return is_short_flag_anywhere(root, letter); });
}

bool is_real_word(const CommandRow& root, std::string_view typed, std::string_view name) {
  if (root.real_words.empty() || is_form_of(typed, name)) return false;
  std::string lower(typed);
  for (char& c : lower) c = ascii_lower(c);
  return is_line_of(root.real_words, lower);
}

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

Tip make_tip(Hint hint, std::vector<std::string> names, std::string_view word) {
  Tip tip{.hint = hint};
  tip.names = std::move(names);
  tip.word = word;
  return tip;
}

Candidate make_candidate(Tip tip, Repair repair, Words words, std::size_t edited, bool shows) {
  Candidate candidate{.tip = {.hint = tip.hint}, .repair = repair};
  candidate.tip = std::move(tip);
  candidate.words = std::move(words);
  candidate.edited = edited;
  candidate.shows = shows;
  return candidate;
}

Candidate must_land(Candidate candidate, std::size_t at, std::size_t depth, std::string_view id) {
  candidate.value_at = at;
  candidate.depth = depth;
  candidate.id = id;
  return candidate;
}

namespace {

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

Correction joined(const Candidate& candidate, Correction rest) {
  Correction correction{.partial = rest.partial};
  correction.tips.push_back(candidate.tip);
  correction.tips.insert(correction.tips.end(), rest.tips.begin(), rest.tips.end());
  correction.repairs.push_back(candidate.repair);
  correction.repairs.insert(correction.repairs.end(), rest.repairs.begin(), rest.repairs.end());
  if (!rest.partial) correction.words = std::move(rest.words);
  return correction;
}

bool incomplete(const Outcome& stop, std::size_t words) {
  if (stop.fault.problem == Problem::ValueRequired) return stop.at + 1 == words;
  return stop.at == no_word && (stop.fault.problem == Problem::MissingRequired ||
                                stop.fault.problem == Problem::MissingNeeded ||
                                stop.fault.problem == Problem::MissingOneOf ||
                                stop.fault.problem == Problem::MissingSubcommand ||
                                stop.fault.problem == Problem::HelpWhenEmpty);
}

}  // namespace

std::optional<Correction> Search::run() {
  switch (stop_.fault.problem) {
    case Problem::UnexpectedArgument:
      if (stop_.in_help) break;
      if (stop_.pending != nullptr) {
        repair_pending_value(*this);
      } else if (named_option()) {
        repair_option_name(*this);
      } else {
        repair_surplus_word(*this);
      }
      break;
    case Problem::UnrecognizedSubcommand:
      repair_subcommand_name(*this);
      break;
    case Problem::UnexpectedValue:
      repair_flag_value(*this);
      break;
    case Problem::InvalidValue:
      repair_choice(*this);
      break;
    default:
      break;
  }
  if (found_) return std::move(found_);
  return std::move(partial_);
}

bool Search::named_option() const {
  return stop_.double_dash == no_word && classify(word()).kind != WordKind::Plain;
}

std::string Search::path(std::size_t through) const {
  return command_path(root_, context_.typed, stop_.levels, through);
}

void Search::offer(Candidate candidate) {
  if (found_ || context_.budget <= 0) return;
  --context_.budget;
  auto outcome = read(root_, candidate.words, context_.parse_context);
  if (outcome) {
    if (!makes_command_data(*outcome, candidate) && lands(std::move(*outcome), candidate)) {
      accept(candidate, std::nullopt);
    }
    return;
  }
  const Outcome& next = outcome.error();
  // The repaired words are right but the line stops short of what its
  // command needs: what to add is for the user to say, and that
  // command's help says what it takes.
  if (incomplete(next, candidate.words.size())) {
    candidate.words.resize(next.levels.back().at + 1);
    candidate.words.push_back(keep_word(help_spelling()));
    candidate.value_at = no_word;
    candidate.shows = true;
    offer(std::move(candidate));
    return;
  }
  if (next.is_display()) {
    if (candidate.shows || context_.typed_display || stop_.in_help) accept(candidate, std::nullopt);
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

// Whether the repaired line reads a word after the edit that names a
// command anywhere as a value: "ulk live setup commune" is no perch named
// "commune" for "ulk setup".
bool Search::makes_command_data(const Matches& matches, const Candidate& candidate) const {
  for (const Matches* level = &matches; level != nullptr;
       level = MatchesBuilder::subcommand_of(*level)) {
    for (const Matches::Entry& entry : MatchesBuilder::entries(*level)) {
      if (!entry.explicit_() || entry.position <= candidate.edited) continue;
      const std::string_view word = candidate.words[entry.position];
      if (any_command(root_, [&](const CommandRow& c) { return c.answers_to(word); })) return true;
    }
  }
  return false;
}

void Search::tip_only(Tip tip) {
  if (partial_) return;
  Correction correction{.partial = true};
  correction.tips.push_back(std::move(tip));
  partial_ = std::move(correction);
}

void Search::accept(const Candidate& candidate, std::optional<Correction> rest) {
  Correction correction;
  correction.tips.push_back(candidate.tip);
  correction.repairs.push_back(candidate.repair);
  if (rest) {
    correction.tips.insert(correction.tips.end(), rest->tips.begin(), rest->tips.end());
    correction.repairs.insert(correction.repairs.end(), rest->repairs.begin(), rest->repairs.end());
    correction.words = std::move(rest->words);
  } else {
    // Only a line that can be typed as shown is offered (and copied).
    correction.words = offered_line(root_, candidate.words);
  }
  found_ = std::move(correction);
}

Suggestion suggest(const CommandRow& root, std::span<const std::string_view> words,
                   const Outcome& stop, const ParseContext* parse_context) {
  if (stop.at == no_word || stop.at >= words.size()) return {};
  Context context{.root = root, .typed = words, .parse_context = parse_context};
  context.typed_display = std::ranges::any_of(
      words.subspan(1), [&](std::string_view word) { return names_display(root, word); });
  const Words line(words.begin(), words.end());
  Suggestion suggestion{.correction = Search(context, line, stop, 0).run()};
  if (!suggestion.correction || suggestion.correction->partial) {
    suggestion.refuses_negative = context.refuses_negative;
  }
  return suggestion;
}

}  // namespace cmdline::detail
