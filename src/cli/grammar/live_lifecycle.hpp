// `live` subcommands that start, stop, list, revive and fork live agents.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// Grammar of the `live` commands that change or report which agents run. Words matched against one
// of these specs become a live:: record, which commands::Live then carries as one alternative of
// LiveCommands. Some names, such as Stop, List and Signoff, also exist at the top level;
// specializing on the live:: type keeps the two grammars apart although their variant texts are
// equal. As elsewhere in the grammar, a long_name makes an option, and fields without one are
// positional in tuple order.
template <>
struct Spec<live::Start> {
  using R = live::Start;
  static constexpr std::string_view variant = "Start";
  static constexpr CommandSettings command{.name = "start", .about = "Start a live agent"};
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, period, .long_name = "period"),
  };
};

template <>
struct Spec<live::Stop> {
  using R = live::Stop;
  static constexpr std::string_view variant = "Stop";
  static constexpr CommandSettings command{.name = "stop",
                                           .about = "Stop a live agent or all live agents"};
  // No conflict is declared between id and all, so the record can hold both, or neither; the
  // handler has to settle what each combination means.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, all, .long_name = "all"),
  };
};

template <>
struct Spec<live::List> {
  using R = live::List;
  static constexpr std::string_view variant = "List";
  static constexpr CommandSettings command{
      .name = "list",
      .about =
          "List live agents. Default emits one terse line per agent (TAG:id). Pass "
          "--verbose for the full info.json dump and pending counts. Use --all to include "
          "offline, --offline for offline-only, --here to filter by current repo",
  };
  // conflicts_with refers to the other argument by its text, so renaming `all` means changing it
  // there too. `--all --offline` is refused as a parse error, while here and verbose combine with
  // either flag.
  static constexpr std::tuple fields{
      ULK_FIELD(R, all, .help = "Include offline live agents alongside online ones",
                .long_name = "all"),
      ULK_FIELD(R, offline, .help = "Show only offline live agents (mutually exclusive with --all)",
                .long_name = "offline", .conflicts_with = "all"),
      ULK_FIELD(R, here,
                .help = "Filter live agents by current-cwd repo-name overlap (project_history)",
                .long_name = "here"),
      ULK_FIELD(R, verbose,
                .help = "Show full per-agent info.json dump and pending count. Default emits one "
                        "terse `{TAG}:{id}` line per agent",
                .long_name = "verbose"),
  };
};

template <>
struct Spec<live::Revive> {
  using R = live::Revive;
  static constexpr std::string_view variant = "Revive";
  static constexpr CommandSettings command{.name = "revive", .about = "Revive a live agent"};
  // An omitted --period stays std::nullopt, which the handler can tell from an explicit `--period
  // 0`.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, period, .long_name = "period"),
  };
};

template <>
struct Spec<live::BootSpine> {
  using R = live::BootSpine;
  static constexpr std::string_view variant = "BootSpine";
  static constexpr CommandSettings command{.name = "boot-spine",
                                           .about = "Start the Spine supervisor"};
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
  };
};

template <>
struct Spec<live::Signoff> {
  using R = live::Signoff;
  static constexpr std::string_view variant = "Signoff";
  static constexpr CommandSettings command{.name = "signoff",
                                           .about = "Graceful signoff with INIT_SIGNOFF"};
  // has_psyche is positional text, not a switch, and comes before the message option. `live
  // signoff bob yes -m done` gives has_psyche "yes" and message "done"; without the -m, "done"
  // would not land in message.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, has_psyche),
      ULK_FIELD(R, message, .help = "Optional final commune message bundled with signoff",
                .long_name = "message", .short_name = 'm'),
  };
};

template <>
struct Spec<live::Fork> {
  using R = live::Fork;
  static constexpr std::string_view variant = "Fork";
  static constexpr CommandSettings command{
      .name = "fork",
      .about =
          "Fork an existing live agent's psyche state to a new ID and start it. Copies "
          "{src}.md and {src}-memformat.xml from psyche_dir, then runs `live start "
          "<new_id>`. Both ids are validated against id_validate regex",
  };
  // src comes first: `live fork bob carol` reads from bob and creates carol. Both are strings, so
  // the compiler would not notice a swap.
  static constexpr std::tuple fields{
      ULK_FIELD(
          R, src,
          .help = "Source agent ID \u2014 must have an existing context file in psyches/tracked/"),
      ULK_FIELD(R, new_id, .help = "New agent ID \u2014 must not already have an ulkery perch"),
      ULK_FIELD(R, period, .long_name = "period"),
  };
};

}  // namespace ulk::grammar
