// The ulk program: parses its own command line and, in place of running the
// command, prints the record it parsed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cli.hpp"

namespace {

// Help, version and records go to stdout with status 0, unless stdout could
// not take them: a full disk must not pass for success.
int print(std::FILE* stream, std::string_view text, int status) {
  std::fwrite(text.data(), 1, text.size(), stream);
  if (std::fflush(stream) == 0 && std::ferror(stream) == 0) return status;
  if (stream == stdout) {
    const std::string message =
        std::string("error: cannot write to standard output: ") + std::strerror(errno) + "\n";
    std::fwrite(message.data(), 1, message.size(), stderr);
  }
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  const auto cli = ulk::parse_cli(std::span<const std::string_view>(args));
  if (cli) {
    const std::string line = cli->command ? ulk::render(*cli->command) : "None";
    return print(stdout, line + "\n", 0);
  }
  const ulk::ParseError& error = cli.error();
  if (error.is_success_display()) return print(stdout, cmdline::error_text(error), 0);
  return print(stderr, cmdline::error_text(error), 2);
}
