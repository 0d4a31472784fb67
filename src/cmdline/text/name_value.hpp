// A word's name and value, split where the reader splits an option from
// its value: at the first '='. Text alone, so that quoting, which lays
// such a word out for a shell, splits it where the reader will.
#pragma once

#include <optional>
#include <string_view>

namespace cmdline::detail {

// A text split where the reader splits an option from its value, at the
// first '=': "timeout=5" is "timeout" and "5"; "all" has no value.
struct NameValue {
  std::string_view name;
  std::optional<std::string_view> value{};
  std::string_view tail{};  // "=5" as written, or empty: what a repair of the name keeps
};
[[nodiscard]] inline NameValue split_value(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {.name = text};
  return {.name = text.substr(0, equals),
          .value = text.substr(equals + 1),
          .tail = text.substr(equals)};
}

}  // namespace cmdline::detail
