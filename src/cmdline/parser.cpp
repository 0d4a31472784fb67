// The parse loop: classify each word, match it against the command it belongs
// to, then run the checks that need all of that command's words. A problem
// ends the loop as facts (detail::Stop): where the reading stood and what it
// met. What the user may have meant is worked out elsewhere (repair.cpp), and
// the wording too (errors.cpp).
#include <algorithm>

#include "internal.hpp"
#include "shown.hpp"

namespace cmdline {

namespace detail {

namespace {

using Outcome = std::expected<Matches, Stop>;

// Reads the words that belong to one command; a subcommand word hands the
// rest to a parser of its own.
class CommandParser {
 public:
  // `name_at` is the index of the word that named this command (0, the
  // program name, for the root).
  CommandParser(const Command& command, const CommandParser* parent, std::size_t name_at,
                std::span<const std::string_view> words)
      : command_(command), parent_(parent), name_at_(name_at), words_(words), next_(name_at + 1) {}

  Outcome run() {
    matches_.reserve_entries(command_.args.size());
    while (next_ < words_.size()) {
      const std::size_t at = next_++;
      const std::string_view word = words_[at];
      std::optional<Stop> stop;
      if (trailing_ != nullptr) {
        stop = store(*trailing_, word, at);
      } else if (!options_ended() && word == "--") {
        double_dash_ = at;
      } else if (!options_ended() && word.starts_with("--")) {
        stop = long_option(word, at);
      } else if (!options_ended() && word.size() > 1 && word.front() == '-') {
        stop = short_options(word, at);
      } else if (!options_ended() && builtin::has_help_command(command_) &&
                 word == builtin::help_command) {
        return std::unexpected(help_subcommand());
      } else if (const Command* sub = options_ended() ? nullptr : find_subcommand(command_, word)) {
        return descend(*sub, at);
      } else {
        stop = positional(word, at);
      }
      if (stop) return std::unexpected(std::move(*stop));
    }
    if (auto stop = finish(false)) return std::unexpected(std::move(*stop));
    return std::move(matches_);
  }

 private:
  bool options_ended() const { return double_dash_ != no_word; }

  std::vector<Level> levels() const {
    std::vector<Level> levels = parent_ != nullptr ? parent_->levels() : std::vector<Level>{};
    levels.push_back({&command_, name_at_});
    return levels;
  }

  // The facts of a problem met here, at the word `at` (no_word for the
  // checks that need all of the command's words).
  Stop stop(Fault fault, std::size_t at = no_word) const {
    // Member by member: g++ 12 destroys `fault` twice when memory runs out
    // in levels() inside one braced initialiser.
    Stop stop{.fault = {.problem = fault.problem}, .levels = {}};
    stop.fault = std::move(fault);
    stop.levels = levels();
    stop.at = at;
    stop.free_positional = positional_at(next_positional_);
    stop.double_dash = double_dash_;
    return stop;
  }

  // A help outcome for the last of `levels`, or for `help` itself below it.
  Stop help(Problem problem, std::vector<Level> levels, bool of_help = false) const {
    Stop help = stop({.problem = problem});
    help.levels = std::move(levels);
    help.help_usage = of_help;
    return help;
  }

  const Arg* find_long(std::string_view name) const { return detail::find_long(command_, name); }

  // The option a letter of a group names (a letter may be several bytes).
  const Arg* find_short(std::string_view letter) const {
    return letter.size() == 1 ? detail::find_short(command_, letter.front()) : nullptr;
  }

  // Whether a hyphen word names one of this command's options.
  bool names_option(std::string_view word) const {
    if (word.starts_with("--")) return find_long(word.substr(2, word.find('=') - 2)) != nullptr;
    return find_short(word.substr(1, 1)) != nullptr;
  }

  // An unknown option: `shown` names it ("--name" without any "=value", or
  // "-x" for one letter of a group); the word it came in stands at `at`.
  Stop unknown(std::string_view shown, std::size_t at) const {
    return stop({.problem = Problem::UnexpectedArgument, .word = shown}, at);
  }

  std::optional<Stop> long_option(std::string_view word, std::size_t at) {
    const std::string_view body = word.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    std::optional<std::string_view> inline_value;
    if (equals != std::string_view::npos) inline_value = body.substr(equals + 1);
    const Arg* arg = find_long(name);
    if (arg == nullptr) return unknown(word.substr(0, 2 + name.size()), at);
    return apply(*arg, inline_value, at);
  }

