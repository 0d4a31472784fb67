// The wording of errors: sentences and tips from the facts of a stopped
// parse, every untrusted word escaped and bounded, every name emphasised
// alike.
#pragma once

#include <span>
#include <string_view>

#include "read/fault.hpp"
#include "repair/repair.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// The status after a usage error in `command`.
[[nodiscard]] int usage_status(const CommandRow& command);
[[nodiscard]] ErrorKind kind_of(Problem problem);
// The error a fault makes: its kind, message and facts (the word, every
// argument concerned), as the parse and a structured call both report it;
// without a usage line (the parse entry adds the command's).
[[nodiscard]] Error error_of(const Fault& fault);
[[nodiscard]] StyledText tip_of(const Tip& tip);
class Message;
// " (from NOTES_FILE)": where a variable, not the line or the call, gave
// the value a message speaks of; nothing when `variable` is empty.
void say_source(Message& message, std::string_view variable);

}  // namespace cmdline::detail
