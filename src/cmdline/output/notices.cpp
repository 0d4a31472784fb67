// Notices: a line that parsed, but probably not as it was meant. The
// grammar reads it as it always has; the notice says what it read, and the
// other reading, offered as a line to run only once it has been read again.
#include <algorithm>

#include "grammar/names.hpp"
#include "output/style.hpp"
#include "read/reader.hpp"
#include "repair/line_edits.hpp"
#include "text/quoting.hpp"
#include "text/text.hpp"

namespace cmdline {

namespace {

using detail::Message;
using detail::Reader;

// The other reading's line, where it parses (read as the line was) and can
// be typed as shown.
std::vector<std::string> checked(const ParseContext& context, const CommandRow& root,
                                 const detail::Words& line) {
  if (!detail::read(root, line, &context)) return {};
  return detail::offered_line(root, line);
}

// The command the reader stands in, as the line's errors show it: from the
// program's name as started ("ulk live start").
std::string shown_command(const CommandRow& root, std::span<const std::string_view> words,
                          const Reader& reader) {
  const std::vector<detail::Level> levels = reader.levels();
  return detail::command_path(root, words, levels, levels.size() - 1);
}

// A notice: the message, the other reading's line, and the facts as an
// error has them.
Notice notice(Message& message, std::vector<std::string> corrected, NoticeKind kind,
              std::string_view word, const ArgRow& argument, std::string command,
              std::vector<std::string> command_path) {
  StyledText text = message.done();
  Notice out{.message = std::move(text.text), .spans = std::move(text.spans)};
  out.corrected = std::move(corrected);
  out.kind = kind;
  out.word = word;
  out.argument = detail::argument_label(argument);
  out.argument_id = argument.id;
  out.command = std::move(command);
  out.command_path = std::move(command_path);
  return out;
}

}  // namespace

namespace {

// A notice found while the line was read, with the option it offers where
// the line may give that option anyway (and then says nothing).
struct Found {
  Notice notice;
  const CommandRow* command = nullptr;
  const ArgRow* option = nullptr;
};

// The line being read, for the three kinds of notice.
struct Line {
  const CommandRow& root;
  std::span<const std::string_view> words;
  detail::Words typed;
  const Reader& reader;
  const ParseContext& context;

