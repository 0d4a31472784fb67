// Any bytes as a structured call: the first byte picks a command, the rest
// is its arguments (wrong types, huge numbers, deep nesting, invalid UTF-8,
// duplicate keys). A call never crashes, never asks for help or the
// version, fails only with an error of a documented kind whose JSON is
// ASCII and parses, and a record it gives comes back through its own call.
// The engine's JSON reader takes what nlohmann's takes, and refuses what it
// refuses but for a number beyond a double, which is JSON all the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/json_reader.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/data.hpp"

namespace {

void leaves(const cmdline::CommandRow& command, std::vector<std::string_view>& path,
            std::vector<std::vector<std::string_view>>& out) {
  if (command.subcommands.empty()) {
    out.push_back(path);
    return;
  }
  for (const cmdline::CommandRow& sub : command.subcommands) {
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

// nlohmann's events, kept only for the error that stops them.
struct Refusal : nlohmann::json_sax<nlohmann::json> {
  int id = 0;
  bool null() override { return true; }
  bool boolean(bool /*value*/) override { return true; }
  bool number_integer(number_integer_t /*value*/) override { return true; }
  bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
  bool number_float(number_float_t /*value*/, const string_t& /*written*/) override { return true; }
  bool string(string_t& /*value*/) override { return true; }
  bool binary(binary_t& /*value*/) override { return true; }
  bool start_object(std::size_t /*size*/) override { return true; }
  bool key(string_t& /*name*/) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t /*size*/) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) override {
    id = error.id;
    return false;
  }
};

void check_reader(std::string_view text) {
  // nlohmann reads a NUL byte as the end of the text, whatever follows.
  if (text.find('\0') != std::string_view::npos) return;
  cmdline::detail::JsonSkipper events;
  const bool ours = !cmdline::detail::read_json(text, events).has_value();
  Refusal refusal;
  const bool theirs = nlohmann::json::sax_parse(text, &refusal);
  if (ours != theirs && !(ours && refusal.id == 406)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const cmdline::Grammar root = ulk::root_grammar();
  std::vector<std::vector<std::string_view>> paths;
  std::vector<std::string_view> path;
  leaves(root.root(), path, paths);
  const auto& called = paths[data[0] % paths.size()];
  const std::string_view arguments(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_reader(arguments);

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
