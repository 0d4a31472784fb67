// The shown command a path of names leads to, for the documents and calls
// that name commands by path: names exactly as shown, hidden ones unknown.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct CommandAt {
  const CommandRow* command;
  std::vector<std::string_view> path;  // the names below the root
};

// The command `path` names below `root`; the first unknown name is the
// error its command line gives ("unrecognized subcommand").
[[nodiscard]] std::expected<CommandAt, Error> shown_command_at(
    const CommandRow& root, std::span<const std::string_view> path);

// The arguments a call of `command` (named by `path` below `root`) takes
// by key, in the order its schema lists them: its shown positionals, its
// own shown options, then the global options of the commands above it.
[[nodiscard]] std::vector<const ArgRow*> call_keys(const CommandRow& root,
                                                   const CommandRow& command,
                                                   std::span<const std::string_view> path);
// Those last ones alone: the global options above the command `path` names.
[[nodiscard]] std::vector<const ArgRow*> global_keys(const CommandRow& root,
                                                     std::span<const std::string_view> path);

}  // namespace cmdline::detail
