// The engine's parse entry: the line read, else the error for where and why
// the reading stopped.
#include "errors.hpp"
#include "reader.hpp"

namespace cmdline {

namespace detail {}  // namespace detail

std::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> words) {
  auto matches = detail::read(root, words);
  if (matches) return std::move(*matches);
  return std::unexpected(detail::error_for(root, words, matches.error()));
}

}  // namespace cmdline
