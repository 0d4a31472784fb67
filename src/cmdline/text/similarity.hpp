// Whether a mistyped word is a slip of the keys for a name: the only kind of
// nearness a tip may turn into a line to run. A different word that happens
// to look alike ("reset" for "reboot") is no slip.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cmdline::detail {

// How many slips turn `typed` into `name`: letter case and the separators
// '-' and '_' cost nothing ("List_Psyches", "listpsyches"); a pair of
// neighbours transposed, a letter dropped, added or replaced cost one each.
// Counting stops past 2: a larger count comes back as 3.
[[nodiscard]] std::size_t slips(std::string_view typed, std::string_view name);

// Whether `typed` is a slip of `name`: one slip, or two for a name of eight
// letters or more, where two slips still leave most of it as typed.
[[nodiscard]] bool is_slip(std::string_view typed, std::string_view name);

// The slips `is_slip` allows for `name`.
[[nodiscard]] std::size_t slips_allowed(std::string_view name);

// Whether `typed` is `name` itself (but for case and separators) or a
// regular form of it, the name and -s or -es ("stops", "Lists"): the name,
// whatever a word list says of the word.
[[nodiscard]] bool is_form_of(std::string_view typed, std::string_view name);

// A name a word may be a slip of, and whether a tip may name it.
struct Name {
  std::string_view name;
  bool shown;
};

// The shown names `typed` is nearest a slip of. None when nothing is a slip,
// when a hidden name is as near (a slip of it must not lead elsewhere), or
// when two slips are needed and more than one name is that near.
[[nodiscard]] std::vector<std::string_view> slipped(std::string_view typed,
                                                    const std::vector<Name>& names);

// `slips` of one typed word against many names, the word folded once.
class SlipCounter {
 public:
  explicit SlipCounter(std::string_view typed);
  [[nodiscard]] std::size_t slips(std::string_view name) const;

 private:
  std::array<char, 64> folded_{};
  std::size_t size_ = 0;
  std::uint64_t letters_ = 0;
  bool too_long_ = false;
};

}  // namespace cmdline::detail
