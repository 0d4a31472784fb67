// The engine's parse entry: the line read, else the error for where and why
// the reading stopped.
#include "internal.hpp"
#include "reader.hpp"

namespace cmdline {

namespace detail {

std::string_view program_name(std::span<const std::string_view> words, const Command& root) {
  if (words.empty() || words.front().empty()) return root.name;
  std::string_view program = words.front();
  if (const auto slash = program.rfind('/'); slash != std::string_view::npos) {
    program.remove_prefix(slash + 1);
  }
  return program.empty() ? root.name : program;
}

}  // namespace detail

std::expected<Matches, Error> parse(const Command& root, std::span<const std::string_view> words,
                                    HelpText help) {
  auto matches = detail::read(root, words);
  if (matches) return std::move(*matches);
  return std::unexpected(
      detail::error_for(root, words, matches.error(), help == HelpText::LaidOut));
}

}  // namespace cmdline
