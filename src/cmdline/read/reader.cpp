// The reader: classify each word, match it against the command it belongs
// to, then run the checks that need all of that command's words. A problem
// ends the reading as facts (Outcome): where it stood and what it met. What the
// user may have meant is worked out by the repairs, the wording by errors.
#include "read/reader.hpp"

#include <algorithm>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "read/matches_builder.hpp"
#include "read/values.hpp"
#include "text/similarity.hpp"
#include "text/utf8.hpp"

namespace cmdline::detail {

namespace {

// What of a word that names no option the error names: the option as it
// spells it ("--nme" of "--nme=x"), else the whole word ("--=x", "-abc").
std::string_view unknown_part(std::string_view word) {
  const std::string_view spelling = option_part(word);
  return spelling.empty() ? word : spelling;
}

}  // namespace

Reader::Reader(const CommandRow& root, std::span<const std::string_view> words,
               const ParseContext* context)
    : words_(words), context_(context) {
  open(root, 0, matches_);
}

void Reader::open(const CommandRow& command, std::size_t at, Matches& matches) {
  MatchesBuilder::begin(matches, command);
  const CommandLevel opened{.command = &command, .at = at, .matches = &matches};
  if (depth_ < near_.size()) {
    top_ = &(near_[depth_] = opened);
  } else {
    top_ = &far_.emplace_back(opened);
  }
  ++depth_;
}

std::vector<Level> Reader::levels() const {
  std::vector<Level> levels;
  levels.reserve(depth_);
  for (std::size_t i = 0; i < depth_; ++i) levels.push_back({level(i).command, level(i).at});
  return levels;
}

const CommandRow* Reader::help_target() const {
  return help_walk_.empty() ? nullptr : help_walk_.back().command;
}

const ArgRow* Reader::free_positional() const {
  const CommandRow& command = this->command();
  const ArgRow* next = positional_at(command, top().positionals);
  // Before "--", never the positional only "--" reaches; after it, every
  // word goes to that one, where the command has one (the last declared).
  if (!options_ended()) return next != nullptr && next->last ? nullptr : next;
  const ArgRow* last = last_positional(command);
  if (last == nullptr) return next;
  const bool filled =
      last->action != Action::Append && MatchesBuilder::find(*top().matches, *last) != nullptr;
  return filled ? nullptr : last;
}

namespace {

// The fewest and the most words an argument takes each time it is given
// (an option) or in all (a list).
std::uint32_t fewest_words(const ArgRow& arg) { return arg.num_args ? arg.num_args->min : 1; }
std::uint32_t most_words(const ArgRow& arg) { return arg.num_args ? arg.num_args->max : 1; }

// An argument given fewer words than it takes: "a value is required for
// '--point <N> <N>' but only 1 of its 2 was given".
Fault too_few_words(const ArgRow& arg, std::uint32_t taken) {
  if (!arg.num_args || arg.num_args->min <= 1)
    return {.problem = Problem::ValueRequired, .arg = &arg};
  const std::uint32_t fewest = arg.num_args->min;
  const std::string wanted = arg.num_args->max == fewest
                                 ? "of its " + std::to_string(fewest)
                                 : "of the " + std::to_string(fewest) + " or more it takes";
  return {.problem = Problem::ValueRequired,
          .arg = &arg,
          .reason = (taken == 0 ? std::string("none ") : "only " + std::to_string(taken) + " ") +
                    wanted + " was given"};
}

// Whether `entry` is a value the rules that look at what was given
// (conflicts, needs, together, groups) count: from the line or from a
// variable. A flag turned off again with "--no-NAME" is on the line, but
// they read it as left out; a default is nothing given.
bool in_effect(const ArgRow& arg, const Matches::Entry* entry) {
  if (entry == nullptr || entry->source == ValueSource::Default) return false;
  if (!arg.negatable || entry->values.empty()) return true;
  const bool* on = std::get_if<bool>(&entry->values.front());
  return on == nullptr || *on;
}

}  // namespace

bool Reader::given(std::string_view id) const {
  const ArgRow* arg = find_arg(command(), id);
  return arg != nullptr && given(*arg);
}

bool Reader::given(const ArgRow& arg) const { return given(arg, depth_ - 1); }

bool Reader::given(const ArgRow& arg, std::size_t owner) const {
  const Matches::Entry* entry = MatchesBuilder::find(*level(owner).matches, arg);
  return entry != nullptr && entry->explicit_() && in_effect(arg, entry);
}

bool Reader::counts(const ArgRow& arg, std::size_t owner) const {
  return in_effect(arg, MatchesBuilder::find(*level(owner).matches, arg));
}

std::string_view Reader::variable_of(const ArgRow& arg, std::size_t owner) const {
  const Matches::Entry* entry = MatchesBuilder::find(*level(owner).matches, arg);
  return entry != nullptr && entry->source == ValueSource::Environment ? arg.env.view()
                                                                       : std::string_view();
}

FoundArg Reader::long_here(std::string_view name) const {
  return find_here([&](const CommandRow& command) { return find_long(command, name); });
}

FoundArg Reader::short_here(char letter) const {
  return find_here([&](const CommandRow& command) { return find_short(command, letter); });
}

FoundArg Reader::negated_here(std::string_view name) const {
  return find_here([&](const CommandRow& command) { return find_negated(command, name); });
}

std::vector<FoundArg> Reader::globals_above() const {
  std::vector<FoundArg> out;
  for (std::size_t i = 0; i + 1 < depth_; ++i) {
    for (const ArgRow* arg : shown(*level(i).command).options) {
      if (arg->global) out.push_back({arg, i});
    }
  }
  return out;
}

std::optional<Outcome> Reader::read_to(std::size_t end) {
  end = std::min(end, words_.size());
  while (next_ < end) {
    const std::size_t at = next_++;
    if (auto stop = word(at)) {
      next_ = words_.size();
      return stop;
    }
  }
  return std::nullopt;
}

std::optional<Outcome> Reader::word(std::size_t at) {
  const std::string_view word = words_[at];
  if (!help_walk_.empty()) return help_word(at);
  if (pending_ != nullptr) return value_of_pending(word, at);
  const Word classified = options_ended() ? Word{.kind = WordKind::Plain} : classify(word);
  if (!options_ended()) {
    note_other_reading(word, classified, at);
  } else if (operands_at_ != no_word && double_dash_ == no_word && !maybe_misread_) {
    // An option's name after the operand that ended the options: data,
    // which the notices may say was meant as the option.
    maybe_misread_ = names_option(word);
  }
  if (trailing_ != nullptr) return store(*trailing_, depth_ - 1, word, at);
  // "-5" where the positional next takes one: a number, not letters.
  if (classified.kind == WordKind::Short && reads_as_negative_number(word) &&
      free_positional() != nullptr && takes_negative(*free_positional()) &&
      !short_here(word[1]).arg) {
    return positional(word, at);
  }
  // A dash word that names no option here, where the positional next
  // takes such words as values.
  if (classified.is_option() && free_positional() != nullptr &&
      free_positional()->allow_hyphen_values && !names_option(word)) {
    return positional(word, at);
  }
  switch (classified.kind) {
    case WordKind::EndOfOptions:
      double_dash_ = at;
      return std::nullopt;
    case WordKind::Long:
      return long_option(classified, at);
    case WordKind::Short:
      return short_options(word, at);
    case WordKind::Plain:
      break;
  }
  if (!options_ended() && builtin::has_help_command(command()) && word == builtin::help_command) {
    help_walk_ = levels();
    return std::nullopt;
  }
  if (const CommandRow* sub = options_ended() ? nullptr : find_subcommand(command(), word)) {
    return descend(*sub, at);
  }
  return positional(word, at);
}

// A word that the notices may have something to say of: an option's name
// taken into a list, or a word for a positional that names an option of the
// command once its dashes are written ("all", "timeout=5", "—all"). Only
// the flag is kept; notices() reads such a line again and decides.
void Reader::note_other_reading(std::string_view word, const Word& classified, std::size_t at) {
  if (maybe_misread_) return;
  if (trailing_ != nullptr) {
    maybe_misread_ = classified.kind == WordKind::Long && long_here(classified.name).arg;
    return;
  }
  if (classified.kind != WordKind::Plain || free_positional() == nullptr) return;
  // "--color never": the option took its missing value, not this word.
  if (missing_value_at_ + 1 == at) {
    maybe_misread_ = true;
    return;
  }
  const ArgRow* arg = option_in_data(command(), word).arg;
  maybe_misread_ = arg != nullptr && !arg->is_positional();
}

// `help [COMMAND]...`: the names lead to the command whose help is meant.
std::optional<Outcome> Reader::help_word(std::size_t at) {
  const std::string_view word = words_[at];
  const CommandRow& target = *help_walk_.back().command;
  const ArgRow* builtin = builtin_named(target, word);
  const bool help_flag = builtin != nullptr && builtin->action == Action::Help;
  if (help_flag && &target != &command()) return help(Problem::HelpRequested, help_walk_);
  if (help_flag || (word == builtin::help_command && builtin::has_help_command(target))) {
    return help(Problem::HelpRequested, help_walk_, true);
  }
  if (classify(word).kind != WordKind::Plain) {
    // An option (or '--') is no command name; `help` takes no options but -h.
    Outcome stop = this->stop({.problem = Problem::UnexpectedArgument, .word = word}, at);
    stop.in_help = true;
    stop.help_usage = true;
    return stop;
  }
  const CommandRow* sub = find_subcommand(target, word);
  if (sub == nullptr) {
    Outcome stop = this->stop(
        {.problem = is_utf8(word) ? Problem::UnrecognizedSubcommand : Problem::InvalidUtf8,
         .word = word},
        at);
    stop.levels = help_walk_;
    stop.in_help = true;
    return stop;
  }
  help_walk_.push_back({sub, at});
  return std::nullopt;
}

// The word after an option that needs one: its value, unless it is '--' or
// names an option of the command.
std::optional<Outcome> Reader::value_of_pending(std::string_view word, std::size_t at) {
  const ArgRow& arg = *std::exchange(pending_, nullptr);
  const std::size_t option_at = std::exchange(pending_at_, no_word);
  const std::uint32_t taken = std::exchange(pending_taken_, 0);
  // The word that ends its words: consumed, once it has its fewest.
  if (!arg.value_terminator.empty() && word == arg.value_terminator.view()) {
    if (taken >= fewest_words(arg)) return std::nullopt;
    return stop(too_few_words(arg, taken), option_at);
  }
  const Word classified = classify(word);
  const bool ends = classified.kind == WordKind::EndOfOptions;
  // "--offset -5": a number below zero, where one is taken, is the value
  // (unless its letters name an option); "-m '- fixed'", where the option
  // takes any word.
  const bool negative =
      takes_negative(arg) && reads_as_negative_number(word) && !names_option(word);
  if ((!classified.is_option() && !ends) || negative || (arg.allow_hyphen_values && !ends)) {
    if (auto stop = store(arg, pending_owner_, word, at)) return stop;
    // An option of several words takes the next one too, up to its most.
    if (taken + 1 < most_words(arg)) await_value(arg, pending_owner_, option_at, taken + 1);
    return std::nullopt;
  }
  // It has the words it needs: this one is read as the word it is.
  if (taken > 0 && taken >= fewest_words(arg)) return this->word(at);
  // An option whose value may be left out: it takes its missing value,
  // and the word is read as the word it is.
  if (arg.default_missing_value) {
    if (auto stop = store(arg, pending_owner_, *arg.default_missing_value, option_at)) {
      return stop;
    }
    return this->word(at);
  }
  if (taken == 0 && !ends && !names_option(word)) {
    // Most likely meant as this option's value: a fact for the repairs.
    Outcome stop = unknown(unknown_part(word), at);
    stop.pending = &arg;
    return stop;
  }
  return stop(too_few_words(arg, taken), option_at);
}

void Reader::await_value(const ArgRow& arg, std::size_t owner, std::size_t at,
                         std::uint32_t taken) {
  pending_ = &arg;
  pending_owner_ = owner;
  pending_at_ = at;
  pending_taken_ = taken;
}

bool Reader::names_option(std::string_view word) const {
  const Word classified = classify(word);
  if (classified.kind == WordKind::Long) {
    return long_here(classified.name).arg != nullptr ||
           negated_here(classified.name).arg != nullptr;
  }
  return classified.kind == WordKind::Short && short_here(classified.name.front()).arg;
}

std::optional<Outcome> Reader::long_option(const Word& word, std::size_t at) {
  const FoundArg found = long_here(word.name);
  if (found.arg != nullptr) {
    // A name the option no longer goes by: the notices say which it does.
    if (found.arg->long_name != word.name) maybe_misread_ = true;
    return apply(*found.arg, found.level, word.value, at, true);
  }
  // "--no-reverse": the negatable flag off again, whatever came before.
  const FoundArg negated = negated_here(word.name);
  if (const ArgRow* flag = negated.arg) {
    // The negation of a name the flag no longer goes by: said as the name is.
    if (word.name.substr(negation_prefix.size()) != flag->long_name) maybe_misread_ = true;
    if (word.value) {
      return stop({.problem = Problem::UnexpectedValue, .word = *word.value, .arg = flag}, at);
    }
    MatchesBuilder::set(*level(negated.level).matches, *flag, Value{false}, at);
    top().any_explicit = true;
    return std::nullopt;
  }
  return unknown(unknown_part(words_[at]), at);
}

namespace {

// Why an option that takes its value only after '=' has none.
constexpr std::string_view equals_reason = "none was joined to it by '='";

// Whether `text` (a word without its one dash) is, before any '=', the name
// of a shown long option of `command` or a slip of one.
bool one_dash_long_name(const CommandRow& command, std::string_view text) {
  const std::string_view name = split_value(text).name;
  if (name.size() < 2) return false;
  return std::ranges::any_of(command.args, [&](const ArgRow& arg) {
    return is_shown_arg(arg) && !arg.long_name.empty() && is_slip(name, arg.long_name);
  });
}

}  // namespace

std::optional<Outcome> Reader::short_options(std::string_view word, std::size_t at) {
  // The letters are options only when each of them, up to one that takes a
  // value, is a short option here: "-hi there" is one unknown word, never
  // a request for help.
  for (std::size_t i = 1; i < word.size();) {
    const std::size_t size = decode(word, i).size;
    const ArgRow* arg = size == 1 ? short_here(word[i]).arg : nullptr;
    if (arg == nullptr) return unknown(word, at);
    if (arg->takes_value()) break;
    i += size;
    // "-d=true" for a flag: the option the user meant, given a value it
    // does not take, as "--detach=true" is; never a word of data.
    if (i < word.size() && word[i] == '=') {
      return stop({.problem = Problem::UnexpectedValue, .word = word.substr(i + 1), .arg = arg},
                  at);
    }
  }
  std::size_t i = 1;
  while (i < word.size()) {
    const std::size_t size = decode(word, i).size;
    // Every letter up to a value was found above.
    const FoundArg found = size == 1 ? short_here(word[i]) : FoundArg{};
    const ArgRow* arg = found.arg;
    if (arg == nullptr) return unknown(word, at);
    i += size;
    if (arg->takes_value()) {
      // "-message=bye", "-messag bye": a long option's name, or a slip of
      // one, after one dash. Nobody means "-m essage": the line stops here.
      if (i == 2 && i < word.size() && one_dash_long_name(command(), word.substr(1))) {
        return unknown(word, at);
      }
      std::optional<std::string_view> inline_value;
      bool joined_by_equals = false;
      if (i < word.size()) {
        std::string_view rest = word.substr(i);
        joined_by_equals = rest.front() == '=';
        if (joined_by_equals) rest.remove_prefix(1);
        inline_value = rest;
      }
      return apply(*arg, found.level, inline_value, at, joined_by_equals);
    }
    if (auto stop = apply(*arg, found.level, std::nullopt, at, false)) return stop;
  }
  return std::nullopt;
}

std::optional<Outcome> Reader::apply(const ArgRow& arg, std::size_t owner,
                                     std::optional<std::string_view> inline_value, std::size_t at,
                                     bool joined_by_equals) {
  if (!arg.takes_value() && inline_value) {
    return stop({.problem = Problem::UnexpectedValue, .word = *inline_value, .arg = &arg}, at);
  }
  if (arg.require_equals && inline_value && !joined_by_equals) {
    return stop(
        {.problem = Problem::ValueRequired, .arg = &arg, .reason = std::string(equals_reason)}, at);
  }
  override_earlier(arg, owner);
  switch (arg.action) {
    case Action::Help:
      return help(Problem::HelpRequested, levels());
    case Action::Version:
      return stop({.problem = Problem::VersionRequested}, at);
    case Action::SetTrue:
      if (auto stop = repeated(arg, owner, at)) return stop;
      MatchesBuilder::set(*level(owner).matches, arg, Value{true}, at);
      top().any_explicit = true;
      return std::nullopt;
    case Action::Count:
      MatchesBuilder::count(*level(owner).matches, arg, at);
      top().any_explicit = true;
      return std::nullopt;
    case Action::Store:
      if (auto stop = repeated(arg, owner, at)) return stop;
      break;
    case Action::Append:
      break;
  }
  if (inline_value) {
    if (auto stop = store(arg, owner, *inline_value, at)) return stop;
    // "--point=1 2": the words after the first, where it takes more.
    if (most_words(arg) > 1) await_value(arg, owner, at, 1);
    return std::nullopt;
  }
  if (arg.require_equals) {
    // Never the next word: its missing value, where it has one.
    if (arg.default_missing_value) {
      missing_value_at_ = at;
      return store(arg, owner, *arg.default_missing_value, at);
    }
    return stop(
        {.problem = Problem::ValueRequired, .arg = &arg, .reason = std::string(equals_reason)}, at);
  }
  await_value(arg, owner, at, 0);
  return std::nullopt;
}

// A later occurrence of an argument that overrides an earlier one (itself,
// or one it names or that names it) takes that one's place.
void Reader::override_earlier(const ArgRow& arg, std::size_t owner) {
  const CommandRow& command = *level(owner).command;
  Matches& matches = *level(owner).matches;
  if (arg.overrides_with.empty() && !command.overridden) return;
  for (const ArgRow& other : command.args) {
    if (other.overrides_with != arg.id && arg.overrides_with != other.id) continue;
    const Matches::Entry* entry = MatchesBuilder::find(matches, other);
    if (entry != nullptr && entry->explicit_()) MatchesBuilder::forget(matches, other);
  }
}

bool Reader::would_repeat(const ArgRow& arg) const { return would_repeat(arg, depth_ - 1); }

bool Reader::would_repeat(const ArgRow& arg, std::size_t owner) const {
  // A list, a count and a negatable flag (the last of it given wins) may
  // come again.
  const bool again = arg.action == Action::Append || arg.action == Action::Count || arg.negatable ||
                     arg.overrides_with == arg.id;
  return !again && given(arg, owner);
}

std::optional<Outcome> Reader::repeated(const ArgRow& arg, std::size_t owner,
                                        std::size_t at) const {
  if (!would_repeat(arg, owner)) return std::nullopt;
  return stop({.problem = Problem::RepeatedArgument, .arg = &arg}, at);
}

std::optional<Outcome> Reader::store(const ArgRow& arg, std::size_t owner, std::string_view word,
                                     std::size_t at) {
  if (auto fault = admit(arg, owner, word, at, ValueSource::CommandLine)) {
    return stop(std::move(*fault), at);
  }
  top().any_explicit = true;
  return std::nullopt;
}

std::optional<Fault> Reader::admit(const ArgRow& arg, std::size_t owner, std::string_view word,
                                   std::size_t at, ValueSource source) {
  if (arg.value_delimiter != '\0') return admit_pieces(arg, owner, word, at, source);
  auto value = read_value(arg, word, checks());
  if (!value) return std::move(value.error());
  MatchesBuilder::add(*level(owner).matches, arg, std::move(*value), at, source);
  return std::nullopt;
}

std::optional<Fault> Reader::admit_pieces(const ArgRow& arg, std::size_t owner,
                                          std::string_view word, std::size_t at,
                                          ValueSource source) {
  std::optional<Fault> refused;
  for_each_value_word(arg, word, [&](std::string_view piece) {
    if (refused) return;
    auto value = read_value(arg, piece, checks());
    if (value) {
      MatchesBuilder::add(*level(owner).matches, arg, std::move(*value), at, source);
    } else {
      refused = std::move(value.error());
    }
  });
  return refused;
}

std::optional<Outcome> Reader::positional(std::string_view word, std::size_t at) {
  const ArgRow* arg = free_positional();
  if (arg == nullptr) return no_positional_left(word, at);
  if (auto stop = store(*arg, depth_ - 1, word, at)) return stop;
  // Its options end at its first operand: what follows is data.
  if (!command().interspersed && !options_ended()) operands_at_ = at;
  if (arg->action != Action::Append) {
    ++top().positionals;
  } else if (arg->num_args && !arg->trailing &&
             MatchesBuilder::find(*top().matches, *arg)->values.size() >= arg->num_args->max) {
    ++top().positionals;  // a list that has its most: the next positional's turn
  } else if (arg->trailing) {
    trailing_ = arg;
    // Every word left belongs to it: one allocation, not a doubling series.
    MatchesBuilder::reserve(*top().matches, *arg, words_.size() - next_ + 1);
  }
  return std::nullopt;
}

Outcome Reader::no_positional_left(std::string_view word, std::size_t at) const {
  const CommandRow& command = this->command();
  const bool has_positionals = !command.positional_places.empty();
  if (!command.subcommands.empty() && !options_ended() && !has_positionals) {
    if (!is_utf8(word)) return stop({.problem = Problem::InvalidUtf8, .word = word}, at);
    return stop({.problem = Problem::UnrecognizedSubcommand, .word = word}, at);
  }
  Fault fault{.problem = Problem::UnexpectedArgument,
              .word = word,
              .more_after_dashes = !options_ended() && last_positional(command) != nullptr};
  for (const ArgRow& arg : command.args) {
    if (!arg.is_positional() || !is_shown_arg(arg)) continue;
    if (const Matches::Entry* entry = MatchesBuilder::find(*top().matches, arg);
        entry != nullptr && entry->explicit_()) {
      fault.taken.push_back({words_[entry->position], &arg});
    }
  }
  return stop(std::move(fault), at);
}

std::optional<Outcome> Reader::descend(const CommandRow& sub, std::size_t at) {
  if (auto stop = checks(true)) return stop;
  const CommandLevel& parent = top();
  const std::size_t place = sub.place;
  open(sub, at,
       MatchesBuilder::set_subcommand(*parent.matches, std::string(sub.name), Matches{}, place));
  return std::nullopt;
}

std::expected<Matches, Outcome> Reader::finish() {
  if (!help_walk_.empty()) return std::unexpected(help(Problem::HelpRequested, help_walk_));
  if (pending_ != nullptr) {
    const ArgRow& arg = *std::exchange(pending_, nullptr);
    const std::uint32_t taken = std::exchange(pending_taken_, 0);
    if (taken == 0 && arg.default_missing_value) {
      if (auto stop = store(arg, pending_owner_, *arg.default_missing_value, pending_at_)) {
        return std::unexpected(std::move(*stop));
      }
    } else if (taken == 0 || taken < fewest_words(arg)) {
      return std::unexpected(stop(too_few_words(arg, taken), pending_at_));
    }
  }
  if (auto stop = checks(false)) return std::unexpected(std::move(*stop));
  // The global options, now that no command below can give them: nothing
  // binds them, so no check above had to wait for them.
  for (std::size_t owner = 0; owner < depth_; ++owner) {
    if (!level(owner).command->declares_globals) continue;
    if (auto refused = from_environment(owner, true)) return std::unexpected(std::move(*refused));
    fill_defaults(owner, true);
  }
  if (maybe_misread_) MatchesBuilder::set_maybe_misread(matches_);
  return std::move(matches_);
}

// The checks that need all of a command's words, in their fixed order.
std::optional<Outcome> Reader::checks(bool has_subcommand) {
  const CommandRow& command = this->command();
  if (command.help_when_empty && !has_subcommand && !top().any_explicit) {
    return help(Problem::HelpWhenEmpty, levels());
  }
  if (command.subcommand_required && !has_subcommand) {
    std::vector<std::string> subcommands;
    for (const ShownCommand& sub : shown(command).subcommands) subcommands.emplace_back(sub.name);
    return stop({.problem = Problem::MissingSubcommand, .names = std::move(subcommands)});
  }
  // A variable's value first: the rules judge it as one from the line.
  if (auto refused = from_environment(depth_ - 1, false)) return refused;
  if (auto conflict = first_conflict()) return conflict;
  // An argument given alone (Arg::exclusive) asks for nothing else: what
  // the command requires otherwise is not required with it.
  const bool alone =
      command.has_exclusive && std::ranges::any_of(command.args, [&](const ArgRow& arg) {
        return arg.exclusive && counts(arg, depth_ - 1);
      });
  // A subcommand given, where it lifts them, asks for none of them either.
  if (!alone && !(has_subcommand && command.subcommand_negates_reqs)) {
    if (auto missing = missing_required()) return missing;
    if (command.counts_values) {
      if (auto counted = wrong_count()) return counted;
    }
    if (auto missing = missing_needed()) return missing;
  }
  fill_defaults(depth_ - 1, false);
  return std::nullopt;
}

// The values the environment gives the arguments the line left out, judged
// as typed words are; set but empty is unset, as a shell's `NAME=` means.
std::optional<Outcome> Reader::from_environment(std::size_t owner, bool globals) {
  const CommandRow& command = *level(owner).command;
  if (!command.reads_variables || context_ == nullptr || !context_->environment) {
    return std::nullopt;
  }
  for (const ArgRow& arg : command.args) {
    if (arg.env.empty() || arg.global != globals ||
        MatchesBuilder::find(*level(owner).matches, arg) != nullptr) {
      continue;
    }
    std::optional<std::string> read = context_->environment(arg.env.view());
    if (!read || read->empty()) continue;
    auto held = std::make_shared<const std::string>(std::move(*read));
    if (auto fault = admit(arg, owner, *held, 0, ValueSource::Environment)) {
      fault->variable = arg.env.view();
      fault->held = std::move(held);
      return stop(std::move(*fault));
    }
  }
  return std::nullopt;
}

bool Reader::conflicts_with_given(const ArgRow& arg) const {
  const CommandRow& command = this->command();
  return std::ranges::any_of(command.args, [&](const ArgRow& other) {
    return given(other) && in_conflict(command, arg, other);
  });
}

std::optional<Outcome> Reader::first_conflict() const {
  // The first pair that in_conflict binds, as the line reaches it: the
  // later word of the pair as early as it can be, then the earlier one.
  const CommandRow& command = this->command();
  if (command.conflicts.empty()) return std::nullopt;  // most commands: nothing to look for
  // A variable's value stands before every word of the line.
  std::vector<std::pair<std::size_t, const ArgRow*>> given;
  for (const ArgRow& arg : command.args) {
    const Matches::Entry* entry = MatchesBuilder::find(*top().matches, arg);
    if (in_effect(arg, entry)) given.emplace_back(entry->position, &arg);
  }
  std::ranges::stable_sort(given, {}, &std::pair<std::size_t, const ArgRow*>::first);
  for (std::size_t later = 1; later < given.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      const ArgRow* first = given[earlier].second;
      const ArgRow* second = given[later].second;
      if (in_conflict(command, *first, *second)) {
        return stop({.problem = Problem::Conflict,
                     .arg = first,
                     .other = second,
                     .variable = variable_of(*first, depth_ - 1),
                     .other_variable = variable_of(*second, depth_ - 1)});
      }
    }
  }
  return std::nullopt;
}

