// A JSON value as data: what a program hands the engine as a structured
// call, and what it can have the engine's documents as, so that nothing is
// written as text only to be read back. Numbers are kept as the digits
// written: a number beyond every C++ type still reaches a message as the
// caller wrote it, and the parser judges it as it judges a typed word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

struct JsonMember;

struct Json {
  enum class Type : std::uint8_t { Null, Boolean, Number, String, Array, Object };

  Type type = Type::Null;
  bool flag = false;                // a boolean's value
  std::string text;                 // a string's text, or a number's digits as written
  std::vector<Json> items;          // an array's values
  std::vector<JsonMember> members;  // an object's, in order, a key given twice kept twice

  // Declared here, defined once JsonMember is whole (below).
  Json();
  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  static Json boolean(bool value);
  static Json number(std::uint64_t value);
  // Digits as written ("12", "-0.5e3", "18446744073709551616"); written
  // out only if they are a JSON number.
  static Json number_written(std::string digits);
  static Json string(std::string text);
  static Json array();
  static Json array(std::vector<Json> items);
  static Json object();
  static Json object(std::vector<JsonMember> members);

  // The value of the first member named `key`; none when there is none or
  // this is no object.
  [[nodiscard]] const Json* find(std::string_view key) const;

  // The same value written the same way: numbers compare as their digits.
  friend bool operator==(const Json& a, const Json& b);
};

struct JsonMember {
  std::string key;
  Json value;
  friend bool operator==(const JsonMember& a, const JsonMember& b) = default;
};

inline Json::Json() = default;
inline Json::Json(const Json& other) = default;
inline Json::Json(Json&& other) noexcept = default;
inline Json& Json::operator=(const Json& other) = default;
inline Json& Json::operator=(Json&& other) noexcept = default;
inline Json::~Json() = default;

// Containers nested deeper than this are not read: a value is freed and
// compared by recursion, and a caller's text must not choose the depth.
inline constexpr std::size_t json_depth_limit = 128;

// Where a text stops being one JSON value (RFC 8259, UTF-8): the byte, and
// whether it is there only because it nests deeper than the limit.
struct JsonSyntaxError {
  std::size_t at = 0;
  bool too_deep = false;
};

[[nodiscard]] std::expected<Json, JsonSyntaxError> parse_json(std::string_view text);

// Compact and ASCII, as every document of the engine: other characters
// and controls as \u escapes, a byte that is not UTF-8 as U+FFFD.
[[nodiscard]] std::string to_json(const Json& value);

// How every JSON document of the engine is written, by one set of calls
// whichever form it takes: as text, straight into a string, ASCII as
// to_json writes it; or as a Json value, for a program that composes
// documents. Freeing either allocates nothing (a JSON library's tree
// allocates to free its children, which would end the program while a
// bad_alloc unwinds).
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
  // The shortest digits that read back as the same double; a value past
  // every number (infinite, not a number) as null, which JSON has for it.
  void number(double value);
  // A value as it stands (a number whose digits are not JSON as null).
  void value(const Json& value);

  // A text that may be absent: null when empty.
  void text_or_null(std::string_view text);
  void strings(std::span<const std::string> texts);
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
  // The text's open containers, innermost last: the opening bracket while
  // the container is empty, its closing one once it has an item. A string
  // holds the usual few levels without allocating.
  std::string levels_;
  bool after_key_ = false;
};

}  // namespace cmdline
