// Any bytes as a text: the rendering is one quoted line of valid UTF-8 with
// no raw control character in it.
#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ulk/cli.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = ulk::render_value(text);
  if (shown.size() < 2 || shown.front() != '"' || shown.back() != '"') std::abort();
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) std::abort();
  }
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(shown.data());
  auto left = static_cast<utf8proc_ssize_t>(shown.size());
  while (left > 0) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(p, left, &c);
    if (used < 0) std::abort();
    p += used;
    left -= used;
  }
  return 0;
}
