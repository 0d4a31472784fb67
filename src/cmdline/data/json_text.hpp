// How every JSON document of the engine is written: ASCII only, every
// control character escaped, and a byte that is not part of valid UTF-8
// written as U+FFFD rather than refused (a command-line word may hold one).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

// Keys stay in the order they are written: a document reads like help.
using Json = nlohmann::ordered_json;

[[nodiscard]] inline std::string json_text(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', true, Json::error_handler_t::replace);
}

// A parsed value as JSON: texts and paths as strings, numbers exactly.
[[nodiscard]] inline Json json_of(const Value& value) {
  return std::visit(
      [](const auto& one) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(one)>, std::filesystem::path>) {
          return one.native();
        } else {
          return one;
        }
      },
      value);
}

}  // namespace cmdline::detail
