// Did-you-mean: Jaro similarity between a mistyped word and the names it may
// have meant.
#include "similarity.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text.hpp"

namespace cmdline::detail {

namespace {

// Which positions of a word are matched; words of up to 64 bytes (every
// name in a grammar) need no allocation.
class Marks {
 public:
  explicit Marks(std::size_t size) {
    if (size > 64) many_.resize(size);
  }
  [[nodiscard]] bool operator[](std::size_t i) const {
    return many_.empty() ? (few_ >> i & 1U) != 0 : many_[i];
  }
  void set(std::size_t i) {
    if (many_.empty()) {
      few_ |= std::uint64_t{1} << i;
    } else {
      many_[i] = true;
    }
  }

 private:
  std::uint64_t few_ = 0;
  std::vector<bool> many_;
};

}  // namespace

double jaro(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;
  const std::size_t longer = std::max(a.size(), b.size());
  const std::size_t window = longer / 2 - (longer >= 2 ? 1 : 0);
  Marks a_matched(a.size());
  Marks b_matched(b.size());
  std::size_t matches = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t low = i > window ? i - window : 0;
    const std::size_t high = std::min(b.size(), i + window + 1);
    for (std::size_t j = low; j < high; ++j) {
      if (b_matched[j] || a[i] != b[j]) continue;
      a_matched.set(i);
      b_matched.set(j);
      ++matches;
      break;
    }
  }
  if (matches == 0) return 0.0;
  std::size_t transpositions = 0;
  for (std::size_t i = 0, j = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++transpositions;
    ++j;
  }
  const double m = static_cast<double>(matches);
  return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
          (m - static_cast<double>(transpositions) / 2.0) / m) /
         3.0;
}

namespace {

// Jaro can be no higher than this for words of these lengths; it spares the
// full comparison of a huge mistyped word with short names.
double jaro_ceiling(std::size_t a, std::size_t b) {
  if (a == 0 || b == 0) return a == b ? 1.0 : 0.0;
  const double m = static_cast<double>(std::min(a, b));
  return (m / static_cast<double>(a) + m / static_cast<double>(b) + 1.0) / 3.0;
}

constexpr double threshold = 0.7;

}  // namespace

std::vector<std::string_view> similar(std::string_view word,
                                      const std::vector<std::string_view>& candidates) {
  std::vector<std::pair<double, std::string_view>> scored;
  std::string folded;  // made only once a name is near enough in length to be compared
  for (std::string_view candidate : candidates) {
    if (jaro_ceiling(word.size(), candidate.size()) <= threshold) continue;
    if (std::ranges::equal(word, candidate, {}, ascii_lower, ascii_lower)) {
      scored.emplace_back(2.0, candidate);  // differs only in case: nothing is more similar
      continue;
    }
    if (folded.empty()) {
      folded = word;
      std::ranges::transform(folded, folded.begin(), ascii_lower);
    }
    // A word already in lower case is compared once.
    const double score = folded == word ? jaro(word, candidate)
                                        : std::max(jaro(word, candidate), jaro(folded, candidate));
    if (score > threshold) scored.emplace_back(score, candidate);
  }
  std::ranges::stable_sort(scored, {}, &std::pair<double, std::string_view>::first);
  std::vector<std::string_view> names;
  for (const auto& [score, name] : scored) names.push_back(name);
  return names;
}

}  // namespace cmdline::detail
