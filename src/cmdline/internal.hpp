// Pieces shared by the engine's stages; not part of the public header.
#pragma once

#include <utf8proc.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/cmdline.hpp"

namespace cmdline::detail {

// Calls `visit(code_point, bytes)` for each character of `text`; a byte that
// is not part of valid UTF-8 comes alone, as U+FFFD.
template <class Visit>
void for_each_code_point(std::string_view text, Visit visit) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t code_point = 0;
    utf8proc_ssize_t used = utf8proc_iterate(p, left, &code_point);
    if (used < 0) {
      code_point = 0xFFFD;
      used = 1;
    }
    visit(code_point,
          std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(used)));
    p += used;
    left -= used;
  }
}

// --- words and values (values.cpp)
[[nodiscard]] bool is_utf8(std::string_view bytes);
[[nodiscard]] std::string lossy(std::string_view bytes);  // invalid bytes as U+FFFD
[[nodiscard]] std::size_t display_width(std::string_view text);
[[nodiscard]] std::expected<Value, Error> convert(const Arg& arg, std::string_view word);
[[nodiscard]] Value default_of(const Arg& arg);  // the grammar check vouches for it
[[nodiscard]] Error value_required(const Arg& arg);

// --- messages with emphasised words (text.cpp)
class Message {
 public:
  Message& text(std::string_view text);
  Message& emphasised(std::string_view word, Emphasis emphasis);
  // The word in single quotes, the word itself emphasised.
  Message& quoted(std::string_view word, Emphasis emphasis);
  [[nodiscard]] StyledText done();  // leaves the message empty

 private:
  StyledText styled_;
};

// An error whose message keeps the emphasis of its words.
[[nodiscard]] Error styled_error(ErrorKind kind, StyledText message);

// --- texts (text.cpp)
[[nodiscard]] std::string value_name(const Arg& arg);
// How a positional stands in a usage line: '<ID>', '[MODE]', '[MESSAGE]...'.
[[nodiscard]] std::string placeholder(const Arg& arg);
// An argument's help text followed by its default.
[[nodiscard]] std::string described(const Arg& arg);
// How an argument is named in messages: '--timeout <TIMEOUT>', '<ID>', '--all'.
[[nodiscard]] std::string display(const Arg& arg);
// The usage without its "Usage: " heading; `path` is the command's full name.
[[nodiscard]] std::string usage(const Command& command, std::string_view path);
[[nodiscard]] std::string long_help(const Command& command, std::string_view path,
                                    Format format = {});
[[nodiscard]] std::string help_command_help(std::string_view path, Format format = {});
[[nodiscard]] std::string version_text(const Command& root);
[[nodiscard]] const Command* find_subcommand(const Command& command, std::string_view word);

// --- suggestions (suggest.cpp)
[[nodiscard]] double jaro(std::string_view a, std::string_view b);
// The candidates similar to `word`, least similar first.
[[nodiscard]] std::vector<std::string_view> similar(
    std::string_view word, const std::vector<std::string_view>& candidates);

// The built-in help subcommand, as the help listing shows it.
inline constexpr std::string_view help_command_about =
    "Print this message or the help of the given subcommand(s)";

}  // namespace cmdline::detail
