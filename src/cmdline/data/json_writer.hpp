// How every JSON document of the engine is written: as text, straight into
// a string, ASCII only, every control character escaped, and a byte that
// is not part of valid UTF-8 written as U+FFFD rather than refused (a
// command-line word may hold one). No tree of values is built: memory that
// runs out mid-document leaves only strings to free, and freeing a string
// allocates nothing (a JSON library's tree allocates to free its children,
// which would end the program while a bad_alloc unwinds).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

class JsonWriter {
 public:
  // `indent` spaces a level, each member on a line of its own; 0: compact,
  // on one line with no blanks.
  explicit JsonWriter(std::string& out, int indent = 0) : out_(out), indent_(indent) {}

  void begin_object() { open('{'); }
  void end_object() { close(); }
  void begin_array() { open('['); }
  void end_array() { close(); }
  void end() { close(); }  // whichever container is innermost
  // The key of the object member whose value comes next.
  void key(std::string_view name);

  void string(std::string_view text);
  void null();
  void boolean(bool value);
  void number(std::uint64_t value);
  void number(std::int64_t value);
  void number(int value) { number(static_cast<std::int64_t>(value)); }
  // A parsed value: texts and paths as strings, numbers exactly.
  void value(const Value& value);
  // A value that is already JSON text, as it stands.
  void raw(std::string_view json);

  // A text that may be absent: null when empty.
  void text_or_null(std::string_view text);
  void strings(const std::vector<std::string>& texts);
  // Texts that may be none: null when empty.
  void strings_or_null(const std::vector<std::string>& texts);

 private:
  void open(char bracket);
  void close();  // the innermost container, with its own bracket
  void item();   // before a value: the separator and the line it stands on
  void new_line();

  std::string& out_;
  int indent_;
  std::vector<bool> has_items_;  // for each open container
  std::string closers_;          // and the bracket that closes it
  bool after_key_ = false;
};

// `text` as a JSON string, quotes included.
void append_escaped(std::string& out, std::string_view text);

// The documents' parts that others embed: an error's members (error_json
// without its braces), the MCP tool list, and the call schema of the
// command `path` names (with the dialect for a document of its own).
void write_error_members(JsonWriter& out, const Error& error);
void write_tool_list(JsonWriter& out, const Command& root);
void write_call_schema(JsonWriter& out, const Command& root, const Command& command,
                       std::span<const std::string_view> path, bool with_dialect);

}  // namespace cmdline::detail
