// What compiling a grammar built at run time costs (cmdline::Grammar from a
// Command): N global options on the root, one subcommand below them.
//   runtime_compile [N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 8000;
  std::vector<std::string> ids;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    ids.push_back("o" + std::to_string(i));
    names.push_back("option-" + std::to_string(i));
  }
  std::vector<cmdline::Arg> args;
  for (int i = 0; i < count; ++i) {
    args.push_back({.id = ids[static_cast<std::size_t>(i)],
                    .long_name = names[static_cast<std::size_t>(i)],
                    .global = true});
  }
  static constexpr cmdline::Arg sub_args[] = {{.id = "x", .long_name = "x"}};
  static constexpr cmdline::Command subs[] = {{.name = "sub", .args = sub_args}};
  const cmdline::Command root{.name = "big", .args = args, .subcommands = subs};
  const auto start = std::chrono::steady_clock::now();
  const cmdline::Grammar grammar(root);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("| %d global options, compiled at run time | %.1f ms |\n", count, took.count());
  return grammar.root().args.size() == static_cast<std::size_t>(count) ? 0 : 1;
}
