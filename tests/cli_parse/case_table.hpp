// The fixed table of parse cases that the program hands to the harness.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cli_parse {

enum class CaseKind { Integration };

struct CaseDescriptor {
  std::string_view name;
  std::string_view source_file;
  int start_line;
  int start_column;
  int end_line;
  int end_column;
  bool ignored;
  std::optional<std::string_view> ignore_reason;
  bool expected_to_fail;
  CaseKind kind;
  void (*run)();
};

inline constexpr std::string_view case_source = "tests/cli_parse/cases.cpp";
inline constexpr int case_name_column = 4;

// Every case is an integration case, runs by default and must pass; its name
// spans one line from column 4.
constexpr CaseDescriptor describe(std::string_view name, int line, void (*run)()) {
  return {.name = name,
          .source_file = case_source,
          .start_line = line,
          .start_column = case_name_column,
          .end_line = line,
          .end_column = case_name_column + static_cast<int>(name.size()),
          .ignored = false,
          .ignore_reason = std::nullopt,
          .expected_to_fail = false,
          .kind = CaseKind::Integration,
          .run = run};
}

extern const std::array<CaseDescriptor, 43> case_table;

}  // namespace cli_parse
