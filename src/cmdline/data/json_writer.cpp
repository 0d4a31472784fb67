/*
 * Turns a sequence of calls into JSON, either appended to a string or built as a Json tree; a
 * non-null tree_ selects the tree. For text, item() puts the comma and line break before an entry,
 * guided by levels_, which has one character per open container. For a tree, place() adds the
 * value to the innermost container in open_, under the name that key() left in key_. Callers give
 * a key before each object member's value and close what they open, innermost first.
 */
#include "data/json_writer.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <variant>

#include "data/json_reader.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

void append_json_string(std::string& out, std::string_view text) {
  // Printable ASCII, the usual text, in two passes over the bytes and no
  // append per character: how many need a backslash, then the copy.
  std::size_t backslashes = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // One such byte hands the whole text to the library. Nothing has been appended yet, so the
    // early return leaves no half-written string, and dump() supplies the quotes itself.
    if (byte < 0x20 || byte >= 0x7f) {
      // The library's escapes of everything else, and its U+FFFD for what
      // is not UTF-8. A string value frees without allocating.
      out += nlohmann::json(std::string(text))
                 .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
      return;
    }
    backslashes += static_cast<std::size_t>(c == '"' || c == '\\');
  }
  const std::size_t start = out.size();
  // The exact final size, which the raw writes below rely on: a"b has 3 bytes, 1 backslash and 2
  // quotes, so 6.
  out.resize(start + text.size() + backslashes + 2);
  char* to = out.data() + start;
  *to++ = '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') *to++ = '\\';
    *to++ = c;
  }
  *to = '"';
}

}  // namespace cmdline::detail

namespace cmdline {

void JsonWriter::new_line() {
  *out_ += '\n';
  out_->append(levels_.size() * static_cast<std::size_t>(indent_), ' ');
}

// Runs once before each key or value in text. A value that follows its key needs no separator,
// since the key already wrote it.
void JsonWriter::item() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  // An open container is marked by its opening bracket while empty and by its closing one after
  // its first item. For [1,2] the mark is '[' at 1, which turns it into ']', so 2 gets a comma.
  char& level = levels_.back();
  if (level == '}' || level == ']') {
    *out_ += ',';
  } else {
    level = level == '{' ? '}' : ']';
  }
  if (indent_ > 0) new_line();
}

// Returns the value where it now lies, so that open() can point to it. With no container open, the
// value becomes the whole tree.
Json& JsonWriter::place(Json value) {
  if (open_.empty()) return *tree_ = std::move(value);
  Json& container = *open_.back();
  // Room for a usual container at once: growing one member at a time
  // moves every member each time.
  constexpr std::size_t usual = 8;
  if (container.type == Json::Type::Object) {
    if (container.members.empty()) container.members.reserve(usual);
    container.members.push_back({.key = std::move(key_), .value = std::move(value)});
    // A moved-from string has no specified content, so it is emptied for the next key.
    key_.clear();
    return container.members.back().value;
  }
  if (container.items.empty()) container.items.reserve(usual);
  container.items.push_back(std::move(value));
  return container.items.back();
}

void JsonWriter::open(char bracket) {
  if (tree_ != nullptr) {
    // A container's parent gains no member while it is open: the pointer holds.
    open_.push_back(&place(bracket == '{' ? Json::object() : Json::array()));
    return;
  }
  // Before the level is added, so that the comma is decided by the parent.
  item();
  *out_ += bracket;
  levels_ += bracket;
}

void JsonWriter::close() {
  if (tree_ != nullptr) {
    open_.pop_back();
    return;
  }
  const char level = levels_.back();
  // Popped before the line break, so that the closing bracket is indented like the line that
  // opened it. An empty container stays on one line, as {} or [].
  levels_.pop_back();
  const bool had_items = level == '}' || level == ']';
  if (had_items && indent_ > 0) new_line();
  *out_ += had_items ? level : level == '{' ? '}' : ']';
}

