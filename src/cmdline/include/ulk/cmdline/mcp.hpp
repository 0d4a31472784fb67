// A program's commands as MCP tools over stdio: JSON-RPC 2.0, one message
// a line each way. Each shown command without subcommands is a tool
// (data.hpp's tool_list); a call becomes the command line that says the
// same (call_words), parsed as any line is, and its matches go to the
// program's handler, which runs the command.
//
// Whatever a line holds, it gets a valid JSON-RPC answer in ASCII, or none
// (a notification, or a response to us): malformed JSON, any nesting, any
// number, a member given twice, an id of the wrong type. Only memory that
// runs out ends the server early, with status 3.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/json.hpp"
#include "ulk/cmdline/program.hpp"

namespace cmdline {

// What a command did, as a tool call answers it.
struct ToolResult {
  // What a reader is shown; empty: `structured` written as JSON, as clients
  // that read only text expect.
  std::string text{};
  // The same as data, for a command that has some (a JSON object).
  std::optional<Json> structured{};
  // The command ran and failed; its text says why.
  bool is_error = false;
};

struct McpServer {
  std::string_view name{};     // serverInfo.name; empty: the root's name
  std::string_view version{};  // serverInfo.version; empty: the root's version
  std::string_view instructions{};
  // Runs a call's command, given the matches its command line parsed to
  // (the root's: take_subcommand reaches the command called). An Error
  // comes back in the call's terms, as a parse error does; the call then
  // failed for what it holds, not for what the command met.
  std::function<std::expected<ToolResult, Error>(Matches& call)> run;
  // What a call's command line is parsed with: the variables the grammar
  // names (Arg::env), read as its command line would read them (serve_mcp
  // reads the console's environment unless one is given here), and the
  // program's own checks.
  ParseContext context{};
};

// The answer to one message (a line without its newline), itself without
// one; nothing when no answer is due.
[[nodiscard]] std::optional<std::string> mcp_answer(const Grammar& grammar, const McpServer& server,
                                                    std::string_view message);

// Answers every line of standard input on `console`'s stdout until input
// ends: 0; 1 when an answer cannot be written; 3 when memory runs out
// (said on stderr).
[[nodiscard]] int serve_mcp(const Console& console, const Grammar& grammar,
                            const McpServer& server);

// The server, if the environment asks for it (NAME_MCP=stdio, as
// NAME_COMPLETE asks for completion): the status once input ends; nothing
// when no request was made. The one line a main needs:
//   if (auto served = cmdline::answer_mcp(console, root, server)) return *served;
[[nodiscard]] std::string mcp_variable(const Grammar& grammar);  // "ULK_MCP"
[[nodiscard]] std::optional<int> answer_mcp(const Console& console, const Grammar& grammar,
                                            const McpServer& server);
[[nodiscard]] std::optional<int> answer_mcp(const Console& console, const Grammar& grammar,
                                            const Requests& requests, const McpServer& server);

}  // namespace cmdline
