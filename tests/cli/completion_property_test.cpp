// Tab and the parser read a line alike. For lines built from the grammar,
// valid and damaged, cut at every word: where the parser already stopped
// before the cursor, Tab offers nothing; every word Tab offers is one the
// parser takes in that place; and every name of a valid line is offered
// where it stands.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "grammar_lines.hpp"
#include "read/reader.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/complete.hpp"

namespace {

using grammar_lines::Line;
using grammar_lines::shown;

std::vector<std::string_view> views(const Line& words) { return {words.begin(), words.end()}; }

// Whether the parser, reading `words`, stopped at a word before the last
// one for a problem of that word (not one of the checks at the line's end,
// nor a display the line asks for).
bool stops_inside(const Line& words) {
  const std::vector<std::string_view> line = views(words);
  const auto read = cmdline::detail::read(ulk::root_grammar().root(), line);
  if (read || read.error().is_display() || read.error().at == cmdline::detail::no_word) {
    return false;
  }
  // An option left waiting for its value at the end is where Tab helps.
  return !(read.error().fault.problem == cmdline::detail::Problem::ValueRequired &&
           read.error().at + 1 == words.size());
}

// What the parser makes of `candidate` typed at the end of `before`: an
// error about the candidate itself, or nothing.
std::string rejected(const Line& before, const std::string& candidate) {
  Line words = before;
  words.push_back(candidate);
  const std::vector<std::string_view> line = views(words);
  const auto read = cmdline::detail::read(ulk::root_grammar().root(), line);
  if (read) return {};
  const cmdline::detail::Outcome& stop = read.error();
  using cmdline::detail::Problem;
  if (stop.at == before.size() && stop.fault.problem != Problem::ValueRequired &&
      !stop.is_display()) {
    return "stopped at the candidate: " + cmdline::error_text(ulk::parse_cli(words).error());
  }
  if (stop.fault.problem == Problem::Conflict) {
    return "a conflict: " + cmdline::error_text(ulk::parse_cli(words).error());
  }
  return {};
}

TEST(CompletionProperty, TabOffersOnlyWhatTheParserTakesWhereItStands) {
  const cmdline::Grammar root = ulk::root_grammar();
  std::vector<grammar_lines::Built> built;
  grammar_lines::lines_of(root.root(), grammar_lines::Built{.words = {"ulk"}}, built);
  std::vector<Line> lines;
  std::mt19937 random(20261217);
  for (const auto& line : built) {
    lines.push_back(line.words);
    for (const auto& damaged : grammar_lines::damages(line, random)) lines.push_back(damaged.words);
  }
  // Rows seen to disagree once: an option that wants a value, followed by
  // one that names an option, is an error, not a value.
  lines.push_back({"ulk", "send", "bob", "--reply-to", "--deferred", "--d"});
  lines.push_back({"ulk", "live", "start", "w", "-p", "--", "x"});
  std::size_t offered = 0;
  for (const Line& line : lines) {
    for (std::size_t cursor = 1; cursor <= line.size(); ++cursor) {
      const Line before(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(cursor));
      Line words = before;
      words.emplace_back();
      const auto found = cmdline::complete(root, views(words), cursor);
      const std::string context = shown(before) + " <Tab>";
      if (stops_inside(before)) {
        EXPECT_TRUE(found.empty()) << context << " offers " << found.front().word;
        continue;
      }
      for (const cmdline::Completion& candidate : found) {
        ++offered;
        EXPECT_EQ(rejected(before, candidate.word), "") << context << " offers " << candidate.word;
      }
    }
  }
  EXPECT_GT(offered, 1000u);
}

TEST(CompletionProperty, EveryNameOfAValidLineIsOfferedWhereItStands) {
  const cmdline::Grammar root = ulk::root_grammar();
  std::vector<grammar_lines::Built> built;
  grammar_lines::lines_of(root.root(), grammar_lines::Built{.words = {"ulk"}}, built);
  for (const auto& line : built) {
    const std::size_t depth = line.path.size() - 1;
    for (std::size_t cursor = 1; cursor < line.words.size(); ++cursor) {
      const std::string& word = line.words[cursor];
      // Command names, and options as the line spells them.
      if (cursor > depth && !(cursor == line.option_at)) continue;
      const std::vector<std::string_view> words(
          line.words.begin(), line.words.begin() + static_cast<std::ptrdiff_t>(cursor + 1));
      const auto found = cmdline::complete(root, words, cursor);
      EXPECT_TRUE(std::ranges::any_of(found, [&](const auto& c) { return c.word == word; }))
          << shown(line.words) << ": '" << word << "' not offered";
    }
  }
}

}  // namespace
