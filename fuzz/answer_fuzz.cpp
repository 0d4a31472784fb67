// Any value a completer could offer, with any description, after any
// opening a person can type: each shell's answer, read the way that shell
// reads it, gives back exactly the value and runs nothing, or does not
// offer it; no value or description splits the answer's records, and
// nothing that reaches the terminal raw can hide text or act on it.
//
// The input: a byte that chooses the shell and the opening, a byte that
// says how long the description is, the description, then the value.
#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/complete.hpp"

namespace {

using cmdline::Shell;

constexpr cmdline::Arg send_args[] = {{.id = "target", .required = true, .completer = "offer"}};
constexpr cmdline::Command subcommands[] = {{.name = "send", .args = send_args}};
constexpr cmdline::Command root{.name = "p", .subcommands = subcommands};

// What a person can type before the value, as bash's line has it.
constexpr std::string_view openings[] = {"", "\"", "'", "$'", "$\"", "\\"};

void require(bool holds) {
  if (!holds) std::abort();
}

std::vector<std::string_view> records(std::string_view answer) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < answer.size();) {
    const std::size_t end = answer.find('\0', at);
    require(end != std::string_view::npos);  // every record ends with its NUL
    out.push_back(answer.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

bool valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (auto left = static_cast<utf8proc_ssize_t>(text.size()); left > 0;) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(p, left, &c);
    if (used < 0) return false;
    p += used;
    left -= used;
  }
  return true;
}

// Whether every character of the text has a visible form: none of the
// general category Other (controls, format characters, surrogates, private
// use, unassigned) and no separator but the blank. Said here in its own
// terms, apart from the engine's, so that the model checks the engine.
bool visible(std::string_view text) {
  if (!valid_utf8(text)) return false;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (auto left = static_cast<utf8proc_ssize_t>(text.size()); left > 0;) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(p, left, &c);
    p += used;
    left -= used;
    const char group = utf8proc_category_string(c)[0];
    if (group == 'C' || (group == 'Z' && c != ' ')) return false;
  }
  return true;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A model of how interactive bash reads a line's words, strict where bash
