// ulk's commands as MCP tools, over stdio. Like ulk, it runs no command: a
// call answers with the record it parsed to, or with the error the command
// line would get, and the corrected call where the error's tip was checked.
#include "ulk/cli.hpp"
#include "ulk/cmdline/mcp.hpp"

int main() {
  const cmdline::Command root = ulk::root_command();
  const cmdline::McpServer server{
      .name = "ulk-mcp",
      .version = root.version,
      .instructions =
          "Each tool is a ulk command. A call answers with the record ulk parses it "
          "to; no command is run.",
      .run = [](std::span<const std::string_view> words)
          -> std::expected<std::string, ulk::ParseError> {
        auto cli = ulk::parse_cli(words);
        if (!cli) return std::unexpected(std::move(cli.error()));
        return ulk::render_json(*cli);
      }};
  return cmdline::serve_mcp(cmdline::system_console(), root, server);
}
