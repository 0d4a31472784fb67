// Writes what is generated from the ulk grammar at build time:
//   ulk-gen bash|zsh|fish|man|dict
#include <cstdio>
#include <string>
#include <string_view>

#include "cmdline/generate.hpp"
#include "ulk/cli.hpp"

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  const cmdline::Command root = ulk::root_command();
  std::string text;
  if (what == "bash") {
    text = cmdline::bash_completion(root);
  } else if (what == "zsh") {
    text = cmdline::zsh_completion(root);
  } else if (what == "fish") {
    text = cmdline::fish_completion(root);
  } else if (what == "man") {
    text = cmdline::man_page(root);
  } else if (what == "dict") {
    text = cmdline::fuzz_dictionary(root);
  } else {
    std::fputs("usage: ulk-gen bash|zsh|fish|man|dict\n", stderr);
    return 2;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
