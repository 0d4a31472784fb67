// Registry and diagnostic commands: listing, naming and stopping perches.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// Grammar of the commands that inspect or stop perches, kept as constant data that the parser,
// help and shell completion draw on. Each specialization leads to a record in the commands
// namespace, and what is then done with it is decided elsewhere. List and Stop mirror their `live`
// counterparts field for field, so a flag added to one side needs its own entry on the other, in
// both the spec and the record.
template <>
struct Spec<commands::List> {
  using R = commands::List;
  static constexpr std::string_view variant = "List";
  static constexpr CommandSettings command{
      .name = "list",
      .about =
          "List active perches. Default emits one terse line per agent (TAG:id). Pass "
          "--verbose for the full info.json dump and pending counts. Use --all to include "
          "offline, --offline for offline-only, --here to filter by current repo (matched "
          "via info.json.project_history overlap)",
  };
  // The flags all start false, which is the terse listing of active perches. Since `offline`
  // conflicts with `all`, a parsed record never has both true; `list --offline --here` sets just
  // those two.
  static constexpr std::tuple fields{
      ULK_FIELD(R, all, .help = "Include offline perches alongside online ones",
                .long_name = "all"),
      ULK_FIELD(R, offline, .help = "Show only offline perches (mutually exclusive with --all)",
                .long_name = "offline", .conflicts_with = "all"),
      ULK_FIELD(R, here,
                .help = "Filter perches by current-cwd repo-name overlap (project_history)",
                .long_name = "here"),
      ULK_FIELD(R, verbose,
                .help = "Show full per-agent info.json dump and pending count. Default emits one "
                        "terse `{TAG}:{id}` line per agent",
                .long_name = "verbose"),
  };
};

template <>
struct Spec<commands::Whoami> {
  static constexpr std::string_view variant = "Whoami";
  static constexpr CommandSettings command{
      .name = "whoami",
      .about = "Identify which active perch belongs to this session",
  };
  // Takes no words, so the session has to be identified from something other than the command
  // line.
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::Stop> {
  using R = commands::Stop;
  static constexpr std::string_view variant = "Stop";
  static constexpr CommandSettings command{
      .name = "stop",
      .about = "Stop a perch or all perches",
  };
  // Unlike in the `live` form, id has a completer here. Giving neither id nor --all leaves
  // std::nullopt and false, a combination the handler must expect.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id, .completer = perch_ids),
      ULK_FIELD(R, all, .long_name = "all"),
  };
};

template <>
struct Spec<commands::ListWorking> {
  using R = commands::ListWorking;
  static constexpr std::string_view variant = "ListWorking";
  static constexpr CommandSettings command{
      .name = "list-working",
      .about = "List active working perches",
  };
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
  };
};

template <>
struct Spec<commands::Doctor> {
  using R = commands::Doctor;
  static constexpr std::string_view variant = "Doctor";
  static constexpr CommandSettings command{
      .name = "doctor",
      .about = "Run diagnostic checks on ulk/zent health",
  };
  // The flag separates a plain check from one that may also change state.
  static constexpr std::tuple fields{
      ULK_FIELD(R, fix, .help = "Auto-fix issues (clean stale perches, registry entries)",
                .long_name = "fix"),
  };
};

}  // namespace ulk::grammar
