// Words quoted for a shell to read, and shell words unquoted: POSIX quoting
// for the tips' lines, the shims and bash, fish's beside it. Nothing here is
// ever expanded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline::detail {

// A word as it is pasted into a POSIX shell: bare when it is safe so,
// else in single quotes ('\'' for a quote); "--name=" stays outside them.
[[nodiscard]] std::string shell_quoted(std::string_view word);

// A whole line of words, each quoted so, between blanks: what a "try:" line
// shows.
[[nodiscard]] std::string shell_line(const std::vector<std::string>& words);

// The quote a POSIX shell word is left open in, where completion inserts.
enum class Quote : std::uint8_t {
  None,
  Single,  // '...'
  Double,  // "..."
  AnsiC,   // $'...': backslash escapes
  Locale,  // $"...": a translated "..."
};

// A completed word as bash must find it inserted where `quote` is left open
// so that it reads back as exactly `word`, and nothing in it is expanded or
// run: special characters escaped as that quote needs, every character that
// hides or acts (whole, never a byte of it) as $'\xHH', '!' out of reach of
// history expansion.
[[nodiscard]] std::string bash_inserted(std::string_view word, Quote quote);

// A command line up to the cursor, as bash has it (COMP_LINE), split into
// words with the quotes of a POSIX shell taken off. Nothing is expanded:
// "$HOME" stays as typed.
struct Split {
  std::vector<std::string> words;
  Quote quote = Quote::None;  // the quote left open in the last word
  // Where readline starts the word it replaces: after this many of the
  // last word's characters (after a word-break character or an open quote).
  std::size_t replaced_from = 0;
};
[[nodiscard]] Split split_posix(std::string_view line, std::string_view wordbreaks);

// Whether every character of `text` is an ASCII letter, a digit or one of `also`.
[[nodiscard]] bool is_plain(std::string_view text, std::string_view also);

// A word as fish reads it: bare where plain, else in fish's single quotes.
[[nodiscard]] std::string fish_quoted(std::string_view text);
// A token as fish's `commandline -ct` gives it (quotes and backslashes as
// typed, a quote maybe still open), unquoted.
[[nodiscard]] std::string fish_unquoted(std::string_view token);
// The same, with the quote the token ends inside ('\0' for none): what
// fish inserts there is not escaped as in a bare word.
struct FishToken {
  std::string word;
  char open_quote = '\0';
};
[[nodiscard]] FishToken fish_read(std::string_view token);

}  // namespace cmdline::detail
