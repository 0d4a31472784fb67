// The ulk program: parses its own command line and, in place of running the
// command, prints the record it parsed.
#include <new>

#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"

int main(int argc, char** argv) {
  const cmdline::Console console = cmdline::system_console();
  try {
    const auto cli = ulk::parse_main(console, argc, argv);
    if (!cli) return cli.error();
    if (cmdline::wants_json(console, ulk::root_command())) {
      return cmdline::print(console, ulk::render_json(*cli) + "\n");
    }
    return cmdline::print(console, (cli->command ? ulk::render(*cli->command) : "None") + "\n");
  } catch (const std::bad_alloc&) {
    return cmdline::out_of_memory(console);
  }
}
