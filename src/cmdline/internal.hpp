// Pieces shared by the engine's stages; not part of the public header.
#pragma once

#include <string>
#include <string_view>

#include "cmdline/cmdline.hpp"

namespace cmdline::detail {

// --- words and values (values.cpp)
[[nodiscard]] bool is_utf8(std::string_view bytes);
[[nodiscard]] std::string lossy(std::string_view bytes);  // invalid bytes as U+FFFD
[[nodiscard]] std::expected<Value, Error> convert(const Arg& arg, std::string_view word);
[[nodiscard]] Value default_of(const Arg& arg);  // the grammar check vouches for it

// --- texts (text.cpp)
[[nodiscard]] std::string value_name(const Arg& arg);
// How an argument is named in messages: '--timeout <TIMEOUT>', '<ID>', '--all'.
[[nodiscard]] std::string display(const Arg& arg);
// The usage without its "Usage: " heading; `path` is the command's full name.
[[nodiscard]] std::string usage(const Command& command, std::string_view path);
[[nodiscard]] std::string long_help(const Command& command, std::string_view path);
[[nodiscard]] std::string version_text(const Command& root);

// The built-in help subcommand, as the help listing shows it.
inline constexpr std::string_view help_command_about =
    "Print this message or the help of the given subcommand(s)";

}  // namespace cmdline::detail
