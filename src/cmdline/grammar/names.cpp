// The names of a grammar: how options and positionals are spelled and shown,
// how a word finds the option or subcommand it names, and how a command is
// named in messages.
#include "grammar/names.hpp"

#include <algorithm>

#include "text/text.hpp"

namespace cmdline::detail {

std::string long_spelling(const ArgRow& arg) {
  return arg.long_name.empty() ? std::string() : "--" + std::string(arg.long_name);
}

// The braces make a string of two characters. With parentheses the same arguments would mean a
// count and a fill character.
std::string short_spelling(const ArgRow& arg) {
  return arg.short_name == '\0' ? std::string() : std::string{'-', arg.short_name};
}

std::string help_spelling() {
  constexpr std::string_view name = builtin::help.long_name;
  return "--" + std::string(name);
}

// The counterpart of find_negated, which takes the same prefix off again.
std::string negated_spelling(const ArgRow& arg) {
  return arg.negatable ? "--" + std::string(negation_prefix) + std::string(arg.long_name)
                       : std::string();
}

// The short form serves only where there is no long one; a row with neither gives an empty string.
std::string spelling(const ArgRow& arg) {
  return arg.long_name.empty() ? short_spelling(arg) : long_spelling(arg);
}

// Angle brackets mark a required positional and square ones an optional one, so an optional,
// repeatable FILE reads "[FILE]...".
std::string placeholder(const ArgRow& arg) {
  std::string out = arg.required ? value_placeholder(arg) : "[" + value_name(arg) + "]";
  if (arg.action == Action::Append) out += "...";
  return out;
}

// Without a name of its own the value is called after the id in capitals: "file" gives FILE.
std::string value_name(const ArgRow& arg) {
  if (!arg.value_name.empty()) return std::string(arg.value_name);
  return ascii_upper(arg.id);
}

std::string value_placeholder(const ArgRow& arg) { return "<" + value_name(arg) + ">"; }

// Returns what stands between option and value apart from the value itself, so that callers can
// lay out the two. The steps build outwards: count, delimiter, terminator, and last the brackets
// of an optional value, which must enclose all the rest.
ValueForm option_value_form(const ArgRow& arg) {
  std::string value = value_placeholder(arg);
  // Several words each time: "<X> <X>" for an exact count, "<X>..." for more.
  if (arg.num_args && arg.num_args->max > 1) {
    if (arg.num_args->min == arg.num_args->max) {
      // The copy keeps a single placeholder while the value grows. Appending the value to itself
      // would double it each time: a count of 3 would show four.
      const std::string one = value;
      for (std::uint32_t i = 1; i < arg.num_args->min; ++i) value += " " + one;
    } else {
      value += "...";
    }
  }
  // With a comma as delimiter, "<X>" becomes "<X>[,...]".
  if (arg.value_delimiter != '\0') value += std::string{'[', arg.value_delimiter} + "...]";
  if (!arg.value_terminator.empty()) value += " " + std::string(arg.value_terminator);
  if (arg.default_missing_value) {
    // When the value may be left out, the equals sign goes with it, so it stands inside the
    // brackets: "[=<X>]". Otherwise the blank stays outside them.
    return arg.require_equals ? ValueForm{"", "[=" + value + "]"}
                              : ValueForm{" ", "[" + value + "]"};
  }
  return {arg.require_equals ? "=" : " ", std::move(value)};
}

// Splits the default as a value is split and passes each piece through grammar_value by itself, so
// the delimiters put back between the pieces stay as they are.
std::string shown_default(const ArgRow& arg) {
  std::string out;
  bool first = true;
  for_each_value_word(arg, arg.default_value.value_or(""), [&](std::string_view piece) {
    if (!first) out += arg.value_delimiter;
    first = false;
    out += grammar_value(piece);
  });
  return out;
}

// Unlike placeholder, shows a positional in angle brackets even when it is optional.
std::string argument_label(const ArgRow& arg) {
  if (arg.is_positional()) {
    std::string out = value_placeholder(arg);
    if (arg.action == Action::Append) out += "...";
    return out;
  }
  std::string out = spelling(arg);
  if (arg.takes_value()) {
    const ValueForm form = option_value_form(arg);
    out += std::string(form.before) + form.value;
  }
  return out;
}

namespace {

// The places an index (CommandRow::long_index) holds for `name`'s hash, in
// turn, until `found` takes one: a binary search, then the few of that hash.
template <class Found>
auto find_indexed(std::span<const std::uint64_t> index, std::string_view name, Found&& found)
    -> decltype(found(std::size_t{})) {
  // An entry holds the place in its low 16 bits and the hash above them. Hash 5 at place 3 is 5 *
  // 65536 + 3 = 327683; masking gives back 327680, the key, and 3, the place.
  constexpr std::uint64_t places = 0xFFFFU;
  const std::uint64_t key = name_hash(name) << 16U;
  // Needs the index sorted. Clearing the place in each entry lets the search land on the first one
  // of the hash, whatever its place.
  auto at =
      std::ranges::lower_bound(index, key, {}, [](std::uint64_t entry) { return entry & ~places; });
  // Different names can share a hash, so a match here is only a candidate: `found` compares the
  // name itself and returns null to go on to the next.
  for (; at != index.end() && (*at & ~places) == key; ++at) {
    if (auto* hit = found(static_cast<std::size_t>(*at & places))) return hit;
  }
  return nullptr;
}

}  // namespace

const ArgRow* find_long(const CommandRow& command, std::string_view name) {
  // Rows without a long name hold an empty one, so an empty word would match the first of them.
  if (name.empty()) return nullptr;
  const auto named = [&](const ArgRow& arg) {
    return arg.long_name == name || (!arg.deprecated_name.empty() && arg.deprecated_name == name);
  };
  if (!command.long_index.empty()) {
    if (const ArgRow* arg = find_indexed(command.long_index, name, [&](std::size_t place) {
          const ArgRow& candidate = command.args[place];
          return named(candidate) ? &candidate : nullptr;
        })) {
      return arg;
    }
  } else {
    for (const ArgRow& arg : command.args) {
      if (named(arg)) return &arg;
    }
  }
  // Comes after the command's own options, so one of those wins over a built-in of the same name.
  // A miss in the index ends up here as well.
  for (const ArgRow& builtin : builtin::options_of(command)) {
    if (builtin.long_name == name) return &builtin;
  }
  return nullptr;
}

// Returns the row of the flag itself, so the caller has to remember that the word was the negated
// form. A flag that exists but is not negatable counts as not found.
const ArgRow* find_negated(const CommandRow& command, std::string_view name) {
  if (!name.starts_with(negation_prefix)) return nullptr;
  const ArgRow* flag = find_long(command, name.substr(negation_prefix.size()));
  return flag != nullptr && flag->negatable ? flag : nullptr;
}

const ArgRow* find_short(const CommandRow& command, char letter) {
  // A null character marks a row without a short name and would match the first such row.
  if (letter == '\0') return nullptr;
  for (const ArgRow& arg : command.args) {
    if (arg.short_name == letter) return &arg;
  }
  for (const ArgRow& builtin : builtin::options_of(command)) {
    if (builtin.short_name == letter) return &builtin;
  }
  return nullptr;
}

// Looks at the command's own arguments alone; built-in options are not found by id.
const ArgRow* find_arg(const CommandRow& command, std::string_view id) {
  const auto found =
      std::ranges::find_if(command.args, [&](const ArgRow& arg) { return arg.id == id; });
  return found == command.args.end() ? nullptr : &*found;
}

const CommandRow* find_subcommand(const CommandRow& command, std::string_view word) {
  if (!command.subcommand_index.empty()) {
    // Where there is an index its answer is final, with no scan after a miss, so it must cover
    // every word that answers_to accepts.
    return find_indexed(command.subcommand_index, word, [&](std::size_t place) {
      const CommandRow& sub = command.subcommands[place];
      return sub.answers_to(word) ? &sub : nullptr;
    });
  }
  const auto found = std::ranges::find_if(
      command.subcommands, [&](const CommandRow& sub) { return sub.answers_to(word); });
  return found == command.subcommands.end() ? nullptr : &*found;
}

// Keeps what follows the last slash: "/usr/bin/tool" gives "tool". No words, an empty first word
// or one ending in a slash fall back to the root's name. The result is a view into the words or
// the grammar.
std::string_view program_name(std::span<const std::string_view> words, const CommandRow& root) {
  if (words.empty() || words.front().empty()) return root.name;
  std::string_view program = words.front();
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? root.name : program;
}

// The root appears under the name the program was called by, so the loop starts at level 1.
// `through` is inclusive and may exceed the last level. Subcommands appear under their grammar
// names, even if an alias was typed.
std::string command_path(const CommandRow& root, std::span<const std::string_view> words,
                         const std::vector<Level>& levels, std::size_t through) {
  std::string path = bounded(program_name(words, root)).text;
  for (std::size_t i = 1; i <= through && i < levels.size(); ++i) {
    path += ' ';
    path += levels[i].command->name;
  }
  return path;
}

std::string full_name(const CommandRow& root, std::span<const std::string_view> path) {
  std::string name(root.name);
  for (const std::string_view part : path) {
    name += ' ';
    name += part;
  }
  return name;
}

std::string variable_for(const CommandRow& root, std::string_view what) {
  // A name every shell can set: letters, digits and '_', never a digit first
  // ("notes.py" gives NOTES_PY_COMPLETE, "2fa" _2FA_COMPLETE).
  std::string out;
  if (!root.name.empty() && root.name.front() >= '0' && root.name.front() <= '9') out += '_';
  for (const char c : root.name) {
    // Tests bytes, not characters, so a letter of two bytes in UTF-8 becomes two underscores.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += plain ? ascii_upper(c) : '_';
  }
  out += '_';
  out += what;
  return out;
}

// Only the final positional is examined, and it counts only if its row is marked `last`.
const ArgRow* last_positional(const CommandRow& command) {
  if (command.positional_places.empty()) return nullptr;
  const ArgRow& last = command.args[command.positional_places.back()];
  return last.last ? &last : nullptr;
}

// The index counts positionals alone; positional_places turns it into a place among all the
// arguments.
const ArgRow* positional_at(const CommandRow& command, std::size_t index) {
  if (index >= command.positional_places.size()) return nullptr;
  return &command.args[command.positional_places[index]];
}

bool in_conflict(const CommandRow& command, const ArgRow& a, const ArgRow& b) {
  if (command.conflicts.empty()) return false;  // most commands: nothing binds
  const std::size_t args = command.args.size();
  const auto i = static_cast<std::size_t>(&a - command.args.data());
  const auto j = static_cast<std::size_t>(&b - command.args.data());
  if (i >= args || j >= args) return false;  // a built-in binds nothing
  // The table is a bit matrix with one row of 64-bit words for each argument. For j = 70 the bit
  // is number 6 of word 1 in row i. Only the row of `a` is read, so a conflict must be entered in
  // both rows to be seen from either side.
  const std::uint64_t word = command.conflicts[i * conflict_words(args) + j / 64];
  return ((word >> (j % 64)) & 1U) != 0;
}

}  // namespace cmdline::detail
