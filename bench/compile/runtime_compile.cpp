// What compiling a grammar built at run time costs (cmdline::Grammar from a
// Command): N global options on the root, one subcommand below them; and
// what a line of 20 of those options then costs to read, each found among
// the N.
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
  std::vector<std::string> line{"big"};
  for (int i = 0; i < 20; ++i) {
    line.push_back("--" + names[static_cast<std::size_t>(i * count / 20)]);
    line.push_back("v");
  }
  line.emplace_back("sub");
  const std::vector<std::string_view> words(line.begin(), line.end());
  constexpr int runs = 2000;
  bool read = true;
  const auto parse_start = std::chrono::steady_clock::now();
  for (int run = 0; run < runs; ++run) read = cmdline::parse(grammar, words).has_value() && read;
  const std::chrono::duration<double, std::micro> parsing =
      (std::chrono::steady_clock::now() - parse_start) / runs;
  std::printf("| a line of 20 of the %d options, read | %.1f us |\n", count, parsing.count());
  if (!read) return 1;
  return grammar.root().args.size() == static_cast<std::size_t>(count) ? 0 : 1;
}
