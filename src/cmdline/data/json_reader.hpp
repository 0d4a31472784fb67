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

namespace cmdline::detail {

class JsonEvents {
 public:
  JsonEvents() = default;
  JsonEvents(const JsonEvents&) = default;
  JsonEvents& operator=(const JsonEvents&) = default;
  virtual ~JsonEvents() = default;

  virtual void begin_object() = 0;
  virtual void key(std::string name) = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void string(std::string text) = 0;
  virtual void number(std::string_view written) = 0;
  virtual void boolean(bool value) = 0;
  virtual void null() = 0;
};

// Reads `text` as one JSON value (RFC 8259: UTF-8, no duplicate check),
// telling `events` what it meets. Returns the byte at which the text stops
// being JSON, or nothing when all of it is. Events already told stand.
[[nodiscard]] std::optional<std::size_t> read_json(std::string_view text, JsonEvents& events);

}  // namespace cmdline::detail
