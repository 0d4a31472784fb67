// What the engine's documents share beyond the writer (cmdline::JsonWriter,
// json.hpp): a document written as text or as a value by the same code, a
// string's escapes, a parsed value, and the parts that documents embed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/json.hpp"

namespace cmdline::detail {

using JsonWriter = cmdline::JsonWriter;

// A parsed value: texts and paths as strings, numbers exactly.
void write_value(JsonWriter& out, const Value& value);

// A document that `write(JsonWriter&)` writes, as text (`indent` spaces a
// level, 0 for one line; a newline ends it) or as a value: the same code
// writes both.
template <class Write>
std::string document_text(Write&& write, int indent) {
  std::string text;
  JsonWriter out(text, indent);
  write(out);
  text += '\n';
  return text;
}
template <class Write>
Json document_value(Write&& write) {
  Json value;
  JsonWriter out(value);
  write(out);
  return value;
}

// `text` as a JSON string, quotes included.
void append_json_string(std::string& out, std::string_view text);

// The documents' parts that others embed: an error's members (error_json
// without its braces), the MCP tool list, and the call schema of the
// command `path` names (with the dialect for a document of its own).
void write_error_members(JsonWriter& out, const Error& error);
void write_tool_list(JsonWriter& out, const CommandRow& root);
void write_call_schema(JsonWriter& out, const CommandRow& root, const CommandRow& command,
                       std::span<const std::string_view> path, bool with_dialect);

}  // namespace cmdline::detail
