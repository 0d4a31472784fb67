// The floor of a hardened program: what ulk prints for the two commands a
// hook runs most, written with one write(2) and nothing else. Built as ulk
// is (static-pie, full RELRO, stack protector, fortified calls), its cost
// is what any program pays to start, print a line and exit.
#include <string.h>
#include <unistd.h>

static const char send_line[] =
    "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: false }\n";
static const char hook_line[] = "HookCheck\n";

int main(int argc, char** argv) {
  const int hook = argc > 1 && strcmp(argv[1], "hook-check") == 0;
  const char* line = hook ? hook_line : send_line;
  const size_t size = hook ? sizeof hook_line - 1 : sizeof send_line - 1;
  return write(STDOUT_FILENO, line, size) == (ssize_t)size ? 0 : 1;
}
