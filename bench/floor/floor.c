// The floor of a hardened program: what ulk prints for the lines a hook
// runs most, written with one write(2) and nothing else. Built as ulk is
// (static-pie, full RELRO, stack protector, fortified calls), its cost is
// what any program pays to start, print a line and exit.
#include <string.h>
#include <unistd.h>

static const char send_line[] =
    "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: false }\n";
static const char hook_line[] = "HookCheck\n";
static const char gsd_line[] = "GsdSetup\n";
static const char poll_line[] =
    "Poll { id: \"myid\", mode: \"listen\", setup: false, live: false, psyche: false, timeout: "
    "500, session_id: None, pulse_interval: None, once: false }\n";

int main(int argc, char** argv) {
  const char* line = send_line;
  size_t size = sizeof send_line - 1;
  if (argc > 1 && strcmp(argv[1], "hook-check") == 0) {
    line = hook_line;
    size = sizeof hook_line - 1;
  } else if (argc > 1 && strcmp(argv[1], "gsd-setup") == 0) {
    line = gsd_line;
    size = sizeof gsd_line - 1;
  } else if (argc > 1 && strcmp(argv[1], "poll") == 0) {
    line = poll_line;
    size = sizeof poll_line - 1;
  }
  return write(STDOUT_FILENO, line, size) == (ssize_t)size ? 0 : 1;
}
