// The ulk command-line front end: words in, a typed record or a parse error
// out. Nothing here prints, exits or keeps state between calls; a parse
// failure is a value, never an exception. Only std::bad_alloc can leave these
// functions, when memory runs out (the ulk program reports it).
#pragma once

#include <expected>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/program.hpp"
#include "ulk/cmdline/standard.hpp"
#include "ulk/records.hpp"

namespace ulk {

using ParseError = cmdline::Error;
using cmdline::ErrorKind;

// `args[0]` is the program name. Help and version requests come back as
// errors of the display kinds.
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(std::span<const std::string_view> args);
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(
    std::initializer_list<std::string_view> args);
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(const std::vector<std::string>& args);
// For a program that shows help at its own width and colours: a help
// outcome comes with its path only, for cmdline::display_text to lay out.
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(std::span<const std::string_view> args,
                                                       cmdline::HelpText help);

// For a program's main: a completion request answered, or the command line
// parsed; help, version and errors are shown as ulk shows them. Either the
// record comes back, or the status for main to return (see
// ulk/cmdline/program.hpp). `completers` offer values only the program
// knows, by the names the grammar gives them (grammar::perch_ids).
[[nodiscard]] std::expected<Cli, int> parse_main(
    const cmdline::Console& console, int argc, const char* const* argv,
    std::span<const cmdline::NamedCompleter> completers = {});

// The name under which the grammar asks for the ids of known perches.
inline constexpr std::string_view perch_ids_completer = "perch-ids";

// The grammar. Commands are constant data; building one costs nothing.
[[nodiscard]] cmdline::Command root_command();
[[nodiscard]] cmdline::Command add_commands(cmdline::Command root);
[[nodiscard]] cmdline::Command add_live_subcommands(cmdline::Command live);

// Conversion of the engine's matches into records.
[[nodiscard]] std::expected<Cli, ParseError> cli_from_matches(cmdline::Matches& matches);
[[nodiscard]] std::expected<Commands, ParseError> commands_from_matches(cmdline::Matches& matches);
[[nodiscard]] std::expected<LiveCommands, ParseError> live_command_from_matches(
    cmdline::Matches& matches);
[[nodiscard]] bool is_command_name(std::string_view name);

// The one-line textual form of records and of single field values.
[[nodiscard]] std::string render(const Commands& command);
[[nodiscard]] std::string render(const LiveCommands& command);
[[nodiscard]] std::string render_value(std::string_view text);
[[nodiscard]] std::string render_value(const std::string& text);
[[nodiscard]] std::string render_value(const char* text);
[[nodiscard]] std::string render_value(const std::filesystem::path& path);
[[nodiscard]] std::string render_value(bool flag);
[[nodiscard]] std::string render_value(std::uint64_t number);
[[nodiscard]] std::string render_value(std::uint32_t number);
[[nodiscard]] std::string render_value(const std::vector<std::string>& texts);
[[nodiscard]] std::string render_value(const std::optional<std::string>& text);
[[nodiscard]] std::string render_value(const std::optional<std::uint64_t>& number);
[[nodiscard]] std::string render_value(const std::optional<std::filesystem::path>& path);

}  // namespace ulk
