// What a word is, and which option it names: the lexer every reading asks.
#include "read/words.hpp"

#include <algorithm>

#include "text/utf8.hpp"

namespace cmdline::detail {

// Only the form is judged here, no grammar is consulted: "-5" comes out as Short with the name
// "5", so a caller that accepts negative numbers has to test for them itself.
Word classify(std::string_view word) {
  // Most words are data: their first two bytes say so.
  if (word.size() < 2 || word.front() != '-') return {.kind = WordKind::Plain};
  if (word[1] != '-') return {.kind = WordKind::Short, .name = word.substr(1)};
  if (word.size() == 2) return {.kind = WordKind::EndOfOptions};
  const NameValue split = split_value(word.substr(2));
  return {.kind = WordKind::Long, .name = split.name, .value = split.value};
}

std::string_view option_part(std::string_view word) {
  const Word classified = classify(word);
  if (classified.kind == WordKind::Long && !classified.name.empty()) {
    // Cut from the word itself so that the dashes stay: for "--timeout=5" the name has 7 bytes,
    // and the first 9 are returned.
    return word.substr(0, 2 + classified.name.size());
  }
  // The size counts bytes, so a lone letter outside ASCII gives an empty result too.
  if (classified.kind == WordKind::Short && classified.name.size() == 1) return word;
  return {};
}

std::string joined(const ArgRow& arg, std::string_view value) {
  return joined(spelling(arg), value);
}

// The '=' is written even before an empty value, which keeps "--timeout=" distinct from an option
// still waiting for its value.
std::string joined(std::string_view spelling, std::string_view value) {
  std::string word(spelling);
  word += '=';
  word += value;
  return word;
}

std::optional<ProseDash> prose_dash(std::string_view word) {
  // Each of them begins with the byte E2: any other word is done with at once.
  if (word.empty() || static_cast<unsigned char>(word.front()) != 0xE2) return std::nullopt;
  constexpr std::string_view dashes[] = {"\u2013", "\u2014", "\u2212"};
  // One, or two as a double hyphen copied from text.
  std::size_t taken = 0;
  // The two may differ in kind; a third dash stays in the rest.
  for (int count = 0; count < 2; ++count) {
    const std::string_view rest = word.substr(taken);
    const auto* dash =
        std::ranges::find_if(dashes, [&](std::string_view one) { return rest.starts_with(one); });
    if (dash == std::end(dashes)) break;
    taken += dash->size();
  }
  if (taken == 0) return std::nullopt;
  return ProseDash{word.substr(0, taken), word.substr(taken)};
}

const ArgRow* builtin_named(const CommandRow& command, std::string_view word) {
  const Word classified = classify(word);
  const ArgRow* arg = nullptr;
  // A word with a value attached, such as "--help=x", names no built-in here, nor does a group
  // such as "-hV".
  if (classified.kind == WordKind::Long && !classified.value) {
    arg = find_long(command, classified.name);
  } else if (classified.kind == WordKind::Short && classified.name.size() == 1) {
    arg = find_short(command, classified.name.front());
  }
  return arg != nullptr && arg->is_builtin() ? arg : nullptr;
}

bool names_display(const CommandRow& root, std::string_view word) {
  return word == builtin::help_command || builtin_named(root, word) != nullptr;
}

bool read_as_data(std::string_view word) { return classify(word).kind == WordKind::Plain; }

bool takes_next_word(const ArgRow& arg, std::string_view word) {
  // "--timeout" equals its option part, while "--timeout=5" is two bytes longer. A group of
  // several letters has an empty option part and so gives false; option_words walks those itself.
  return arg.takes_value() && word.size() == option_part(word).size();
}

std::size_t option_words(std::span<const Level> levels, std::string_view word) {
  const Word classified = classify(word);
  const auto found = [&](auto&& find) { return find_along(levels, find).arg; };
  if (classified.kind == WordKind::Long) {
    const ArgRow* arg =
        found([&](const CommandRow& command) { return find_long(command, classified.name); });
    return arg != nullptr && takes_next_word(*arg, word) ? 2 : 1;
  }
  if (classified.kind != WordKind::Short) return 1;
  // The step is at the end of the body: a letter is looked up only when it is one byte long, and
  // any other ends the walk.
  for (std::size_t i = 1; i < word.size();) {
    const std::size_t size = decode(word, i).size;
    const ArgRow* arg =
        size == 1 ? found([&](const CommandRow& command) { return find_short(command, word[i]); })
                  : nullptr;
    if (arg == nullptr) return 1;
    i += size;
    // With -v a flag and -m taking a value, "-vm" ends right after the m and gives 2, while "-m5"
    // has its value attached and gives 1.
    if (arg->takes_value()) return i == word.size() ? 2 : 1;
  }
  return 1;
}

OptionInData option_in_data(const CommandRow& command, std::string_view word) {
  OptionInData found{.prose = prose_dash(word)};
  // Split after the prose dash is removed, or the dash would become part of the name looked up.
  found.split = split_value(found.prose ? found.prose->rest : word);
  found.arg = find_long(command, found.split.name);
  return found;
}

}  // namespace cmdline::detail
