/*
 * Measures three libraries on equal terms: each function finds the command a line names, declares
 * that command's arguments in its own library, and parses the words that follow. named_command
 * does the shared first step, returning the command and the index of its first own word. The
 * library's exceptions for a refused line become false, and parsed values are dropped. The grammar
 * is rebuilt in each call and must stay alive while the Named result is used.
 */
#include "fair_peers.hpp"

#include <CLI/CLI.hpp>
#include <boost/program_options.hpp>
#include <cstdint>
#include <cxxopts.hpp>
#include <deque>
#include <string>
#include <vector>

#include "ulk/cli.hpp"

namespace bench {

namespace {

// The command the words name, walked down from the root as a program that
// knows its commands by name would, and where its own words begin.
struct Named {
  // Points into the tree given to named_command and owns nothing.
  const cmdline::Command* command;
  std::size_t first;
};

// Starts at index 1 to skip the program name and goes one level down for each word a subcommand
// answers to. If "live" has a subcommand "start" with none of its own, {"ulk", "live", "start",
// "waffle"} gives "start" and 3. When the first word matches nothing, the result is the root and
// 1, so that word is left for the root's own arguments to take or refuse.
Named named_command(const cmdline::Command& root, std::span<const std::string_view> words) {
  const cmdline::Command* command = &root;
  std::size_t at = 1;
  while (at < words.size()) {
    const cmdline::Command* next = nullptr;
    for (const cmdline::Command& sub : command->subcommands) {
      // The scan does not stop at a match, so if two subcommands answered to the same word the
      // later one would be taken.
      if (sub.answers_to(words[at])) next = &sub;
    }
    if (next == nullptr) break;
    command = next;
    ++at;
  }
  return {command, at};
}

std::string flag_names(const cmdline::Arg& arg, char separator) {
  std::string name;
  if (arg.short_name != '\0') name = std::string{'-', arg.short_name} + separator;
  return name + "--" + std::string(arg.long_name);
}

}  // namespace

bool cli11_command_parse(std::span<const std::string_view> words) {
  const cmdline::Command root = ulk::root_command();
  const Named named = named_command(root, words);
  CLI::App app(std::string(named.command->about), std::string(named.command->name));
  std::deque<std::string> texts;
  // Holds both U32 and U64 arguments. As with the other deques, the options keep references into
  // it, so growth must not move earlier elements.
  std::deque<std::uint64_t> numbers;
  std::deque<std::vector<std::string>> lists;
  std::deque<bool> flags;
  for (const cmdline::Arg& arg : named.command->args) {
    const std::string name = arg.is_positional() ? std::string(arg.id) : flag_names(arg, ',');
    CLI::Option* option = nullptr;
    if (arg.action == cmdline::Action::SetTrue) {
      option = app.add_flag(name, flags.emplace_back(false));
    } else if (arg.action == cmdline::Action::Append) {
      option = app.add_option(name, lists.emplace_back());
    } else if (arg.kind == cmdline::ValueKind::U64 || arg.kind == cmdline::ValueKind::U32) {
      option = app.add_option(name, numbers.emplace_back(0));
    } else {
      option = app.add_option(name, texts.emplace_back());
    }
    if (arg.required) option->required();
  }
  // The loop below counts down to named.first and reads words[i - 1], so the unsigned index cannot
  // wrap. With {"ulk", "send", "target", "from"} and first at 2, the result is {"from", "target"}.
  std::vector<std::string> args;
  // CLI11 takes the words after the command, last first.
  for (std::size_t i = words.size(); i > named.first; --i) args.emplace_back(words[i - 1]);
  try {
    app.parse(args);
    return true;
  } catch (const CLI::ParseError&) {
    return false;
  }
}

bool cxxopts_command_parse(std::span<const std::string_view> words) {
  const cmdline::Command root = ulk::root_command();
  const Named named = named_command(root, words);
  cxxopts::Options options(std::string(named.command->name), std::string(named.command->about));
  std::vector<std::string> positionals;
  auto adder = options.add_options();
  for (const cmdline::Arg& arg : named.command->args) {
    // cxxopts spells a pair "x,name", without dashes.
    const std::string name(arg.is_positional() ? arg.id : arg.long_name);
    std::string spec = name;
    if (!arg.is_positional() && arg.short_name != '\0') {
      spec = std::string{arg.short_name} + "," + spec;
    }
    if (arg.action == cmdline::Action::SetTrue) {
      adder(spec, std::string(arg.help));
    } else if (arg.action == cmdline::Action::Append) {
      adder(spec, std::string(arg.help), cxxopts::value<std::vector<std::string>>());
    } else if (arg.kind == cmdline::ValueKind::U64 || arg.kind == cmdline::ValueKind::U32) {
      adder(spec, std::string(arg.help), cxxopts::value<std::uint64_t>());
    } else {
      adder(spec, std::string(arg.help), cxxopts::value<std::string>());
    }
    // A positional is declared as an ordinary named option; this list, in grammar order, tells
    // parse_positional which option receives each bare word.
    if (arg.is_positional()) positionals.push_back(name);
  }
  options.parse_positional(positionals);
  // cxxopts expects argv with the program name in front and skips it, so words[0] is kept and the
  // command names between it and named.first are dropped. This needs at least one word.
  std::vector<std::string> owned{std::string(words[0])};
  for (std::size_t i = named.first; i < words.size(); ++i) owned.emplace_back(words[i]);
  // Pointers are taken only once owned is complete, since a later reallocation could move the
  // strings. The copies are needed because a string_view need not end in a NUL.
  std::vector<const char*> argv;
  for (const std::string& word : owned) argv.push_back(word.c_str());
  try {
    const cxxopts::ParseResult result = options.parse(static_cast<int>(argv.size()), argv.data());
    for (const cmdline::Arg& arg : named.command->args) {
      const std::string name(arg.is_positional() ? arg.id : arg.long_name);
      // The required mark is not passed to cxxopts in the declarations above, so a missing
      // argument shows up only as a count of zero after a successful parse.
      if (arg.required && result.count(name) == 0) {
        return false;
      }
    }
    return true;
  } catch (const cxxopts::exceptions::exception&) {
    return false;
  }
}

bool boost_command_parse(std::span<const std::string_view> words) {
  namespace po = boost::program_options;
  const cmdline::Command root = ulk::root_command();
  const Named named = named_command(root, words);
  po::options_description options;
  po::positional_options_description positionals;
  for (const cmdline::Arg& arg : named.command->args) {
    std::string spec(arg.is_positional() ? arg.id : arg.long_name);
    // Boost puts the long name first: "name,x", the reverse of the cxxopts spelling.
    if (!arg.is_positional() && arg.short_name != '\0') spec += std::string{',', arg.short_name};
    if (arg.action == cmdline::Action::SetTrue) {
      options.add_options()(spec.c_str(), po::bool_switch());
    } else if (arg.action == cmdline::Action::Append) {
      // The raw pointer passes to options when it is added below, which then frees it.
      auto* value = po::value<std::vector<std::string>>();
      if (arg.required) value->required();
      options.add_options()(spec.c_str(), value);
    } else if (arg.kind == cmdline::ValueKind::U64 || arg.kind == cmdline::ValueKind::U32) {
      auto* value = po::value<std::uint64_t>();
      if (arg.required) value->required();
      options.add_options()(spec.c_str(), value);
    } else {
      auto* value = po::value<std::string>();
      if (arg.required) value->required();
      options.add_options()(spec.c_str(), value);
    }
    if (arg.is_positional()) {
      // -1 lets a list take the remaining bare words without limit; other positionals take one
      // each, in the order added.
      positionals.add(spec.c_str(), arg.action == cmdline::Action::Append ? -1 : 1);
    }
  }
  std::vector<std::string> args;
  for (std::size_t i = named.first; i < words.size(); ++i) args.emplace_back(words[i]);
  try {
    po::variables_map found;
    po::store(po::command_line_parser(args).options(options).positional(positionals).run(), found);
    // required() is enforced here and not by store, so without this call a line lacking a required
    // argument would be accepted.
    po::notify(found);
    return true;
  } catch (const po::error&) {
    return false;
  }
}

}  // namespace bench
