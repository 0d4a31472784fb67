// How every JSON document of the engine is written, by one set of writing
// functions whichever form it takes: as text, straight into a string, ASCII
// only, every control character escaped, and a byte that is not part of
// valid UTF-8 written as U+FFFD rather than refused (a command-line word may
// hold one); or as a Json value, for a program that composes documents.
// Freeing either allocates nothing (a JSON library's tree allocates to free
// its children, which would end the program while a bad_alloc unwinds).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/json.hpp"

namespace cmdline::detail {

class JsonWriter {
 public:
  // `indent` spaces a level, each member on a line of its own; 0: compact,
  // on one line with no blanks.
  explicit JsonWriter(std::string& out, int indent = 0) : out_(&out), indent_(indent) {}
  // Into a value, which the first value written replaces.
  explicit JsonWriter(Json& tree) : tree_(&tree) {}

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
  void value(const Json& value);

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
  // A value of its own in the tree, where the writing stands.
  Json& place(Json value);

  std::string* out_ = nullptr;
  Json* tree_ = nullptr;
  std::vector<Json*> open_;  // the tree's containers being written
  std::string key_;          // the tree's next member's
  int indent_ = 0;
  std::vector<bool> has_items_;  // for each open container
  std::string closers_;          // and the bracket that closes it
  bool after_key_ = false;
};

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
void append_escaped(std::string& out, std::string_view text);

// The documents' parts that others embed: an error's members (error_json
// without its braces), the MCP tool list, and the call schema of the
// command `path` names (with the dialect for a document of its own).
void write_error_members(JsonWriter& out, const Error& error);
void write_tool_list(JsonWriter& out, const Command& root);
void write_call_schema(JsonWriter& out, const Command& root, const Command& command,
                       std::span<const std::string_view> path, bool with_dialect);

}  // namespace cmdline::detail
