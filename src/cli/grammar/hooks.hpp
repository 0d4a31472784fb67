// Hook handlers and wrapper loops: entry points for hooks and for processes
// ulk spawns. All hidden.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// A hook's runner reads status 2 as "block the tool call and tell the
// model": a stale option in a hook's command line must be reported, never
// stop all work.
inline constexpr std::uint8_t hook_usage_status = 1;

// Describes the commands that hooks and spawned processes run, one Spec per record, which
// command_of turns into a command and each_field walks to fill the record. The hook handlers have
// no fields, so they get no arguments and no group, and their conversion has nothing that could be
// missing. They also replace the usual usage status with hook_usage_status, while the wrapper
// loops and the commune handler keep the default. Fields without a long or short name are
// positional and enter the argument list in tuple order.
template <>
struct Spec<commands::HookSubagentStart> {
  static constexpr std::string_view variant = "HookSubagentStart";
  static constexpr CommandSettings command{
      .name = "hook-subagent-start",
      .about = "Hidden: SubagentStart hook handler (reads stdin JSON)",
      .hidden = true,
      .usage_status = hook_usage_status,
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::HookSubagentStop> {
  static constexpr std::string_view variant = "HookSubagentStop";
  static constexpr CommandSettings command{
      .name = "hook-subagent-stop",
      .about = "Hidden: SubagentStop hook handler (reads stdin JSON)",
      .hidden = true,
      .usage_status = hook_usage_status,
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::PsycheWrapper> {
  using R = commands::PsycheWrapper;
  // Because this record has fields, the variant name also becomes the id of the command's argument
  // group, whose members are the field ids.
  static constexpr std::string_view variant = "PsycheWrapper";
  static constexpr CommandSettings command{
      .name = "_psyche-wrapper",
      .about = "Hidden: Psyche wrapper loop (spawned by live start)",
      .hidden = true,
  };
  // No field here has a long or short name, so all four are positional, and reordering them
  // changes the command line that a spawning process must write. Whether one may be left out
  // follows from its member type: to_arg requires a plain string or number without a default, but
  // not an optional.
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
      ULK_FIELD(R, period),
      ULK_FIELD(R, gen),
      ULK_FIELD(R, session_name),
  };
};

template <>
struct Spec<commands::SpineWrapper> {
  using R = commands::SpineWrapper;
  static constexpr std::string_view variant = "SpineWrapper";
  static constexpr CommandSettings command{
      .name = "_spine-wrapper",
      .about = "Hidden: Spine wrapper loop (spawned by boot-spine)",
      .hidden = true,
  };
  // ULK_FIELD takes each id from the member's name, so renaming a member also changes the id that
  // the conversion looks up and that missing_argument prints.
  static constexpr std::tuple fields{
      ULK_FIELD(R, spine_id),
      ULK_FIELD(R, touch_id),
  };
};

template <>
struct Spec<commands::TouchWrapper> {
  using R = commands::TouchWrapper;
  static constexpr std::string_view variant = "TouchWrapper";
  static constexpr CommandSettings command{
      .name = "_touch-wrapper",
      .about = "Hidden: Touch health-check loop (spawned by Spine wrapper)",
      .hidden = true,
  };
  // The same two ids in the same order as for `_spine-wrapper`; a change to one list does not
  // carry over to the other.
  static constexpr std::tuple fields{
      ULK_FIELD(R, spine_id),
      ULK_FIELD(R, touch_id),
  };
};

template <>
struct Spec<commands::HookCheck> {
  static constexpr std::string_view variant = "HookCheck";
  // With this status, a usage error such as an unknown option after `hook-check` is reported with
  // 1; leaving the setting at 0 would mean the usual 2.
  static constexpr CommandSettings command{
      .name = "hook-check",
      .about = "Hidden: PreToolUse hook handler (reads stdin JSON)",
      .hidden = true,
      .usage_status = hook_usage_status,
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::HookIdle> {
  static constexpr std::string_view variant = "HookIdle";
  static constexpr CommandSettings command{
      .name = "hook-idle",
      .about = "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)",
      .hidden = true,
      .usage_status = hook_usage_status,
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::HookPrompt> {
  static constexpr std::string_view variant = "HookPrompt";
  static constexpr CommandSettings command{
      .name = "hook-prompt",
      .about = "Hidden: UserPromptSubmit hook handler (reads stdin JSON)",
      .hidden = true,
      .usage_status = hook_usage_status,
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::EchoCommune> {
  using R = commands::EchoCommune;
  static constexpr std::string_view variant = "EchoCommune";
  static constexpr CommandSettings command{
      .name = "_echo-commune",
      .about =
          "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)",
      .hidden = true,
  };
  // The two named options can be told apart by name, while session_uuid, self_id and psyche_id are
  // positional and depend on their order. The id and the long name are separate:
  // `--forward-to-self` is what the user types, but the value is taken out under the id
  // `forward_to_self`. A new field without a long or short name would join the positionals at its
  // place in this list.
  static constexpr std::tuple fields{
      ULK_FIELD(R, force,
                .help =
                    "Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). "
                    "PRESERVES the `ULK_ECHO_COMMUNE` recursion guard and the "
                    "`--no-session-persistence` invariant unconditionally. Defaults to false so "
                    "the existing Stop-hook and cadence callers stay backward compatible",
                .long_name = "force"),
      ULK_FIELD(R, forward_to_self,
                .help = "Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT "
                        "type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the "
                        "existing Psyche-bundle delivery. Defaults to false so cadence + Stop-hook "
                        "fires stay Psyche-only",
                .long_name = "forward-to-self"),
      ULK_FIELD(R, session_uuid),
      ULK_FIELD(R, self_id),
      ULK_FIELD(R, psyche_id),
  };
};

}  // namespace ulk::grammar
