// Help, usage and version texts, laid out from the shown view of a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "output/style.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// The usage without its "Usage: " heading; `path` is the command's full
// name, `above` the commands that lead to it, the root first: their global
// options make "[OPTIONS]" true of it whatever its own, and their required
// positionals stand after their names ("parent <TARGET> test").
[[nodiscard]] StyledText usage(const CommandRow& command, std::string_view path,
                               std::span<const CommandRow* const> above = {});
[[nodiscard]] StyledText help_command_usage(std::string_view path);
// "Usage: " and the usage broken between words to fit `width`, a line:
// help and errors both lay it out so.
[[nodiscard]] std::string usage_line(const StyledText& usage, const Paint& paint,
                                     std::size_t width);
// `above`: the commands that lead to it, the root first, whose global
// options it lists under a heading of their own.
[[nodiscard]] std::string long_help(const CommandRow& command, std::string_view path,
                                    Format format = {},
                                    std::span<const CommandRow* const> above = {});
[[nodiscard]] std::string help_command_help(std::string_view path, Format format = {});
[[nodiscard]] std::string version_text(const CommandRow& root);

// An argument's default as help shows it, "[default: listen]", unless its
// help text already states it (then empty); and the help text followed by
// that note and the values note.
[[nodiscard]] std::string default_note(const ArgRow& arg);
// The values an argument takes where its kind does not say them all, as
// clap shows them: "[possible values: text, json]", "[1-100]"; else empty.
[[nodiscard]] std::string values_note(const ArgRow& arg);
// The variable an argument's value may come from: "[env: NOTES_FILE]".
[[nodiscard]] std::string environment_note(const ArgRow& arg);
// The three notes, as a help row ends: the variable, the default, the
// values; and the help text followed by them. `with_default` false: the
// default left out, for an output that gives it a place of its own.
[[nodiscard]] std::string notes(const ArgRow& arg, bool with_default = true);
[[nodiscard]] std::string described(const ArgRow& arg, bool with_default = true);

}  // namespace cmdline::detail
