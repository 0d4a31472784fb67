// Slips of the keys: the restricted edit distance (transpositions of
// neighbours, drops, additions, replacements) between a word and a name,
// both folded to lower case and stripped of separators.
#include "text/similarity.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/text.hpp"

namespace cmdline::detail {

namespace {

constexpr std::size_t beyond = 3;  // any count past two

// Names are short; a word much longer than any is no slip of one, and is
// never folded whole.
constexpr std::size_t longest_compared = 64;

// The letters of `text`, folded to lower case, separators left out, into
// `out`; their count.
std::size_t fold(std::string_view text, std::array<char, longest_compared>& out) {
  std::size_t size = 0;
  for (const char c : text) {
    if (c != '-' && c != '_') out[size++] = ascii_lower(c);
  }
  return size;
}

std::size_t letters(std::string_view name) {
  return static_cast<std::size_t>(
      std::ranges::count_if(name, [](char c) { return c != '-' && c != '_'; }));
}

// Which letters a folded word holds, as bits (by their low six bits): a slip
// brings in or takes out at most one letter, so words whose letters differ
// by more than two are never compared cell by cell.
std::uint64_t letter_set(const std::array<char, longest_compared>& word, std::size_t size) {
  std::uint64_t set = 0;
  for (std::size_t i = 0; i < size; ++i) set |= std::uint64_t{1} << (word[i] & 63);
  return set;
}

int count_bits(std::uint64_t bits) {
  int count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

}  // namespace

std::size_t slips(std::string_view typed, std::string_view name) {
  return SlipCounter(typed).slips(name);
}

SlipCounter::SlipCounter(std::string_view typed) : too_long_(typed.size() > longest_compared) {
  static_assert(std::tuple_size_v<decltype(folded_)> == longest_compared);
  if (too_long_) return;
  size_ = fold(typed, folded_);
  letters_ = letter_set(folded_, size_);
}

std::size_t SlipCounter::slips(std::string_view name) const {
  if (too_long_ || name.size() > longest_compared) return beyond;
  const std::array<char, longest_compared>& a = folded_;
  std::array<char, longest_compared> b;
  const std::size_t n = size_;
  const std::size_t m = fold(name, b);
  if ((n > m ? n - m : m - n) >= beyond) return beyond;
  const std::uint64_t in_b = letter_set(b, m);
  if (count_bits(letters_ & ~in_b) >= static_cast<int>(beyond) ||
      count_bits(in_b & ~letters_) >= static_cast<int>(beyond)) {
    return beyond;
  }
  // Three rows of the optimal-string-alignment table suffice; only the
  // cells written are read.
  using Row = std::array<std::uint8_t, longest_compared + 1>;
  Row rows[3];
  for (std::size_t j = 0; j <= m; ++j) rows[1][j] = static_cast<std::uint8_t>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    Row& row = rows[(i + 1) % 3];
    const Row& above = rows[i % 3];
    const Row& two_above = rows[(i + 2) % 3];
    row[0] = static_cast<std::uint8_t>(i);
    std::uint8_t least = row[0];
    for (std::size_t j = 1; j <= m; ++j) {
      std::uint8_t cell = static_cast<std::uint8_t>(above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1));
      cell = std::min(cell, static_cast<std::uint8_t>(above[j] + 1));
      cell = std::min(cell, static_cast<std::uint8_t>(row[j - 1] + 1));
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cell = std::min(cell, static_cast<std::uint8_t>(two_above[j - 2] + 1));
      }
      row[j] = cell;
      least = std::min(least, cell);
    }
    // No cell of this row is within reach: nor will any later one be.
    if (least >= beyond) return beyond;
  }
  return std::min<std::size_t>(rows[(n + 1) % 3][m], beyond);
}

std::size_t slips_allowed(std::string_view name) { return letters(name) >= 8 ? 2 : 1; }

bool is_slip(std::string_view typed, std::string_view name) {
  return slips(typed, name) <= slips_allowed(name);
}

bool is_form_of(std::string_view typed, std::string_view name) {
  if (slips(typed, name) == 0) return true;
  for (const std::string_view ending : {"s", "es"}) {
    if (typed.size() > ending.size() && typed.ends_with(ending) &&
        slips(typed.substr(0, typed.size() - ending.size()), name) == 0) {
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> slipped(std::string_view typed, const std::vector<Name>& names) {
  const SlipCounter counter(typed);
  std::size_t best = 3;
  std::vector<std::size_t> counts;
  counts.reserve(names.size());
  for (const Name& name : names) {
    counts.push_back(counter.slips(name.name));
    if (counts.back() < best && counts.back() <= slips_allowed(name.name)) best = counts.back();
  }
  std::vector<std::string_view> near;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Name& name = names[i];
    if (best > 2 || counts[i] != best) continue;
    if (!name.shown) return {};
    if (std::ranges::find(near, name.name) == near.end()) near.push_back(name.name);
  }
  if (best == 2 && near.size() > 1) return {};
  return near;
}

}  // namespace cmdline::detail
