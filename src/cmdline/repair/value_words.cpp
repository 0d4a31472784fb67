// Repairs of values and their places: a value joined to the option that
// wanted it, a flag given a value, "--" before a hyphen word meant as data.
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

std::size_t longest_option_name(const CommandRow& command) {
  std::size_t longest = 0;
  for (const ArgRow& arg : command.args) longest = std::max(longest, arg.long_name.size());
  for (const CommandRow& sub : command.subcommands) {
    longest = std::max(longest, longest_option_name(sub));
  }
  return longest;
}

// Whether a hyphen word can only be data: a dash followed by a digit, a
// blank or punctuation, or a word longer than any option's name.
bool reads_as_data(const Search& s, std::string_view typed) {
  if (typed.size() < 2) return true;
  const char first = typed[1];
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  if (!letter) return true;
  // A blank or punctuation anywhere: no option's name has one.
  if (!is_plain(typed.substr(1), "-_")) return true;
  return typed.size() - 1 > longest_option_name(s.root());
}

// "--" before the word, for `positional` to take it: never where a later
// word would turn from an option into data.
void offer_dashes_before(Search& s, const ArgRow& positional) {
  for (std::size_t i = s.stop().at; i < s.words().size(); ++i) {
    if (ends_options(s.words()[i]) || names_any_option(s.root(), s.words()[i])) return;
  }
  s.offer(must_land(
      make_candidate(make_tip(Hint::PassAsValue, names_of(argument_label(positional)), s.word()),
                     {RepairKind::InsertDoubleDash, s.stop().at},
                     replaced(s.words(), s.stop().at, 0, {std::string(end_of_options)}),
                     s.stop().at),
      s.stop().at + 1, s.depth_of_command(), positional.id));
}

}  // namespace

// A word after an option that needs a value: it stays that option's value.
void repair_pending_value(Search& s) {
  // A word that names an option somewhere, with one dash or two, was
  // meant as that option, not as this one's value.
  if (reads_as_option_name(s, s.word())) return;
  const ArgRow& option = *s.stop().pending;
  const std::size_t option_at = s.stop().at - 1;
  const std::string_view typed = s.words()[option_at];
  // A lone option is spelled in full; a group keeps its letters.
  const bool lone = !option_part(typed).empty();
  const std::string_view joined =
      s.keep_word((lone ? spelling(option) : std::string(typed)) + "=" + std::string(s.word()));
  s.offer(must_land(
      make_candidate(make_tip(Hint::PassAsOptionValue, names_of(spelling(option)), s.word()),
                     {RepairKind::JoinValue, option_at},
                     replaced(s.words(), option_at, 2, {joined}), option_at),
      option_at, s.depth_of_command(), option.id));
}

// "--" before a hyphen word meant as a positional's value ("-5", "-x");
// never for a word written as a long option, nor one that names an
// option anywhere, and never where a later word would turn from an
// option into data.
void repair_as_positional_value(Search& s) {
  const ArgRow* positional = s.stop().free_positional;
  if (positional == nullptr || s.stop().double_dash != no_word ||
      classify(s.word()).kind == WordKind::Long || !reads_as_data(s, s.word())) {
    return;
  }
  offer_dashes_before(s, *positional);
}

// "--number 2" for an option that takes its value only after '=': joined.
void repair_unjoined_value(Search& s) {
  if (s.stop().at == 0 || s.stop().double_dash != no_word) return;
  const std::size_t option_at = s.stop().at - 1;
  const Word before = classify(s.words()[option_at]);
  if (before.kind != WordKind::Long || before.value) return;
  const ArgRow* option = find_long(s.command(), before.name);
  if (option == nullptr || !option->require_equals || !is_shown_arg(*option)) return;
  const std::string_view joined = s.keep_word(long_spelling(*option) + "=" + std::string(s.word()));
  s.offer(must_land(
      make_candidate(make_tip(Hint::PassAsOptionValue, names_of(spelling(*option)), s.word()),
                     {RepairKind::JoinValue, option_at},
                     replaced(s.words(), option_at, 2, {joined}), option_at),
      option_at, s.depth_of_command(), option->id));
}

