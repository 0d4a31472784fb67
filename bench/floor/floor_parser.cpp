// The floor of this job: a parser made for ulk's grammar and nothing else,
// built as ulk is. It reads ulk's grammar compiled into one table, parses
// what the case lines need (subcommands, long and short options,
// --name=value, '--', positionals, trailing lists, defaults, required
// arguments, u64 and u32), renders the record from the grammar and writes
// it with one write(2). No tips, no help, no notices, no documents: what
// ulk does beyond this is what it pays for beyond this floor.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/grammar.hpp"

namespace {

constexpr cmdline::Command written_root = ulk::grammar::root_command();
constexpr const auto& table = cmdline::compiled<written_root>;

using cmdline::Action;
using cmdline::ArgRow;
using cmdline::CommandRow;
using cmdline::ValueKind;

constexpr std::size_t most_args = 16;

struct Given {
  std::string_view value[most_args]{};
  bool set[most_args]{};
  // A trailing list: its words are argv's from `list_from` on.
  std::size_t list_from = 0;
  std::size_t list_count = 0;
};

int fail(std::string_view message) {
  // The status says it all where the message cannot be written.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
  return 2;
}

// "gsd-setup" as the record names it: "GsdSetup".
void append_record_name(std::string& out, std::string_view name) {
  bool upper = true;
  for (char c : name) {
    if (c == '-' || c == '_') {
      upper = true;
      continue;
    }
    out += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
}

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

bool is_number(const ArgRow& arg) {
  return arg.kind == ValueKind::U64 || arg.kind == ValueKind::U32;
}

bool valid_number(const ArgRow& arg, std::string_view word) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return false;
  const std::uint64_t most = arg.kind == ValueKind::U32 ? UINT32_MAX : UINT64_MAX;
  return value >= arg.range.min && value <= std::min(most, arg.range.max);
}

void append_value(std::string& out, const ArgRow& arg, std::string_view value) {
  if (is_number(arg)) {
    out += value;
  } else {
    append_quoted(out, value);
  }
}

void render(std::string& out, const CommandRow& command, const Given& given, char** argv) {
  append_record_name(out, command.name);
  if (command.args.empty()) return;
  out += " { ";
  for (std::size_t i = 0; i < command.args.size(); ++i) {
    const ArgRow& arg = command.args[i];
    if (i > 0) out += ", ";
    out += arg.id.view();
    out += ": ";
    if (arg.action == Action::SetTrue) {
      out += given.set[i] ? "true" : "false";
    } else if (arg.action == Action::Append) {
      out += '[';
      for (std::size_t w = 0; w < given.list_count; ++w) {
        if (w > 0) out += ", ";
        append_quoted(out, argv[given.list_from + w]);
      }
      out += ']';
    } else if (arg.required || arg.default_value) {
      append_value(out, arg, given.set[i] ? given.value[i] : *arg.default_value);
    } else if (given.set[i]) {
      out += "Some(";
      append_value(out, arg, given.value[i]);
      out += ')';
    } else {
      out += "None";
    }
  }
  out += " }";
}

const ArgRow* find_long(const CommandRow& command, std::string_view name, std::size_t& index) {
  for (index = 0; index < command.args.size(); ++index) {
    if (command.args[index].long_name == name) return &command.args[index];
  }
  return nullptr;
}

const ArgRow* find_short(const CommandRow& command, char letter, std::size_t& index) {
  for (index = 0; index < command.args.size(); ++index) {
    if (command.args[index].short_name == letter) return &command.args[index];
  }
  return nullptr;
}

const CommandRow* find_subcommand(const CommandRow& command, std::string_view word) {
  for (const CommandRow& sub : command.subcommands) {
    if (sub.answers_to(word)) return &sub;
  }
  return nullptr;
}

// Gives `arg` (at `index`) its value; false where the value is not one.
bool take(Given& given, const ArgRow& arg, std::size_t index, std::string_view value) {
  if (is_number(arg) && !valid_number(arg, value)) return false;
  given.value[index] = value;
  given.set[index] = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandRow* command = &table.root();
  int at = 1;
  // The commands named, down to the one that takes the words.
  const CommandRow* path[4] = {command};
  std::size_t depth = 1;
  while (at < argc && !command->subcommands.empty()) {
    const CommandRow* sub = find_subcommand(*command, argv[at]);
    if (sub == nullptr) return fail("error: unrecognized subcommand\n");
    command = path[depth++] = sub;
    ++at;
  }
  if (!command->subcommands.empty()) return fail("error: a subcommand is required\n");
  Given given;
  std::size_t positional = 0;
  bool options = true;
  for (; at < argc; ++at) {
    const std::string_view word = argv[at];
    std::size_t index = 0;
    if (options && word == "--") {
      options = false;
      continue;
    }
    if (options && word.size() > 2 && word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      const ArgRow* arg = find_long(*command, word.substr(2, equals - 2), index);
      if (arg == nullptr) return fail("error: unexpected argument\n");
      if (arg->action == Action::SetTrue) {
        if (equals != std::string_view::npos) return fail("error: unexpected value\n");
        given.set[index] = true;
        continue;
      }
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = word.substr(equals + 1);
      } else if (at + 1 < argc) {
        value = argv[++at];
      } else {
        return fail("error: a value is required\n");
      }
      if (!take(given, *arg, index, value)) return fail("error: invalid value\n");
      continue;
    }
    if (options && word.size() > 1 && word[0] == '-') {
      const ArgRow* arg = find_short(*command, word[1], index);
      if (arg == nullptr) return fail("error: unexpected argument\n");
      if (arg->action == Action::SetTrue) {
        given.set[index] = true;
        continue;
      }
      std::string_view value = word.substr(2);
      if (value.empty()) {
        if (at + 1 >= argc) return fail("error: a value is required\n");
        value = argv[++at];
      }
      if (!take(given, *arg, index, value)) return fail("error: invalid value\n");
      continue;
    }
    // The next positional takes the word; a trailing list takes the rest.
    std::size_t seen = 0;
    const ArgRow* taker = nullptr;
    for (index = 0; index < command->args.size(); ++index) {
      if (!command->args[index].is_positional()) continue;
      if (seen++ == positional) {
        taker = &command->args[index];
        break;
      }
    }
    if (taker == nullptr) return fail("error: unexpected argument\n");
    if (taker->trailing) {
      given.list_from = static_cast<std::size_t>(at);
      given.list_count = static_cast<std::size_t>(argc - at);
      break;
    }
    if (!take(given, *taker, index, word)) return fail("error: invalid value\n");
    ++positional;
  }
  for (std::size_t i = 0; i < command->args.size(); ++i) {
    if (command->args[i].required && !given.set[i]) {
      return fail("error: a required argument was not provided\n");
    }
  }
  std::string line;
  line.reserve(256);
  // Each level's record holds the next: Live { command: Start { ... } }.
  for (std::size_t level = 1; level + 1 < depth; ++level) {
    append_record_name(line, path[level]->name);
    line += " { command: ";
  }
  render(line, *command, given, argv);
  for (std::size_t level = 1; level + 1 < depth; ++level) line += " }";
  line += '\n';
  return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0
                                                                                             : 1;
}
