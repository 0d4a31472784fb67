#!/usr/bin/env bash
# ulk and its MCP server under address-space limits they cannot run
# within: each must say so on stderr and exit with its own status (3), not
# abort with an uncaught exception, on the plain path and the JSON ones.
# The words are passed through prlimit so that only the program is held to
# the limit; a larger stack lets their sum through exec.
#   out_of_memory_test.sh ULK
set -uo pipefail
ulk=$1
server=$1
# shellcheck source=sweep.sh
source "$(dirname "$0")/sweep.sh"
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
ulimit -s 65536 2>/dev/null || ulimit -s unlimited
words=()
for ((i = 0; i < 500000; i++)); do words+=(w); done
stderr=$(prlimit --as=$((40 << 20)) "$ulk" new-alarm me 5m "${words[@]}" 2>&1 >/dev/null)
status=$?
check "500,000 words under 40 MiB: status 3 and 'error: out of memory', got $status and: ${stderr:0:300}" \
  test "$status" -eq 3 -a "$stderr" = "error: out of memory"

# Every limit across the range where each path runs out: an error line and
# its JSON, and each grammar document.
swept() {  # VAR=value, then the sweep's arguments
  (export "${1?}" && sweep "${@:2}")
}
# shellcheck disable=SC2046
check "an error line as JSON" swept ULK_OUTPUT=json 1200000 3400000 12288 /dev/null \
  "$ulk" new-alram a b $(seq -f 'w%g' 10000)
check "ULK_GRAMMAR=json" swept ULK_GRAMMAR=json 1200000 2600000 4096 /dev/null "$ulk"
check "ULK_GRAMMAR=schema" swept ULK_GRAMMAR=schema 1200000 2600000 4096 /dev/null \
  "$ulk" live start
check "ULK_GRAMMAR=tools" swept ULK_GRAMMAR=tools 1200000 2600000 4096 /dev/null "$ulk"

# The server (ulk, asked for it): a line larger than all the memory it may
# have, and a whole session under every limit, so that each request in turn
# runs out.
export ULK_MCP=stdio
work=$(mktemp -d)
trap 'rm -rf "$work" "$sweep_err"' EXIT
head -c $((64 << 20)) /dev/zero | tr '\0' ' ' >"$work/huge"
echo '{"jsonrpc":"2.0","id":5,"method":"ping"}' >>"$work/huge"
prlimit --as=$((32 << 20)) "$server" <"$work/huge" >/dev/null 2>"$work/err"
status=$?
check "a 64 MiB line under 32 MiB: status 3, got $status: $(head -c 300 "$work/err")" \
  test $status -eq 3 -a "$(cat "$work/err")" = "error: out of memory"
cat >"$work/session" <<'LINES'
{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}}
{"jsonrpc":"2.0","method":"notifications/initialized"}
{"jsonrpc":"2.0","id":2,"method":"tools/list"}
{"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"send","arguments":{"target":"bob","deferred":"yes"}}}
{"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"live_start","arguments":{"id":"w","period":600}}}
LINES
check "an MCP session under every limit" sweep 1000000 6000000 16384 "$work/session" "$server"
finish
