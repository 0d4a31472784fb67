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
  // A key's and a string's text: valid only during the call.
  virtual void key(std::string_view name) = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void string(std::string_view text) = 0;
  virtual void number(std::string_view written) = 0;
  virtual void boolean(bool value) = 0;
  virtual void null() = 0;
};

// Events read and let go: where a text stops being JSON, at any depth.
class JsonSkipper final : public JsonEvents {
 public:
  void begin_object() override {}
  void key(std::string_view /*name*/) override {}
  void end_object() override {}
  void begin_array() override {}
  void end_array() override {}
  void string(std::string_view /*text*/) override {}
  void number(std::string_view /*written*/) override {}
  void boolean(bool /*value*/) override {}
  void null() override {}
};

// Reads `text` as one JSON value (RFC 8259: UTF-8, no duplicate check),
// telling `events` what it meets. Returns the byte at which the text stops
// being JSON, or nothing when all of it is; a container that would nest
// deeper than `deepest` stops it too. Events already told stand.
[[nodiscard]] std::optional<std::size_t> read_json(std::string_view text, JsonEvents& events,
                                                   std::size_t deepest = SIZE_MAX);

// Whether `text` is one JSON number, all of it.
[[nodiscard]] bool is_json_number(std::string_view text);

}  // namespace cmdline::detail
