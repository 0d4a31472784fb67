#!/usr/bin/env bash
# A reader that went away: whatever ulk was writing to a pipe nobody reads
# any more, it ends with a status, never killed by SIGPIPE (141): 1, output
# that could not be written, for a record, help, a document or the MCP
# server's answers; a usage error keeps its own status, 2, when its message
# on stderr finds no reader, since the status is then all the caller gets.
#   closed_pipe_test.sh ULK
set -uo pipefail
ulk=$1
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the command with the stream it names (1 or 2) on a pipe whose only
# reader is gone: a FIFO opened for reading and writing, then closed, so
# that the write end is left without a reader whatever the timing.
with_closed_pipe() {  # stream, command...
  local stream=$1 status
  shift
  rm -f "$work/fifo" && mkfifo "$work/fifo"
  exec 3<>"$work/fifo" 4>"$work/fifo"
  exec 3<&-
  if [[ $stream == 1 ]]; then
    "$@" >&4 2>/dev/null
  else
    "$@" 2>&4 >/dev/null
  fi
  status=$?
  exec 4>&-
  echo "$status"
}

echo '{"jsonrpc":"2.0","id":1,"method":"tools/list"}' >"$work/request"
while IFS='|' read -r stream expected what command; do
  status=$(with_closed_pipe "$stream" bash -c "$command" -- "$ulk" <"$work/request")
  check "$what to a closed pipe ends with $expected, got $status" test "$status" -eq "$expected"
done <<'EOF'
1|1|a record|"$1" send bob
1|1|help|"$1" --help
1|1|the version|"$1" --version
1|1|the grammar document|ULK_GRAMMAR=json "$1"
1|1|a manual page|ULK_GRAMMAR=man "$1" send
1|1|a completion shim|ULK_COMPLETE=bash "$1"
1|1|the MCP server's answer|ULK_MCP=stdio "$1"
2|2|an error|"$1" sned bob
2|2|help for an empty line|"$1"
2|1|a hook command's usage error|"$1" hook-check --stale
EOF
finish
