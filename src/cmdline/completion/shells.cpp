// The three shells' side of completion: a shim each, which registers the
// command and asks the program at every Tab, and the program's answer in the
// form each shim reads. The shims hold no grammar: every candidate comes
// from `complete`, so they cannot disagree with the parser.
#include <algorithm>

#include "../internal.hpp"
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

bool is_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether every character of `text` is a letter, a digit or one of `also`.
bool plain(std::string_view text, std::string_view also) {
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return is_alphanumeric(c) || also.find(c) != std::string_view::npos;
  });
}

// A word as fish reads it: bare where plain, else in fish's single quotes.
std::string fish_word(std::string_view text) {
  if (plain(text, "-_./")) return std::string(text);
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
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

constexpr std::string_view fish_shim =
    R"SH(# fish completion for %COMMAND%: %COMMAND% itself answers every Tab.
complete -c %COMMAND% -e
complete -c %COMMAND% -f -a '(%VARIABLE%=fish %PROGRAM% -- (commandline -opc) (commandline -ct) 2>/dev/null | string split0)'
)SH";

// A shell function name made of the command's letters.
std::string function_name(std::string_view command) {
  std::string out;
  for (char c : command) out += is_alphanumeric(c) ? c : '_';
  return out;
}

}  // namespace

std::string completion_variable(const Command& root) {
  std::string out;
  for (char c : root.name) {
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : (c == '-' ? '_' : c);
  }
  return out + "_COMPLETE";
}

std::optional<Shell> shell_named(std::string_view name) {
  if (name == "bash") return Shell::Bash;
  if (name == "zsh") return Shell::Zsh;
  if (name == "fish") return Shell::Fish;
  return std::nullopt;
}

std::string completion_script(Shell shell, const Command& root, std::string_view command,
                              std::string_view program) {
  std::string_view shim = bash_shim;
  if (shell == Shell::Zsh) shim = zsh_shim;
  if (shell == Shell::Fish) shim = fish_shim;
  const std::string quoted_program =
      shell == Shell::Fish ? fish_word(program) : detail::shell_quoted(program);
  std::string out = replaced(std::string(shim), "%FUNCTION%", function_name(command));
  out = replaced(out, "%VARIABLE%", completion_variable(root));
  out = replaced(out, "%PROGRAM%", quoted_program);
  // A name the shim can register as it stands; the grammar's own otherwise.
  const bool plain_name = plain(command, "-_.");
  return replaced(out, "%COMMAND%", plain_name ? command : root.name);
}

std::string bash_completion(const Command& root) {
  return completion_script(Shell::Bash, root, root.name, root.name);
}
std::string zsh_completion(const Command& root) {
  return completion_script(Shell::Zsh, root, root.name, root.name);
}
std::string fish_completion(const Command& root) {
  return completion_script(Shell::Fish, root, root.name, root.name);
}

namespace {

// --- reading the words as each shell hands them over

// A command line up to the cursor, as bash has it (COMP_LINE), split into
// words with the quotes of a POSIX shell taken off. Nothing is expanded:
// "$HOME" stays as typed. `quote` is the quote left open in the last word,
// and `open_at` the count of that word's characters before it.
struct Split {
  std::vector<std::string> words;
  char quote = '\0';
  // Where readline starts the word it replaces: after this many of the
  // last word's characters (after a word-break character or an open quote).
  std::size_t replaced_from = 0;
};

Split split_posix(std::string_view line, std::string_view wordbreaks) {
  Split out;
  std::string word;
  bool in_word = false;
  char quote = '\0';
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'') {
        quote = '\0';
      } else {
        word += c;
      }
      continue;
    }
    if (quote == '"') {
      if (c == '"') {
        quote = '\0';
      } else if (c == '\\' && i + 1 < line.size() &&
                 std::string_view("$`\"\\\n").find(line[i + 1]) != std::string_view::npos) {
        word += line[++i];
      } else {
        word += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) out.words.push_back(std::exchange(word, {}));
      in_word = false;
      out.replaced_from = 0;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      if (i + 1 < line.size()) word += line[++i];
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out.replaced_from = word.size();
      continue;
    }
    word += c;
    if (wordbreaks.find(c) != std::string_view::npos) out.replaced_from = word.size();
  }
  out.words.push_back(word);  // the word under the cursor, maybe empty
  out.quote = quote;
  return out;
}

