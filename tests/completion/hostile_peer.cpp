// A program built on the engine whose completer offers values another agent
// could have chosen: command substitutions, quotes, control characters,
// invalid UTF-8, a bidi override, a NUL, characters that hide text, an
// empty word, a leading '$'. A line that parses
// appends the target's bytes, in hex, to the file HOSTILE_LOG names, so a
// test can compare what the shell read back with what was offered; with
// HOSTILE_LIST set, it lists each value's tag and bytes instead.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/program.hpp"

namespace {

using std::string_view_literals::operator""sv;

// Each starts with a tag of its own, so that typing the tag picks it.
constexpr std::string_view hostile[] = {
    "dq$(touch PWNED)",
    "bt`touch PWNED`",
    "sc;touch PWNED;",
    "sq';touch PWNED;'",
    "qq\"x\"y",
    "nl\nforged",
    "tb\tx",
    "es\x1b[31mred",
    // Sets the terminal's title wherever it reaches the terminal raw.
    "ti\x1b]0;PWN\a",
    // A home folder to any shell that expands a leading tilde.
    "~root",
    "iu\xff\xfe",
    "ro\u202etxt",
    "bg!x",
    "bs\\x",
    "gl*?[a]",
    "an$'\\x41'",
    "am&touch PWNED&",
    "rd>PWNED",
    // Read differently inside $'...', where a backslash escapes.
    "xq\\';touch PWNED;#",
    "tr\\",
    "hx\\x27;touch PWNED",
    // A NUL ends a shell's word, and the record of the answer around it.
    "zz\0\x1b]0;PWN\a\x1b[2J\x1b[31mRED"sv,
    // Letters beyond ASCII, whole; characters that hide text, escaped.
    "ca\u00e9f\u00e9",
    "cj\u6f22\u5b57",
    "wj\u2060x",
    "ls\u2028x",
    "sh\u00adx",
    "zw\u200bx",
    "nb\u00a0x",
};

std::vector<cmdline::Suggested> offer(std::string_view prefix) {
  std::vector<cmdline::Suggested> out;
  for (const std::string_view value : hostile) {
    if (value.starts_with(prefix)) out.push_back({std::string(value), "offered"});
  }
  return out;
}

// The grammar: `send` completes every value, `empty` the empty one, and
// `one-TAG` only the value the tag names, whatever was typed: a value that
// begins with '$' cannot be picked by typing its start, which the shell
// would expand, nor can one after a backslash, which would escape its tag.
struct Peer {
  std::vector<std::string> names;
  std::vector<cmdline::Arg> args;
  std::vector<cmdline::Command> subcommands;
  std::vector<cmdline::NamedCompleter> completers;
  cmdline::Command root;

  Peer() {
    std::vector<std::string_view> lone(std::begin(hostile), std::end(hostile));
    lone.push_back("$HOME");
    for (const std::string_view value : lone) names.push_back("one-" + tag_of(value));
    names.emplace_back("send");
    names.emplace_back("empty");
    args.reserve(names.size());
    for (const std::string& name : names) {
      args.push_back({.id = "target", .required = true, .completer = name});
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      subcommands.push_back(
          {.name = names[i], .about = "Take one offered value", .args = std::span(&args[i], 1)});
    }
    for (std::size_t i = 0; i < lone.size(); ++i) {
      completers.push_back({names[i], [value = std::string(lone[i])](std::string_view) {
                              return std::vector<cmdline::Suggested>{{value}};
                            }});
    }
    completers.push_back({"send", offer});
    completers.push_back(
        {"empty", [](std::string_view) { return std::vector<cmdline::Suggested>{{""}}; }});
    root = {.name = "peer",
            .about = "Completes values chosen by someone else",
            .subcommand_required = true,
            .subcommands = subcommands};
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Letters of its own for each value: "$HOME" is "dollar".
  static std::string tag_of(std::string_view value) {
    return value.starts_with('$') ? "dollar" : std::string(value.substr(0, 2));
  }
};

std::string hex_of(std::string_view text) {
  constexpr std::string_view digits = "0123456789abcdef";
  std::string hex;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    hex += digits[byte >> 4U];
    hex += digits[byte & 0xfU];
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  const cmdline::Console console = cmdline::system_console();
  try {
    if (std::getenv("HOSTILE_LIST") != nullptr) {
      std::string list;
      for (const std::string_view value : hostile) {
        list += std::string(value.substr(0, 2)) + " " + hex_of(value) + "\n";
      }
      return cmdline::print(console, list);
    }
    const Peer peer;
    auto matches = cmdline::parse_main(
        console, peer.root, argc, argv,
        [&](std::span<const std::string_view> words) { return cmdline::parse(peer.root, words); },
        {.completers = peer.completers});
    if (!matches) return matches.error();
    auto sub = matches->take_subcommand();
    const std::string target = sub ? sub->second.take_one<std::string>("target").value_or("") : "";
    const std::string hex = hex_of(target);
    const char* log = std::getenv("HOSTILE_LOG");
    if (log == nullptr) return cmdline::print(console, hex + "\n");
    std::FILE* file = std::fopen(log, "a");
    if (file == nullptr) return 1;
    std::fprintf(file, "read:%s\n", hex.c_str());
    return std::fclose(file) == 0 ? 0 : 1;
  } catch (const std::bad_alloc&) {
    return cmdline::out_of_memory(console);
  }
}
