// Completion: the walk over the typed words follows the parser (parser.cpp)
// rule for rule, then offers what may stand in the word under the cursor.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "../internal.hpp"
#include "../shown.hpp"
#include "ulk/cmdline/complete.hpp"

namespace cmdline {

namespace completion {

// A help text as one short line: its first sentence, cut to fit beside a
// candidate.
std::string short_description(std::string_view help) {
  constexpr std::size_t widest = 60;
  std::string_view line = help.substr(0, help.find('\n'));
  if (const std::size_t end = line.find(". "); end != std::string_view::npos) {
    line = line.substr(0, end);
  }
  if (detail::display_width(line) <= widest) return std::string(line);
  std::string out;
  std::size_t width = 0;
  bool full = false;
  detail::for_each_character(line, [&](const detail::Character&, std::string_view bytes) {
    const std::size_t w = detail::display_width(bytes);
    full = full || width + w > widest - 1;
    if (full) return;
    out += bytes;
    width += w;
  });
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\u2026";
}

}  // namespace completion

namespace {

using completion::short_description;

// The option a word ("--name" or "-x") names, hidden ones included: they
// are read as the parser reads them, though never offered.
const Arg* find_option(const Command& command, std::string_view word) {
  if (word.starts_with("--")) return detail::find_long(command, word.substr(2));
  return word.size() == 2 ? detail::find_short(command, word[1]) : nullptr;
}

// Where the words before the cursor leave the reading.
struct Walk {
  const Command* command;
  const Command* help_target = nullptr;  // after `help`: the command named so far
  const Arg* pending = nullptr;          // the option whose value is the next word
  bool ended = false;                    // after `--`
  bool trailing = false;                 // a trailing list has its first word
  std::size_t positionals = 0;           // positionals taken
  std::set<std::string_view> given{};    // ids of the options given
};

Walk walk(const Command& root, std::span<const std::string_view> words) {
  Walk at{.command = &root};
  for (const std::string_view word : words) {
    if (at.pending != nullptr) {
      at.pending = nullptr;
      continue;
    }
    if (at.trailing) continue;
    if (at.help_target != nullptr) {
      if (const Command* sub = detail::find_subcommand(*at.help_target, word)) {
        at.help_target = sub;
      }
      continue;
    }
    if (!at.ended && word == "--") {
      at.ended = true;
      continue;
    }
    if (!at.ended && word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      if (const Arg* arg = find_option(*at.command, word.substr(0, equals))) {
        at.given.insert(arg->id);
        if (arg->takes_value() && equals == std::string_view::npos) at.pending = arg;
      }
      continue;
    }
    if (!at.ended && word.size() > 1 && word.front() == '-') {
      for (std::size_t i = 1; i < word.size(); ++i) {
        const Arg* arg = find_option(*at.command, std::string{'-', word[i]});
        if (arg == nullptr) break;
        at.given.insert(arg->id);
        if (arg->takes_value()) {
          if (i + 1 == word.size()) at.pending = arg;
          break;
        }
      }
      continue;
    }
    if (!at.ended && builtin::has_help_command(*at.command) && word == builtin::help_command) {
      at.help_target = at.command;
      continue;
    }
    if (const Command* sub = at.ended ? nullptr : detail::find_subcommand(*at.command, word)) {
      at = Walk{.command = sub};
      continue;
    }
    const std::vector<const Arg*> positionals = [&] {
      std::vector<const Arg*> all;
      for (const Arg& arg : at.command->args) {
        if (arg.is_positional()) all.push_back(&arg);
      }
      return all;
    }();
    if (at.positionals < positionals.size()) {
      const Arg* arg = positionals[at.positionals];
      if (arg->trailing) {
        at.trailing = true;
      } else if (arg->action != Action::Append) {
        ++at.positionals;
      }
    }
  }
  return at;
}

const Arg* free_positional(const Walk& at) {
  std::size_t index = 0;
  for (const Arg& arg : at.command->args) {
    if (!arg.is_positional()) continue;
    if (index++ == at.positionals) return arg.hidden ? nullptr : &arg;
  }
  return nullptr;
}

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
    if (read_as_option && word.starts_with('-')) word = "./" + word;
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
void add_values(std::vector<Completion>& out, const Arg& arg, std::string_view typed,
                std::string_view before, bool read_as_option,
                std::span<const NamedCompleter> completers) {
  if (arg.kind == ValueKind::Path) {
    add_files(out, typed, before, read_as_option);
    return;
  }
  if (arg.completer.empty()) return;
  for (const NamedCompleter& completer : completers) {
    if (completer.name != arg.completer || !completer.complete) continue;
    for (Suggested& value : completer.complete(typed)) {
      if (!value.word.starts_with(typed)) continue;
      // A value that would be read as an option is refused by the parser.
      if (read_as_option && value.word.size() > 1 && value.word.starts_with('-')) continue;
      out.push_back(
          {.word = std::string(before) + value.word, .description = std::move(value.description)});
    }
  }
}

void add_subcommands(std::vector<Completion>& out, const Command& command, std::string_view typed) {
  for (const detail::ShownCommand& sub : detail::shown(command).subcommands) {
    if (sub.name.starts_with(typed)) {
      std::string description = short_description(sub.about);
      out.push_back({.word = std::string(sub.name), .description = std::move(description)});
    }
  }
  // Hidden names and aliases only once typed in full.
  for (const Command& sub : command.subcommands) {
    if ((sub.hidden && sub.name == typed) ||
        (!sub.hidden_alias.empty() && sub.hidden_alias == typed)) {
      out.push_back({.word = std::string(typed)});
    }
  }
}

bool conflicts_with_given(const Command& command, const Arg& arg, const Walk& at) {
  if (!arg.conflicts_with.empty() && at.given.contains(arg.conflicts_with)) return true;
  return std::ranges::any_of(command.args, [&](const Arg& other) {
    return other.conflicts_with == arg.id && at.given.contains(other.id);
  });
}

void add_options(std::vector<Completion>& out, const Walk& at, std::string_view typed) {
  for (const Arg* arg : detail::shown(*at.command).options) {
    if (at.given.contains(arg->id) && arg->action != Action::Append) continue;
    if (conflicts_with_given(*at.command, *arg, at)) continue;
    for (const std::string& spelling :
         {detail::long_spelling(*arg), detail::short_spelling(*arg)}) {
      if (!spelling.empty() && spelling.starts_with(typed)) {
        std::string description = short_description(arg->help);
        out.push_back({.word = spelling, .description = std::move(description)});
      }
    }
  }
}

}  // namespace

std::vector<Completion> complete(const Command& root, std::span<const std::string_view> words,
                                 std::size_t cursor, std::span<const NamedCompleter> completers) {
  if (cursor == 0 || cursor >= words.size()) return {};
  const Walk at = walk(root, words.subspan(1, cursor - 1));
  const std::string_view typed = words[cursor];
  std::vector<Completion> out;
  if (at.pending != nullptr) {
    add_values(out, *at.pending, typed, "", true, completers);
    return out;
  }
  if (at.trailing) return out;
  if (at.help_target != nullptr) {
    if (!typed.starts_with('-')) add_subcommands(out, *at.help_target, typed);
    return out;
  }
  if (!at.ended && typed.starts_with("--") && typed.find('=') != std::string_view::npos) {
    const std::size_t equals = typed.find('=');
    if (const Arg* arg = find_option(*at.command, typed.substr(0, equals));
        arg != nullptr && arg->takes_value()) {
      add_values(out, *arg, typed.substr(equals + 1), typed.substr(0, equals + 1), false,
                 completers);
    }
    return out;
  }
  if (!at.ended && typed.starts_with('-')) {
    add_options(out, at, typed);
    return out;
  }
  if (!at.ended) add_subcommands(out, *at.command, typed);
  if (const Arg* positional = free_positional(at)) {
    add_values(out, *positional, typed, "", !at.ended, completers);
  }
  return out;
}

}  // namespace cmdline
