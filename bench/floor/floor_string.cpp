// The floor of a hardened C++ program: the same line as floor.c, built in
// one std::string from the words of the command line (so that the C++
// library's start and one allocation are paid), written with one write(2).
#include <unistd.h>

#include <string>
#include <string_view>

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  std::string line;
  if (command == "hook-check") {
    line = "HookCheck\n";
  } else {
    line = "Send { target: \"";
    line += argc > 2 ? argv[2] : "";
    line += "\", from: Some(\"";
    line += argc > 3 ? argv[3] : "";
    line += "\"), reply_to: None, deferred: false }\n";
  }
  return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0
                                                                                             : 1;
}
