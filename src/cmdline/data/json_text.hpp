// How every JSON document of the engine is written: ASCII only, every
// control character escaped, and a byte that is not part of valid UTF-8
// written as U+FFFD rather than refused (a command-line word may hold one).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace cmdline::detail {

// Keys stay in the order they are written: a document reads like help.
using Json = nlohmann::ordered_json;

[[nodiscard]] inline std::string json_text(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', true, Json::error_handler_t::replace);
}

}  // namespace cmdline::detail
