// The ulk program: parses its own command line and, in place of running the
// command, prints the record it parsed.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cli.hpp"

namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Colour only for a terminal that wants it: NO_COLOR turns it off, then
// CLICOLOR_FORCE turns it on even for a pipe.
bool wants_color(int fd) {
  if (!environment("NO_COLOR").empty()) return false;
  const std::string_view force = environment("CLICOLOR_FORCE");
  if (!force.empty() && force != "0") return true;
  return isatty(fd) == 1 && environment("TERM") != "dumb";
}

// The terminal's width, else COLUMNS, else 100.
std::size_t width_for(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const std::string_view columns = environment("COLUMNS");
  std::size_t width = 0;
  const auto [end, ec] = std::from_chars(columns.data(), columns.data() + columns.size(), width);
  if (ec == std::errc() && end == columns.data() + columns.size() && width > 0) return width;
  return 100;
}

cmdline::Format format_for(std::FILE* stream) {
  const int fd = fileno(stream);
  return {.color = wants_color(fd), .width = width_for(fd)};
}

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
  std::FILE* stream = error.is_success_display() ? stdout : stderr;
  const std::string text = cmdline::display_text(ulk::root_command(), error, format_for(stream));
  return print(stream, text, error.is_success_display() ? 0 : 2);
}
