#!/usr/bin/env bash
# ulk in a real terminal (script(1) gives it one) and in a pipe: colour only
# for the terminal, help wrapped to the terminal's width.
set -uo pipefail
ulk=$1
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
in_terminal() {  # runs a shell command line in a terminal of 60 columns
  env -u NO_COLOR -u CLICOLOR -u CLICOLOR_FORCE TERM=xterm script -qec "stty cols 60 rows 40; $1" /dev/null
}
has_escape() { grep -q $'\x1b\\[' <<<"$1"; }
widest_line() { sed $'s/\x1b\\[[0-9;]*m//g; s/\r$//' <<<"$1" | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }'; }

terminal_error=$(in_terminal "'$ulk' sned x")
check "an error in a terminal is coloured" has_escape "$terminal_error"
check "it names the similar command" grep -q "send" <<<"$terminal_error"

plain_error=$(env -u CLICOLOR_FORCE -u NO_COLOR "$ulk" sned x 2>&1 >/dev/null)
check "an error in a pipe is plain" eval '! has_escape "$plain_error"'

no_color=$(in_terminal "NO_COLOR=1 '$ulk' sned x")
check "NO_COLOR turns colour off in a terminal" eval '! has_escape "$no_color"'

clicolor_zero=$(in_terminal "CLICOLOR=0 '$ulk' sned x")
check "CLICOLOR=0 turns colour off in a terminal" eval '! has_escape "$clicolor_zero"'

no_term=$(in_terminal "unset TERM; '$ulk' sned x")
check "an unknown terminal (TERM unset) gets no colour" eval '! has_escape "$no_term"'

forced=$(in_terminal "unset TERM; CLICOLOR=0 CLICOLOR_FORCE=1 '$ulk' sned x")
check "CLICOLOR_FORCE wins over CLICOLOR=0 and an unset TERM" has_escape "$forced"

forced_but_no=$(in_terminal "NO_COLOR=1 CLICOLOR_FORCE=1 '$ulk' sned x")
check "NO_COLOR wins over CLICOLOR_FORCE" eval '! has_escape "$forced_but_no"'

terminal_help=$(in_terminal "'$ulk' poll --help")
check "help in a terminal is coloured" has_escape "$terminal_help"
width=$(widest_line "$terminal_help")
check "help fits the terminal's 60 columns (widest line: $width)" test "$width" -le 60

piped_help=$(env -u COLUMNS "$ulk" poll --help)
width=$(widest_line "$piped_help")
check "help in a pipe wraps at 100 columns (widest line: $width)" test "$width" -le 100 -a "$width" -gt 60

columns_help=$(COLUMNS=70 "$ulk" poll --help)
width=$(widest_line "$columns_help")
check "COLUMNS sets the width in a pipe (widest line: $width)" test "$width" -le 70

finish
