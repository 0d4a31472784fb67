// The parse loop: classify each word, match it against the command it belongs
// to, then run the checks that need all of that command's words.
#include <algorithm>

#include "builtins.hpp"
#include "internal.hpp"

namespace cmdline {

namespace {

using detail::display;
using detail::find_subcommand;
using detail::lossy;
using detail::Message;

std::string program_name(std::span<const std::string_view> words, const Command& root) {
  if (words.empty() || words.front().empty()) return std::string(root.name);
  std::string_view program = words.front();
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? std::string(root.name) : lossy(program);
}

bool has_positionals(const Command& command) {
  return std::ranges::any_of(command.args, [](const Arg& arg) { return arg.is_positional(); });
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

// Names a mistyped subcommand may have meant: shown ones only.
std::vector<std::string_view> subcommand_names(const Command& command) {
  std::vector<std::string_view> names;
  for (const Command& sub : command.subcommands) {
    if (!sub.hidden) names.push_back(sub.name);
  }
  names.emplace_back("help");
  return names;
}

std::optional<StyledText> subcommand_tip(const Command& command, std::string_view word) {
  const auto names = detail::similar(word, subcommand_names(command));
  if (names.empty()) return std::nullopt;
  Message tip;
  tip.text(names.size() == 1 ? "a similar subcommand exists: "
                             : "some similar subcommands exist: ");
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) tip.text(", ");
    tip.quoted(names[i], Emphasis::Valid);
  }
  return tip.done();
}

Error invalid_subcommand(const Command& command, std::string_view word, std::string usage) {
  StyledText message =
      Message().text("unrecognized subcommand ").quoted(lossy(word), Emphasis::Invalid).done();
  Error error = detail::styled_error(ErrorKind::InvalidSubcommand, std::move(message));
  if (auto tip = subcommand_tip(command, word)) error.tips.push_back(std::move(*tip));
  error.usage = std::move(usage);
  return error;
}

// Reads the words that belong to one command; a subcommand word hands the
// rest to a parser of its own.
class CommandParser {
 public:
  // `name` is how this command is shown: the program's name for the root.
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
  Error fail(ErrorKind kind, StyledText message, std::vector<StyledText> tips = {}) const {
    Error error = detail::styled_error(kind, std::move(message));
    error.tips = std::move(tips);
    error.usage = detail::usage(command_, path());
    return error;
  }

  Error with_usage(Error error) const {
    if (error.usage.empty()) error.usage = detail::usage(command_, path());
    return error;
  }

  // The names from the program down to this command; only errors and help
  // need them, so they are not kept.
  std::vector<std::string> names() const {
    std::vector<std::string> names =
        parent_ != nullptr ? parent_->names() : std::vector<std::string>{};
    names.emplace_back(name_);
    return names;
  }

  std::string path() const { return joined(names()); }

  // A help outcome for the command that `names` leads to from this one.
  Error help(ErrorKind kind, std::vector<std::string> names) const {
    const std::vector<std::string> own = this->names();
    const std::vector<std::string_view> below(
        names.begin() + static_cast<std::ptrdiff_t>(own.size()), names.end());
    Error error = raw_error(kind, help_text(command_, below, joined(own)));
    error.help_path = std::move(names);
    return error;
  }

  // An unknown option word: the most similar option of this command as a tip,
  // or else how to pass the word as a value.
  Error unknown(std::string_view shown, std::string_view word) const {
    std::vector<StyledText> tips;
    if (shown.starts_with("--")) {
      std::vector<std::string> names;
      for (const Arg& arg : command_.args) {
        if (!arg.long_name.empty() && !arg.hidden)
          names.push_back("--" + std::string(arg.long_name));
      }
      names.emplace_back("--help");
      if (!command_.version.empty()) names.emplace_back("--version");
      const std::vector<std::string_view> candidates(names.begin(), names.end());
      const auto best = detail::similar(shown, candidates);
      if (!best.empty()) {
        tips.push_back(Message()
                           .text("a similar argument exists: ")
                           .quoted(best.back(), Emphasis::Valid)
                           .done());
      }
    }
    if (tips.empty() && has_positionals(command_)) {
      const std::string value = lossy(word);
      tips.push_back(Message()
                         .text("to pass ")
                         .quoted(value, Emphasis::Invalid)
                         .text(" as a value, use ")
                         .quoted("-- " + value, Emphasis::Valid)
                         .done());
    }
    return unexpected_argument(shown, std::move(tips));
  }

