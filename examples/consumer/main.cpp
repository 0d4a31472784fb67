// Parses its own command line as ulk would and says what it got.
#include <cstdio>
#include <string>
#include <vector>

#include "ulk/cli.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  args.front() = "ulk";
  const auto cli = ulk::parse_cli(args);
  if (!cli) {
    std::fputs(cmdline::error_text(cli.error()).c_str(), stderr);
    return 2;
  }
  std::puts(ulk::render(*cli->command).c_str());
  return 0;
}
