// The wording of errors: sentences and tips from the facts of a stopped
// parse, every untrusted word escaped and bounded, every name emphasised
// alike.
#pragma once

#include <span>
#include <string_view>

#include "fault.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// The error for a stopped parse: message, tips with their corrected line,
// usage and help path of the command concerned.
[[nodiscard]] Error error_for(const Command& root, std::span<const std::string_view> words,
                              const Stop& stop);

// The status after a usage error in `command`.
[[nodiscard]] int usage_status(const Command& command);
[[nodiscard]] ErrorKind kind_of(Problem problem);
// The error for `fault`, without a usage line (error_for adds the usage of
// the command concerned).
[[nodiscard]] Error error_of(const Fault& fault);
[[nodiscard]] StyledText tip_of(const Tip& tip);

}  // namespace cmdline::detail
