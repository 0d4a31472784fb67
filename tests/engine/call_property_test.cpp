// Structured calls on grammars unlike ulk's, made at random: short-only
// options, hidden positionals, lists, numbers, flags, and values that begin
// with '=', '-' or "--", or are empty, or in other scripts. Every call that
// turns into a command line parses, and that line's call is the call made;
// a line that parses gives a call whose line parses to the same matches.
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/grammar_check.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueKind;
using Json = nlohmann::json;

// A grammar whose texts live as long as it does.
struct Grammar {
  std::deque<std::string> texts;
  std::deque<std::vector<Arg>> args;
  std::vector<Command> subcommands;
  Command root{};

  std::string_view keep(std::string text) { return texts.emplace_back(std::move(text)); }
};

// One leaf command with arguments of every sort the engine reads.
void make(Grammar& grammar, std::mt19937& random) {
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  std::vector<Arg> args;
  const ValueKind kinds[] = {ValueKind::Text, ValueKind::U64, ValueKind::U32,
                             ValueKind::Path, ValueKind::I64, ValueKind::F64};
  const int positionals = std::uniform_int_distribution<int>(0, 3)(random);
  bool optional_seen = false;
  for (int i = 0; i < positionals; ++i) {
    Arg arg{.id = grammar.keep("p" + std::to_string(i))};
    arg.kind = kinds[random() % std::size(kinds)];
    arg.required = !optional_seen && chance(60);
    optional_seen = optional_seen || !arg.required;
    args.push_back(arg);
  }
  if (chance(40)) {
    // A list closes the positionals; hidden ones may follow the shown.
    args.push_back({.id = "rest", .action = Action::Append, .trailing = chance(50)});
  } else if (chance(30)) {
    args.push_back({.id = "legacy", .hidden = true});
  }
  const int options = std::uniform_int_distribution<int>(0, 5)(random);
  for (int i = 0; i < options; ++i) {
    Arg arg{.id = grammar.keep("o" + std::to_string(i))};
    const int sort = std::uniform_int_distribution<int>(0, 3)(random);
    arg.kind = sort == 0 ? ValueKind::Flag : kinds[random() % std::size(kinds)];
    arg.action = sort == 0 ? Action::SetTrue : sort == 1 ? Action::Append : Action::Store;
    // Short only, long only, or both: letters that no built-in takes.
    const char letter = static_cast<char>('a' + i);
    if (chance(40)) {
      arg.short_name = letter;
    } else {
      arg.long_name = grammar.keep("opt-" + std::to_string(i));
      if (chance(50)) arg.short_name = letter;
    }
    args.push_back(arg);
  }
  grammar.args.push_back(std::move(args));
  grammar.subcommands.push_back({.name = "go", .args = grammar.args.back()});
  grammar.root = Command{.name = "prog", .subcommands = grammar.subcommands};
}

const std::string texts[] = {
    "a", "=a", "==", "-x", "--", "--y", "a=b", "", " sp ", "\xc3\xa9t\xc3\xa9", "-", "-5", "x y"};

// A value of `arg`'s kind, as a call gives it.
Json value_for(const Arg& arg, std::mt19937& random) {
  switch (arg.kind) {
    case ValueKind::Flag:
      return random() % 2 == 0;
    case ValueKind::U64:
    case ValueKind::U32:
      return random() % 1000;
    case ValueKind::I64:
      return static_cast<int>(random() % 2001) - 1000;  // below zero as often as not
    case ValueKind::F64:
      // Eighths read back exactly, whatever the digits.
      return (static_cast<double>(random() % 2001) - 1000) / 8;
    case ValueKind::Path: {
      const std::string& text = texts[random() % std::size(texts)];
      return text.empty() ? "p" : text;  // an empty path names nothing
    }
    case ValueKind::Text:
      break;
  }
  return texts[random() % std::size(texts)];
}

// The call that means the same with nothing left out said: no nulls, no
// false flags, no empty lists.
Json given_only(const Json& call) {
  Json out = Json::object();
  for (const auto& [key, value] : call.items()) {
    if (value.is_null() || value == false || (value.is_array() && value.empty())) continue;
    out[key] = value;
  }
  return out;
}

TEST(CallProperty, ACallComesBackThroughItsLineOnRandomGrammars) {
  std::mt19937 random(20261217);
  for (int round = 0; round < 400; ++round) {
    Grammar grammar;
    make(grammar, random);
    const Command& root = grammar.root;
    ASSERT_FALSE(cmdline::first_grammar_fault(root)) << cmdline::first_grammar_fault(root)->what;
    const std::vector<std::string_view> path{"go"};
    for (int call_round = 0; call_round < 10; ++call_round) {
      Json call = Json::object();
      bool gap = false;  // a positional left out: no later one can be given
      for (const Arg& arg : grammar.args.back()) {
        if (arg.hidden || (arg.is_positional() && gap)) continue;
        if (!arg.required && random() % 3 == 0) {
          gap = gap || arg.is_positional();
          continue;
        }
        if (arg.action == Action::Append) {
          Json items = Json::array();
          const int count = static_cast<int>(random() % 4);
          for (int i = 0; i < count; ++i) items.push_back(value_for(arg, random));
          if (arg.required && items.empty()) items.push_back(value_for(arg, random));
          call[std::string(arg.id)] = items;
        } else {
          call[std::string(arg.id)] = value_for(arg, random);
        }
      }
      const std::string text = call.dump();
      const auto words = cmdline::call_words(root, path, text, "prog");
      ASSERT_TRUE(words.has_value()) << text << ": " << words.error().message;
      const std::vector<std::string_view> line(words->begin(), words->end());
      const auto back = cmdline::call_of(root, line);
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(back->path, std::vector<std::string>{"go"});
      EXPECT_EQ(given_only(Json::parse(cmdline::to_json(back->arguments))), given_only(call))
          << text << " -> " << testing::PrintToString(*words);
      // And the line of the call that came back parses as the first did.
      const auto again = cmdline::call_words(root, path, back->arguments, "prog");
      ASSERT_TRUE(again.has_value()) << cmdline::to_json(back->arguments);
      const std::vector<std::string_view> again_line(again->begin(), again->end());
      EXPECT_TRUE(cmdline::call_of(root, again_line)->arguments == back->arguments)
          << cmdline::to_json(back->arguments);
    }
  }
}

}  // namespace
