/*
 * Rebuilds ulk's command tree as a CLI11 application and reports whether CLI11 accepts a command
 * line. cli11_parse takes the grammar from ulk::root_command, add_args copies it level by level
 * into nested CLI::App objects, and the reversed words are then parsed. The options at every level
 * write into one shared Storage, which has to live until the parse ends; the values are not read
 * back.
 */
#include "cli11_peer.hpp"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ulk/cli.hpp"

namespace bench {

namespace {

// Where CLI11 writes the values it parses; deque keeps addresses stable.
struct Storage {
  std::deque<std::string> texts;
  std::deque<std::uint64_t> u64s;
  std::deque<std::uint32_t> u32s;
  std::deque<std::vector<std::string>> lists;
  // A deque here too, because vector<bool> hands out proxies and add_flag needs a real bool to
  // refer to.
  std::deque<bool> flags;
};

void add_args(CLI::App& app, const cmdline::Command& command, Storage& storage) {
  // Conflicts wait until this command's arguments are all in by_id, since one may name another
  // declared after it. An id that matches no argument of the same command adds no exclusion.
  std::vector<std::pair<CLI::Option*, std::string_view>> conflicts;
  std::vector<std::pair<std::string_view, CLI::Option*>> by_id;
  for (const cmdline::Arg& arg : command.args) {
    std::string name;
    if (arg.is_positional()) {
      name = std::string(arg.id);
    } else {
      if (arg.short_name != '\0') name = std::string{'-', arg.short_name} + ",";
      name += "--" + std::string(arg.long_name);
    }
    const std::string help(arg.help);
    CLI::Option* option = nullptr;
    if (arg.action == cmdline::Action::SetTrue) {
      option = app.add_flag(name, storage.flags.emplace_back(false), help);
    } else if (arg.action == cmdline::Action::Append) {
      option = app.add_option(name, storage.lists.emplace_back(), help);
    } else if (arg.kind == cmdline::ValueKind::U64) {
      option = app.add_option(name, storage.u64s.emplace_back(0), help);
    } else if (arg.kind == cmdline::ValueKind::U32) {
      option = app.add_option(name, storage.u32s.emplace_back(0), help);
    } else {
      option = app.add_option(name, storage.texts.emplace_back(), help);
    }
    if (arg.required) option->required();
    // Sets only the text help shows as the default; the bound variable keeps its initial value.
    if (arg.default_value) option->default_str(std::string(*arg.default_value));
    if (!arg.conflicts_with.empty()) conflicts.emplace_back(option, arg.conflicts_with);
    by_id.emplace_back(arg.id, option);
  }
  for (const auto& [option, id] : conflicts) {
    for (const auto& [other_id, other] : by_id) {
      if (other_id == id) option->excludes(other);
    }
  }
  for (const cmdline::Command& sub_command : command.subcommands) {
    CLI::App* sub =
        app.add_subcommand(std::string(sub_command.name), std::string(sub_command.about));
    if (sub_command.hidden) sub->group("");
    if (!sub_command.hidden_alias.empty()) sub->alias(std::string(sub_command.hidden_alias));
    if (sub_command.subcommand_required) sub->require_subcommand(1);
    add_args(*sub, sub_command, storage);
  }
}

}  // namespace

bool cli11_parse(std::span<const std::string_view> words) {
  const cmdline::Command root = ulk::root_command();
  CLI::App app(std::string(root.about), std::string(root.name));
  app.set_version_flag("-V,--version", std::string(root.version));
  Storage storage;
  add_args(app, root, storage);
  std::vector<std::string> args;
  // The program name is left out: {"ulk", "poll", "myid"} becomes {"myid", "poll"}.
  args.reserve(words.size());
  // CLI11 takes the words after the program name, last first.
  for (auto it = words.rbegin(); it + 1 < words.rend(); ++it) args.emplace_back(*it);
  // Requests for help or the version also arrive as a ParseError, so those lines give false.
  try {
    app.parse(args);
    return true;
  } catch (const CLI::ParseError&) {
    return false;
  }
}

}  // namespace bench
