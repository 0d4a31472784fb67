// Words quoted for a shell to read, and shell words unquoted.
#include "text/quoting.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/name_value.hpp"
#include "text/text.hpp"
#include "text/utf8.hpp"

namespace cmdline::detail {

namespace {

bool is_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Bytes a POSIX shell reads as themselves, wherever they stand in a word.
bool shell_safe(std::string_view text) { return is_plain(text, "-_./:,+@%"); }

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

bool is_plain(std::string_view text, std::string_view also) {
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return is_alphanumeric(c) || also.find(c) != std::string_view::npos;
  });
}

std::string shell_quoted(std::string_view word) {
  if (shell_safe(word)) return std::string(word);
  // "--name=" stays bare, so that the option reads as typed.
  if (const NameValue split = split_value(word);
      word.starts_with('-') && split.value && shell_safe(split.name)) {
    return std::string(split.name) + "=" +
           (shell_safe(*split.value) ? std::string(*split.value) : single_quoted(*split.value));
  }
  return single_quoted(word);
}

std::string shell_line(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + shell_quoted(word);
  return line;
}

namespace {

// How many bytes from `at` are one character, or the one byte that starts none.
std::size_t character_length(std::string_view word, std::size_t at) {
  return static_cast<unsigned char>(word[at]) < 0x80 ? 1 : decode(word, at).size;
}

// Bytes as bash's $'...' reads them back: a newline typed bare or inside
// quotes would end the line or be shown raw, and a backslash before it
// would join two lines into one word.
void append_ansi_c(std::string& out, std::string_view bytes) {
  out += "$'";
  for (const char c : bytes) append_byte_escape(out, static_cast<unsigned char>(c));
  out += '\'';
}

// A word written inside an open $'...', where a backslash escapes. A quote
// and '!' are escaped as bytes too: history expansion, which runs first,
// reads $'...' as plain single quotes and would take an escaped quote for
// the closing one.
void append_inside_ansi_c(std::string& out, std::string_view word) {
  for (std::size_t at = 0; at < word.size();) {
    std::size_t length = hiding_size(word, at);
    const bool escaped =
        length > 0 || std::string_view("\\'!").find(word[at]) != std::string_view::npos;
    if (length == 0) length = character_length(word, at);
    if (escaped) {
      for (const char c : word.substr(at, length))
        append_byte_escape(out, static_cast<unsigned char>(c));
    } else {
      out.append(word.substr(at, length));
    }
    at += length;
  }
}

// The quote character readline sees open for `quote`.
char quote_character(Quote quote) {
  switch (quote) {
    case Quote::Single:
    case Quote::AnsiC:
      return '\'';
    case Quote::Double:
    case Quote::Locale:
      return '"';
    case Quote::None:
      break;
  }
  return '\0';
}

// The inside of $'...' from `at` decoded onto `word`, as bash reads it;
// returns where it ends: after the closing quote, or none when the line
// ends first.
std::optional<std::size_t> ansi_c_decoded(std::string_view line, std::size_t at,
                                          std::string& word) {
  constexpr std::string_view letters = "abefnrtv";
  constexpr std::string_view meanings = "\a\b\x1b\f\n\r\t\v";
  while (at < line.size()) {
    const char c = line[at++];
    if (c == '\'') return at;
    if (c != '\\' || at == line.size()) {
      word += c;
      continue;
    }
    const char escaped = line[at++];
    if (const auto letter = letters.find(escaped); letter != std::string_view::npos) {
      word += meanings[letter];
    } else if (escaped == 'x' && at < line.size() && hex_digit(line[at]) >= 0) {
      int byte = 0;
      for (int digits = 0; digits < 2 && at < line.size() && hex_digit(line[at]) >= 0; ++digits) {
        byte = byte * 16 + hex_digit(line[at++]);
      }
      word += static_cast<char>(byte);
    } else if (escaped >= '0' && escaped <= '7') {
      int byte = escaped - '0';
      for (int digits = 1; digits < 3 && at < line.size() && line[at] >= '0' && line[at] <= '7';
           ++digits) {
        byte = byte * 8 + (line[at++] - '0');
      }
      word += static_cast<char>(byte & 0xff);
    } else if (escaped == '\\' || escaped == '\'' || escaped == '"' || escaped == '?') {
      word += escaped;
    } else {
      word += '\\';
      word += escaped;
    }
  }
  return std::nullopt;
}

// A word written where `open` ('\'', '"' or '\0' for none) is the quote left
// open: special characters escaped as that quote needs, every run that
// hides or acts as $'\xHH' out of the quote and into it again.
void append_in_quote(std::string& out, std::string_view word, char open) {
  for (std::size_t i = 0; i < word.size();) {
    std::size_t end = i;
    for (std::size_t length = 0; end < word.size() && (length = hiding_size(word, end)) > 0;) {
      end += length;
    }
    if (end > i) {
      if (open != '\0') out += open;
      append_ansi_c(out, word.substr(i, end - i));
      if (open != '\0') out += open;
      i = end;
      continue;
    }
    if (const std::size_t length = character_length(word, i); length > 1) {
      out.append(word.substr(i, length));  // a character beyond ASCII, whole
      i += length;
      continue;
    }
    const char c = word[i++];
    if (open == '\'') {
      out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
    } else if (open == '"') {
      // History expansion reads '!' even inside double quotes, and a
      // backslash there would stay in the word: it is quoted outside them.
      if (c == '!') {
        out += "\"\\!\"";
        continue;
      }
      if (c == '$' || c == '`' || c == '"' || c == '\\') out += '\\';
      out += c;
    } else {
      if (std::string_view(" \\'\"`$&|;<>()*?[]{}!#~").find(c) != std::string_view::npos) {
        out += '\\';
      }
      out += c;
    }
  }
}

}  // namespace

