// Any bytes as a structured call: the first byte picks a command, the rest
// is its arguments (wrong types, huge numbers, deep nesting, invalid UTF-8,
// duplicate keys). A call never crashes, never asks for help or the
// version, fails only with an error of a documented kind whose JSON is
// ASCII and parses, and a record it gives comes back through its own call.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/data.hpp"

namespace {

void leaves(const cmdline::Command& command, std::vector<std::string_view>& path,
            std::vector<std::vector<std::string_view>>& out) {
  if (command.subcommands.empty()) {
    out.push_back(path);
    return;
  }
  for (const cmdline::Command& sub : command.subcommands) {
    if (sub.hidden) continue;
    path.push_back(sub.name);
    leaves(sub, path, out);
    path.pop_back();
  }
}

void check_error(const cmdline::Error& error) {
  if (error.is_display()) std::abort();
  const std::string json = cmdline::error_json(error);
  for (const char c : json) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte >= 0x7f) std::abort();
  }
  if (!nlohmann::json::accept(json)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const cmdline::Command root = ulk::root_command();
  std::vector<std::vector<std::string_view>> paths;
  std::vector<std::string_view> path;
  leaves(root, path, paths);
  const auto& called = paths[data[0] % paths.size()];
  const std::string_view arguments(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto words = cmdline::call_words(root, called, arguments, "ulk");
  if (!words) {
    check_error(words.error());
    return 0;
  }
  const auto parsed = ulk::parse_cli(*words);
  if (!parsed) {
    check_error(parsed.error());
    return 0;
  }
  if (!parsed->command || !nlohmann::json::accept(ulk::render_json(*parsed))) std::abort();
  const cmdline::Call call = ulk::call_of(*parsed->command);
  const std::vector<std::string_view> again_path(call.path.begin(), call.path.end());
  auto again = cmdline::call_words(root, again_path, call.arguments, "ulk");
  if (!again) std::abort();
  const auto back = ulk::parse_cli(*again);
  if (!back || *back != *parsed) std::abort();
  return 0;
}
