// ulk as a program: its main, and its commands served as MCP tools
// (ULK_MCP=stdio). Both answer with the record a command line parses to in
// place of running it.
#include "ulk/cmdline/program.hpp"

#include <new>

#include "ulk/cli.hpp"
#include "ulk/cmdline/mcp.hpp"

namespace ulk {

int program_main(const cmdline::Console& console, int argc, const char* const* argv,
                 std::span<const cmdline::NamedCompleter> completers,
                 const cmdline::Prebuilt& prebuilt) {
  try {
    // The environment is read once, here, for every request it can make.
    const cmdline::Grammar root = root_grammar();
    const cmdline::Requests requests = cmdline::read_requests(console, root);
    if (auto served = cmdline::answer_mcp(console, root, requests, mcp_server())) return *served;
    const auto cli = parse_main(console, requests, argc, argv, completers, prebuilt);
    if (!cli) return cli.error();
    if (cmdline::wants_json(requests)) {
      return cmdline::print(console, render_json(*cli) + "\n");
    }
    std::string line = cli->command ? render(*cli->command) : "None";
    line += '\n';
    return cmdline::print(console, line);
  } catch (const std::bad_alloc&) {
    return cmdline::out_of_memory(console);
  }
}

int program_main(const cmdline::Console& console, int argc, const char* const* argv,
                 std::span<const cmdline::NamedCompleter> completers) {
  return program_main(console, argc, argv, completers, {});
}

cmdline::McpServer mcp_server() {
  // The name clients have known it by since it was a program of its own.
  return {.name = "ulk-mcp",
          .instructions =
              "Each tool is a ulk command. A call answers with the record ulk parses "
              "it to; no command is run.",
          .run = [](cmdline::Matches& matches) -> std::expected<cmdline::ToolResult, ParseError> {
            auto cli = cli_from_matches(matches);
            if (!cli) return std::unexpected(std::move(cli.error()));
            return cmdline::ToolResult{.structured = record_value(*cli)};
          }};
}

}  // namespace ulk