std::optional<Outcome> Reader::missing_required() const {
  const CommandRow& command = this->command();
  const auto missing = [&](std::uint16_t place) {
    const ArgRow& arg = command.args[place];
    return MatchesBuilder::find(*top().matches, arg) == nullptr && !requirement_lifted(arg);
  };
  // The facts are gathered only for a line that stops here.
  if (std::ranges::none_of(command.required_places, missing)) return std::nullopt;
  Fault fault{.problem = Problem::MissingRequired};
  for (const std::uint16_t place : command.required_places) {
    if (!missing(place)) continue;
    fault.args.push_back(&command.args[place]);
    fault.unless.push_back(unless_clause(command, command.args[place]));
  }
  return stop(std::move(fault));
}

// Whether the arguments that lift `arg`'s requirement are given: one of
// required_unless_present and its `_any`, or all of its `_all`.
bool Reader::requirement_lifted(const ArgRow& arg) const {
  if (arg.required) return false;
  const CommandRow& command = this->command();
  const auto present = [&](std::string_view id) {
    const ArgRow* other = find_arg(command, id);  // the check vouches for it
    return other != nullptr && counts(*other, depth_ - 1);
  };
  if (!arg.required_unless_present.empty() && present(arg.required_unless_present)) return true;
  if (std::ranges::any_of(arg.required_unless_present_any, present)) return true;
  return !arg.required_unless_present_all.empty() &&
         std::ranges::all_of(arg.required_unless_present_all, present);
}