  Error unexpected_argument(std::string_view word, std::vector<StyledText> tips) const {
    return fail(ErrorKind::UnknownArgument,
                Message()
                    .text("unexpected argument ")
                    .quoted(lossy(word), Emphasis::Invalid)
                    .text(" found")
                    .done(),
                std::move(tips));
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
      return fail(ErrorKind::TooManyValues, Message()
                                                .text("unexpected value ")
                                                .quoted(lossy(*inline_value), Emphasis::Invalid)
                                                .text(" for ")
                                                .quoted(display(arg), Emphasis::Literal)
                                                .text(" found; no more were expected")
                                                .done());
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
    return fail(ErrorKind::ArgumentConflict, Message()
                                                 .text("the argument ")
                                                 .quoted(display(arg), Emphasis::Literal)
                                                 .text(" cannot be used multiple times")
                                                 .done());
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
    return std::unexpected(with_usage(detail::value_required(arg)));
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
      // Every word left belongs to it: one allocation, not a doubling series.
      matches_.reserve(arg->id, words_.size() - next_ + 1);
    }
    return std::nullopt;
  }

  Error no_positional_left(std::string_view word) const {
    if (!command_.subcommands.empty() && !options_ended_ && !has_positionals(command_)) {
      if (!detail::is_utf8(word)) {
        return fail(ErrorKind::InvalidUtf8,
                    Message().text("invalid UTF-8 was detected in one or more arguments").done());
      }
      return invalid_subcommand(command_, word, detail::usage(command_, path()));
    }
    std::vector<StyledText> tips;
    if (options_ended_ && find_subcommand(command_, word) != nullptr) {
      tips.push_back(Message()
                         .text("subcommand ")
                         .quoted(word, Emphasis::Valid)
                         .text(" exists; to use it, remove the ")
                         .quoted("--", Emphasis::Invalid)
                         .text(" before it")
                         .done());
    }
    return unexpected_argument(word, std::move(tips));
  }

  // `help [COMMAND]...`: the help of the command the names lead to.
  Error help_subcommand() {
    const Command* target = &command_;
    std::vector<std::string> names = this->names();
    while (next_ < words_.size()) {
      const std::string_view word = words_[next_++];
      const bool help_flag = word == "-h" || word == "--help";
      if (help_flag && target != &command_) return help(ErrorKind::DisplayHelp, std::move(names));
      if (help_flag || (word == "help" && !target->subcommands.empty())) {
        names.emplace_back("help");
        return help(ErrorKind::DisplayHelp, std::move(names));
      }
      const Command* sub = find_subcommand(*target, word);
      if (sub == nullptr)
        return invalid_subcommand(*target, word, detail::usage(*target, joined(names)));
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
    if (command_.subcommand_required && !has_subcommand) return missing_subcommand();
    if (auto conflict = first_conflict()) return conflict;
    if (auto missing = missing_required()) return missing;
    fill_defaults();
    return std::nullopt;
  }

  Error missing_subcommand() const {
    Message message;
    message.quoted(path(), Emphasis::Literal)
        .text(" requires a subcommand but one was not provided\n  [subcommands: ");
    const auto names = subcommand_names(command_);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i != 0) message.text(", ");
      message.text(names[i]);
    }
    message.text("]");
    return fail(ErrorKind::MissingSubcommand, message.done());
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
      return fail(ErrorKind::ArgumentConflict, Message()
                                                   .text("the argument ")
                                                   .quoted(display(first), Emphasis::Invalid)
                                                   .text(" cannot be used with ")
                                                   .quoted(display(second), Emphasis::Literal)
                                                   .done());
    }
    return std::nullopt;
  }

  std::optional<Error> missing_required() const {
    Message message;
    message.text("the following required arguments were not provided:");
    bool any = false;
    for (const Arg& arg : command_.args) {
      if (arg.required && matches_.find(arg.id) == nullptr) {
        message.text("\n  ").emphasised(display(arg), Emphasis::Valid);
        any = true;
      }
    }
    if (!any) return std::nullopt;
    return fail(ErrorKind::MissingRequiredArgument, message.done());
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
  const std::string program = program_name(words, root);
  CommandParser parser(root, nullptr, program, words, 1);
  return parser.run();
}

}  // namespace cmdline
