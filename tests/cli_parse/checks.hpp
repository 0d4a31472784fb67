// What every parse case does before and around its field checks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ulk/cli.hpp"

namespace cli_parse {

// Parses one fixed argument vector; fails the case on a parse error or on an
// absent command.
void parse_command(std::initializer_list<std::string_view> args,
                   std::optional<ulk::Commands>& command);

template <class Record, class Variant>
inline constexpr bool is_alternative_of = false;
template <class Record, class... Alternatives>
inline constexpr bool is_alternative_of<Record, std::variant<Alternatives...>> =
    (std::is_same_v<Record, Alternatives> || ...);

// The record of the expected variant (for a live record: `Live` holding it),
// or a failure with `wrong_variant` followed by the rendering of the command.
template <class Record>
void parse_as(std::initializer_list<std::string_view> args, std::string_view wrong_variant,
              Record& record) {
  std::optional<ulk::Commands> command;
  ASSERT_NO_FATAL_FAILURE(parse_command(args, command));
  const Record* found = nullptr;
  if constexpr (is_alternative_of<Record, ulk::LiveCommands>) {
    if (const auto* live = std::get_if<ulk::commands::Live>(&*command)) {
      found = std::get_if<Record>(&live->command);
    }
  } else {
    found = std::get_if<Record>(&*command);
  }
  if (found == nullptr) FAIL() << wrong_variant << ulk::render(*command);
  record = *found;
}

// Equality of a field with its expected value, both shown as rendered values,
// the field's first.
template <class T>
testing::AssertionResult field_eq(const char* field_text, const char* /*expected_text*/,
                                  const T& field, const std::type_identity_t<T>& expected) {
  if (field == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "assertion `left == right` failed: " << field_text
         << "\n  left: " << ulk::render_value(field) << "\n right: " << ulk::render_value(expected);
}

}  // namespace cli_parse

// Fails with the text of the condition itself.
#define ASSERT_HOLDS(...) \
  if (!(__VA_ARGS__)) FAIL() << "assertion failed: " #__VA_ARGS__

#define ASSERT_FIELD_EQ(field, ...) ASSERT_PRED_FORMAT2(::cli_parse::field_eq, field, (__VA_ARGS__))
