// How similar a mistyped word is to a name it may have meant.
#pragma once

#include <string_view>
#include <vector>

namespace cmdline::detail {

[[nodiscard]] double jaro(std::string_view a, std::string_view b);
// The candidates similar to `word`, least similar first; letter case is not
// a difference (a name that differs only in case is the most similar).
[[nodiscard]] std::vector<std::string_view> similar(
    std::string_view word, const std::vector<std::string_view>& candidates);

}  // namespace cmdline::detail
