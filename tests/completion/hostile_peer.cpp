// A program built on the engine whose completer offers values another agent
// could have chosen: command substitutions, quotes, control characters,
// invalid UTF-8, a bidi override, an empty word. `peer send <TAB>` offers
// them all; `peer empty <TAB>` only the empty one. A line that parses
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
    "iu\xff\xfe",
    "ro\u202etxt",
    "bg!x",
    "bs\\x",
    "gl*?[a]",
    "an$'\\x41'",
    "am&touch PWNED&",
    "rd>PWNED",
};

constexpr cmdline::Arg send_args[] = {{.id = "target", .required = true, .completer = "hostile"}};
constexpr cmdline::Arg empty_args[] = {{.id = "target", .required = true, .completer = "empty"}};
constexpr cmdline::Command subcommands[] = {
    {.name = "send", .about = "Take one offered value", .args = send_args},
    {.name = "empty", .about = "Take the empty value", .args = empty_args},
};
constexpr cmdline::Command root{.name = "peer",
                                .about = "Completes values chosen by someone else",
                                .subcommand_required = true,
                                .subcommands = subcommands};

std::vector<cmdline::Suggested> offer(std::string_view prefix) {
  std::vector<cmdline::Suggested> out;
  for (const std::string_view value : hostile) {
    if (value.starts_with(prefix)) out.push_back({std::string(value), "offered"});
  }
  return out;
}

std::vector<cmdline::Suggested> offer_empty(std::string_view /*prefix*/) { return {{""}}; }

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
  const cmdline::NamedCompleter completers[] = {{"hostile", offer}, {"empty", offer_empty}};
  try {
    if (std::getenv("HOSTILE_LIST") != nullptr) {
      std::string list;
      for (const std::string_view value : hostile) {
        list += std::string(value.substr(0, 2)) + " " + hex_of(value) + "\n";
      }
      return cmdline::print(console, list);
    }
    auto matches = cmdline::parse_main(
        console, root, argc, argv,
        [](std::span<const std::string_view> words) { return cmdline::parse(root, words); },
        completers);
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
