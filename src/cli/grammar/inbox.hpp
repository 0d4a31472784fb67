// Inbox commands: registering a perch and waiting for its messages.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// Describes the two commands that register a perch and wait on it. Both take a positional id and
// then a positional mode that falls back to "listen", so `setup a` gives id "a" and mode "listen".
// The default makes to_arg mark the mode as not required, whatever its member type.
template <>
struct Spec<commands::Setup> {
  using R = commands::Setup;
  static constexpr std::string_view variant = "Setup";
  static constexpr CommandSettings command{
      .name = "setup",
      .about = "Register a perch (listener inbox)",
  };
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, mode, .default_value = "listen"),
  };
};

template <>
struct Spec<commands::Poll> {
  using R = commands::Poll;
  static constexpr std::string_view variant = "Poll";
  static constexpr CommandSettings command{
      .name = "poll",
      .about = "Poll for incoming messages",
  };
  // Settings must be named in the order FieldSettings declares them, help before long_name before
  // default_value, or the designated initializers do not compile. The timeout's default stands
  // twice, in the help text and as "500" in default_value, and only the latter takes effect, so
  // change both together. Options without a default, such as session_id, may be left out only if
  // their member type allows it.
  static constexpr std::tuple fields{
      ULK_FIELD(R, id),
      ULK_FIELD(R, mode, .default_value = "listen"),
      ULK_FIELD(R, setup, .long_name = "setup"),
      ULK_FIELD(R, live, .long_name = "live"),
      ULK_FIELD(R, psyche, .long_name = "psyche"),
      ULK_FIELD(R, timeout, .help = "TCP accept timeout in milliseconds (default: 500)",
                .long_name = "timeout", .default_value = "500"),
      ULK_FIELD(R, session_id,
                .help = "Use this session ID instead of generating one (accepts Claude Code UUID)",
                .long_name = "session-id"),
      ULK_FIELD(R, pulse_interval,
                .help = "Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many "
                        "seconds with no message",
                .long_name = "pulse-interval"),
      ULK_FIELD(R, once,
                .help = "Exit after delivering one event (legacy one-shot mode for Bash fallback "
                        "callers). Default behavior is stream mode (long-running, one <EVENT> line "
                        "per delivery)",
                .long_name = "once"),
  };
};

}  // namespace ulk::grammar