// "log main src/x": a word that only the positional after "--" could take
// ("log [REVISION] [-- PATH...]"): "--" before it, where no later word
// would turn from an option into data.
void repair_before_last(Search& s) {
  const ArgRow* last = last_positional(s.command());
  if (last == nullptr || !is_shown_arg(*last) || s.stop().double_dash != no_word) return;
  offer_dashes_before(s, *last);
}

// "--deferred=1": a flag given a value. "On" is the flag alone; "off" is
// the flag left out, which is for the user to do.
void repair_flag_value(Search& s) {
  const ArgRow* flag = s.stop().fault.arg;
  // The flag alone in the word ("--detach=1", "-d=1"), not in a group of
  // letters, whose others the edit would drop.
  const Word typed = classify(s.word());
  const bool alone =
      typed.kind == WordKind::Long ||
      (typed.kind == WordKind::Short && typed.name.size() > 1 && typed.name[1] == '=');
  if (flag == nullptr || !alone || !is_shown_arg(*flag)) return;
  std::string value(s.stop().fault.word);
  std::ranges::transform(value, value.begin(), ascii_lower);
  const std::string shown = spelling(*flag);
  if (value == "1" || value == "true" || value == "yes" || value == "on") {
    s.offer(make_candidate(make_tip(Hint::FlagAlone, names_of(shown)),
                           {RepairKind::ReplaceWord, s.stop().at},
                           replaced(s.words(), s.stop().at, 1, {s.keep_word(shown)}), s.stop().at));
  } else if (value == "0" || value == "false" || value == "no" || value == "off") {
    s.offer(make_candidate(make_tip(Hint::FlagLeftOut, names_of(shown)),
                           {RepairKind::RemoveWord, s.stop().at},
                           replaced(s.words(), s.stop().at, 1, {}), s.stop().at));
  }
}

// "--format=jsn": the one choice the value is a slip of, in the word's
// place (the value alone where it was joined to its option's name).
void repair_choice(Search& s) {
  const Fault& fault = s.stop().fault;
  if (fault.arg == nullptr || fault.arg->choices.empty() || s.stop().at == no_word) return;
  const std::string_view typed = s.word();
  // The value's place in the word: its end, or, for a piece of a delimited
  // list, where the piece lies (the fault's word is a view of it).
  std::size_t from = typed.size() - std::min(typed.size(), fault.word.size());
  if (fault.word.data() >= typed.data() &&
      fault.word.data() + fault.word.size() <= typed.data() + typed.size()) {
    from = static_cast<std::size_t>(fault.word.data() - typed.data());
  } else if (!typed.ends_with(fault.word)) {
    return;
  }
  std::vector<Name> names;
  for (const std::string_view choice : fault.arg->choices) names.push_back({choice, true});
  const std::vector<std::string_view> near = slipped(fault.word, names);
  if (near.empty()) return;
  const std::vector<std::string> listed(near.begin(), near.end());
  // A word in its own right was meant: its tip names the choice, no line runs it.
  if (near.size() != 1 || is_real_word(s.root(), fault.word, near.front())) {
    s.tip_only(make_tip(Hint::SimilarValue, listed));
    return;
  }
  const std::string_view mended =
      s.keep_word(std::string(typed.substr(0, from)) + std::string(near.front()) +
                  std::string(typed.substr(from + fault.word.size())));
  Candidate candidate =
      make_candidate(make_tip(Hint::SimilarValue, listed), {RepairKind::ReplaceWord, s.stop().at},
                     replaced(s.words(), s.stop().at, 1, {mended}), s.stop().at);
  // A list's entry is where its first value stood: only a single value
  // can be checked for its place.
  if (fault.arg->action == Action::Append) {
    s.offer(std::move(candidate));
    return;
  }
  s.offer(must_land(std::move(candidate), s.stop().at, s.depth_of_command(), fault.arg->id));
}

}  // namespace cmdline::detail
