// A program's commands as MCP tools over stdio: JSON-RPC 2.0, one message
// a line each way. Each shown command without subcommands is a tool
// (data.hpp's tool_list); a call becomes the command line that says the
// same (call_words), which the program runs as it runs any line.
//
// Whatever a line holds, it gets a valid JSON-RPC answer in ASCII, or none
// (a notification, or a response to us): malformed JSON, any nesting, any
// number, a member given twice, an id of the wrong type. Only memory that
// runs out ends the server early, with status 3.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/program.hpp"

namespace cmdline {

struct McpServer {
  std::string_view name;     // serverInfo.name
  std::string_view version;  // serverInfo.version
  std::string_view instructions{};
  // Runs a call's command line (program name first): the result as one
  // JSON object's text (the call's structured content), or the error the
  // command line gets.
  std::function<std::expected<std::string, Error>(std::span<const std::string_view> words)> run;
};

// The answer to one message (a line without its newline), itself without
// one; nothing when no answer is due.
[[nodiscard]] std::optional<std::string> mcp_answer(const Command& root, const McpServer& server,
                                                    std::string_view message);

// Answers every line of standard input on `console`'s stdout until input
// ends: 0; 1 when an answer cannot be written; 3 when memory runs out
// (said on stderr).
[[nodiscard]] int serve_mcp(const Console& console, const Command& root, const McpServer& server);

}  // namespace cmdline
