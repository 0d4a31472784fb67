// The whole ulk grammar: every family's records, the `live` group and the
// root, as constant data.
#pragma once

#include "field.hpp"
#include "hooks.hpp"
#include "inbox.hpp"
#include "live_context.hpp"
#include "live_lifecycle.hpp"
#include "messaging.hpp"
#include "registry.hpp"
#include "session.hpp"

namespace ulk::grammar {

// Assembles the command tree: command_of calls this through the Spec of Live, and add_commands
// puts every alternative of Commands under the root. Both lists follow variant order, which
// alternative_of relies on when it tries the engine's subcommand index before looking up the name.
[[nodiscard]] constexpr cmdline::Command add_live_subcommands(cmdline::Command live) {
  live.subcommands = commands_of<LiveCommands>;
  return live;
}

template <>
struct Spec<commands::Live> {
  using R = commands::Live;
  static constexpr std::string_view variant = "Live";
  static constexpr CommandSettings command{
      .name = "live",
      .about = "Live agent subcommands",
      .subcommand_required = true,
      .help_when_empty = true,
  };
  // `command` is a LiveCommands, so make_args skips it and `live` gets no argument from it, yet
  // each_field still visits it and take_field fills it through a nested fill_variant.
  static constexpr std::tuple fields{
      ULK_FIELD(R, command),
  };
  // command_of detects this member by its name; under another name it would be passed over
  // silently and `live` would have no subcommands.
  static constexpr auto add_subcommands = add_live_subcommands;
};

inline constexpr std::string_view root_about = "Zizariz ulk messaging for Claude Code";
inline constexpr std::string_view version = "1.10.22";

[[nodiscard]] constexpr cmdline::Command add_commands(cmdline::Command root) {
  root.subcommands = commands_of<Commands>;
  return root;
}

[[nodiscard]] constexpr cmdline::Command root_command() {
  cmdline::Command root{.name = "ulk", .group = cmdline::ArgGroup{.id = "Cli", .multiple = true}};
  root = add_commands(root);
  root.about = root_about;
  root.version = version;
  root.help_when_empty = true;
  return root;
}

}  // namespace ulk::grammar
