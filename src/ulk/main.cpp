// The ulk program: parses its own command line and, in place of running the
// command, prints the record it parsed.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cli.hpp"

namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Colour only for a terminal that wants it. NO_COLOR turns it off above
// all; CLICOLOR_FORCE turns it on even for a pipe; otherwise CLICOLOR=0, a
// dumb or unknown terminal (TERM unset) or a file keeps it off.
bool wants_color(int fd) {
  if (!environment("NO_COLOR").empty()) return false;
  const std::string_view force = environment("CLICOLOR_FORCE");
  if (!force.empty() && force != "0") return true;
  if (environment("CLICOLOR") == "0") return false;
  const std::string_view term = environment("TERM");
  return isatty(fd) == 1 && !term.empty() && term != "dumb";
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

cmdline::Format format_for(int fd) { return {.color = wants_color(fd), .width = width_for(fd)}; }

// Help, version and records go to stdout with status 0, unless stdout could
// not take them: a full disk must not pass for success. Written with write(2)
// directly: one call, and no stdio buffer to set up for it.
int print(int fd, std::string_view text, int status) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (fd == STDOUT_FILENO) {
        const std::string message =
            std::string("error: cannot write to standard output: ") + std::strerror(errno) + "\n";
        [[maybe_unused]] const ssize_t ignored =
            write(STDERR_FILENO, message.data(), message.size());
      }
      return status == 0 ? 1 : status;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return status;
}

// Out of memory: said with no allocation, and a status of its own.
constexpr int out_of_memory_status = 3;

int run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  // Help is laid out once, below, at the width and in the colours of the
  // stream that shows it.
  const auto cli =
      ulk::parse_cli(std::span<const std::string_view>(args), cmdline::HelpText::Deferred);
  if (cli) {
    const std::string line = cli->command ? ulk::render(*cli->command) : "None";
    return print(STDOUT_FILENO, line + "\n", 0);
  }
  const ulk::ParseError& error = cli.error();
  const int fd = error.is_success_display() ? STDOUT_FILENO : STDERR_FILENO;
  const std::string text = cmdline::display_text(ulk::root_command(), error, format_for(fd));
  return print(fd, text, error.is_success_display() ? 0 : 2);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    constexpr std::string_view message = "error: out of memory\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
    return out_of_memory_status;
  }
}
