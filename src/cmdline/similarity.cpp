// Slips of the keys: the restricted edit distance (transpositions of
// neighbours, drops, additions, replacements) between a word and a name,
// both folded to lower case and stripped of separators.
#include "similarity.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "text.hpp"

namespace cmdline::detail {

namespace {

constexpr std::size_t beyond = 3;  // any count past two

// Names are short; a word much longer than any is no slip of one, and is
// never folded whole.
constexpr std::size_t longest_compared = 64;

std::string folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '-' && c != '_') out += ascii_lower(c);
  }
  return out;
}

std::size_t letters(std::string_view name) {
  return static_cast<std::size_t>(
      std::ranges::count_if(name, [](char c) { return c != '-' && c != '_'; }));
}

}  // namespace

std::size_t slips(std::string_view typed, std::string_view name) {
  if (typed.size() > longest_compared || name.size() > longest_compared) return beyond;
  const std::string a = folded(typed);
  const std::string b = folded(name);
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  if ((n > m ? n - m : m - n) >= beyond) return beyond;
  // Three rows of the optimal-string-alignment table suffice.
  std::array<std::array<std::size_t, longest_compared + 1>, 3> rows{};
  for (std::size_t j = 0; j <= m; ++j) rows[1][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    auto& row = rows[(i + 1) % 3];
    const auto& above = rows[i % 3];
    const auto& two_above = rows[(i + 2) % 3];
    row[0] = i;
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t replace = above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above[j] + 1, row[j - 1] + 1, replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], two_above[j - 2] + 1);
      }
    }
  }
  return std::min(rows[(n + 1) % 3][m], beyond);
}

std::size_t slips_allowed(std::string_view name) { return letters(name) >= 8 ? 2 : 1; }

bool is_slip(std::string_view typed, std::string_view name) {
  return slips(typed, name) <= slips_allowed(name);
}

}  // namespace cmdline::detail
