// Any bytes as one line sent to the MCP server over ulk's grammar. The line
// gets no answer (a notification, a response) or exactly one JSON-RPC 2.0
// answer: one line of ASCII that is JSON, an object with "jsonrpc": "2.0",
// an id, and a result or an error but not both. The server never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/json_reader.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/mcp.hpp"

namespace {

// The members of the answer's own object, by their names.
class Envelope {
 public:
  bool object = false;
  int jsonrpc = 0;
  int id = 0;
  int result = 0;
  int error = 0;
  bool version_ok = false;

  void begin_object() { open(true); }
  void begin_array() { open(false); }
  void end_object() { --depth_; }
  void end_array() { --depth_; }
  void key(std::string_view name) {
    if (depth_ != 1) return;
    key_ = name;
    if (key_ == "jsonrpc") ++jsonrpc;
    if (key_ == "id") ++id;
    if (key_ == "result") ++result;
    if (key_ == "error") ++error;
  }
  void string(std::string_view text) {
    if (depth_ == 1 && key_ == "jsonrpc") version_ok = text == "2.0";
  }
  void number(std::string_view /*written*/) {}
  void boolean(bool /*value*/) {}
  void null() {}

 private:
  void open(bool is_object) {
    if (depth_ == 0) object = is_object;
    ++depth_;
  }
  std::size_t depth_ = 0;
  std::string key_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const cmdline::Grammar root = ulk::root_grammar();
  const cmdline::McpServer server = ulk::mcp_server();
  const auto answer = cmdline::mcp_answer(root, server, line);
  if (!answer) return 0;
  for (const char c : *answer) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) std::abort();
  }
  Envelope envelope;
  if (cmdline::detail::read_json(*answer, envelope)) std::abort();
  if (!envelope.object || envelope.jsonrpc != 1 || !envelope.version_ok || envelope.id != 1 ||
      envelope.result + envelope.error != 1) {
    std::abort();
  }
  return 0;
}
