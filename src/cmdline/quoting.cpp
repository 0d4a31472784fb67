// Words quoted for a shell to read, and shell words unquoted.
#include "quoting.hpp"

#include <algorithm>
#include <utility>

namespace cmdline::detail {

namespace {

// Range checks do not depend on the locale, and a byte above 0x7F comes out false whether char is
// signed or not.
bool is_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Bytes a POSIX shell reads as themselves, wherever they stand in a word.
bool shell_safe(std::string_view text) { return is_plain(text, "-_./:,+@%"); }

// POSIX single quotes have no escape inside them, so each quote in the text closes them, adds an
// escaped quote and opens them again: it's becomes 'it'\''s'. Empty text becomes '', which a shell
// still reads as a word.
std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

// Empty text is not plain, so the quoting functions here give it quotes instead of letting the
// word vanish.
bool is_plain(std::string_view text, std::string_view also) {
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return is_alphanumeric(c) || also.find(c) != std::string_view::npos;
  });
}

std::string shell_quoted(std::string_view word) {
  if (shell_safe(word)) return std::string(word);
  // "--name=" stays bare, so that the option reads as typed.
  if (const std::size_t equals = word.find('='); word.starts_with("-") &&
                                                 equals != std::string_view::npos &&
                                                 shell_safe(word.substr(0, equals))) {
    // The split is at the first '='. As '=' is not in the plain set, "--a=b=c" becomes --a='b=c',
    // and "--a=" becomes --a=''.
    const std::string_view value = word.substr(equals + 1);
    return std::string(word.substr(0, equals + 1)) +
           (shell_safe(value) ? std::string(value) : single_quoted(value));
  }
  return single_quoted(word);
}

std::string shell_line(const std::vector<std::string>& words) {
  std::string line;
  // An empty line can stand for "no word yet" because shell_quoted never returns an empty string.
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + shell_quoted(word);
  return line;
}

std::string bash_escaped(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (std::string_view(" \t\n\\'\"`$&|;<>()*?[]{}!#~").find(c) != std::string_view::npos) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

// The last word is pushed even when empty, so the result has at least one word. replaced_from is
// an offset into that word once unquoted. With ':' in wordbreaks, "x a:b" gives the words x and
// a:b and replaced_from 2.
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
    // Inside double quotes a backslash goes away only before the characters listed below; before
    // another one both stay, so "a\d" keeps its backslash.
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
      // in_word, not the length of the word, decides: '' counts as an empty word, while a run of
      // blanks adds none.
      if (in_word) out.words.push_back(std::exchange(word, {}));
      in_word = false;
      out.replaced_from = 0;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      // An escaped character skips the wordbreaks test below, so it does not move replaced_from. A
      // backslash that ends the line is dropped.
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

std::string fish_quoted(std::string_view text) {
  if (is_plain(text, "-_./")) return std::string(text);
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// The token is one word already: blanks are kept, not split on. A quote left open runs to the end,
// and a backslash that ends the token is kept.
std::string fish_unquoted(std::string_view token) {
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

}  // namespace cmdline::detail
