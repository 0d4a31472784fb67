// One command-line word turned into a value of an argument's kind.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "grammar/names.hpp"
#include "read/fault.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

[[nodiscard]] std::expected<Value, Fault> convert(const ArgRow& arg, std::string_view word);
// A value of its default (the grammar check vouches for it): `written`, the
// default or a piece of it.
[[nodiscard]] Value default_of(const ArgRow& arg, std::string_view written);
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
// Whether an argument takes a number below zero (I64, F64), and whether a
// word is one ("-5", "-0.5", "-.5", "-1e3"): the reader takes such a word as
// that argument's value, not as a group of letters.
[[nodiscard]] bool takes_negative(const ArgRow& arg);
[[nodiscard]] bool reads_as_negative_number(std::string_view word);
// A number argument's bounds, joined by `between`: "1-100", "-5 to 5".
[[nodiscard]] std::string bounds_text(const ArgRow& arg, std::string_view between);
// The same as a phrase after a number's name: " from 1 to 100"; a decimal
// range open at one end names only the other (" of at least 0", " of at
// most 1.5"), since no number lies at infinity.
[[nodiscard]] std::string range_phrase(const ArgRow& arg);
// The same as help notes it: "1-100", "-5 to 5", "0 or more", "at most 1.5".
[[nodiscard]] std::string range_note(const ArgRow& arg);
// A word as its argument takes it: in its kind (convert), then judged by
// the program's own check that the argument names, if it names one.
[[nodiscard]] std::expected<Value, Fault> read_value(const ArgRow& arg, std::string_view word,
                                                     std::span<const NamedCheck> checks);

}  // namespace cmdline::detail
