// A tip is a promise: an agent runs the line it proposes at once. Valid lines
// are built from the grammar, damaged the ways people and agents damage
// them, and for every error that proposes a corrected line, that line must
// parse, and the damaged word must land where the user meant it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "grammar_lines.hpp"
#include "ulk/cli.hpp"

namespace {

using grammar_lines::Built;
using grammar_lines::Damaged;
using grammar_lines::Line;
using grammar_lines::shown;

struct Result {
  bool ok = false;
  std::string rendered;  // the record, or the error kind
  std::vector<std::string> corrected{};
  bool display = false;
};

Result parse(const Line& words) {
  const auto cli = ulk::parse_cli(words);
  if (cli) return {.ok = true, .rendered = cli->command ? ulk::render(*cli->command) : "None"};
  return {.rendered = std::string(cmdline::kind_name(cli.error().kind)),
          .corrected = cli.error().corrected,
          .display = cli.error().is_display()};
}

bool asks_for_display(const Line& words) {
  return std::ranges::any_of(words, [](const std::string& word) {
    return word == "--help" || word == "-h" || word == "help" || word == "--version" ||
           word == "-V";
  });
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::string quoted = "\"" + from + "\"";
  for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted)) {
    text.replace(at, quoted.size(), "\"" + to + "\"");
  }
  return text;
}

TEST(TipProperty, EveryCorrectedLineParsesToWhatWasMeant) {
  std::vector<Built> lines;
  grammar_lines::lines_of(ulk::root_grammar().root(), Built{.words = {"ulk"}}, lines);
  ASSERT_GT(lines.size(), 50u);
  std::mt19937 random(20261217);
  std::size_t tips = 0;
  for (const Built& line : lines) {
    const Result valid = parse(line.words);
    ASSERT_TRUE(valid.ok) << shown(line.words) << ": " << valid.rendered;
    std::vector<Damaged> damaged_lines = grammar_lines::damages(line, random);
    // Each with a second fault after it, which no repair mends: a line may
    // still be offered only where it parses.
    for (std::size_t i = 0, count = damaged_lines.size(); i < count; ++i) {
      Damaged twice = damaged_lines[i];
      twice.how += " and an unknown option";
      twice.words.push_back("--zzzz");
      twice.meaning = Damaged::Meaning::Parses;
      damaged_lines.push_back(std::move(twice));
    }
    for (const Damaged& damaged : damaged_lines) {
      const Result result = parse(damaged.words);
      if (result.ok || result.corrected.empty()) continue;
      ++tips;
      const std::string context = damaged.how + ": " + shown(damaged.words) +
                                  "\n  try: " + shown(result.corrected) +
                                  "\n  from: " + shown(line.words);
      Line corrected = result.corrected;
      const Result fixed = parse(corrected);
      if (!fixed.ok) {
        // Only a display the tip is about: the line asks for it.
        EXPECT_TRUE(fixed.display && asks_for_display(corrected)) << context;
        EXPECT_NE(fixed.rendered, "display help on missing argument or subcommand") << context;
        continue;
      }
      if (damaged.meaning == Damaged::Meaning::Same) {
        EXPECT_EQ(fixed.rendered, valid.rendered) << context;
      } else if (damaged.meaning == Damaged::Meaning::ValueReplaced) {
        EXPECT_EQ(fixed.rendered, replaced(valid.rendered, damaged.from, damaged.to)) << context;
      }
    }
  }
  // The damages do lead to tips: the property is not vacuous.
  EXPECT_GT(tips, 100u);
}

TEST(TipProperty, NoTipMakesAnOptionIntoData) {
  // For every option of every command, given where it does not belong: no
  // corrected line holds it after a '--'.
  std::vector<Built> lines;
  grammar_lines::lines_of(ulk::root_grammar().root(), Built{.words = {"ulk"}}, lines);
  std::vector<std::string> options{"--help", "-h", "--version", "-V", "-help", "-version"};
  for (const Built& line : lines) {
    for (const std::string& word : line.words) {
      if (word.starts_with("-")) options.push_back(word);
      // And a long option with one dash, as it is often typed.
      if (word.starts_with("--")) options.push_back(word.substr(1));
    }
  }
  for (const Built& line : lines) {
    for (const std::string& option : options) {
      Line words = line.words;
      words.push_back(option);
      const Result result = parse(words);
      const auto dash = std::ranges::find(result.corrected, "--");
      if (dash == result.corrected.end()) continue;
      EXPECT_EQ(std::find(dash, result.corrected.end(), option), result.corrected.end())
          << shown(words) << "\n  try: " << shown(result.corrected);
    }
  }
}

}  // namespace