// What lifts a conditional requirement, as the error names it: "unless
// '--anonymous' is given", with no line to run, since giving another
// argument changes what the line means.
std::string Reader::unless_clause(const CommandRow& command, const ArgRow& arg) {
  if (arg.required) return {};
  std::vector<std::string> any;
  const auto label = [&](std::string_view id) {
    const ArgRow* other = find_arg(command, id);
    return "'" + (other == nullptr ? std::string(id) : argument_label(*other)) + "'";
  };
  if (!arg.required_unless_present.empty()) any.push_back(label(arg.required_unless_present));
  for (const std::string_view id : arg.required_unless_present_any) any.push_back(label(id));
  std::string all;
  for (const std::string_view id : arg.required_unless_present_all) {
    all += (all.empty() ? "" : " and ") + label(id);
  }
  if (!all.empty()) any.push_back(all);
  std::string out = "unless ";
  for (std::size_t i = 0; i < any.size(); ++i) out += (i == 0 ? "" : " or ") + any[i];
  return out + (any.size() == 1 && arg.required_unless_present_all.size() > 1 ? " are given"
                                                                              : " is given");
}

// A list's count of values, whatever gave them (the line, a variable, a
// default), within what it takes; an option's words each time it is given
// were counted as they came.
std::optional<Outcome> Reader::wrong_count() const {
  const CommandRow& command = this->command();
  if (!command.counts_values) return std::nullopt;  // most commands: nothing to count
  for (const ArgRow& arg : command.args) {
    if (!arg.num_args) continue;
    const Matches::Entry* entry = MatchesBuilder::find(*top().matches, arg);
    if (entry == nullptr) continue;
    const std::size_t count = entry->values.size();
    // An option from the line has had each of its words counted.
    if (!arg.is_positional() && entry->explicit_()) continue;
    if (count < arg.num_args->min) {
      Fault fault = too_few_words(arg, static_cast<std::uint32_t>(count));
      fault.variable = variable_of(arg, depth_ - 1);
      return stop(std::move(fault));
    }
    if (count > arg.num_args->max) {
      return stop({.problem = Problem::InvalidValue,
                   .arg = &arg,
                   .reason = "it takes at most " + std::to_string(arg.num_args->max) + " values; " +
                             std::to_string(count) + " were given",
                   .variable = variable_of(arg, depth_ - 1)});
    }
  }
  return std::nullopt;
}

