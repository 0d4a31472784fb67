// Command lines built from a grammar, valid and damaged the ways people and
// agents damage them: what the property tests of tips and completion run.
#pragma once

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace grammar_lines {

using Line = std::vector<std::string>;

struct Built {
  Line words;
  std::vector<const cmdline::CommandRow*> path{};                  // root first
  std::size_t option_at = 0;                                       // the line's one option, if any
  bool valued = false;                                             // and whether a value follows it
  std::vector<std::pair<std::size_t, std::string>> positionals{};  // index, id
};

inline bool is_shown_option(const cmdline::ArgRow& arg) {
  return !arg.is_positional() && !arg.hidden;
}

// A value of the argument's kind that appears nowhere else in the line.
inline std::string value_for(const cmdline::ArgRow& arg, int& serial) {
  ++serial;
  switch (arg.kind) {
    case cmdline::ValueKind::U64:
    case cmdline::ValueKind::U32:
      return std::to_string(100 + serial);
    case cmdline::ValueKind::Path:
      return "p" + std::to_string(serial);
    default:
      return "v" + std::to_string(serial);
  }
}

// Valid lines of one leaf command: its required positionals, then once
// with each shown option on its own, and once with every positional.
inline void lines_of(const cmdline::CommandRow& command, Built trail, std::vector<Built>& out) {
  if (command.hidden) return;
  if (trail.path.size() > 0) trail.words.emplace_back(command.name);
  trail.path.push_back(&command);
  if (!command.subcommands.empty()) {
    for (const cmdline::CommandRow& sub : command.subcommands) lines_of(sub, trail, out);
    return;
  }
  int serial = 0;
  Line required;
  Line all;
  for (const cmdline::ArgRow& arg : command.args) {
    if (!arg.is_positional() || arg.hidden) continue;
    const std::string value = value_for(arg, serial);
    if (arg.required) required.push_back(value);
    all.push_back(value);
  }
  const auto with = [&](const Line& tail) {
    Built line = trail;
    line.words.insert(line.words.end(), tail.begin(), tail.end());
    return line;
  };
  Built every = with(all);
  std::size_t index = trail.words.size();
  for (const cmdline::ArgRow& arg : command.args) {
    if (arg.is_positional() && !arg.hidden) every.positionals.emplace_back(index++, arg.id);
  }
  out.push_back(std::move(every));
  for (const cmdline::ArgRow& arg : command.args) {
    if (!is_shown_option(arg)) continue;
    Line tail{std::string(arg.long_name.empty() ? std::string{'-', arg.short_name}
                                                : "--" + std::string(arg.long_name))};
    if (arg.takes_value()) tail.push_back(value_for(arg, serial));
    tail.insert(tail.end(), required.begin(), required.end());
    Built line = with(tail);
    line.option_at = trail.words.size();
    line.valued = arg.takes_value();
    out.push_back(std::move(line));
  }
}

inline std::string shown(const Line& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

inline std::string upper(std::string word) {
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

// How a line was damaged, and what its corrected line must then give: the
// record of the valid line (the same meaning), that record with one value
// replaced, or only a line that parses.
struct Damaged {
  std::string how;
  Line words;
  enum class Meaning { Same, ValueReplaced, Parses } meaning;
  std::string from{};  // ValueReplaced: the value in the valid line
  std::string to{};    // and the word that must stand for it
};

inline std::vector<Damaged> damages(const Built& line, std::mt19937& random) {
  std::vector<Damaged> out;
  const Line& words = line.words;
  const std::size_t depth = line.path.size() - 1;  // command words after the program
  // Letter case of a command word or an option name.
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (i <= depth || words[i].starts_with("--")) {
      Line damaged = words;
      damaged[i] = i <= depth ? upper(words[i]) : "--" + upper(words[i].substr(2));
      out.push_back({"case", damaged, Damaged::Meaning::Same});
    }
  }
  // A typo: two neighbouring letters swapped, or one left out.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const bool name = i <= depth || words[i].starts_with("--");
    if (!name || words[i].size() < 4) continue;
    Line swapped = words;
    const std::size_t at = 2 + random() % (words[i].size() - 3);
    std::swap(swapped[i][at], swapped[i][at + 1]);
    out.push_back({"swap", swapped, Damaged::Meaning::Parses});
    Line dropped = words;
    dropped[i].erase(at, 1);
    out.push_back({"drop", dropped, Damaged::Meaning::Parses});
  }
  // A long option with one dash, and an option's name without dashes.
  if (line.option_at != 0 && words[line.option_at].starts_with("--")) {
    Line one_dash = words;
    one_dash[line.option_at] = words[line.option_at].substr(1);
    out.push_back({"one dash", one_dash, Damaged::Meaning::Same});
    Line bare = words;
    bare[line.option_at] = words[line.option_at].substr(2);
    out.push_back({"no dashes", bare, Damaged::Meaning::Parses});
  }
  // An option given before its command.
  if (line.option_at != 0 && depth > 0) {
    const std::size_t i = line.option_at;
    const std::size_t count = line.valued ? 2 : 1;
    Line moved(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(depth));
    moved.insert(moved.end(), words.begin() + static_cast<std::ptrdiff_t>(i),
                 words.begin() + static_cast<std::ptrdiff_t>(i + count));
    moved.push_back(words[depth]);
    for (std::size_t j = depth + 1; j < words.size(); ++j) {
      if (j < i || j >= i + count) moved.push_back(words[j]);
    }
    out.push_back({"before", moved, Damaged::Meaning::Same});
  }
  // A command of one level given at another: "ulk live setup" for "ulk setup".
  if (depth == 1 && words[1] != "live") {
    Line lowered = words;
    lowered.insert(lowered.begin() + 1, "live");
    out.push_back({"level", lowered, Damaged::Meaning::Parses});
  }
  // A value that begins with a hyphen, and a negative number.
  for (std::size_t i = depth + 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.starts_with("v") || word.starts_with("p")) {
      Line hyphen = words;
      hyphen[i] = "-q" + word;
      out.push_back({"hyphen", hyphen, Damaged::Meaning::ValueReplaced, word, "-q" + word});
    } else if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      Line negative = words;
      negative[i] = "-" + word;
      out.push_back({"negative", negative, Damaged::Meaning::Parses});
    }
  }
  // A positional given as an option of its name: "--target bob".
  for (const auto& [index, id] : line.positionals) {
    if (index >= words.size()) continue;
    Line named = words;
    std::string option = "--" + id;
    std::ranges::replace(option, '_', '-');
    named.insert(named.begin() + static_cast<std::ptrdiff_t>(index), option);
    out.push_back({"by name", named, Damaged::Meaning::Same});
  }
  // One word too many.
  Line surplus = words;
  surplus.push_back("extra");
  out.push_back({"surplus", surplus, Damaged::Meaning::Parses});
  return out;
}

}  // namespace grammar_lines
