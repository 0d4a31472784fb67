// Writes, at build time, the words in their own right near ulk's names
// (cmdline::near_words) as a header the grammar's root takes in:
//   ulk-words WORD_LIST > real_words.hpp
// It reads the grammar's constexpr data only, so it builds before the
// library that includes its output.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "grammar/grammar.hpp"
#include "ulk/cmdline/generate.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ulk-words WORD_LIST\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) {
    std::fprintf(stderr, "ulk-words: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::string> words =
      cmdline::near_words(ulk::grammar::root_command(), text.str());
  const std::string header = cmdline::words_header("real_words", words);
  std::fwrite(header.data(), 1, header.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
