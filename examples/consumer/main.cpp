// Parses its own command line as ulk would and says what it got. Help and
// version are answers, not failures: they go to stdout with status 0, as
// ulk gives them; every other parse error goes to stderr with status 2.
#include <cstdio>
#include <string>
#include <vector>

#include "ulk/cli.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  args.front() = "ulk";
  const auto cli = ulk::parse_cli(args);
  if (!cli) {
    const ulk::ParseError& error = cli.error();
    const bool answered = error.is_success_display();
    const std::string text = cmdline::display_text(ulk::root_command(), error, {});
    std::fputs(text.c_str(), answered ? stdout : stderr);
    return answered ? 0 : 2;
  }
  std::puts(cli->command ? ulk::render(*cli->command).c_str() : "None");
  return 0;
}