void JsonWriter::key(std::string_view name) {
  if (tree_ != nullptr) {
    key_ = name;
    return;
  }
  item();
  detail::append_json_string(*out_, name);
  *out_ += indent_ > 0 ? ": " : ":";
  after_key_ = true;
}

void JsonWriter::string(std::string_view text) {
  if (tree_ != nullptr) {
    place(Json::string(std::string(text)));
    return;
  }
  item();
  detail::append_json_string(*out_, text);
}

void JsonWriter::null() {
  if (tree_ != nullptr) {
    place({});
    return;
  }
  item();
  *out_ += "null";
}

void JsonWriter::boolean(bool value) {
  if (tree_ != nullptr) {
    place(Json::boolean(value));
    return;
  }
  item();
  *out_ += value ? "true" : "false";
}

void JsonWriter::number(std::uint64_t value) {
  if (tree_ != nullptr) {
    place(Json::number(value));
    return;
  }
  item();
  *out_ += std::to_string(value);
}

void JsonWriter::number(std::int64_t value) {
  if (tree_ != nullptr) {
    // Json::number takes an unsigned value, which would turn -1 into 18446744073709551615.
    place(Json::number_written(std::to_string(value)));
    return;
  }
  item();
  *out_ += std::to_string(value);
}

void JsonWriter::number(double value) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(value)) {
    null();
    return;
  }
  std::string digits = detail::decimal_text(value);
  if (tree_ != nullptr) {
    place(Json::number_written(std::move(digits)));
    return;
  }
  item();
  *out_ += digits;
}

void JsonWriter::value(const Json& value) {
  // Copied whole, with number texts unchecked; only the text branch below tests them.
  if (tree_ != nullptr) {
    place(value);
    return;
  }
  switch (value.type) {
    case Json::Type::Null:
      null();
      break;
    case Json::Type::Boolean:
      boolean(value.flag);
      break;
    case Json::Type::Number:
      // Digits a program set by hand are written only if they are JSON.
      if (!detail::is_json_number(value.text)) {
        null();
        break;
      }
      // Only after the check: null() calls item() itself, and a second call in an array would
      // write a second comma.
      item();
      *out_ += value.text;
      break;
    case Json::Type::String:
      string(value.text);
      break;
    case Json::Type::Array:
      begin_array();
      // The parameter hides the method of the same name, hence this->. Nested containers recurse,
      // one call per level.
      for (const Json& one : value.items) this->value(one);
      end_array();
      break;
    case Json::Type::Object:
      begin_object();
      for (const JsonMember& member : value.members) {
        key(member.key);
        this->value(member.value);
      }
      end_object();
      break;
  }
}

void JsonWriter::text_or_null(std::string_view text) {
  if (text.empty()) {
    null();
  } else {
    string(text);
  }
}

// An empty list becomes null here, but [] through strings().
void JsonWriter::strings_or_null(const std::vector<std::string>& texts) {
  if (texts.empty()) {
    null();
  } else {
    strings(texts);
  }
}

void JsonWriter::strings(std::span<const std::string> texts) {
  begin_array();
  for (const std::string& text : texts) string(text);
  end_array();
}

}  // namespace cmdline

namespace cmdline::detail {

// Types are matched exactly, with no conversion between them. Whatever is not named falls to the
// last branch and is cast to an unsigned 64-bit number, so a new alternative of Value that is not
// one needs its own branch.
void write_value(JsonWriter& out, const Value& value) {
  std::visit(
      [&out](const auto& one) {
        using T = std::decay_t<decltype(one)>;
        if constexpr (std::is_same_v<T, std::filesystem::path>) {
          out.string(one.native());
        } else if constexpr (std::is_same_v<T, std::string>) {
          out.string(one);
        } else if constexpr (std::is_same_v<T, bool>) {
          out.boolean(one);
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
          out.number(one);
        } else {
          out.number(static_cast<std::uint64_t>(one));
        }
      },
      value);
}

}  // namespace cmdline::detail