// A token as fish's `commandline -ct` gives it: quotes and backslashes as
// typed, a quote maybe still open.
std::string unescaped_fish(std::string_view token) {
  std::string out;
  char quote = '\0';
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    if (quote != '\0') {
      if (c == quote) {
        quote = '\0';
      } else if (c == '\\' && i + 1 < token.size() &&
                 (token[i + 1] == quote || token[i + 1] == '\\' ||
                  (quote == '"' && token[i + 1] == '$'))) {
        out += token[++i];
      } else {
        out += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\' && i + 1 < token.size()) {
      const char next = token[++i];
      out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    } else {
      out += c;
    }
  }
  return out;
}

// A word for bash to insert as it stands: special characters escaped,
// unless it is a file name (readline quotes those) or a quote is open.
std::string for_bash(const Completion& candidate, char quote) {
  if (candidate.file || quote != '\0') return candidate.word;
  std::string out;
  for (char c : candidate.word) {
    if (std::string_view(" \t\n\\'\"`$&|;<>()*?[]{}!#~").find(c) != std::string_view::npos) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

void record(std::string& out, std::string_view field) {
  out += field;
  out += '\0';
}

}  // namespace

std::string completion_answer(Shell shell, const Command& root,
                              std::span<const std::string_view> args, std::string_view wordbreaks,
                              std::span<const NamedCompleter> completers) {
  std::vector<std::string> words;
  Split split;
  if (shell == Shell::Bash) {
    split = split_posix(args.empty() ? std::string_view() : args.front(), wordbreaks);
    words = std::move(split.words);
    // Settings before the command ("LANG=C ulk ...") are no words of it.
    const auto command = std::ranges::find_if(
        words, [](const std::string& word) { return word.find('=') == std::string::npos; });
    if (command != words.end() && command + 1 != words.end()) {
      words.erase(words.begin(), command);
    }
  } else {
    words.assign(args.begin(), args.end());
    if (shell == Shell::Fish && !words.empty()) words.back() = unescaped_fish(words.back());
  }
  if (words.size() < 2) return shell == Shell::Bash ? std::string(1, '\0') : std::string();
  const std::vector<std::string_view> views(words.begin(), words.end());
  const std::vector<Completion> found = complete(root, views, views.size() - 1, completers);

  std::string out;
  if (shell == Shell::Bash) {
    std::string directive;
    if (std::ranges::any_of(found, &Completion::file)) directive += 'f';
    if (std::ranges::any_of(found, [](const Completion& c) { return !c.space; })) directive += 'n';
    record(out, directive);
    // Readline replaces only what follows the last word-break character
    // ("--message-file=" stays) or an open quote.
    const std::string_view typed = views.back();
    const std::string_view kept = typed.substr(0, std::min(split.replaced_from, typed.size()));
    for (const Completion& candidate : found) {
      if (!candidate.word.starts_with(kept)) continue;
      Completion rest = candidate;
      rest.word.erase(0, kept.size());
      record(out, for_bash(rest, split.quote));
    }
    return out;
  }
  // What a shell prints as it stands is escaped as in messages: a file name
  // or a completer's value may hold bytes that act on the terminal. What it
  // inserts is the exact word.
  for (const Completion& candidate : found) {
    const std::string description = detail::bounded(candidate.description).text;
    if (shell == Shell::Zsh) {
      // zsh prints the display string verbatim.
      std::string shown = detail::bounded(candidate.word).text;
      if (!description.empty()) shown += "  -- " + description;
      record(out, candidate.word);
      record(out, shown);
      record(out, candidate.space ? "s" : "n");
    } else {
      record(out, description.empty() ? candidate.word : candidate.word + "\t" + description);
    }
  }
  return out;
}

}  // namespace cmdline
