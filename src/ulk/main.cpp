// The ulk program: parses its own command line and, in place of running the
// command, prints the record it parsed.
#include "documents.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"

int main(int argc, char** argv) {
  cmdline::Prebuilt prebuilt = ulk::built_documents();
  prebuilt.man = ulk::man_sections();
  return ulk::program_main(cmdline::system_console(), argc, argv, {}, prebuilt);
}