  std::optional<Stop> short_options(std::string_view word, std::size_t at) {
    std::size_t i = 1;
    while (i < word.size()) {
      const std::size_t size = decode(word, i).size;
      const Arg* arg = find_short(word.substr(i, size));
      // The letter with its dash, as the word has it when it stands alone.
      if (arg == nullptr) return unknown(i == 1 ? word.substr(0, 1 + size) : word, at);
      i += size;
      if (arg->takes_value()) {
        std::optional<std::string_view> inline_value;
        if (i < word.size()) {
          std::string_view rest = word.substr(i);
          if (rest.front() == '=') rest.remove_prefix(1);
          inline_value = rest;
        }
        return apply(*arg, inline_value, at);
      }
      if (auto stop = apply(*arg, std::nullopt, at)) return stop;
    }
    return std::nullopt;
  }

  std::optional<Stop> apply(const Arg& arg, std::optional<std::string_view> inline_value,
                            std::size_t at) {
    if (!arg.takes_value() && inline_value) {
      return stop({.problem = Problem::UnexpectedValue, .word = *inline_value, .arg = &arg}, at);
    }
    switch (arg.action) {
      case Action::Help:
        return help(Problem::HelpRequested, levels());
      case Action::Version:
        return stop({.problem = Problem::VersionRequested}, at);
      case Action::SetTrue:
        if (auto repeated = repeat_check(arg, at)) return repeated;
        matches_.add(arg.id, Value{true}, at, true);
        any_explicit_ = true;
        return std::nullopt;
      case Action::Store:
      case Action::Append:
        break;
    }
    if (arg.action == Action::Store) {
      if (auto repeated = repeat_check(arg, at)) return repeated;
    }
    if (inline_value) return store(arg, *inline_value, at);
    return option_value(arg);
  }

  std::optional<Stop> repeat_check(const Arg& arg, std::size_t at) const {
    const Matches::Entry* entry = matches_.find(arg.id);
    if (entry == nullptr || !entry->explicit_) return std::nullopt;
    return stop({.problem = Problem::RepeatedArgument, .arg = &arg}, at);
  }

  // The word after an option that needs one.
  std::optional<Stop> option_value(const Arg& arg) {
    const bool missing = next_ >= words_.size() || words_[next_] == "--";
    if (!missing) {
      const std::size_t at = next_;
      const std::string_view word = words_[at];
      if (word.size() <= 1 || word.front() != '-') {
        ++next_;
        return store(arg, word, at);
      }
      if (!names_option(word)) {
        // Most likely meant as this option's value: a fact for the repairs.
        Stop stop = unknown(word.starts_with("--") ? word.substr(0, word.find('=')) : word, at);
        stop.pending = &arg;
        return stop;
      }
    }
    return stop({.problem = Problem::ValueRequired, .arg = &arg}, next_ - 1);
  }

  std::optional<Stop> store(const Arg& arg, std::string_view word, std::size_t at) {
    auto value = convert(arg, word);
    if (!value) return stop(std::move(value.error()), at);
    matches_.add(arg.id, std::move(*value), at, true);
    any_explicit_ = true;
    return std::nullopt;
  }

  const Arg* positional_at(std::size_t index) const {
    for (const Arg& arg : command_.args) {
      if (!arg.is_positional()) continue;
      if (index == 0) return &arg;
      --index;
    }
    return nullptr;
  }

  std::optional<Stop> positional(std::string_view word, std::size_t at) {
    const Arg* arg = positional_at(next_positional_);
    if (arg == nullptr) return no_positional_left(word, at);
    if (auto stop = store(*arg, word, at)) return stop;
    if (arg->action != Action::Append) {
      ++next_positional_;
    } else if (arg->trailing) {
      trailing_ = arg;
      // Every word left belongs to it: one allocation, not a doubling series.
      matches_.reserve(arg->id, words_.size() - next_ + 1);
    }
    return std::nullopt;
  }

  Stop no_positional_left(std::string_view word, std::size_t at) const {
    const bool has_positionals =
        std::ranges::any_of(command_.args, [](const Arg& arg) { return arg.is_positional(); });
    if (!command_.subcommands.empty() && !options_ended() && !has_positionals) {
      if (!is_utf8(word)) return stop({.problem = Problem::InvalidUtf8, .word = word}, at);
      return stop({.problem = Problem::UnrecognizedSubcommand, .word = word}, at);
    }
    Fault fault{.problem = Problem::UnexpectedArgument, .word = word};
    for (const Arg& arg : command_.args) {
      if (!arg.is_positional() || arg.hidden) continue;
      if (const Matches::Entry* entry = matches_.find(arg.id);
          entry != nullptr && entry->explicit_) {
        fault.taken.push_back({words_[entry->position], &arg});
      }
    }
    return stop(std::move(fault), at);
  }

