// The grammar, a command line and its outcome as JSON, for programs and
// agents that read data rather than help text: the grammar as a versioned
// document, a JSON Schema and an MCP tool per command, structured calls
// turned into the words the parser reads, and errors and notices as
// objects. All of it is read from the same grammar and the same shown view
// as help, so it cannot say a command is other than it parses.
//
// Every document is ASCII: other characters and every control character
// are \u escapes, and a byte that is not part of valid UTF-8 (only a
// command-line word can hold one) is written as U+FFFD.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/json.hpp"
#include "ulk/cmdline/standard.hpp"

namespace cmdline {

// The version of the grammar document's format; a reader checks it.
inline constexpr int grammar_format_version = 1;

// Each document below is had as text (indented, ending in a newline) or,
// by its _value twin, as the same document as a value: written by the same
// code, so the two cannot differ.

// The grammar of `root` as one document: every shown command by its path,
// with its arguments. With a `path`, that command and those shown below
// it. An unknown path is the error its command line gives.
[[nodiscard]] std::expected<std::string, Error> grammar_json(
    const Grammar& grammar, std::span<const std::string_view> path = {});
[[nodiscard]] std::expected<Json, Error> grammar_value(const Grammar& grammar,
                                                       std::span<const std::string_view> path = {});

// A JSON Schema (2020-12) of a structured call of the command `path`
// names: one property per argument id.
[[nodiscard]] std::expected<std::string, Error> call_schema(const Grammar& grammar,
                                                            std::span<const std::string_view> path);
[[nodiscard]] std::expected<Json, Error> call_schema_value(const Grammar& grammar,
                                                           std::span<const std::string_view> path);

// An MCP `tools/list` result: one tool per shown command that has no
// subcommands, named by tool_name ("live_start"), its input schema the call
// schema.
[[nodiscard]] std::string tool_list(const Grammar& grammar);
[[nodiscard]] Json tool_list_value(const Grammar& grammar);

// The name of the tool for the command `path` names below the root: the
// names joined with '_', and '-' in them written '_' too ("live_pulse_wait").
[[nodiscard]] std::string tool_name(std::span<const std::string_view> path);

// Every tool's name, in the order of the tool list.
[[nodiscard]] std::vector<std::string> tool_names(const Grammar& grammar);

// The command path a tool name stands for; none when it names no tool, or
// when two commands' paths join to that one name.
[[nodiscard]] std::optional<std::vector<std::string>> tool_path(const Grammar& grammar,
                                                                std::string_view tool);

// A structured call, `arguments` a JSON object of argument id -> value,
// turned into the command line that says the same, `program` first, for
// the parser to read. It takes what the call schema says: texts and paths
// are strings; numbers are JSON numbers of whole value however written
// (250, 250.0, 2.5e2; never digits in a string); flags true or false; a
// list an array; null or an absent key leaves the argument out. What the
// parser judges (a missing required argument, a number out of range, a
// conflict) comes from the parse of these words, as for any command line
// (call_error says it in the call's terms). What no command line can say is
// judged here, with the same kinds: a key that names no argument is an
// unknown argument (with the keys the command takes, and the call with a
// slip of one mended as the corrected line), a key given twice a repeated
// argument, a value of the wrong type an invalid value, and text that is
// not a JSON object an invalid value too.
[[nodiscard]] std::expected<std::vector<std::string>, Error> call_words(
    const Grammar& grammar, std::span<const std::string_view> path, const Json& arguments,
    std::string_view program);
// The same with the arguments as JSON text, read first: text that is not one
// JSON object (or nests deeper than json_depth_limit) is an invalid value.
[[nodiscard]] std::expected<std::vector<std::string>, Error> call_words(
    const Grammar& grammar, std::span<const std::string_view> path, std::string_view arguments,
    std::string_view program);

// The error a call's command line got (from call_words' words), said in the
// call's own terms: its keys for the arguments, what the call's JSON must
// hold for each. Kind, word, status and the corrected line stay; the tips,
// which speak of options and words, go. An error it cannot say so comes
// back as it was.
[[nodiscard]] Error call_error(const Grammar& grammar, std::span<const std::string_view> path,
                               Error error);

// The structured call a command line that parses makes: its command path
// and, as a JSON object, each argument given on it. None for a line that
// does not parse.
struct Call {
  std::vector<std::string> path;
  Json arguments = Json::object();
};
[[nodiscard]] std::optional<Call> call_of(const Grammar& grammar,
                                          std::span<const std::string_view> words);

// An error as one JSON object: kind, message (no colour, no layout), word,
// argument, command, tips, the corrected line as words (only where a try:
// line is shown) and the exit status.
[[nodiscard]] std::string error_json(const Error& error);
[[nodiscard]] Json error_value(const Error& error);

// A notice as one JSON object: the warning and the other reading's line.
[[nodiscard]] std::string notice_json(const Notice& notice);
[[nodiscard]] Json notice_value(const Notice& notice);

// `text` as a JSON string, quotes included, as every document here writes
// strings: for a program that writes its own records.
void append_json_string(std::string& out, std::string_view text);

// The names of an ErrorKind as the JSON error writes it ("UnknownArgument").
[[nodiscard]] std::string_view kind_identifier(ErrorKind kind);

}  // namespace cmdline