std::optional<Outcome> Reader::missing_needed() const {
  const CommandRow& command = this->command();
  if (!command.needs_checked) return std::nullopt;  // most commands: nothing to look for
  // Given by the line or the environment; a default is no answer.
  const auto present = [&](const ArgRow& arg) { return counts(arg, depth_ - 1); };
  const auto needed_fault = [&](const ArgRow& arg, const ArgRow& needed) {
    return stop({.problem = Problem::MissingNeeded,
                 .arg = &arg,
                 .other = &needed,
                 .variable = variable_of(arg, depth_ - 1)});
  };
  for (const ArgRow& arg : command.args) {
    if (arg.needs.empty() || !present(arg)) continue;
    const ArgRow& needed = *find_arg(command, arg.needs);  // the grammar check vouches for it
    if (!present(needed)) return needed_fault(arg, needed);
  }
  if (!command.group) return std::nullopt;
  // The group's members, as its grammar lists them, by their places.
  const std::span<const std::uint16_t> places = command.group->member_places;
  const auto member = [&](std::uint16_t place) -> const ArgRow& { return command.args[place]; };
  if (command.group->together) {
    // The first member given, and the first left out, as the line has them.
    const auto given_member =
        std::ranges::find_if(places, [&](std::uint16_t place) { return present(member(place)); });
    const auto missing_member =
        std::ranges::find_if(places, [&](std::uint16_t place) { return !present(member(place)); });
    if (given_member != places.end() && missing_member != places.end()) {
      return needed_fault(member(*given_member), member(*missing_member));
    }
  }
  if (command.group->required &&
      std::ranges::none_of(places, [&](std::uint16_t place) { return present(member(place)); })) {
    // The facts are gathered only for a line that stops here.
    std::vector<const ArgRow*> members;
    for (const std::uint16_t place : places) members.push_back(&member(place));
    return stop({.problem = Problem::MissingOneOf, .args = std::move(members)});
  }
  return std::nullopt;
}

