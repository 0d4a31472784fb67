// The parse loop: classify each word, match it against the command it belongs
// to, then run the checks that need all of that command's words.
#include <algorithm>

#include "builtins.hpp"
#include "internal.hpp"

namespace cmdline {

namespace {

using detail::display;
using detail::lossy;

std::string_view program_name(std::span<const std::string_view> words, const Command& root) {
  if (words.empty() || words.front().empty()) return root.name;
  std::string_view program = words.front();
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? root.name : program;
}

const Command* find_subcommand(const Command& command, std::string_view word) {
  const auto found = std::ranges::find_if(command.subcommands,
                                          [&](const Command& sub) { return sub.answers_to(word); });
  return found == command.subcommands.end() ? nullptr : &*found;
}

bool has_positionals(const Command& command) {
  return std::ranges::any_of(command.args, [](const Arg& arg) { return arg.is_positional(); });
}

// Reads the words that belong to one command; a subcommand word hands the
// rest to a parser of its own.
class CommandParser {
 public:
  CommandParser(const Command& command, std::string path, std::span<const std::string_view> words,
                std::size_t next)
      : command_(command), path_(std::move(path)), words_(words), next_(next) {}

  std::expected<Matches, Error> run() {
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
      } else if (!options_ended_ && !command_.subcommands.empty() && word == "help") {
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
  Error fail(ErrorKind kind, std::string message, std::vector<std::string> tips = {}) const {
    Error error = raw_error(kind, std::move(message));
    error.tips = std::move(tips);
    error.usage = detail::usage(command_, path_);
    return error;
  }

  Error with_usage(Error error) const {
    if (error.usage.empty()) error.usage = detail::usage(command_, path_);
    return error;
  }

  std::vector<std::string> value_tip(std::string_view word) const {
    if (!has_positionals(command_)) return {};
    const std::string shown = lossy(word);
    return {"to pass '" + shown + "' as a value, use '-- " + shown + "'"};
  }

  Error unknown(std::string_view shown, std::string_view word) const {
    return fail(ErrorKind::UnknownArgument, "unexpected argument '" + lossy(shown) + "' found",
                value_tip(word));
  }

  const Arg* find_long(std::string_view name) const {
    for (const Arg& arg : command_.args) {
      if (!arg.long_name.empty() && arg.long_name == name) return &arg;
    }
    if (name == detail::help_arg.long_name) return &detail::help_arg;
    if (!command_.version.empty() && name == detail::version_arg.long_name) {
      return &detail::version_arg;
    }
    return nullptr;
  }

  const Arg* find_short(std::string_view letter) const {
    if (letter.size() != 1) return nullptr;
    for (const Arg& arg : command_.args) {
      if (arg.short_name != '\0' && arg.short_name == letter.front()) return &arg;
    }
    if (letter.front() == detail::help_arg.short_name) return &detail::help_arg;
    if (!command_.version.empty() && letter.front() == detail::version_arg.short_name) {
      return &detail::version_arg;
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
      const std::size_t length = utf8_length(word, i);
      const std::string_view letter = word.substr(i, length);
      const Arg* arg = find_short(letter);
      if (arg == nullptr) return unknown("-" + std::string(letter), word);
      i += length;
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

  static std::size_t utf8_length(std::string_view word, std::size_t i) {
    const auto lead = static_cast<unsigned char>(word[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    return std::min(length, word.size() - i);
  }

  std::optional<Error> apply(const Arg& arg, std::optional<std::string_view> inline_value,
                             std::size_t at) {
    if (!arg.takes_value() && inline_value) {
      return fail(ErrorKind::TooManyValues, "unexpected value '" + lossy(*inline_value) +
                                                "' for '" + display(arg) +
                                                "' found; no more were expected");
    }
    switch (arg.action) {
      case Action::Help: {
        Error help = raw_error(ErrorKind::DisplayHelp, detail::long_help(command_, path_));
        return help;
      }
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
    return fail(ErrorKind::ArgumentConflict,
                "the argument '" + display(arg) + "' cannot be used multiple times");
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
        return std::unexpected(
            unknown(word.starts_with("--") ? word.substr(0, word.find('=')) : word, word));
      }
    }
    Error error = fail(ErrorKind::InvalidValue,
                       "a value is required for '" + display(arg) + "' but none was supplied");
    error.show_usage = false;
    return std::unexpected(std::move(error));
  }

  std::optional<Error> store(const Arg& arg, std::string_view word, std::size_t at) {
    auto value = detail::convert(arg, word);
    if (!value) return with_usage(std::move(value.error()));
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
    }
    return std::nullopt;
  }

  Error no_positional_left(std::string_view word) const {
    if (!command_.subcommands.empty() && !options_ended_ && !has_positionals(command_)) {
      if (!detail::is_utf8(word)) {
        return fail(ErrorKind::InvalidUtf8, "invalid UTF-8 was detected in one or more arguments");
      }
      return fail(ErrorKind::InvalidSubcommand,
                  "unrecognized subcommand '" + std::string(word) + "'");
    }
    std::vector<std::string> tips;
    if (options_ended_ && find_subcommand(command_, word) != nullptr) {
      tips.push_back("subcommand '" + std::string(word) +
                     "' exists; to use it, remove the '--' before it");
    }
    return fail(ErrorKind::UnknownArgument, "unexpected argument '" + lossy(word) + "' found",
                std::move(tips));
  }

  Error help_subcommand() {
    const Command* target = &command_;
    std::string path = path_;
    while (next_ < words_.size()) {
      const std::string_view word = words_[next_++];
      if (word == "help" && !target->subcommands.empty()) {
        return raw_error(ErrorKind::DisplayHelp, detail::help_command_help(path + " help"));
      }
      const Command* sub = find_subcommand(*target, word);
      if (sub == nullptr) {
        Error error = raw_error(ErrorKind::InvalidSubcommand,
                                "unrecognized subcommand '" + lossy(word) + "'");
        error.usage = detail::usage(*target, path);
        return error;
      }
      target = sub;
      path += " ";
      path += sub->name;
    }
    return raw_error(ErrorKind::DisplayHelp, detail::long_help(*target, path));
  }

  std::expected<Matches, Error> descend(const Command& sub) {
    if (auto error = finish(true)) return std::unexpected(std::move(*error));
    CommandParser parser(sub, path_ + " " + std::string(sub.name), words_, next_);
    auto sub_matches = parser.run();
    if (!sub_matches) return std::unexpected(std::move(sub_matches.error()));
    matches_.set_subcommand(std::string(sub.name), std::move(*sub_matches));
    return std::move(matches_);
  }

  // The checks that need all of this command's words, in their fixed order.
  std::optional<Error> finish(bool has_subcommand) {
    if (command_.help_when_empty && !has_subcommand && !any_explicit_) {
      return raw_error(ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand,
                       detail::long_help(command_, path_));
    }
    if (command_.subcommand_required && !has_subcommand) return missing_subcommand();
    if (auto conflict = first_conflict()) return conflict;
    if (auto missing = missing_required()) return missing;
    fill_defaults();
    return std::nullopt;
  }

  Error missing_subcommand() const {
    std::string names;
    for (const Command& sub : command_.subcommands) {
      if (sub.hidden) continue;
      names += std::string(sub.name) + ", ";
    }
    names += "help";
    return fail(ErrorKind::MissingSubcommand,
                "'" + path_ +
                    "' requires a subcommand but one was not provided\n"
                    "  [subcommands: " +
                    names + "]");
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
      const Arg& first = mine_first ? arg : *other;
      const Arg& second = mine_first ? *other : arg;
      return fail(
          ErrorKind::ArgumentConflict,
          "the argument '" + display(first) + "' cannot be used with '" + display(second) + "'");
    }
    return std::nullopt;
  }

  std::optional<Error> missing_required() const {
    std::string missing;
    for (const Arg& arg : command_.args) {
      if (arg.required && matches_.find(arg.id) == nullptr) missing += "\n  " + display(arg);
    }
    if (missing.empty()) return std::nullopt;
    return fail(ErrorKind::MissingRequiredArgument,
                "the following required arguments were not provided:" + missing);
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
  std::string path_;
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
  CommandParser parser(root, lossy(program_name(words, root)), words, 1);
  return parser.run();
}

std::string help_text(const Command& root, std::span<const std::string_view> path,
                      std::string_view program) {
  const Command* target = &root;
  std::string shown(program);
  for (std::string_view name : path) {
    const Command* sub = find_subcommand(*target, name);
    if (sub == nullptr) break;
    target = sub;
    shown += " ";
    shown += sub->name;
  }
  return detail::long_help(*target, shown);
}

}  // namespace cmdline
