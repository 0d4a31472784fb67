// What ulk's manual pages say that the grammar cannot: its exit statuses
// and the environment it reads. ULK_GRAMMAR=man answers with them, and the
// installed pages are that answer, written at build time (ulk_add_manual).
#include "ulk/cli.hpp"
#include "ulk/cmdline/generate.hpp"

namespace ulk {

namespace {

// Holds two constant pieces of roff source, the exit statuses and the environment, and hands them
// out together through man_sections(). Entries share one shape: .TP opens a tagged paragraph, the
// .B line after it is the tag, and the text up to the next .TP is the body. The literals are raw,
// so backslashes reach roff as written. The hook commands under status 1 are plain text, not
// derived from CommandSettings::usage_status, so a change there must be repeated here.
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

// A body line must not begin with a period or an apostrophe, or roff takes it as a request; a
// closing parenthesis directly before a double quote would end the literal early.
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
words, the completion script for that shell is printed, which runs the
program \fBULK_COMPLETE_PROGRAM\fR names (as a package installs it), else this
program where it lies; after \fB\-\-\fR, the candidates for the words that
follow. Set but empty: as if unset.
.TP
.B ULK_GRAMMAR
When set to \fBjson\fR: no command is run; the grammar is printed as a JSON
document (format version 1), of the whole program, or of the command the
words name and those below it. \fBschema\fR: the JSON Schema of a structured
call of the command the words name. \fBtools\fR: the MCP tool list, one tool
per command. \fBman\fR: the manual page of the program or of the command the
words name. \fBmarkdown\fR: the reference of every command. \fBpages\fR:
each manual page's file and the words that name its command, one page a
line. Set but empty: as if unset.
.TP
.B ULK_OUTPUT
When \fBjson\fR: the record is printed as one JSON object, and an error or a
warning is written on standard error as one JSON object a line in place of
the prose (kind, message, word, argument, command, tips, the corrected line
as words, status). Exit statuses do not change.
.TP
.B ULK_MCP
When \fBstdio\fR: no command line is read; the commands are served as MCP
tools, one JSON-RPC message a line on standard input and output, until input
ends. Set but empty: as if unset.
)";

}  // namespace

cmdline::ManSections man_sections() {
  // Both constants view string literals, which live as long as the program, so the views stay
  // valid after the return.
  return {.exit_status = exit_status, .environment = environment};
}

}  // namespace ulk
