// The same ulk grammar built with CLI11, as a yardstick: walked from the very
// command tree ulk parses with, rebuilt on every call as parse_cli is.
#pragma once

#include <span>
#include <string_view>

namespace bench {

// True when CLI11 accepts the command line.
bool cli11_parse(std::span<const std::string_view> words);

}  // namespace bench