  [[nodiscard]] Notice notice(Message& message, std::vector<std::string> corrected, NoticeKind kind,
                              std::size_t at, const ArgRow& argument) const {
    std::vector<std::string> path;
    for (const detail::Level& level : reader.levels()) path.emplace_back(level.command->name);
    return cmdline::notice(message, std::move(corrected), kind, words[at], argument,
                           shown_command(root, words, reader), std::move(path));
  }
};

// "-h is short for help": help is shown, and the words after the flag,
// where a list of words (a message) would have taken it and them, were not
// read; '--' before it would have kept them as data.
std::optional<Notice> unread_after_help(const Line& line, std::size_t at,
                                        const ArgRow& positional) {
  Message message;
  message.word(line.words[at])
      .text(" asks for help, and the words after it were not read; ")
      .quoted(detail::end_of_options, Emphasis::Literal)
      .text(" before it keeps them all as data");
  auto corrected =
      checked(line.context, line.root,
              detail::replaced(line.typed, at, 0, {std::string(detail::end_of_options)}));
  if (corrected.empty()) return std::nullopt;
  return line.notice(message, std::move(corrected), NoticeKind::UnreadAfterHelp, at, positional);
}

// "--message-file notes.txt" after the first word of a message: an
// option's name taken into the list that began at `list_start`.
std::optional<Found> option_in_list(const Line& line, std::size_t at, const detail::Word& word,
                                    std::size_t list_start) {
  // A global option's name is taken as the command's own are.
  const ArgRow* arg =
      word.kind == detail::WordKind::Long ? line.reader.long_here(word.name).arg : nullptr;
  if (arg == nullptr || !detail::is_shown_arg(*arg)) return std::nullopt;
  const std::size_t count =
      detail::takes_next_word(*arg, line.words[at]) && at + 1 < line.words.size() ? 2 : 1;
  Message message;
  message.word(line.words[at])
      .text(" was taken as part of a list; for the option ")
      .quoted(detail::spelling(*arg), Emphasis::Literal)
      .text(", give it before the list");
  return Found{.notice = line.notice(message,
                                     checked(line.context, line.root,
                                             detail::moved(line.typed, at, count, list_start)),
                                     NoticeKind::OptionInList, at, *arg)};
}

// "all" or "timeout=5" taken as `positional`, where the command has the
// option '--all' or '--timeout'; "—deferred", the same with a dash from
// prose before the name.
std::optional<Found> taken_as_data(const Line& line, std::size_t at, const ArgRow& positional) {
  const CommandRow& command = line.reader.command();
  const detail::OptionInData named = detail::option_in_data(command, line.words[at]);
  const auto& [arg, prose, split] = named;
  // Help and the version are asked for, never meant in place of data.
  if (!named.fits() || !detail::is_shown_arg(*arg) || arg->is_builtin()) return std::nullopt;
  const std::string spelling = detail::long_spelling(*arg) + std::string(split.tail);
  Message message;
  message.word(line.words[at])
      .text(" was taken as ")
      .emphasised(detail::placeholder(positional), Emphasis::Literal)
      .text("; for the option ")
      .quoted(detail::long_spelling(*arg), Emphasis::Valid)
      .text(prose ? ", write its dashes as two hyphens" : ", give it with its dashes")
      .text("; '--' before the word keeps it as data");
  return Found{.notice = line.notice(message,
                                     checked(line.context, line.root,
                                             detail::replaced(line.typed, at, 1, {spelling})),
                                     NoticeKind::TakenAsData, at, *arg),
               .command = &command,
               .option = arg};
}

// "--max 5" where --max is a name --limit no longer goes by: said, with the
// line that uses the name it goes by.
// "--no-forced" is said as "--forced" is, with the negation it goes by.
std::optional<Found> deprecated_name(const Line& line, std::size_t at, const detail::Word& word) {
  if (word.kind != detail::WordKind::Long) return std::nullopt;
  const ArgRow* arg = line.reader.long_here(word.name).arg;
  std::string uses;  // the spelling it goes by
  if (arg != nullptr) {
    if (arg->long_name == word.name) return std::nullopt;
    uses = detail::long_spelling(*arg);
  } else if ((arg = line.reader.negated_here(word.name).arg) != nullptr) {
    if (detail::negated_spelling(*arg) == detail::option_part(line.words[at])) {
      return std::nullopt;
    }
    uses = detail::negated_spelling(*arg);
  } else {
    return std::nullopt;
  }
  const std::string_view typed = line.words[at];
  // The value, "=3" of "--max=3", kept as typed: split where the reader splits it.
  const std::string spelling = uses + std::string(detail::split_value(typed.substr(2)).tail);
  Message message;
  message.quoted(detail::option_part(typed), Emphasis::Invalid)
      .text(" is deprecated; use ")
      .quoted(uses, Emphasis::Valid);
  return Found{.notice = line.notice(message,
                                     checked(line.context, line.root,
                                             detail::replaced(line.typed, at, 1, {spelling})),
                                     NoticeKind::Deprecated, at, *arg)};
}

// "--color never" where --color takes its value only after '=': the word
// was taken as `positional`, and the option its missing value. Said where
// the word is one the option takes.
std::optional<Found> value_apart(const Line& line, std::size_t at, const ArgRow& positional) {
  const detail::Word option = detail::classify(line.words[at - 1]);
  if (option.kind != detail::WordKind::Long || option.value) return std::nullopt;
  const ArgRow* arg = line.reader.long_here(option.name).arg;
  if (arg == nullptr || !arg->require_equals || !detail::is_shown_arg(*arg)) return std::nullopt;
  const std::string_view word = line.words[at];
  if (!arg->choices.empty() && std::ranges::find(arg->choices, word) == arg->choices.end()) {
    return std::nullopt;
  }
  Message message;
  message.word(word)
      .text(" was taken as ")
      .emphasised(detail::placeholder(positional), Emphasis::Literal)
      .text("; for the value of ")
      .quoted(detail::long_spelling(*arg), Emphasis::Valid)
      .text(", join them with '='");
  const std::string joined = detail::long_spelling(*arg) + "=" + std::string(word);
  return Found{.notice = line.notice(message,
                                     checked(line.context, line.root,
                                             detail::replaced(line.typed, at - 1, 2, {joined})),
                                     NoticeKind::ValueApart, at, *arg)};
}

}  // namespace

std::vector<Notice> notices(const Grammar& grammar, std::span<const std::string_view> words) {
  return notices(grammar, words, ParseContext{});
}

std::vector<Notice> notices(const Grammar& grammar, std::span<const std::string_view> words,
                            const ParseContext& context) {
  const CommandRow& root = grammar.root();
  Reader reader(root, words, &context);
  const Line line{root, words, detail::Words(words.begin(), words.end()), reader, context};
  std::size_t list_start = detail::no_word;  // the first word of a trailing list
  bool list_dashes = false;                  // a '--' the user wrote inside that list
  std::vector<Found> found;
  for (std::size_t at = 1; at < words.size(); ++at) {
    const CommandRow& command = reader.command();
    const bool in_list = reader.in_trailing_list();
    // Only a word the user left to the parser to read: not an option's
    // value, not after '--' (the user said it is data), not after `help`.
    const bool free =
        reader.pending() == nullptr && !reader.options_ended() && reader.help_target() == nullptr;
    const ArgRow* positional = reader.free_positional();
    if (const auto stop = reader.read_to(at + 1)) {
      if (free && positional != nullptr && positional->action == Action::Append &&
          stop->fault.problem == detail::Problem::HelpRequested && at + 1 < words.size()) {
        if (auto notice = unread_after_help(line, at, *positional)) return {std::move(*notice)};
      }
      return {};  // a line that does not parse has no notices
    }
    if (reader.in_trailing_list() && list_start == detail::no_word) list_start = at;
    // A command whose options end at its first operand: an option's name
    // after it is data, as in a list; said as such, before the operand.
    if (reader.operands_at() != detail::no_word && reader.operands_at() < at &&
        reader.double_dash() == detail::no_word && &reader.command() == &command) {
      const detail::Word word = detail::classify(words[at]);
      // A '--' the user wrote there says the words after it are data.
      list_dashes = list_dashes || word.kind == detail::WordKind::EndOfOptions;
      if (list_dashes) continue;
      if (auto one = option_in_list(line, at, word, reader.operands_at())) {
        found.push_back(std::move(*one));
      }
      continue;
    }
    if (!free || &reader.command() != &command) continue;
    const detail::Word classified = detail::classify(words[at]);
    if (in_list && classified.kind == detail::WordKind::EndOfOptions) list_dashes = true;
    std::optional<Found> one;
    if (!in_list && classified.kind == detail::WordKind::Long) {
      one = deprecated_name(line, at, classified);
    } else if (in_list && !list_dashes) {
      one = option_in_list(line, at, classified, list_start);
    } else if (classified.kind == detail::WordKind::Plain && positional != nullptr) {
      one = value_apart(line, at, *positional);
      if (!one) one = taken_as_data(line, at, *positional);
    }
    if (one) found.push_back(std::move(*one));
  }
  // A word read as data where an option of the same command would have
  // read it is said only if the line does not give that option anyway.
  std::vector<Notice> out;
  for (Found& one : found) {
    if (one.option != nullptr && &reader.command() == one.command && reader.given(one.option->id)) {
      continue;
    }
    out.push_back(std::move(one.notice));
  }
  return out;
}

std::string notice_text(const Notice& notice, Format format) {
  const detail::Paint paint(format.color);
  std::string out =
      paint.heading("warning:") + " " + paint.styled(notice.message, notice.spans) + "\n";
  if (!notice.corrected.empty()) {
    out += paint.try_line(notice.corrected);
  }
  return out;
}

std::string_view notice_kind_identifier(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::TakenAsData:
      return "TakenAsData";
    case NoticeKind::OptionInList:
      return "OptionInList";
    case NoticeKind::UnreadAfterHelp:
      return "UnreadAfterHelp";
    case NoticeKind::Deprecated:
      return "Deprecated";
    case NoticeKind::ValueApart:
      return "ValueApart";
  }
  return "TakenAsData";
}

}  // namespace cmdline