std::string bash_inserted(std::string_view word, Quote quote) {
  const char open = quote_character(quote);
  std::string out;
  if (quote == Quote::AnsiC) {
    append_inside_ansi_c(out, word);
  } else {
    // After $"...": the translated text is left empty, which bash looks up
    // in no catalogue, and the word goes on in plain double quotes.
    if (quote == Quote::Locale) out += "\"\"";
    append_in_quote(out, word, open);
  }
  if (open == '\0') return out;
  // Readline closes the quote after a single match, unless the line already
  // ends with that quote character: then the quote is closed here. And it
  // takes a quote that begins the text for the one already open.
  if (out.empty() || out.back() == open) out += open;
  if (out.front() == open) out.insert(out.begin(), open);
  return out;
}

Split split_posix(std::string_view line, std::string_view wordbreaks) {
  Split out;
  std::string word;
  bool in_word = false;
  Quote quote = Quote::None;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == Quote::Single) {
      if (c == '\'') {
        quote = Quote::None;
      } else {
        word += c;
      }
      continue;
    }
    if (quote == Quote::Double || quote == Quote::Locale) {
      if (c == '"') {
        quote = Quote::None;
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
    if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
      // $'...', as completion inserts control characters: readline sees
      // the quote, bash decodes the escapes.
      out.replaced_from = word.size();
      const std::optional<std::size_t> end = ansi_c_decoded(line, i + 2, word);
      if (!end) {
        quote = Quote::AnsiC;
        break;
      }
      i = *end - 1;  // the loop steps past the closing quote
      continue;
    }
    if (c == '$' && i + 1 < line.size() && line[i + 1] == '"') {
      quote = Quote::Locale;  // read as "...": the '$' is no character of the word
      out.replaced_from = word.size();
      ++i;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c == '\'' ? Quote::Single : Quote::Double;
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

std::string fish_unquoted(std::string_view token) { return fish_read(token).word; }

FishToken fish_read(std::string_view token) {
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
    } else if (c == '\\') {
      // A backslash that ends the token escapes nothing yet.
    } else {
      out += c;
    }
  }
  return {std::move(out), quote};
}

}  // namespace cmdline::detail
