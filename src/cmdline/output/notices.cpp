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

// The other reading's line, where it parses and can be typed as shown.
std::vector<std::string> checked(const CommandRow& root, const detail::Words& line) {
  if (!detail::read(root, line)) return {};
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
              std::string_view word, const ArgRow& argument, std::string command) {
  StyledText text = message.done();
  Notice out{.message = std::move(text.text), .spans = std::move(text.spans)};
  out.corrected = std::move(corrected);
  out.kind = kind;
  out.word = word;
  out.argument = detail::argument_label(argument);
  out.argument_id = argument.id;
  out.command = std::move(command);
  return out;
}

}  // namespace

std::vector<Notice> notices(const Grammar& grammar, std::span<const std::string_view> words) {
  const CommandRow& root = grammar.root();
  std::vector<Notice> out;
  const detail::Words line(words.begin(), words.end());
  Reader reader(root, words);
  std::size_t list_start = detail::no_word;  // the first word of a trailing list
  bool list_dashes = false;                  // a '--' the user wrote inside that list
  // Words read as data where an option of the same command would have read
  // them: said only if the line does not give that option anyway.
  struct Found {
    Notice notice;
    const CommandRow* command = nullptr;  // with the option it offers, if the
    const ArgRow* option = nullptr;       // line may give that option anyway
  };
  std::vector<Found> found;
  for (std::size_t at = 1; at < words.size(); ++at) {
    const std::string_view word = words[at];
    const CommandRow& command = reader.command();
    const bool in_list = reader.in_trailing_list();
    // Only a word the user left to the parser to read: not an option's
    // value, not after '--' (the user said it is data), not after `help`.
    const bool free =
        reader.pending() == nullptr && !reader.options_ended() && reader.help_target() == nullptr;
    const ArgRow* positional = reader.free_positional();
    if (const auto stop = reader.read_to(at + 1)) {
      // "-h is short for help": help is shown, and the words after the
      // flag, where a list of words (a message) would have taken it and
      // them, were not read; '--' before it would have kept them as data.
      if (free && positional != nullptr && positional->action == Action::Append &&
          stop->fault.problem == detail::Problem::HelpRequested && at + 1 < words.size()) {
        Message message;
        message.word(word)
            .text(" asks for help, and the words after it were not read; ")
            .quoted(detail::end_of_options, Emphasis::Literal)
            .text(" before it keeps them all as data");
        auto corrected =
            checked(root, detail::replaced(line, at, 0, {std::string(detail::end_of_options)}));
        if (!corrected.empty()) {
          return {notice(message, std::move(corrected), NoticeKind::UnreadAfterHelp, word,
                         *positional, shown_command(root, words, reader))};
        }
      }
      return {};  // a line that does not parse has no notices
    }
    if (reader.in_trailing_list() && list_start == detail::no_word) list_start = at;
    if (!free || &reader.command() != &command) continue;
    const detail::Word classified = detail::classify(word);
    Message message;
    if (in_list && classified.kind == detail::WordKind::EndOfOptions) list_dashes = true;
    if (in_list && !list_dashes) {
      // "--message-file notes.txt" after the first word of a message.
      const ArgRow* arg = classified.kind == detail::WordKind::Long
                              ? detail::find_long(command, classified.name)
                              : nullptr;
      if (arg == nullptr || arg->hidden) continue;
      const std::size_t count =
          detail::takes_next_word(*arg, word) && at + 1 < words.size() ? 2 : 1;
      message.word(word)
          .text(" was taken as part of a list; for the option ")
          .quoted(detail::spelled(*arg), Emphasis::Literal)
          .text(", give it before the list");
      found.push_back(
          {.notice =
               notice(message, checked(root, detail::moved(line, at, count, list_start)),
                      NoticeKind::OptionInList, word, *arg, shown_command(root, words, reader))});
    } else if (classified.kind == detail::WordKind::Plain && positional != nullptr) {
      // "all" or "timeout=5" taken as a positional, where the command has
      // the option '--all' or '--timeout'.
      // "—deferred": the same with a dash from prose before the name.
      const detail::OptionInData named = detail::option_in_data(command, word);
      const auto& [arg, prose, split] = named;
      // Help and the version are asked for, never meant in place of data.
      if (!named.fits() || arg->hidden || arg->action == Action::Help ||
          arg->action == Action::Version) {
        continue;
      }
      const std::string spelling = detail::long_spelling(*arg) + std::string(split.tail);
      message.word(word)
          .text(" was taken as ")
          .emphasised(detail::placeholder(*positional), Emphasis::Literal)
          .text("; for the option ")
          .quoted(detail::long_spelling(*arg), Emphasis::Valid)
          .text(prose ? ", write its dashes as two hyphens" : ", give it with its dashes")
          .text("; '--' before the word keeps it as data");
      found.push_back({.notice = notice(
                           message, checked(root, detail::replaced(line, at, 1, {spelling})),
                           NoticeKind::TakenAsData, word, *arg, shown_command(root, words, reader)),
                       .command = &command,
                       .option = arg});
    }
  }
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
  }
  return "TakenAsData";
}

}  // namespace cmdline
