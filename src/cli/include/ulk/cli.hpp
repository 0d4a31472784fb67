// The ulk command-line front end: words in, a typed record or a parse error
// out. Nothing here prints, exits or keeps state between calls; a parse
// failure is a value, never an exception. Only std::bad_alloc can leave these
// functions, when memory runs out (the ulk program reports it).
#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/standard.hpp"
#include "ulk/records.hpp"

namespace cmdline {
struct Console;      // ulk/cmdline/program.hpp
struct Prebuilt;     // ulk/cmdline/program.hpp
struct Requests;     // ulk/cmdline/program.hpp
struct McpServer;    // ulk/cmdline/mcp.hpp
struct ManSections;  // ulk/cmdline/generate.hpp
}  // namespace cmdline

namespace ulk {

using ParseError = cmdline::Error;
using cmdline::ErrorKind;

// `args[0]` is the program name. Help and version requests come back as
// errors of the display kinds.
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(std::span<const std::string_view> args);
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(
    std::initializer_list<std::string_view> args);
[[nodiscard]] std::expected<Cli, ParseError> parse_cli(const std::vector<std::string>& args);

// For a program's main: a completion request answered, or the command line
// parsed; help, version and errors are shown as ulk shows them. Either the
// record comes back, or the status for main to return (see
// ulk/cmdline/program.hpp). `completers` offer values only the program
// knows, by the names the grammar gives them (grammar::perch_ids).
[[nodiscard]] std::expected<Cli, int> parse_main(
    const cmdline::Console& console, int argc, const char* const* argv,
    std::span<const cmdline::NamedCompleter> completers = {});
[[nodiscard]] std::expected<Cli, int> parse_main(
    const cmdline::Console& console, int argc, const char* const* argv,
    std::span<const cmdline::NamedCompleter> completers, const cmdline::Prebuilt& prebuilt);
// With the environment's requests as the program read them already.
[[nodiscard]] std::expected<Cli, int> parse_main(
    const cmdline::Console& console, const cmdline::Requests& requests, int argc,
    const char* const* argv, std::span<const cmdline::NamedCompleter> completers,
    const cmdline::Prebuilt& prebuilt);

// The ulk program's whole main: the MCP server when ULK_MCP=stdio asks for
// it, else parse_main, then the record it parsed printed in place of
// running the command (as JSON when ULK_OUTPUT=json).
// Returns the status for main.
[[nodiscard]] int program_main(const cmdline::Console& console, int argc, const char* const* argv,
                               std::span<const cmdline::NamedCompleter> completers = {});
// The same, printing the documents the build wrote (ulk-gen documents) for
// ULK_GRAMMAR=json and =tools rather than writing them again.
[[nodiscard]] int program_main(const cmdline::Console& console, int argc, const char* const* argv,
                               std::span<const cmdline::NamedCompleter> completers,
                               const cmdline::Prebuilt& prebuilt);

// ulk's commands as MCP tools, served by program_main when ULK_MCP=stdio: a
// call answers with the record its command line parses to, as data, or
// with that line's error; no command is run.
[[nodiscard]] cmdline::McpServer mcp_server();

// What ulk's manual pages say beyond the grammar (exit statuses, the
// environment), undated: the installed pages and ULK_GRAMMAR=man alike.
[[nodiscard]] cmdline::ManSections man_sections();

// The name under which the grammar asks for the ids of known perches.
inline constexpr std::string_view perch_ids_completer = "perch-ids";

// The grammar. Commands are constant data; building one costs nothing.
[[nodiscard]] cmdline::Command root_command();
// The same grammar compiled with the program into its table: what
// `parse_cli`, the program and every output read.
[[nodiscard]] cmdline::Grammar root_grammar();
[[nodiscard]] cmdline::Command add_commands(cmdline::Command root);
[[nodiscard]] cmdline::Command add_live_subcommands(cmdline::Command live);

// Conversion of the engine's matches into records.
[[nodiscard]] std::expected<Cli, ParseError> cli_from_matches(cmdline::Matches& matches);
[[nodiscard]] std::expected<Commands, ParseError> commands_from_matches(cmdline::Matches& matches);
[[nodiscard]] std::expected<LiveCommands, ParseError> live_command_from_matches(
    cmdline::Matches& matches);
[[nodiscard]] bool is_command_name(std::string_view name);

// A record as one JSON object, {"Send": {"target": "bob", ...}}; no
// command is null. Texts are escaped as every JSON document of the engine.
[[nodiscard]] std::string render_json(const Cli& cli);
// The same record as a value (null for no command), for a program that
// composes it into a document of its own.
[[nodiscard]] cmdline::Json record_value(const Cli& cli);

// The structured call that gives `command` back: the command names and the
// leaf record's fields (cmdline::call_words turns it into a command line).
[[nodiscard]] cmdline::Call call_of(const Commands& command);

// The one-line textual form of records and of single field values.
[[nodiscard]] std::string render(const Commands& command);
[[nodiscard]] std::string render(const LiveCommands& command);

// A single field value as records show it: any type a record's field holds,
// or a text; a null C string is None, as an absent optional is.
template <class T>
concept FieldValue = std::same_as<T, std::string> || std::same_as<T, std::string_view> ||
    std::same_as<T, std::filesystem::path> || std::same_as<T, bool> ||
    std::same_as<T, std::uint64_t> || std::same_as<T, std::uint32_t> ||
    std::same_as<T, std::vector<std::string>> || std::same_as<T, std::optional<std::string>> ||
    std::same_as<T, std::optional<std::uint64_t>> ||
    std::same_as<T, std::optional<std::filesystem::path>> ||
    std::is_convertible_v<const T&, const char*>;

namespace detail {
// The field value seen through; a null pointer stands for a null C string.
using FieldView =
    std::variant<std::nullptr_t, std::string_view, const std::filesystem::path*, bool,
                 std::uint64_t, std::uint32_t, const std::vector<std::string>*,
                 const std::optional<std::string>*, const std::optional<std::uint64_t>*,
                 const std::optional<std::filesystem::path>*>;
[[nodiscard]] std::string rendered(FieldView value);
}  // namespace detail

template <FieldValue T>
[[nodiscard]] std::string render_value(const T& value) {
  if constexpr (std::is_convertible_v<const T&, const char*>) {
    const char* text = value;
    if (text == nullptr) return detail::rendered(nullptr);
    return detail::rendered(std::string_view(text));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return detail::rendered(std::string_view(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return detail::rendered(detail::FieldView(std::in_place_type<T>, value));
  } else {
    return detail::rendered(&value);
  }
}

}  // namespace ulk
