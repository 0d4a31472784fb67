// Lines on grammars made at random from every value feature: delimited
// lists, optional values after '=', flags that take true or false, values
// that begin with a dash, negative numbers, counts of words, a word that
// ends them, overrides and a positional only "--" reaches; and from the
// rules on what is given: an argument given alone, a requirement another
// lifts, options that end at the first operand. Every line that
// Tab builds is read without a stop (at most it is unfinished), and every
// "try:" line of a line gone wrong parses.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/grammar_check.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueCount;
using cmdline::ValueKind;
using Words = std::vector<std::string_view>;

constexpr std::string_view colours[] = {"red", "green", "blue"};

// A grammar whose texts live as long as it does.
struct Grammar {
  std::deque<std::string> texts;
  std::vector<Arg> args;
  std::vector<Command> subcommands;
  Command root{};

  std::string_view keep(std::string text) { return texts.emplace_back(std::move(text)); }
};

// One command with options of the value features, each at random.
void make(Grammar& grammar, std::mt19937& random) {
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  std::vector<Arg>& args = grammar.args;
  args.push_back({.id = "first", .required = chance(50)});
  const int options = std::uniform_int_distribution<int>(2, 7)(random);
  for (int i = 0; i < options; ++i) {
    Arg arg{.id = grammar.keep("o" + std::to_string(i)),
            .long_name = grammar.keep("opt-" + std::to_string(i))};
    if (chance(40)) arg.short_name = static_cast<char>('a' + i);
    switch (std::uniform_int_distribution<int>(0, 10)(random)) {
      case 0:
        arg.action = Action::Append;
        arg.value_delimiter = ',';
        if (chance(50)) arg.choices = colours;
        break;
      case 1:
        arg.choices = colours;
        arg.default_missing_value = "red";
        arg.require_equals = chance(70);
        break;
      case 2:
        arg.kind = ValueKind::Flag;
        arg.default_missing_value = "true";
        arg.require_equals = true;
        break;
      case 3:
        arg.allow_hyphen_values = true;
        arg.completer = "words";
        break;
      case 4:
        arg.allow_negative_numbers = true;
        break;
      case 5:
        arg.kind = ValueKind::I64;
        arg.num_args = ValueCount{.min = 2, .max = 2};
        break;
      case 6:
        arg.action = Action::Append;
        arg.num_args = ValueCount{.min = 1, .max = 3};
        arg.completer = "words";
        break;
      case 7:
        arg.allow_hyphen_values = true;
        arg.num_args = ValueCount{.min = 1, .max = ValueCount::any};
        arg.value_terminator = ";";
        break;
      case 8:
        arg.choices = colours;
        arg.overrides_with = arg.id;
        break;
      case 9:
        arg.kind = ValueKind::Flag;
        arg.action = Action::SetTrue;
        arg.exclusive = true;
        break;
      default:
        arg.completer = "words";
        arg.required_unless_present = "o0";
        break;
    }
    if (i == 0 && !arg.required_unless_present.empty()) arg.required_unless_present = {};
    args.push_back(arg);
  }
  if (chance(60)) {
    args.push_back({.id = "paths", .action = Action::Append, .completer = "words", .last = true});
  }
  // Options that end at the first operand, where no positional is last.
  const bool interspersed = (!args.empty() && args.back().last) || chance(70);
  grammar.subcommands.push_back({.name = "go", .args = args, .interspersed = interspersed});
  grammar.root = Command{.name = "prog", .subcommands = grammar.subcommands};
}

std::vector<cmdline::Suggested> offered_words(std::string_view) {
  return {{"alpha"}, {"beta"}, {"-dash"}, {"x,y"}};
}
const cmdline::NamedCompleter completers[] = {{"words", offered_words}};

// A line whose end the parser is still waiting for is unfinished, not
// wrong: a value, a count of words or a required argument to come.
bool unfinished(const cmdline::Error& error) {
  return error.kind == cmdline::ErrorKind::MissingRequiredArgument ||
         error.kind == cmdline::ErrorKind::InvalidValue;
}

std::string line_of(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

TEST(ValueProperty, EveryLineTabBuildsIsReadAndEveryTryLineParses) {
  std::mt19937 random(20270105);
  const char* starts[] = {"", "-", "--", "--opt-", "r", "-5", "a", "=", ";"};
  int tried = 0;
  std::size_t built_words = 0;
  for (int round = 0; round < 1000; ++round) {
    Grammar grammar;
    make(grammar, random);
    ASSERT_FALSE(cmdline::first_grammar_fault(grammar.root))
        << cmdline::first_grammar_fault(grammar.root)->what;
    const cmdline::Grammar compiled(grammar.root);
    std::vector<std::string> line{"prog", "go"};
    for (int step = 0; step < 12; ++step) {
      std::vector<std::string> asked = line;
      asked.emplace_back(starts[random() % std::size(starts)]);
      const Words words(asked.begin(), asked.end());
      const auto offered = cmdline::complete(compiled, words, words.size() - 1, completers);
      if (offered.empty()) continue;
      line.push_back(offered[random() % offered.size()].word);
      const Words built(line.begin(), line.end());
      const auto parsed = cmdline::parse(compiled, built);
      if (!parsed && cmdline::is_display_kind(parsed.error().kind)) break;  // help asked for
      EXPECT_TRUE(parsed || unfinished(parsed.error()))
          << line_of(line) << ": " << parsed.error().message;
    }
    built_words += line.size() - 2;
    // The line gone wrong: a word of it slipped, or one more word.
    std::vector<std::string> wrong = line;
    const std::size_t at = 2 + random() % (wrong.size() - 1);
    if (at < wrong.size() && wrong[at].size() > 2 && random() % 2 == 0) {
      wrong[at].erase(1 + random() % (wrong[at].size() - 1), 1);
    } else {
      wrong.insert(wrong.begin() + static_cast<std::ptrdiff_t>(std::min(at, wrong.size())),
                   starts[random() % std::size(starts)]);
    }
    const Words wrong_words(wrong.begin(), wrong.end());
    const auto refused = cmdline::parse(compiled, wrong_words);
    if (refused || refused.error().corrected.empty()) continue;
    ++tried;
    const std::vector<std::string>& corrected = refused.error().corrected;
    const Words corrected_words(corrected.begin(), corrected.end());
    const auto mended = cmdline::parse(compiled, corrected_words);
    EXPECT_TRUE(mended || cmdline::is_display_kind(mended.error().kind))
        << line_of(wrong) << " -> " << line_of(corrected) << ": " << mended.error().message;
  }
  // The lines grew and the tips were put to the test.
  EXPECT_GT(built_words, 1000U);
  EXPECT_GT(tried, 100);
}

}  // namespace