  // `help [COMMAND]...`: the help of the command the names lead to.
  Stop help_subcommand() {
    std::vector<Level> walked = levels();
    const auto in_help = [&](Fault fault, std::size_t at) {
      Stop stop = this->stop(std::move(fault), at);
      stop.levels = walked;
      stop.in_help = true;
      return stop;
    };
    while (next_ < words_.size()) {
      const std::size_t at = next_++;
      const std::string_view word = words_[at];
      const Command& target = *walked.back().command;
      const bool help_flag = builtin::is_help_flag(word);
      if (help_flag && &target != &command_) return help(Problem::HelpRequested, walked);
      if (help_flag || (word == builtin::help_command && builtin::has_help_command(target))) {
        return help(Problem::HelpRequested, walked, true);
      }
      if (word.size() > 1 && word.front() == '-') {
        // An option is no command name; `help` takes no options but -h.
        Stop stop = this->stop({.problem = Problem::UnexpectedArgument, .word = word}, at);
        stop.in_help = true;
        stop.help_usage = true;
        return stop;
      }
      const Command* sub = find_subcommand(target, word);
      if (sub == nullptr) {
        if (!is_utf8(word)) return in_help({.problem = Problem::InvalidUtf8, .word = word}, at);
        return in_help({.problem = Problem::UnrecognizedSubcommand, .word = word}, at);
      }
      walked.push_back({sub, at});
    }
    return help(Problem::HelpRequested, walked);
  }

  Outcome descend(const Command& sub, std::size_t at) {
    if (auto stop = finish(true)) return std::unexpected(std::move(*stop));
    CommandParser parser(sub, this, at, words_);
    auto sub_matches = parser.run();
    if (!sub_matches) return std::unexpected(std::move(sub_matches.error()));
    matches_.set_subcommand(std::string(sub.name), std::move(*sub_matches));
    return std::move(matches_);
  }

  // The checks that need all of this command's words, in their fixed order.
  std::optional<Stop> finish(bool has_subcommand) {
    if (command_.help_when_empty && !has_subcommand && !any_explicit_) {
      return help(Problem::HelpWhenEmpty, levels());
    }
    if (command_.subcommand_required && !has_subcommand) {
      std::vector<std::string> subcommands;
      for (const ShownCommand& sub : shown(command_).subcommands)
        subcommands.emplace_back(sub.name);
      return stop({.problem = Problem::MissingSubcommand, .names = std::move(subcommands)});
    }
    if (auto conflict = first_conflict()) return conflict;
    if (auto missing = missing_required()) return missing;
    fill_defaults();
    return std::nullopt;
  }

  std::optional<Stop> first_conflict() const {
    for (const Arg& arg : command_.args) {
      if (arg.conflicts_with.empty()) continue;
      const Matches::Entry* mine = matches_.find(arg.id);
      const Matches::Entry* theirs = matches_.find(arg.conflicts_with);
      if (mine == nullptr || theirs == nullptr || !mine->explicit_ || !theirs->explicit_) continue;
      const Arg* other = nullptr;
      for (const Arg& candidate : command_.args) {
        if (candidate.id == arg.conflicts_with) other = &candidate;
      }
      const bool mine_first = mine->position < theirs->position;
      return stop({.problem = Problem::Conflict,
                   .arg = mine_first ? &arg : other,
                   .other = mine_first ? other : &arg});
    }
    return std::nullopt;
  }

  std::optional<Stop> missing_required() const {
    Fault fault{.problem = Problem::MissingRequired};
    for (const Arg& arg : command_.args) {
      if (arg.required && matches_.find(arg.id) == nullptr) fault.args.push_back(&arg);
    }
    if (fault.args.empty()) return std::nullopt;
    return stop(std::move(fault));
  }

  void fill_defaults() {
    for (const Arg& arg : command_.args) {
      if (matches_.find(arg.id) != nullptr) continue;
      if (arg.action == Action::SetTrue) {
        matches_.add(arg.id, Value{false}, 0, false);
      } else if (arg.default_value) {
        matches_.add(arg.id, default_of(arg), 0, false);
      }
    }
  }

  const Command& command_;
  const CommandParser* parent_;
  std::size_t name_at_;
  std::span<const std::string_view> words_;
  std::size_t next_;
  Matches matches_;
  std::size_t next_positional_ = 0;
  std::size_t double_dash_ = no_word;
  bool any_explicit_ = false;
  const Arg* trailing_ = nullptr;  // the list that has taken its first word
};

}  // namespace

std::string_view program_name(std::span<const std::string_view> words, const Command& root) {
  if (words.empty() || words.front().empty()) return root.name;
  std::string_view program = words.front();
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? root.name : program;
}

std::expected<Matches, Stop> read(const Command& root, std::span<const std::string_view> words) {
  return CommandParser(root, nullptr, 0, words).run();
}

}  // namespace detail

std::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> words,
                                    HelpText help) {
  auto matches = detail::read(root, words);
  if (matches) return std::move(*matches);
  return std::unexpected(
      detail::error_for(root, words, matches.error(), help == HelpText::LaidOut));
}

}  // namespace cmdline
