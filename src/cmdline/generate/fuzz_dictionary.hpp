// The fuzzing dictionary: every word a grammar gives meaning to, for the
// fuzz targets; not part of the engine's public surface.
#pragma once

#include <string>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline {

// One word a line, in libFuzzer's dictionary format.
[[nodiscard]] std::string fuzz_dictionary(const Grammar& grammar);

}  // namespace cmdline
