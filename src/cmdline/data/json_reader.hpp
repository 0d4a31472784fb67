// JSON read as events, for structured calls and JSON-RPC messages written
// by someone else. Numbers come as the digits written, whatever their size:
// a number no C++ type holds is judged as its digits, as on the command
// line (nlohmann's reader stops at a number beyond a double's range,
// though it is valid JSON). Nesting costs no stack, and no tree is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.hpp"
#include "text/utf8.hpp"

namespace cmdline::detail {

// What a reader of events implements (a class with these members, called
// directly: a template, so that no table of virtual functions is laid out
// and relocated at each start):
//   begin_object(), key(name), end_object(), begin_array(), end_array(),
//   string(text), number(written), boolean(value), null()
// A key's and a string's text are valid only during the call.

// Events read and let go: where a text stops being JSON, at any depth.
struct JsonSkipper {
  void begin_object() {}
  void key(std::string_view /*name*/) {}
  void end_object() {}
  void begin_array() {}
  void end_array() {}
  void string(std::string_view /*text*/) {}
  void number(std::string_view /*written*/) {}
  void boolean(bool /*value*/) {}
  void null() {}
};

// The text being read, and where.
class JsonText {
 public:
  JsonText(std::string_view text, std::size_t from) : text_(text), at_(from) {}

  void skip_blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  [[nodiscard]] bool at_end() const { return at_ == text_.size(); }
  [[nodiscard]] char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  [[nodiscard]] std::size_t at() const { return at_; }
  void advance() { ++at_; }

  // After the opening quote; false where the string is not JSON.
  bool string(std::string& out) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (byte < 0x20) return false;
      if (c != '\\' && byte < 0x80) {
        // A run of plain ASCII, appended whole.
        std::size_t end = at_ + 1;
        while (end < text_.size() && text_[end] != '"' && text_[end] != '\\' &&
               static_cast<unsigned char>(text_[end]) >= 0x20 &&
               static_cast<unsigned char>(text_[end]) < 0x80) {
          ++end;
        }
        out.append(text_.substr(at_, end - at_));
        at_ = end;
        continue;
      }
      if (byte >= 0x80) {
        const Character character = decode(text_, at_);
        if (!character.valid) return false;
        out += text_.substr(at_, character.size);
        at_ += character.size;
        continue;
      }
      ++at_;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ == text_.size()) return false;
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out += escaped;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          auto unit = code_unit();
          if (!unit) return false;
          char32_t code_point = *unit;
          if (code_point >= 0xdc00 && code_point <= 0xdfff) return false;  // a lone low half
          if (code_point >= 0xd800 && code_point <= 0xdbff) {
            if (text_.substr(at_, 2) != "\\u") return false;
            at_ += 2;
            const auto low = code_unit();
            if (!low || *low < 0xdc00 || *low > 0xdfff) return false;
            code_point = 0x10000 + ((code_point - 0xd800) << 10U) + (*low - 0xdc00);
          }
          append_encoded(out, code_point);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as written.
  std::optional<std::string_view> number() {
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (!digits()) {
      return std::nullopt;
    }
    if (peek() == '.') {
      ++at_;
      if (!digits()) return std::nullopt;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digits()) return std::nullopt;
    }
    return text_.substr(start, at_ - start);
  }

  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

 private:
  bool digits() {
    const std::size_t start = at_;
    while (peek() >= '0' && peek() <= '9') ++at_;
    return at_ > start;
  }
  std::optional<char32_t> code_unit() {
    if (text_.size() - at_ < 4) return std::nullopt;
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hex_digit(text_[at_++]);
      if (digit < 0) return std::nullopt;
      unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return unit;
  }

  std::string_view text_;
  std::size_t at_;
};

// Reads `text` as one JSON value (RFC 8259: UTF-8, no duplicate check),
// telling `events` what it meets. Returns the byte at which the text stops
// being JSON, or nothing when all of it is; a container that would nest
// deeper than `deepest` stops it too. Events already told stand.
template <class Events>
std::optional<std::size_t> read_json(std::string_view text, Events& events,
                                     std::size_t deepest = SIZE_MAX) {
  // A byte order mark before the text is allowed to be ignored, and some
  // writers put one there.
  constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
  const std::size_t skipped = text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
  JsonText in(text, skipped);
  // The containers the reader is inside, '{' or '[' each: a string, which
  // holds the usual few levels without allocating.
  std::string open;
  std::string scratch;  // each key and string in turn, its room kept
  // A value is wanted (first in an array: or its end); else a key (first in
  // an object: or its end); else what follows a value.
  enum class Want : std::uint8_t { Value, ValueOrEnd, Key, KeyOrEnd, AfterValue };
  Want want = Want::Value;
  // Whether `c` closes the innermost container; closing it.
  const auto closes = [&](char c) {
    return !open.empty() && c == (open.back() == '{' ? '}' : ']');
  };
  const auto close = [&] {
    in.advance();
    const bool object = open.back() == '{';
    open.pop_back();
    if (object) {
      events.end_object();
    } else {
      events.end_array();
    }
    want = Want::AfterValue;
  };
  while (true) {
    in.skip_blanks();
    const std::size_t here = in.at();
    const char c = in.peek();
    if (in.at_end() && !(want == Want::AfterValue && open.empty())) return here;
    switch (want) {
      case Want::KeyOrEnd:
      case Want::Key: {
        if (want == Want::KeyOrEnd && closes(c)) {
          close();
          break;
        }
        if (c != '"') return here;
        in.advance();
        scratch.clear();
        if (!in.string(scratch)) return in.at();
        events.key(scratch);
        in.skip_blanks();
        if (in.peek() != ':') return in.at();
        in.advance();
        want = Want::Value;
        break;
      }
      case Want::ValueOrEnd:
      case Want::Value:
        if (want == Want::ValueOrEnd && closes(c)) {
          close();
          break;
        }
        want = Want::AfterValue;
        if ((c == '{' || c == '[') && open.size() == deepest) return here;
        if (c == '{') {
          in.advance();
          open.push_back('{');
          events.begin_object();
          want = Want::KeyOrEnd;
        } else if (c == '[') {
          in.advance();
          open.push_back('[');
          events.begin_array();
          want = Want::ValueOrEnd;
        } else if (c == '"') {
          in.advance();
          scratch.clear();
          if (!in.string(scratch)) return in.at();
          events.string(scratch);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
          const auto written = in.number();
          if (!written) return in.at();
          events.number(*written);
        } else if (in.literal("true")) {
          events.boolean(true);
        } else if (in.literal("false")) {
          events.boolean(false);
        } else if (in.literal("null")) {
          events.null();
        } else {
          return here;
        }
        break;
      case Want::AfterValue:
        if (open.empty()) return in.at_end() ? std::nullopt : std::optional<std::size_t>(here);
        if (c == ',') {
          in.advance();
          want = open.back() == '{' ? Want::Key : Want::Value;
        } else if (closes(c)) {
          close();
        } else {
          return here;
        }
        break;
    }
  }
}

// Whether `text` is one JSON number, all of it.
[[nodiscard]] bool is_json_number(std::string_view text);

}  // namespace cmdline::detail
