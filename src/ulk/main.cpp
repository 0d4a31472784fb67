// The ulk program: parses its own command line and, in place of running the
// command, prints the record it parsed.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cli.hpp"

namespace {

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  const auto cli = ulk::parse_cli(std::span<const std::string_view>(args));
  if (cli) {
    const std::string line = cli->command ? ulk::render(*cli->command) : "None";
    write(stdout, line + "\n");
    return 0;
  }
  const ulk::ParseError& error = cli.error();
  if (error.is_success_display()) {
    write(stdout, cmdline::error_text(error));
    return 0;
  }
  write(stderr, cmdline::error_text(error));
  return 2;
}
