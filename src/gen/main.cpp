// Writes what is generated from the ulk grammar at build time:
//   ulk-gen bash|zsh|fish|markdown|dict|grammar|tools   to stdout
//   ulk-gen documents               the C++ source of ulk::built_documents()
//   ulk-gen man DIRECTORY           one page per shown command
// The pages' date comes from SOURCE_DATE_EPOCH, never from the clock, so
// that a build can be reproduced.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_dictionary.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/generate.hpp"

namespace {

constexpr std::string_view exit_status = R"(.TP
.B 0
The command line was parsed and its record printed,
or help or the version was asked for and printed.
.TP
.B 1
The output could not be written; or the command line of a hook command
(\fBhook\-subagent\-start\fR, \fBhook\-subagent\-stop\fR, \fBhook\-check\fR,
\fBhook\-idle\fR, \fBhook\-prompt\fR) is not valid: the error is reported,
and the hook's runner, for which 2 blocks the tool call, is not stopped.
.TP
.B 2
The command line is not valid, or it is empty where a command is needed
(the help then goes to standard error).
.TP
.B 3
Memory ran out.
)";

constexpr std::string_view environment = R"(.TP
.B NO_COLOR
When set and not empty: no colour, whatever else is set.
.TP
.B CLICOLOR_FORCE
When set and not 0: colour even when the output is not a terminal.
.TP
.B CLICOLOR
When 0: no colour.
.TP
.B TERM
When unset or \fBdumb\fR: no colour.
.TP
.B COLUMNS
The width help is wrapped to when the output is not a terminal; else 100.
.TP
.B ULK_COMPLETE
When set to \fBbash\fR, \fBzsh\fR or \fBfish\fR: no command is run; with no
words, the completion script for that shell is printed; after \fB\-\-\fR, the
candidates for the words that follow. Set but empty: as if unset.
.TP
.B ULK_GRAMMAR
When set to \fBjson\fR: no command is run; the grammar is printed as a JSON
document (format version 1), of the whole program, or of the command the
words name and those below it. \fBschema\fR: the JSON Schema of a structured
call of the command the words name. \fBtools\fR: the MCP tool list, one tool
per command. Set but empty: as if unset.
.TP
.B ULK_OUTPUT
When \fBjson\fR: the record is printed as one JSON object, and an error or a
warning is written on standard error as one JSON object a line in place of
the prose (kind, message, word, argument, command, tips, the corrected line
as words, status). Exit statuses do not change.
)";

// SOURCE_DATE_EPOCH as a UTC date; empty when it is not set.
std::string source_date() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') return {};
  char* end = nullptr;
  const std::time_t seconds = static_cast<std::time_t>(std::strtoll(epoch, &end, 10));
  if (*end != '\0') return {};
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  return date;
}

int write_pages(const cmdline::Command& root, const std::string& directory) {
  const std::string date = source_date();
  for (const cmdline::ManPage& page : cmdline::man_pages(
           root, {.date = date, .exit_status = exit_status, .environment = environment})) {
    std::ofstream file(directory + "/" + page.file, std::ios::binary);
    file << page.text;
    if (!file.flush()) {
      std::fprintf(stderr, "ulk-gen: cannot write %s/%s\n", directory.c_str(), page.file.c_str());
      return 1;
    }
  }
  return 0;
}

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

std::string documents_source(const cmdline::Command& root) {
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
  const cmdline::Command root = ulk::root_command();
  if (what == "man" && argc == 3) return write_pages(root, argv[2]);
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
    std::fputs(
        "usage: ulk-gen bash|zsh|fish|markdown|dict|grammar|tools|documents, or ulk-gen man "
        "DIRECTORY\n",
        stderr);
    return 2;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
