// The three shells' side of completion: a shim each, which registers the
// command and asks the program at every Tab, and the program's answer in the
// form each shim reads. The shims hold no grammar: every candidate comes
// from `complete`, so they cannot disagree with the parser.
#include <limits.h>
#include <unistd.h>

#include <algorithm>

#include "grammar/names.hpp"
#include "text/quoting.hpp"
#include "text/text.hpp"
#include "text/utf8.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

namespace {

std::string replaced(std::string text, std::string_view placeholder, std::string_view with) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + with.size())) {
    text.replace(at, placeholder.size(), with);
  }
  return text;
}

constexpr std::string_view bash_shim =
    R"SH(# bash completion for %COMMAND%: %COMMAND% itself answers every Tab.
_%FUNCTION%() {
  local word directive
  local -a answer=()
  while IFS= read -r -d '' word; do answer+=("$word"); done < <(
    COMP_WORDBREAKS=$COMP_WORDBREAKS %VARIABLE%=bash %PROGRAM% -- "${COMP_LINE:0:COMP_POINT}" 2>/dev/null)
  COMPREPLY=("${answer[@]:1}")
  directive=${answer[0]-}
  [[ $directive == *f* ]] && compopt -o filenames 2>/dev/null
  [[ $directive == *n* ]] && compopt -o nospace 2>/dev/null
  return 0
}
complete -F _%FUNCTION% %COMMAND%
)SH";

