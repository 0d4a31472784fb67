// One command-line word turned into a value of an argument's kind.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "fault.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

[[nodiscard]] std::expected<Value, Fault> convert(const Arg& arg, std::string_view word);
[[nodiscard]] Value default_of(const Arg& arg);  // the grammar check vouches for it
// What a number argument takes: "a whole number from 0 to 4294967295 is
// expected, in digits, a '+' before them allowed".
// The largest number a number argument takes.
[[nodiscard]] std::uint64_t largest_number(const Arg& arg);
[[nodiscard]] std::string expected_number(const Arg& arg);
[[nodiscard]] bool is_negative_number(std::string_view word);

}  // namespace cmdline::detail