void Reader::fill_defaults(std::size_t owner, bool globals) {
  Matches& matches = *level(owner).matches;
  const CommandRow& command = *level(owner).command;
  for (const std::uint16_t place : command.defaulted_places) {
    const ArgRow& arg = command.args[place];
    if (arg.global != globals || MatchesBuilder::find(matches, arg) != nullptr) continue;
    // A default was judged when the grammar was checked: it is kept as the
    // value it says, with no word to convert again.
    if (arg.action == Action::SetTrue) {
      MatchesBuilder::add(matches, arg, Value{false}, 0, ValueSource::Default);
    } else if (arg.action == Action::Count) {
      MatchesBuilder::add(matches, arg, counted(arg, 0), 0, ValueSource::Default);
    } else if (const std::optional<std::string_view> written =
                   arg.default_value_ifs.empty()
                       ? std::optional<std::string_view>(arg.default_value)
                       : default_in_effect(command, owner, arg)) {
      if (arg.value_delimiter == '\0') {
        MatchesBuilder::add(matches, arg, default_of(arg, *written), 0, ValueSource::Default);
        continue;
      }
      for_each_value_word(arg, *written, [&](std::string_view piece) {
        MatchesBuilder::add(matches, arg, default_of(arg, piece), 0, ValueSource::Default);
      });
    }
  }
}

