// The options every command understands without declaring them.
#pragma once

#include "cmdline/cmdline.hpp"

namespace cmdline::detail {

// Holds the help and version flags as constant Arg values, told apart by their action. Being
// inline, each is a single object with one address across the program, so pointers to it compare
// equal in every source file.
inline constexpr Arg help_arg{.id = "help",
                              .kind = ValueKind::Flag,
                              .action = Action::Help,
                              .help = "Print help",
                              .long_name = "help",
                              .short_name = 'h'};

inline constexpr Arg version_arg{.id = "version",
                                 .kind = ValueKind::Flag,
                                 .action = Action::Version,
                                 .help = "Print version",
                                 .long_name = "version",
                                 .short_name = 'V'};

}  // namespace cmdline::detail
