// What a word is: '--', a long option with or without "=value", a group of
// letters, a number below zero, data; and which option of a command, or a
// global one above it, a word names. The reader, completion, the notices,
// the repairs and the hook status all ask here, so that no two of them can
// lex a word differently.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "grammar/names.hpp"
#include "text/name_value.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// What a word is before the command it belongs to says what it names.
enum class WordKind : std::uint8_t {
  EndOfOptions,  // "--"
  Long,          // "--name" or "--name=value"
  Short,         // "-abc": a group of letters, maybe with a value attached
  Plain,         // anything else, "-" among it
};

struct Word {
  WordKind kind;
  std::string_view name{};                  // Long: without dashes; Short: the letters
  std::optional<std::string_view> value{};  // Long: after '='
  [[nodiscard]] bool is_option() const { return kind == WordKind::Long || kind == WordKind::Short; }
};

[[nodiscard]] Word classify(std::string_view word);

// The word that ends the options: every word after it is data.
inline constexpr std::string_view end_of_options = "--";
[[nodiscard]] inline bool ends_options(std::string_view word) {
  return classify(word).kind == WordKind::EndOfOptions;
}

// An option's name as the word spells it: "--name" (without "=value"), or
// "-x" for a word of exactly one letter; empty for any other word.
[[nodiscard]] std::string_view option_part(std::string_view word);

// An option and its value as one word, as the reader splits it back:
// "--timeout=5", or "-m=text" for an option with only a short name (the
// reader takes one '=' after the letter as the joint, so a value that
// begins with '=' keeps it, and one that begins with '-' stays a value).
[[nodiscard]] std::string joined(const ArgRow& arg, std::string_view value);
// The same for an option as `spelling` spells it ("--timeout", "-m").
[[nodiscard]] std::string joined(std::string_view spelling, std::string_view value);

// A word that begins with a dash from prose (an en dash, an em dash or a
// minus sign, as agents copy them from text): the dash, and the rest.
struct ProseDash {
  std::string_view dash;
  std::string_view rest;
};
[[nodiscard]] std::optional<ProseDash> prose_dash(std::string_view word);

// The long option of `command` a data word names once its dashes are
// written ("all", "timeout=5", "—all"): the option (null where none), and
// the word's parts. The reader flags a line with such a word; the notices
// say what it was taken as.
struct OptionInData {
  const ArgRow* arg = nullptr;
  std::optional<ProseDash> prose{};
  NameValue split{};
  // Whether the word could be that option with its dashes written: one
  // that takes a value where the word carries one ("timeout=5").
  [[nodiscard]] bool fits() const {
    return arg != nullptr && !arg->is_positional() && (!split.value || arg->takes_value());
  }
};
[[nodiscard]] OptionInData option_in_data(const CommandRow& command, std::string_view word);

// The built-in option of `command` ("-h", "--help", "-V", "--version") a
// word names by itself, or null: read as the reader reads every option, so
// that no other place lexes these words.
[[nodiscard]] const ArgRow* builtin_named(const CommandRow& command, std::string_view word);

// Whether `word` asks `root` for a display: a built-in option, or `help`.
[[nodiscard]] bool names_display(const CommandRow& root, std::string_view word);

// Whether a word of its own, where an option may stand, is data to the
// reader: neither an option nor '--'.
[[nodiscard]] bool read_as_data(std::string_view word);

// Whether `word`, where an option may stand, would take the word after it
// as its value: `arg` takes one and the word does not carry it.
[[nodiscard]] bool takes_next_word(const ArgRow& arg, std::string_view word);

// How many words an option word at `word` takes where `levels` stand (the
// last the command it is read for), as the reader reads it: the command's
// own options and the globals above, a group's letters up to the first that
// takes a value, which takes the rest of the group or else the next word.
// 2 where it takes the next word; 1 for any other word, one that names no
// option included, since the reader stops there.
[[nodiscard]] std::size_t option_words(std::span<const Level> levels, std::string_view word);

}  // namespace cmdline::detail
