// Session and lifecycle commands.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// Grammar of the commands around a session's start, end and reminders, including some deprecated
// names that still parse. Each spec yields its own record type, even where two have the same
// fields, so a handler can tell which command was typed. Several take no words at all, and for
// those the type is the whole message. Dropping a deprecated spec would turn an old caller's
// command line into a parse error, so hidden ones stay registered.
template <>
struct Spec<commands::CleanupSession> {
  using R = commands::CleanupSession;
  static constexpr std::string_view variant = "CleanupSession";
  static constexpr CommandSettings command{
      .name = "cleanup-session",
      .about = "Clean up a session",
  };
  static constexpr std::tuple fields{
      ULK_FIELD(R, session_id),
  };
};

template <>
struct Spec<commands::GsdSetup> {
  static constexpr std::string_view variant = "GsdSetup";
  static constexpr CommandSettings command{
      .name = "gsd-setup",
      .about = "Set up GSD workflow",
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::Reboot> {
  using R = commands::Reboot;
  static constexpr std::string_view variant = "Reboot";
  static constexpr CommandSettings command{
      .name = "reboot",
      .about = "Reboot an agent",
  };
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
  };
};

template <>
struct Spec<commands::Signoff> {
  using R = commands::Signoff;
  static constexpr std::string_view variant = "Signoff";
  static constexpr CommandSettings command{
      .name = "signoff",
      .about = "Deprecated: use `live signoff` instead",
      .hidden = true,
  };
  // Has no message option, unlike `live signoff`: a closing message can be given just through the
  // `live` form.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, has_psyche),
  };
};

template <>
struct Spec<commands::Stash> {
  using R = commands::Stash;
  static constexpr std::string_view variant = "Stash";
  static constexpr CommandSettings command{
      .name = "stash",
      .about = "Deprecated: use signoff instead",
      .hidden = true,
  };
  // The same two positionals as signoff, in the same order, but parsed into a Stash record.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, has_psyche),
  };
};

template <>
struct Spec<commands::SessionResume> {
  static constexpr std::string_view variant = "SessionResume";
  static constexpr CommandSettings command{
      .name = "session-resume",
      .about = "Resume a session",
  };
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::PluginSessionStart> {
  static constexpr std::string_view variant = "PluginSessionStart";
  static constexpr CommandSettings command{
      .name = "plugin-session-start",
      .about = "Plugin SessionStart hook handler (env var injection + session-resume)",
  };
  // Nothing comes from the command line, so whatever the hook handler needs has to reach it by
  // another route.
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<commands::NewAlarm> {
  using R = commands::NewAlarm;
  static constexpr std::string_view variant = "NewAlarm";
  static constexpr CommandSettings command{
      .name = "new-alarm",
      .about =
          "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse "
          "subcommand; relocated under $ULK because the Self listener owns firing. See "
          "Phase 18.7)",
  };
  // message gathers the remaining words and therefore stands last among the positionals, while
  // message_file is an option and may stand before it. `new-alarm bob T --message-file note.txt hi
  // there` fills both: message_file "note.txt" and message {"hi", "there"}. The parser declares no
  // conflict, so the precedence of words, then file, then stdin is for the handler to apply.
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
      ULK_FIELD(R, time_spec),
      ULK_FIELD(R, message_file,
                .help = "Optional path to a file whose contents are used as the alarm body. Takes "
                        "precedence over stdin when set. Positional message args still win over "
                        "both (MSYS-safe transports, D-14)",
                .long_name = "message-file"),
      ULK_FIELD(R, message),
  };
};

template <>
struct Spec<commands::VersionRemind> {
  using R = commands::VersionRemind;
  static constexpr std::string_view variant = "VersionRemind";
  static constexpr CommandSettings command{
      .name = "version-remind",
      .about =
          "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 "
          "due to infinite-loop risk (sentinel rollback \u2192 next Stop fires immediately "
          "\u2192 loop). Subcommand retained for any in-flight invocations from older block "
          "payloads; do NOT advertise. Future cleanup: full removal in a later milestone",
      .hidden = true,
  };
  // Positional, since no long_name is given: `version-remind 1.10.9` puts "1.10.9" into old as
  // text, with no check of its form in this spec.
  static constexpr std::tuple fields{
      ULK_FIELD(R, old,
                .help = "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST "
                        "match the `old` value from the <zent-version-changelog> block Claude "
                        "received \u2014 the subcommand has no way to infer it otherwise"),
  };
};

}  // namespace ulk::grammar
