// Completion: the words before the cursor are read by the parser's own
// reader; what may stand in the word under the cursor follows from where
// that reading stands.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "read/reader.hpp"
#include "text/text.hpp"
#include "text/utf8.hpp"
#include "ulk/cmdline/complete.hpp"

namespace cmdline {

namespace {

// A help text as one short line beside a candidate.
std::string short_description(std::string_view help) {
  constexpr std::size_t widest = 60;
  return detail::cut_to_width(detail::first_sentence(help), widest);
}

using detail::Reader;

// The names in `folder` ("" for the current one), unsorted; none when it
// cannot be listed. POSIX calls, not std::filesystem: libstdc++'s listing
// allocates inside code that may not throw, and would end the program when
// memory runs out.
struct Entry {
  std::string name;
  bool folder;
};

std::vector<Entry> entries_of(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  struct Closer {
    DIR* dir;
    ~Closer() { ::closedir(dir); }
  } closer{dir};
  std::vector<Entry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    // A listing cut short by an error is no listing.
    if (entry == nullptr && errno != 0) return {};
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat status {};
      is_folder =
          ::fstatat(::dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    entries.push_back({std::string(name), is_folder});
  }
  return entries;
}

// Files and folders whose path starts with `typed`; folders end in '/' and
// take no blank, so that the path can go on.
void add_files(std::vector<Completion>& out, std::string_view typed, std::string_view before,
               bool read_as_option) {
  const std::size_t slash = typed.rfind('/');
  const std::string folder(slash == std::string_view::npos ? "" : typed.substr(0, slash + 1));
  const std::string_view stem = slash == std::string_view::npos ? typed : typed.substr(slash + 1);
  std::vector<Completion> found;
  for (const Entry& entry : entries_of(folder)) {
    const std::string& name = entry.name;
    if (!name.starts_with(stem) || (name.starts_with('.') && !stem.starts_with('.'))) continue;
    std::string word = folder + name;
    // A value in a word of its own that begins with '-' would be read as an
    // option: "./-rf" names the same file and is no option.
    // And '-' alone, which programs take for standard input.
    if (read_as_option && (!detail::read_as_data(word) || word == "-")) word = "./" + word;
    std::string shown = std::string(before) + word + (entry.folder ? "/" : "");
    found.push_back({.word = std::move(shown), .space = !entry.folder, .file = true});
  }
  std::ranges::sort(found, {}, &Completion::word);
  out.insert(out.end(), found.begin(), found.end());
}

// The values of `arg` that start with `typed`, each written after `before`
// ("--message-file=", or nothing when the value is a word of its own).
// `read_as_option`: a word of its own that begins with '-' would be read as
// an option there (before any '--').
void add_values(std::vector<Completion>& out, const ArgRow& arg, std::string_view typed,
                std::string_view before, bool read_as_option,
                std::span<const NamedCompleter> completers) {
  // A list split at a delimiter: the piece after the last one, the pieces
  // before it kept as typed.
  std::string head(before);
  if (arg.value_delimiter != '\0') {
    if (const std::size_t last = typed.rfind(arg.value_delimiter); last != std::string_view::npos) {
      head += typed.substr(0, last + 1);
      typed.remove_prefix(last + 1);
      read_as_option = false;  // the word's start is typed already
    }
  }
  before = head;
  // An option that takes any word takes one that begins with '-'.
  if (arg.allow_hyphen_values && !arg.is_positional()) read_as_option = false;
  if (arg.kind == ValueKind::Path) {
    add_files(out, typed, before, read_as_option);
    return;
  }
  // Only what the parser would take there: the typed start, never a word
  // it would read as an option, never one that is not UTF-8, and never one
  // with a NUL, which no command line can hold (and which would end a
  // shell's record of the answer early).
  const auto offer = [&](std::string_view word, std::string description) {
    if (!word.starts_with(typed)) return;
    if (read_as_option && !detail::read_as_data(word)) return;
    if (!detail::is_utf8(word) || word.find('\0') != std::string_view::npos) return;
    // A value that holds the delimiter would be read as two.
    if (arg.value_delimiter != '\0' && word.find(arg.value_delimiter) != std::string_view::npos) {
      return;
    }
    out.push_back(
        {.word = std::string(before) + std::string(word), .description = std::move(description)});
  };
  // The choices are every value taken: no completer has more to offer; a
  // flag that takes a value takes a bool's two words.
  if (!arg.choices.empty()) {
    for (const std::string_view choice : arg.choices) {
      // Typed in another case, where the argument takes any: the choice.
      if (arg.ignore_case && !choice.starts_with(typed) && choice.size() >= typed.size() &&
          detail::same_ignoring_case(choice.substr(0, typed.size()), typed)) {
        out.push_back({.word = std::string(before) + std::string(choice)});
        continue;
      }
      offer(choice, {});
    }
    return;
  }
  if (arg.kind == ValueKind::Flag) {
    for (const std::string_view word : {"true", "false"}) offer(word, {});
    return;
  }
  if (arg.completer.empty()) return;
  for (const NamedCompleter& completer : completers) {
    if (completer.name != arg.completer || !completer.complete) continue;
    for (Suggested& value : completer.complete(typed)) {
      offer(value.word, std::move(value.description));
    }
  }
}

void add_subcommands(std::vector<Completion>& out, const CommandRow& command,
                     std::string_view typed) {
  for (const detail::ShownCommand& sub : detail::shown(command).subcommands) {
    if (sub.name.starts_with(typed)) {
      std::string description = short_description(sub.about);
      out.push_back({.word = std::string(sub.name), .description = std::move(description)});
    }
    // A shown alias is offered as its command is, once typed towards it.
    if (sub.command != nullptr && !sub.command->alias.empty() &&
        sub.command->alias.view().starts_with(typed) && !sub.name.starts_with(typed)) {
      out.push_back(
          {.word = std::string(sub.command->alias), .description = short_description(sub.about)});
    }
  }
  // Hidden names and aliases only once typed in full.
  for (const CommandRow& sub : command.subcommands) {
    if ((!detail::is_shown_command(sub) && sub.name == typed) ||
        (!sub.hidden_alias.empty() && sub.hidden_alias == typed)) {
      out.push_back({.word = std::string(typed)});
    }
  }
}

void add_option(std::vector<Completion>& out, const ArgRow& arg, std::string_view typed) {
  for (const std::string& spelling :
       {detail::long_spelling(arg), detail::negated_spelling(arg), detail::short_spelling(arg)}) {
    if (!spelling.empty() && spelling.starts_with(typed)) {
      std::string description = short_description(arg.help);
      out.push_back({.word = spelling, .description = std::move(description)});
    }
  }
}

void add_options(std::vector<Completion>& out, const Reader& at, std::string_view typed) {
  for (const ArgRow* arg : detail::shown(at.command()).options) {
    if (at.would_repeat(*arg)) continue;
    if (at.conflicts_with_given(*arg)) continue;
    add_option(out, *arg, typed);
  }
  // The global options of the commands above, which bind nothing.
  for (const detail::FoundArg& global : at.globals_above()) {
    if (!at.would_repeat(*global.arg, global.level)) add_option(out, *global.arg, typed);
  }
}

}  // namespace

std::vector<Completion> complete(const Grammar& grammar, std::span<const std::string_view> words,
                                 std::size_t cursor, std::span<const NamedCompleter> completers) {
  const CommandRow& root = grammar.root();
  if (cursor == 0 || cursor >= words.size()) return {};
  // The words before the cursor, read as the parser reads them; where the
  // parser would already stop, nothing typed here could mend the line.
  Reader at(root, words);
  if (at.read_to(cursor)) return {};
  const std::string_view typed = words[cursor];
  std::vector<Completion> out;
  if (const ArgRow* pending = at.pending()) {
    add_values(out, *pending, typed, "", true, completers);
    return out;
  }
  if (at.in_trailing_list()) return out;
  if (const CommandRow* target = at.help_target()) {
    if (!typed.starts_with('-')) add_subcommands(out, *target, typed);
    return out;
  }
  if (!at.options_ended()) {
    const detail::Word word = detail::classify(typed);
    if (word.kind == detail::WordKind::Long && word.value) {
      // A value for an option that may not stand here would not be taken.
      const detail::FoundArg found = at.long_here(word.name);
      if (const ArgRow* arg = found.arg; arg != nullptr && arg->takes_value() &&
                                         !at.would_repeat(*arg, found.level) &&
                                         !at.conflicts_with_given(*arg)) {
        add_values(out, *arg, *word.value, typed.substr(0, typed.size() - word.value->size()),
                   false, completers);
      }
      return out;
    }
    // A partial word: '-' alone is data to the parser, but here it may
    // grow into an option.
    if (typed.starts_with('-')) {
      add_options(out, at, typed);
      return out;
    }
    add_subcommands(out, at.command(), typed);
  }
  // A positional that may not stand with what is given takes no value.
  if (const ArgRow* positional = at.free_positional();
      positional != nullptr && detail::is_shown_arg(*positional) &&
      !at.conflicts_with_given(*positional)) {
    add_values(out, *positional, typed, "", !at.options_ended(), completers);
  }
  return out;
}

}  // namespace cmdline