std::optional<std::string_view> Reader::default_in_effect(const CommandRow& command,
                                                          std::size_t owner,
                                                          const ArgRow& arg) const {
  for (const DefaultIfRow& condition : arg.default_value_ifs) {
    // The check vouches that it names an argument of the command.
    const ArgRow& other = *find_arg(command, condition.when);
    const Matches::Entry* entry = MatchesBuilder::find(*level(owner).matches, other);
    if (!in_effect(other, entry)) continue;
    if (condition.equals) {
      // The value it must have, read as the other argument reads a word.
      const auto wanted = convert(other, *condition.equals);
      if (!wanted || entry->values.empty() || !(entry->values.front() == *wanted)) continue;
    }
    return condition.value.view();
  }
  return arg.default_value;
}

// The facts of a problem met here, at the word `at` (no_word for the checks
// that need all of the command's words).
Outcome Reader::stop(Fault fault, std::size_t at) const {
  // Member by member: g++ 12 destroys `fault` twice when memory runs out in
  // levels() inside one braced initialiser.
  Outcome stop{.fault = {.problem = fault.problem}, .levels = {}};
  stop.fault = std::move(fault);
  stop.levels = levels();
  stop.at = at;
  stop.free_positional = free_positional();
  stop.double_dash = double_dash_;
  return stop;
}

// An unknown option: `shown` names it ("--name" without any "=value", or
// "-x" for one letter of a group); the word it came in stands at `at`.
Outcome Reader::unknown(std::string_view shown, std::size_t at) const {
  return stop({.problem = Problem::UnexpectedArgument, .word = shown}, at);
}

// A help outcome for the last of `levels`, or for `help` itself below it.
Outcome Reader::help(Problem problem, std::vector<Level> levels, bool of_help) const {
  Outcome help = stop({.problem = problem});
  help.levels = std::move(levels);
  help.help_usage = of_help;
  return help;
}

std::expected<Matches, Outcome> read(const CommandRow& root,
                                     std::span<const std::string_view> words,
                                     const ParseContext* context) {
  Reader reader(root, words, context);
  if (auto stop = reader.read_to(words.size())) return std::unexpected(std::move(*stop));
  return reader.finish();
}

}  // namespace cmdline::detail
