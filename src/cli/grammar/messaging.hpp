// Messaging commands: addressing a message to another perch.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// Turns the words of the messaging commands into Send, Ring and Reply records, which carry
// addressing and delivery choices but no message body. Where a field names perch_ids as its
// completer, the shell's candidates come from the program, which supplies a completer under that
// name.
template <>
struct Spec<commands::Send> {
  using R = commands::Send;
  static constexpr std::string_view variant = "Send";
  static constexpr CommandSettings command{
      .name = "send",
      .about = "Send a message to a target perch (fire-and-forget)",
      .hidden_alias = "deliver",
  };
  // `send bob alice --reply-to carol --deferred` gives target "bob", from "alice", reply_to
  // "carol" and deferred true; `deliver` in place of `send` parses to the same record.
  static constexpr std::tuple fields{
      ULK_FIELD(R, target, .completer = perch_ids),
      ULK_FIELD(R, from),
      ULK_FIELD(R, reply_to, .help = "Reply to a sender (formerly standalone reply command)",
                .long_name = "reply-to", .completer = perch_ids),
      ULK_FIELD(
          R, deferred,
          .help = "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence",
          .long_name = "deferred"),
  };
};

template <>
struct Spec<commands::Ring> {
  using R = commands::Ring;
  static constexpr std::string_view variant = "Ring";
  static constexpr CommandSettings command{
      .name = "ring",
      .about = "Send a message and wait for reply (alias: ask)",
      .hidden_alias = "ask",
  };
  // Has neither reply_to nor deferred, so those options belong to send alone.
  static constexpr std::tuple fields{
      ULK_FIELD(R, target, .completer = perch_ids),
      ULK_FIELD(R, from),
  };
};

template <>
struct Spec<commands::Reply> {
  using R = commands::Reply;
  static constexpr std::string_view variant = "Reply";
  static constexpr CommandSettings command{
      .name = "reply",
      .about = "Deprecated: use `send --reply-to` instead",
      .hidden = true,
  };
  static constexpr std::tuple fields{
      ULK_FIELD(R, sender),
      ULK_FIELD(R, my_id),
  };
};

}  // namespace ulk::grammar
