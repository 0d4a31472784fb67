// The parse loop: classify each word, match it against the command it belongs
// to, then run the checks that need all of that command's words. Problems are
// raised as facts (detail::Fault); errors.cpp words them.
#include <algorithm>

#include "internal.hpp"

namespace cmdline {

namespace {

using detail::Fault;
using detail::find_subcommand;
using detail::Hint;
using detail::Problem;
using detail::Tip;

// The last path component of words[0], as given (shown escaped).
std::string_view program_name(std::span<const std::string_view> words, const Command& root) {
  if (words.empty() || words.front().empty()) return root.name;
  std::string_view program = words.front();
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? root.name : program;
}

bool has_positionals(const Command& command) {
  return std::ranges::any_of(command.args, [](const Arg& arg) { return arg.is_positional(); });
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

// The names a mistyped subcommand may have meant: shown ones only, and
// `help` where the command has it.
std::vector<std::string_view> subcommand_names(const Command& command) {
  std::vector<std::string_view> names;
  for (const Command& sub : command.subcommands) {
    if (!sub.hidden) names.push_back(sub.name);
  }
  if (builtin::has_help_command(command)) names.push_back(builtin::help_command);
  return names;
}

// Options as a user may name them: shown ones and the built-ins.
template <class Visit>
void for_each_shown_option(const Command& command, Visit visit) {
  for (const Arg& arg : command.args) {
    if (!arg.is_positional() && !arg.hidden) visit(arg);
  }
  for (const Arg* builtin : builtin::options_of(command)) visit(*builtin);
}

// Shown commands below `command` (not itself), with their paths from it.
template <class Visit>
void for_each_shown_descendant(const Command& command, const std::string& path, Visit visit) {
  for (const Command& sub : command.subcommands) {
    if (sub.hidden) continue;
    const std::string sub_path = path + " " + std::string(sub.name);
    visit(sub, sub_path);
    for_each_shown_descendant(sub, sub_path, visit);
  }
}

std::vector<std::string> owned(const std::vector<std::string_view>& names) {
  return {names.begin(), names.end()};
}

// What an unrecognized subcommand word may have meant: a similar name here,
// else the same name one level or more below.
std::vector<Tip> subcommand_tips(const Command& command, std::string_view path,
                                 std::string_view word) {
  const auto similar = detail::similar(word, subcommand_names(command));
  if (!similar.empty()) return {Tip{.hint = Hint::SimilarSubcommands, .names = owned(similar)}};
  Tip nested{.hint = Hint::NestedSubcommand};
  for (const Command& sub : command.subcommands) {
    if (sub.hidden) continue;
    for_each_shown_descendant(sub, std::string(path) + " " + std::string(sub.name),
                              [&](const Command& below, const std::string& below_path) {
                                if (below.name == word) nested.names.push_back(below_path);
                              });
  }
  if (nested.names.empty()) return {};
  return {std::move(nested)};
}

// Reads the words that belong to one command; a subcommand word hands the
// rest to a parser of its own.
class CommandParser {
 public:
  // `name` is how this command is named: the program's name for the root.
  CommandParser(const Command& command, const CommandParser* parent, std::string_view name,
                std::span<const std::string_view> words, std::size_t next)
      : command_(command), parent_(parent), name_(name), words_(words), next_(next) {}

  std::expected<Matches, Error> run() {
    matches_.reserve_entries(command_.args.size());
    while (next_ < words_.size()) {
      const std::size_t at = next_++;
      const std::string_view word = words_[at];
      std::optional<Error> error;
      if (trailing_ != nullptr) {
        error = store(*trailing_, word, at);
      } else if (!options_ended_ && word == "--") {
        options_ended_ = true;
      } else if (!options_ended_ && word.starts_with("--")) {
        error = long_option(word, at);
      } else if (!options_ended_ && word.size() > 1 && word.front() == '-') {
        error = short_options(word, at);
      } else if (!options_ended_ && builtin::has_help_command(command_) &&
                 word == builtin::help_command) {
        return std::unexpected(help_subcommand());
      } else if (const Command* sub = options_ended_ ? nullptr : find_subcommand(command_, word)) {
        return descend(*sub);
      } else {
        error = positional(word, at);
      }
      if (error) return std::unexpected(std::move(*error));
    }
    if (auto error = finish(false)) return std::unexpected(std::move(*error));
    return std::move(matches_);
  }

 private:
  // The error for `fault`, with this command's usage where one is shown.
  Error fail(const Fault& fault) const { return with_usage(detail::error_of(fault), usage()); }

  static Error with_usage(Error error, StyledText usage) {
    if (error.show_usage) {
      error.usage = std::move(usage.text);
      error.usage_spans = std::move(usage.spans);
    }
    return error;
  }

  StyledText usage() const { return detail::usage(command_, shown_path()); }

  // The names from the program down to this command, the program's as
  // given; only errors and help need them, so they are not kept.
  std::vector<std::string> names() const {
    std::vector<std::string> names =
        parent_ != nullptr ? parent_->names() : std::vector<std::string>{};
    names.emplace_back(name_);
    return names;
  }

  // The command's full name as shown: the program name escaped.
  static std::string shown(std::vector<std::string> names) {
    names.front() = detail::bounded(names.front()).text;
    return joined(names);
  }
  std::string shown_path() const { return shown(names()); }

  // A help outcome for the command that `names` leads to from this one.
  Error help(ErrorKind kind, std::vector<std::string> names) const {
    const std::vector<std::string> own = this->names();
    const std::vector<std::string_view> below(
        names.begin() + static_cast<std::ptrdiff_t>(own.size()), names.end());
    std::vector<std::string_view> path(own.begin() + 1, own.end());
    path.insert(path.end(), below.begin(), below.end());
    Error error = raw_error(kind, help_text(root(), path, own.front()));
    error.help_path = std::move(names);
    return error;
  }

  const Command& root() const { return parent_ != nullptr ? parent_->root() : command_; }

  // An unknown option: `shown` names it ("--name" without any "=value",
  // or "-x" for one letter of a group), `whole` is the word it came in. The
  // tip, in order of preference: the most similar option of this command;
  // the subcommands that have this very option, when it came before them;
  // how to pass the word as a value, if a positional can still take it.
  Error unknown(std::string_view shown, std::string_view whole) const {
    const bool is_long = shown.starts_with("--");
    const std::string_view name = shown.substr(is_long ? 2 : 1);
    Fault fault{.problem = Problem::UnexpectedArgument, .word = shown};

    // Compared without their dashes, which every candidate shares. A short
    // option is only ever mistaken in its case (-v for -V).
    std::vector<std::string> spellings;
    for_each_shown_option(command_, [&](const Arg& arg) {
      if (is_long && !arg.long_name.empty()) spellings.emplace_back(arg.long_name);
      if (!is_long && arg.short_name != '\0' && name.size() == 1) {
        spellings.emplace_back(1, arg.short_name);
      }
    });
    const std::vector<std::string_view> candidates(spellings.begin(), spellings.end());
    if (const auto best = detail::similar(name, candidates); !best.empty()) {
      fault.tips.push_back({.hint = Hint::SimilarArgument,
                            .names = {(is_long ? "--" : "-") + std::string(best.back())}});
    } else if (auto owners = option_owners(is_long, name); owners.size() > 1) {
      fault.tips.push_back({.hint = Hint::OptionOfSubcommand, .names = std::move(owners)});
    } else if (positional_at(next_positional_) != nullptr) {
      // Only where a positional is still free: else '--' would not help.
      fault.tips.push_back({.hint = Hint::PassAsValue, .word = whole});
    }
    return fail(fault);
  }

  // The option spelled, then every shown command below this one that has
  // it: for an option given before its command.
  std::vector<std::string> option_owners(bool is_long, std::string_view name) const {
    std::vector<std::string> owners;
    if (name.empty() || (!is_long && name.size() != 1)) return owners;
    for_each_shown_descendant(
        command_, shown_path(), [&](const Command& sub, const std::string& path) {
          for (const Arg& arg : sub.args) {
            if (arg.is_positional() || arg.hidden) continue;
            if (is_long ? arg.long_name == name : arg.short_name == name.front()) {
              if (owners.empty()) owners.push_back((is_long ? "--" : "-") + std::string(name));
              owners.push_back(path);
            }
          }
        });
    return owners;
  }

  const Arg* find_long(std::string_view name) const {
    for (const Arg& arg : command_.args) {
      if (!arg.long_name.empty() && arg.long_name == name) return &arg;
    }
    for (const Arg* builtin : builtin::options_of(command_)) {
      if (builtin->long_name == name) return builtin;
    }
    return nullptr;
  }

  const Arg* find_short(std::string_view letter) const {
    if (letter.size() != 1) return nullptr;
    for (const Arg& arg : command_.args) {
      if (arg.short_name != '\0' && arg.short_name == letter.front()) return &arg;
    }
    for (const Arg* builtin : builtin::options_of(command_)) {
      if (builtin->short_name == letter.front()) return builtin;
    }
    return nullptr;
  }

  // Whether a hyphen word names one of this command's options.
  bool names_option(std::string_view word) const {
    if (word.starts_with("--")) return find_long(word.substr(2, word.find('=') - 2)) != nullptr;
    return find_short(word.substr(1, 1)) != nullptr;
  }

  std::optional<Error> long_option(std::string_view word, std::size_t at) {
    const std::string_view body = word.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    std::optional<std::string_view> inline_value;
    if (equals != std::string_view::npos) inline_value = body.substr(equals + 1);
    const Arg* arg = find_long(name);
    if (arg == nullptr) return unknown(word.substr(0, 2 + name.size()), word);
    return apply(*arg, inline_value, at);
  }

  std::optional<Error> short_options(std::string_view word, std::size_t at) {
    std::size_t i = 1;
    while (i < word.size()) {
      const std::string_view letter = word.substr(i, detail::decode(word, i).size);
      const Arg* arg = find_short(letter);
      if (arg == nullptr) return unknown("-" + std::string(letter), word);
      i += letter.size();
      if (arg->takes_value()) {
        std::optional<std::string_view> inline_value;
        if (i < word.size()) {
          std::string_view rest = word.substr(i);
          if (rest.front() == '=') rest.remove_prefix(1);
          inline_value = rest;
        }
        return apply(*arg, inline_value, at);
      }
      if (auto error = apply(*arg, std::nullopt, at)) return error;
    }
    return std::nullopt;
  }

  std::optional<Error> apply(const Arg& arg, std::optional<std::string_view> inline_value,
                             std::size_t at) {
    if (!arg.takes_value() && inline_value) {
      return fail({.problem = Problem::UnexpectedValue, .word = *inline_value, .arg = &arg});
    }
    switch (arg.action) {
      case Action::Help:
        return help(ErrorKind::DisplayHelp, names());
      case Action::Version:
        return raw_error(ErrorKind::DisplayVersion, detail::version_text(command_));
      case Action::SetTrue:
        if (auto repeated = repeat_check(arg)) return repeated;
        matches_.add(arg.id, Value{true}, at, true);
        any_explicit_ = true;
        return std::nullopt;
      case Action::Store:
      case Action::Append:
        break;
    }
    if (arg.action == Action::Store) {
      if (auto repeated = repeat_check(arg)) return repeated;
    }
    if (inline_value) return store(arg, *inline_value, at);
    auto value = option_value(arg);
    if (!value) return std::move(value.error());
    return store(arg, *value, at);
  }

  std::optional<Error> repeat_check(const Arg& arg) const {
    const Matches::Entry* entry = matches_.find(arg.id);
    if (entry == nullptr || !entry->explicit_) return std::nullopt;
    return fail({.problem = Problem::RepeatedArgument, .arg = &arg});
  }

  // The word after an option that needs one.
  std::expected<std::string_view, Error> option_value(const Arg& arg) {
    const bool missing = next_ >= words_.size() || words_[next_] == "--";
    if (!missing) {
      const std::string_view word = words_[next_];
      if (word.size() <= 1 || word.front() != '-') {
        ++next_;
        return word;
      }
      if (!names_option(word)) {
        // Meant as this option's value, most likely: say how to give it so.
        Error error = unknown(word.starts_with("--") ? word.substr(0, word.find('=')) : word, word);
        if (error.tips.empty()) {
          error.tips.push_back(detail::tip_of(
              {.hint = Hint::PassAsOptionValue, .names = {detail::spelled(arg)}, .word = word}));
        }
        return std::unexpected(std::move(error));
      }
    }
    return std::unexpected(fail({.problem = Problem::ValueRequired, .arg = &arg}));
  }

  std::optional<Error> store(const Arg& arg, std::string_view word, std::size_t at) {
    auto value = detail::convert(arg, word);
    if (!value) return fail(value.error());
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

  std::optional<Error> positional(std::string_view word, std::size_t at) {
    const Arg* arg = positional_at(next_positional_);
    if (arg == nullptr) return no_positional_left(word);
    if (auto error = store(*arg, word, at)) return error;
    if (arg->action != Action::Append) {
      ++next_positional_;
    } else if (arg->trailing) {
      trailing_ = arg;
      // Every word left belongs to it: one allocation, not a doubling series.
      matches_.reserve(arg->id, words_.size() - next_ + 1);
    }
    return std::nullopt;
  }

  Error no_positional_left(std::string_view word) const {
    if (!command_.subcommands.empty() && !options_ended_ && !has_positionals(command_)) {
      if (!detail::is_utf8(word)) return fail({.problem = Problem::InvalidUtf8, .word = word});
      return invalid_subcommand(command_, shown_path(), word);
    }
    Fault fault{.problem = Problem::UnexpectedArgument, .word = word};
    if (options_ended_) {
      if (const Command* sub = find_subcommand(command_, word); sub != nullptr && !sub->hidden) {
        fault.tips.push_back({.hint = Hint::RemoveDoubleDash, .names = {std::string(sub->name)}});
      }
    }
    return fail(fault);
  }

  Error invalid_subcommand(const Command& command, const std::string& path,
                           std::string_view word) const {
    Fault fault{.problem = Problem::UnrecognizedSubcommand, .word = word};
    fault.tips = subcommand_tips(command, path, word);
    return with_usage(detail::error_of(fault), detail::usage(command, path));
  }

  // `help [COMMAND]...`: the help of the command the names lead to.
  Error help_subcommand() {
    const Command* target = &command_;
    std::vector<std::string> names = this->names();
    while (next_ < words_.size()) {
      const std::string_view word = words_[next_++];
      const bool help_flag = builtin::is_help_flag(word);
      if (help_flag && target != &command_) return help(ErrorKind::DisplayHelp, std::move(names));
      if (help_flag || (word == builtin::help_command && builtin::has_help_command(*target))) {
        names.emplace_back(builtin::help_command);
        return help(ErrorKind::DisplayHelp, std::move(names));
      }
      if (word.size() > 1 && word.front() == '-') {
        // An option is no command name; `help` takes no options but -h.
        std::vector<std::string> help_names = this->names();
        help_names.emplace_back(builtin::help_command);
        return with_usage(detail::error_of({.problem = Problem::UnexpectedArgument, .word = word}),
                          detail::help_command_usage(shown(std::move(help_names))));
      }
      const Command* sub = find_subcommand(*target, word);
      if (sub == nullptr) {
        if (!detail::is_utf8(word)) return fail({.problem = Problem::InvalidUtf8, .word = word});
        return invalid_subcommand(*target, shown(names), word);
      }
      target = sub;
      names.emplace_back(sub->name);
    }
    return help(ErrorKind::DisplayHelp, std::move(names));
  }

  std::expected<Matches, Error> descend(const Command& sub) {
    if (auto error = finish(true)) return std::unexpected(std::move(*error));
    CommandParser parser(sub, this, sub.name, words_, next_);
    auto sub_matches = parser.run();
    if (!sub_matches) return std::unexpected(std::move(sub_matches.error()));
    matches_.set_subcommand(std::string(sub.name), std::move(*sub_matches));
    return std::move(matches_);
  }

  // The checks that need all of this command's words, in their fixed order.
  std::optional<Error> finish(bool has_subcommand) {
    if (command_.help_when_empty && !has_subcommand && !any_explicit_) {
      return help(ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, names());
    }
    if (command_.subcommand_required && !has_subcommand) {
      return fail({.problem = Problem::MissingSubcommand,
                   .command = shown_path(),
                   .names = owned(subcommand_names(command_))});
    }
    if (auto conflict = first_conflict()) return conflict;
    if (auto missing = missing_required()) return missing;
    fill_defaults();
    return std::nullopt;
  }

  std::optional<Error> first_conflict() const {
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
      return fail({.problem = Problem::Conflict,
                   .arg = mine_first ? &arg : other,
                   .other = mine_first ? other : &arg});
    }
    return std::nullopt;
  }

  std::optional<Error> missing_required() const {
    Fault fault{.problem = Problem::MissingRequired};
    for (const Arg& arg : command_.args) {
      if (arg.required && matches_.find(arg.id) == nullptr) fault.args.push_back(&arg);
    }
    if (fault.args.empty()) return std::nullopt;
    return fail(fault);
  }

  void fill_defaults() {
    for (const Arg& arg : command_.args) {
      if (matches_.find(arg.id) != nullptr) continue;
      if (arg.action == Action::SetTrue) {
        matches_.add(arg.id, Value{false}, 0, false);
      } else if (arg.default_value) {
        matches_.add(arg.id, detail::default_of(arg), 0, false);
      }
    }
  }

  const Command& command_;
  const CommandParser* parent_;
  std::string_view name_;
  std::span<const std::string_view> words_;
  std::size_t next_;
  Matches matches_;
  std::size_t next_positional_ = 0;
  bool options_ended_ = false;
  bool any_explicit_ = false;
  const Arg* trailing_ = nullptr;  // the list that has taken its first word
};

}  // namespace

std::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> words) {
  CommandParser parser(root, nullptr, program_name(words, root), words, 1);
  return parser.run();
}

}  // namespace cmdline
