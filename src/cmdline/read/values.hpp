// One command-line word turned into a value of an argument's kind.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "read/fault.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

[[nodiscard]] std::expected<Value, Fault> convert(const ArgRow& arg, std::string_view word);
[[nodiscard]] Value default_of(const ArgRow& arg);  // the grammar check vouches for it
// A counted option's value, `times` given, in the option's kind; it counts
// no further than most_counted.
[[nodiscard]] Value counted(const ArgRow& arg, std::uint64_t times);
// smallest_number and largest_number, which the grammar check asks too,
// are in grammar_check.hpp.
// A text argument's choices as help lists them: "text, json".
[[nodiscard]] std::string choices_list(const ArgRow& arg);
// What a number argument takes: "a whole number is expected, in digits, a
// '+' before them allowed", with its bounds ("from 1 to 60") where the
// grammar narrows them or the word went `past_bound`.
[[nodiscard]] std::string expected_number(const ArgRow& arg, bool past_bound = false);
[[nodiscard]] bool is_negative_number(std::string_view word);

}  // namespace cmdline::detail
