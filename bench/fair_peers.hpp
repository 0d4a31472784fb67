// Fair peers: CLI11, cxxopts and Boost.Program_options, each building only
// the command the line names (walked from ulk's own grammar by name) and
// then parsing the words after it, as a program written for one of them
// would, rather than the whole tree on every call.
#pragma once

#include <span>
#include <string_view>

namespace bench {

// True when the library accepts the command's words.
bool cli11_command_parse(std::span<const std::string_view> words);
bool cxxopts_command_parse(std::span<const std::string_view> words);
bool boost_command_parse(std::span<const std::string_view> words);

}  // namespace bench