// would expand or run anything: it refuses (none) a line where anything
// outside quotes would be an operator, an expansion, a glob, a comment or
// a tilde, where history expansion could see a '!', or where a quote is
// left open. $'...' is decoded only from \xHH and \\, which is all an
// answer may use there, and never holds a raw quote or '!', which history
// expansion would misread.
std::optional<std::vector<std::string>> bash_words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == ' ') {
      if (in_word) words.push_back(std::exchange(word, {}));
      in_word = false;
      ++i;
      continue;
    }
    const bool word_start = !in_word;
    in_word = true;
    if (c == '\\') {
      if (i + 1 >= line.size() || line[i + 1] == '\n') return std::nullopt;
      word += line[i + 1];
      i += 2;
    } else if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      word += line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
      for (i += 2;; ++i) {
        if (i >= line.size() || line[i] == '!') return std::nullopt;
        if (line[i] == '\'') break;
        if (line[i] != '\\') {
          word += line[i];
          continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '\\') {
          word += '\\';
          ++i;
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && hex(line[i + 2]) >= 0 &&
                   hex(line[i + 3]) >= 0) {
          word += static_cast<char>(hex(line[i + 2]) * 16 + hex(line[i + 3]));
          i += 3;
        } else {
          return std::nullopt;
        }
      }
      ++i;
    } else if (c == '"' || (c == '$' && i + 1 < line.size() && line[i + 1] == '"')) {
      // $"..." with nothing in it translates nothing; with text, it would
      // look that text up in a catalogue.
      const bool translated = c == '$';
      i += translated ? 2 : 1;
      const std::size_t from = word.size();
      for (;; ++i) {
        if (i >= line.size()) return std::nullopt;
        const char d = line[i];
        if (d == '"') break;
        if (d == '$' || d == '`' || d == '!') return std::nullopt;
        if (d == '\\' && i + 1 < line.size() &&
            std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos) {
          word += line[++i];
        } else {
          word += d;
        }
      }
      if (translated && word.size() != from) return std::nullopt;
      ++i;
    } else {
      if (std::string_view(";&|<>()$`*?[]{}!\t\n").find(c) != std::string_view::npos) {
        return std::nullopt;
      }
      if (word_start && (c == '#' || c == '~')) return std::nullopt;
      word += c;
      ++i;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// The line bash runs once readline has put the record in: the record
// replaces what follows the opening quote (and the quote too when the
// record begins with it), or the backslash; readline closes the quote,
// unless the line already ends with it.
std::string inserted(std::string_view opening, std::string_view record) {
  std::string line = "p send ";
  const char quote = opening.empty() || opening == "\\" ? '\0' : opening.back();
  if (quote == '\0') return line + std::string(record);
  std::string typed(opening);
  if (!record.empty() && record.front() == quote) typed.pop_back();
  line += typed;
  line += record;
  if (line.back() != quote || record.empty()) line += quote;
  return line;
}

// Whether the engine offers the value at all: the parser would take it
// there as text (UTF-8, not an option), and every shell can carry it.
bool offered_anywhere(std::string_view value) {
  return valid_utf8(value) && value.find('\0') == std::string_view::npos &&
         (!value.starts_with('-') || value == "-");
}

void check_bash(std::string_view opening, std::string_view value, std::string_view answer) {
  const std::vector<std::string_view> fields = records(answer);
  require(!fields.empty());
  require(fields.front().find_first_not_of("fn") == std::string_view::npos);  // the directive
  if (value.find('\0') != std::string_view::npos) require(fields.size() == 1);
  if (fields.size() == 1) {
    require(!offered_anywhere(value));
    return;
  }
  require(fields.size() == 2);
  require(visible(fields[1]));  // nothing raw reaches the line on the screen
  const std::optional<std::vector<std::string>> words = bash_words(inserted(opening, fields[1]));
  require(words.has_value());
  require(words->size() == 3 && (*words)[2] == value);
}

void check_zsh(std::string_view value, std::string_view answer) {
  const std::vector<std::string_view> fields = records(answer);
  if (value.find('\0') != std::string_view::npos || !valid_utf8(value)) require(fields.empty());
  // zsh inserts a leading '~' unquoted, and would expand it.
  if (fields.empty()) {
    require(!offered_anywhere(value) || value.starts_with('~'));
    return;
  }
  require(!value.starts_with('~'));
  require(fields.size() == 3);
  require(fields[0] == value);
  require(visible(fields[1]));  // zsh prints what is shown as it stands
  require(fields[2] == "s" || fields[2] == "n");
}

void check_fish(std::string_view opening, std::string_view value, std::string_view answer) {
  const std::vector<std::string_view> fields = records(answer);
  if (fields.empty()) return;  // not offered
  require(fields.size() == 1);
  const std::size_t tab = fields[0].find('\t');
  const std::string_view word = fields[0].substr(0, tab);
  require(word == value);
  // After an open quote fish inserts every character as it stands; bare,
  // it leaves a leading '~' to be expanded.
  if (opening.ends_with('\'') || opening.ends_with('"')) require(visible(word));
  if (opening.empty()) require(!word.starts_with('~'));
  // fish escapes the C0 controls and DEL of a word itself; the rest of a
  // word and the whole description it shows as they stand.
  std::string shown;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) shown += c;
  }
  require(visible(shown));
  if (tab != std::string_view::npos) require(visible(fields[0].substr(tab + 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto shell = static_cast<Shell>(data[0] % 3);
  const std::string_view opening = openings[(data[0] / 3) % std::size(openings)];
  const std::size_t described = std::min<std::size_t>(data[1], size - 2);
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string description(input.substr(0, described));
  const std::string value(input.substr(described));
  const cmdline::NamedCompleter completers[] = {
      {"offer", [&](std::string_view) {
         return std::vector<cmdline::Suggested>{{value, description}};
       }}};
  switch (shell) {
    case Shell::Bash: {
      const std::string line = "p send " + std::string(opening);
      const std::string_view args[] = {line};
      check_bash(opening, value, cmdline::completion_answer(shell, root, args, "=:", completers));
      break;
    }
    case Shell::Zsh: {
      const std::string_view args[] = {"p", "send", ""};
      check_zsh(value, cmdline::completion_answer(shell, root, args, "", completers));
      break;
    }
    case Shell::Fish: {
      const std::string_view args[] = {"p", "send", opening};
      check_fish(opening, value, cmdline::completion_answer(shell, root, args, "", completers));
      break;
    }
  }
  return 0;
}
