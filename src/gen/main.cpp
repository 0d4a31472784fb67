// Writes what is generated from the ulk grammar at build time:
//   ulk-gen bash|zsh|fish|markdown|dict|grammar|tools   to stdout
//   ulk-gen documents               the C++ source of ulk::built_documents()
// (The manual pages are ulk's own answer to ULK_GRAMMAR=man: src/ulk.)
#include <cstdio>
#include <string>
#include <string_view>

#include "generate/fuzz_dictionary.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/generate.hpp"

namespace {

// `text` (ASCII, as every document) as a C++ string literal, a line of the
// text a line of the source.
std::string literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n\"\n    \"";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string documents_source(const cmdline::Grammar& root) {
  return "// Written by ulk-gen at build time from ulk's grammar: what\n"
         "// ULK_GRAMMAR=json and ULK_GRAMMAR=tools print.\n"
         "#include \"documents.hpp\"\n\n"
         "namespace ulk {\n\n"
         "cmdline::Prebuilt built_documents() {\n"
         "  return {\n"
         "    .grammar =\n    " +
         literal(cmdline::grammar_json(root).value_or("")) + ",\n    .tools =\n    " +
         literal(cmdline::tool_list(root)) +
         "};\n"
         "}\n\n"
         "}  // namespace ulk\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc >= 2 ? argv[1] : "";
  const cmdline::Grammar root = ulk::root_grammar();
  std::string text;
  if (what == "bash" && argc == 2) {
    text = cmdline::bash_completion(root);
  } else if (what == "zsh" && argc == 2) {
    text = cmdline::zsh_completion(root);
  } else if (what == "fish" && argc == 2) {
    text = cmdline::fish_completion(root);
  } else if (what == "markdown" && argc == 2) {
    text = cmdline::markdown_reference(root);
  } else if (what == "dict" && argc == 2) {
    text = cmdline::fuzz_dictionary(root);
  } else if (what == "grammar" && argc == 2) {
    text = cmdline::grammar_json(root).value_or("");
  } else if (what == "tools" && argc == 2) {
    text = cmdline::tool_list(root);
  } else if (what == "documents" && argc == 2) {
    text = documents_source(root);
  } else {
    std::fputs("usage: ulk-gen bash|zsh|fish|markdown|dict|grammar|tools|documents\n", stderr);
    return 2;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