constexpr std::string_view zsh_shim = R"SH(#compdef %COMMAND%
# zsh completion for %COMMAND%: %COMMAND% itself answers every Tab.
_%FUNCTION%() {
  local -a answer spaced spaced_shown bare bare_shown
  local i
  answer=("${(@0)$(%VARIABLE%=zsh %PROGRAM% -- "${(@Q)words[1,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
  for ((i = 1; i + 2 <= ${#answer}; i += 3)); do
    if [[ ${answer[i+2]} == n ]]; then
      bare+=("${answer[i]}") bare_shown+=("${answer[i+1]}")
    else
      spaced+=("${answer[i]}") spaced_shown+=("${answer[i+1]}")
    fi
  done
  ((${#spaced})) && compadd -U -l -d spaced_shown -- "${spaced[@]}"
  ((${#bare})) && compadd -U -S '' -l -d bare_shown -- "${bare[@]}"
  return 0
}
if [[ $funcstack[1] == _%FUNCTION% ]]; then
  _%FUNCTION% "$@"
else
  compdef _%FUNCTION% %COMMAND%
fi
)SH";

// The program is named in a function of the shim's own, where fish reads
// its quoted path once, rather than inside the quoted text `complete -a`
// runs again at every Tab.
constexpr std::string_view fish_shim =
    R"SH(# fish completion for %COMMAND%: %COMMAND% itself answers every Tab.
function __%FUNCTION%_complete
    %VARIABLE%=fish %PROGRAM% -- (commandline -opc) (commandline -ct) 2>/dev/null | string split0
end
complete -c %COMMAND% -e
complete -c %COMMAND% -f -a '(__%FUNCTION%_complete)'
)SH";

// A shell function name made of the command's letters.
std::string function_name(std::string_view command) {
  std::string out;
  for (char c : command) out += detail::is_plain(std::string_view(&c, 1), "") ? c : '_';
  return out;
}

}  // namespace

std::string completion_variable(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  return detail::variable_for(root, "COMPLETE");
}

std::optional<Shell> shell_named(std::string_view name) {
  if (name == "bash") return Shell::Bash;
  if (name == "zsh") return Shell::Zsh;
  if (name == "fish") return Shell::Fish;
  return std::nullopt;
}

std::string completion_script(Shell shell, const Grammar& grammar, std::string_view command,
                              std::string_view program) {
  const CommandRow& root = grammar.root();
  std::string_view shim = bash_shim;
  if (shell == Shell::Zsh) shim = zsh_shim;
  if (shell == Shell::Fish) shim = fish_shim;
  const std::string quoted_program =
      shell == Shell::Fish ? detail::fish_quoted(program) : detail::shell_quoted(program);
  std::string out = replaced(std::string(shim), "%FUNCTION%", function_name(command));
  out = replaced(out, "%VARIABLE%", completion_variable(grammar));
  out = replaced(out, "%PROGRAM%", quoted_program);
  // A name the shim can register as it stands; the grammar's own otherwise.
  const bool plain_name = detail::is_plain(command, "-_.");
  return replaced(out, "%COMMAND%", plain_name ? command : root.name);
}

std::string bash_completion(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  return completion_script(Shell::Bash, grammar, root.name, root.name);
}
std::string zsh_completion(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  return completion_script(Shell::Zsh, grammar, root.name, root.name);
}
std::string fish_completion(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  return completion_script(Shell::Fish, grammar, root.name, root.name);
}

namespace {

// The current folder's path, or "." when it cannot be read.
std::string current_folder() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return ".";
  return path;
}

void record(std::string& out, std::string_view field) {
  out += field;
  out += '\0';
}

}  // namespace

namespace {

// Where fish inserts a value: inside a quote the word under the cursor
// opened, or bare; and whether that word's start is already quoted or
// escaped, so that a leading '~' can no longer be expanded.
struct FishPlace {
  char open_quote = '\0';
  bool start_guarded = false;
};

// Whether `shell` can be given `word` so that it inserts it as it is and
// shows nothing of it raw that could hide or act. (The engine offers no
// word with a NUL, which no shell could carry.)
bool carried(Shell shell, std::string_view word, const FishPlace& fish) {
  if (shell == Shell::Bash) return true;
  if (!detail::is_utf8(word)) return false;  // a file's name
  // zsh inserts a leading tilde unquoted, and the shim hears the word
  // under the cursor unquoted: where it stands bare, zsh would expand it.
  if (shell == Shell::Zsh) return !word.starts_with('~');
  // fish leaves a tilde unescaped, so that "~/x" completes: a bare value
  // that begins with one would be read back as a home folder.
  if (word.starts_with('~') && fish.open_quote == '\0' && !fish.start_guarded) return false;
  // fish reads a tab as the start of the description: a name holding one
  // cannot be offered whole, and a wrong name is worse than none.
  if (word.find('\t') != std::string_view::npos) return false;
  // Inside quotes fish inserts every character as it is, controls
  // included, where the terminal would act on them.
  const bool quoted = fish.open_quote != '\0';
  bool shown_raw = false;
  detail::for_each_character(word, [&](const detail::Character& character, std::string_view) {
    // In a bare word fish escapes the C0 controls and DEL itself; anything
    // else, and everything inside quotes, it shows raw.
    const char32_t c = character.code_point;
    shown_raw = shown_raw || ((quoted || c >= 0x80) && detail::hides_or_acts(c));
  });
  return !shown_raw;
}

// bash: a directive ('f' file names, 'n' no space) and the words readline
// inserts, each quoted for the quote the word under the cursor is in.
std::string bash_answer(const std::vector<Completion>& found, std::string_view typed,
                        const detail::Split& split) {
  std::string out;
  std::string directive;
  if (std::ranges::any_of(found, &Completion::file)) directive += 'f';
  if (std::ranges::any_of(found, [](const Completion& c) { return !c.space; })) directive += 'n';
  record(out, directive);
  // Readline replaces only what follows the last word-break character
  // ("--message-file=" stays) or an open quote.
  const std::string_view kept = typed.substr(0, std::min(split.replaced_from, typed.size()));
  for (const Completion& candidate : found) {
    if (!candidate.word.starts_with(kept)) continue;
    const std::string_view rest = std::string_view(candidate.word).substr(kept.size());
    // Readline quotes file names itself; anything else is inserted as it
    // stands, so it is quoted here for the quote the word is in: a value
    // may come from another agent, and what bash reads back must be that
    // value, never a command.
    if (candidate.file) {
      record(out, rest);
    } else if (candidate.word.empty() && split.quote == detail::Quote::None) {
      record(out, "''");  // an empty value is a word only when quoted
    } else {
      record(out, detail::bash_inserted(rest, split.quote));
    }
  }
  return out;
}

// zsh: the word, what is shown for it, and whether a blank follows. zsh
// prints the display string verbatim, so it is escaped as in messages, and
// lines the descriptions up in a column, as its own completions do.
std::string zsh_answer(const std::vector<Completion>& found) {
  std::vector<std::string> shown;
  std::size_t column = 0;
  for (const Completion& candidate : found) {
    shown.push_back(detail::bounded(candidate.word).text);
    if (!candidate.description.empty()) {
      column = std::max(column, detail::display_width(shown.back()));
    }
  }
  std::string out;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!found[i].description.empty()) {
      shown[i].append(column - detail::display_width(shown[i]), ' ');
      shown[i] += "  -- " + detail::bounded(found[i].description).text;
    }
    record(out, found[i].word);
    record(out, shown[i]);
    record(out, found[i].space ? "s" : "n");
  }
  return out;
}

// fish: the word, and after a tab its description, escaped as in messages.
std::string fish_answer(const std::vector<Completion>& found, std::string_view typed) {
  const bool dot_typed = typed.starts_with('.');
  std::string folder;  // read once, where a name needs it
  std::string out;
  for (const Completion& candidate : found) {
    // fish hides a candidate that starts with '.' until a dot is typed:
    // "./-rf" is given by the current folder's whole path instead.
    std::string word = candidate.word;
    if (!dot_typed && candidate.file && word.starts_with("./-")) {
      if (folder.empty()) folder = current_folder();
      word = folder + word.substr(1);
    }
    const std::string description = detail::bounded(candidate.description).text;
    record(out, description.empty() ? word : word + "\t" + description);
  }
  return out;
}

}  // namespace

std::string completion_answer(Shell shell, const Grammar& grammar,
                              std::span<const std::string_view> args, std::string_view wordbreaks,
                              std::span<const NamedCompleter> completers) {
  std::vector<std::string> words;
  detail::Split split;
  if (shell == Shell::Bash) {
    split = detail::split_posix(args.empty() ? std::string_view() : args.front(), wordbreaks);
    words = std::move(split.words);
    // Settings before the command ("LANG=C ulk ...") are no words of it.
    const auto command = std::ranges::find_if(
        words, [](const std::string& word) { return word.find('=') == std::string::npos; });
    if (command != words.end() && command + 1 != words.end()) {
      words.erase(words.begin(), command);
    }
  } else {
    words.assign(args.begin(), args.end());
  }
  FishPlace fish;
  if (shell == Shell::Fish && !words.empty()) {
    const std::string_view token = words.back();
    fish.start_guarded =
        token.starts_with('\\') || token.starts_with('\'') || token.starts_with('"');
    detail::FishToken read = detail::fish_read(token);
    fish.open_quote = read.open_quote;
    words.back() = std::move(read.word);
  }
  if (words.size() < 2) return shell == Shell::Bash ? std::string(1, '\0') : std::string();
  const std::vector<std::string_view> views(words.begin(), words.end());
  std::vector<Completion> found = complete(grammar, views, views.size() - 1, completers);
  // What a shell cannot carry is not offered there, rather than offered
  // changed: in zsh and fish, a byte that is not UTF-8; in fish, a tab or a
  // character that hides or reorders text, any control inside quotes, and
  // a leading '~' where fish would expand it.
  std::erase_if(found, [&](const Completion& c) { return !carried(shell, c.word, fish); });
  switch (shell) {
    case Shell::Bash:
      return bash_answer(found, views.back(), split);
    case Shell::Zsh:
      return zsh_answer(found);
    case Shell::Fish:
      break;
  }
  return fish_answer(found, views.back());
}

}  // namespace cmdline
