// Repairs of values and their places: a value joined to the option that
// wanted it, a flag given a value, "--" before a hyphen word meant as data.
#include "../values.hpp"

#include <algorithm>

#include "../names.hpp"
#include "../quoting.hpp"
#include "../reader.hpp"
#include "../similarity.hpp"
#include "../text.hpp"
#include "search.hpp"

namespace cmdline::detail {

namespace {

std::size_t longest_option_name(const Command& command) {
  std::size_t longest = 0;
  for (const Arg& arg : command.args) longest = std::max(longest, arg.long_name.size());
  for (const Command& sub : command.subcommands) {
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

}  // namespace

// A word after an option that needs a value: it stays that option's value.
void repair_pending_value(Search& s) {
  // A word that names an option somewhere, with one dash or two, was
  // meant as that option, not as this one's value.
  if (reads_as_option_name(s, s.word())) return;
  const Arg& option = *s.stop().pending;
  const std::size_t option_at = s.stop().at - 1;
  const std::string_view typed = s.words()[option_at];
  // A lone option is spelled in full; a group keeps its letters.
  const bool lone = !option_spelling(typed).empty();
  const std::string_view joined =
      s.made((lone ? spelled(option) : std::string(typed)) + "=" + std::string(s.word()));
  s.offer(
      landing(make_candidate(make_tip(Hint::PassAsOptionValue, names_of(spelled(option)), s.word()),
                             {RepairKind::JoinValue, option_at},
                             replaced(s.words(), option_at, 2, {joined}), option_at),
              option_at, s.depth_of_command(), option.id));
}

// "--" before a hyphen word meant as a positional's value ("-5", "-x");
// never for a word written as a long option, nor one that names an
// option anywhere, and never where a later word would turn from an
// option into data.
void repair_as_positional_value(Search& s) {
  const Arg* positional = s.stop().free_positional;
  if (positional == nullptr || s.stop().double_dash != no_word ||
      classify(s.word()).kind == WordKind::Long || !reads_as_data(s, s.word())) {
    return;
  }
  for (std::size_t i = s.stop().at; i < s.words().size(); ++i) {
    if (s.words()[i] == "--" || names_any_option(s.root(), s.words()[i])) return;
  }
  s.offer(
      landing(make_candidate(make_tip(Hint::PassAsValue, names_of(display(*positional)), s.word()),
                             {RepairKind::InsertDoubleDash, s.stop().at},
                             replaced(s.words(), s.stop().at, 0, {"--"}), s.stop().at),
              s.stop().at + 1, s.depth_of_command(), positional->id));
}

// "--deferred=1": a flag given a value. "On" is the flag alone; "off" is
// the flag left out, which is for the user to do.
void repair_flag_value(Search& s) {
  const Arg* flag = s.stop().fault.arg;
  const std::string_view spelling = option_spelling(s.word());
  if (flag == nullptr || spelling.empty() || flag->hidden) return;
  std::string value(s.stop().fault.word);
  std::ranges::transform(value, value.begin(), ascii_lower);
  const std::string shown = spelled(*flag);
  if (value == "1" || value == "true" || value == "yes" || value == "on") {
    s.offer(make_candidate(make_tip(Hint::FlagAlone, names_of(shown)),
                           {RepairKind::ReplaceWord, s.stop().at},
                           replaced(s.words(), s.stop().at, 1, {s.made(shown)}), s.stop().at));
  } else if (value == "0" || value == "false" || value == "no" || value == "off") {
    s.offer(make_candidate(make_tip(Hint::FlagLeftOut, names_of(shown)),
                           {RepairKind::RemoveWord, s.stop().at},
                           replaced(s.words(), s.stop().at, 1, {}), s.stop().at));
  }
}

}  // namespace cmdline::detail
