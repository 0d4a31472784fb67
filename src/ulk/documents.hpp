// The documents ulk's build writes from its grammar (ulk-gen documents),
// so that a run prints them rather than writing them again.
#pragma once

#include "ulk/cmdline/program.hpp"

namespace ulk {

[[nodiscard]] cmdline::Prebuilt built_documents();

}  // namespace ulk
