// ulk's commands as MCP tools, over stdio. Like ulk, it runs no command: a
// call answers with the record it parsed to, or with the error the command
// line would get, and the corrected call where the error's tip was checked.
#include "ulk/cli.hpp"
#include "ulk/cmdline/mcp.hpp"

int main() {
  return cmdline::serve_mcp(cmdline::system_console(), ulk::root_command(), ulk::mcp_server());
}
