// Parses its own command line as ulk would and says what it got: help,
// version, errors, colours, widths, exit statuses and completion exactly as
// ulk has them, from one call.
#include <new>

#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"

int main(int argc, char** argv) {
  const cmdline::Console console = cmdline::system_console();
  try {
    const auto cli = ulk::parse_main(console, argc, argv);
    if (!cli) return cli.error();
    return cmdline::print(console, (cli->command ? ulk::render(*cli->command) : "None") + "\n");
  } catch (const std::bad_alloc&) {
    return cmdline::out_of_memory(console);
  }
}
