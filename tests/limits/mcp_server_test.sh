#!/usr/bin/env bash
# The MCP server as a process, under what no client should send: nesting
# deeper than any stack, a number beyond a double, a last line without its
# newline. Each line gets its answer, in order, and the server carries on.
# (Memory that runs out: limits/out_of_memory_test.sh.)
#   mcp_server_test.sh ULK
set -uo pipefail
server=$1
export ULK_MCP=stdio
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deep=$(printf '%*s' 100000 '' | tr ' ' '[')$(printf '%*s' 100000 '' | tr ' ' ']')
{
  echo '{"jsonrpc":"2.0","id":1,"method":"ping","params":'"$deep"'}'
  echo '{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"send","arguments":{"target":'"$deep"'}}}'
  echo '{"jsonrpc":"2.0","id":3,"method":"ping","x":1e400}'
  printf '%s' '{"jsonrpc":"2.0","id":4,"method":"ping"}'
} >"$work/hostile"
"$server" <"$work/hostile" >"$work/answers" 2>"$work/err"
status=$?
check "hostile lines: status 0, got $status: $(head -c 300 "$work/err")" test $status -eq 0
ids=$(grep -o '"id":[0-9]*' "$work/answers" | tr '\n' ' ')
check "every hostile line answered, in order: got '$ids'" test "$ids" = '"id":1 "id":2 "id":3 "id":4 '

# Members cost work in proportion to their number, in the message and in
# params alike: one line of 100,000 members takes about the instructions ten
# lines of 10,000 take (a reading that compared each member with every
# earlier one would take ten times as many). Counted by callgrind, which no
# load on the machine moves; a clock would.
instructions_for() {  # file
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$server" <"$1" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
members() { seq -f '"m%.0f":0' 1 "$1" | paste -sd,; }
for where in message params; do
  : >"$work/many" && : >"$work/few"
  line() {  # members
    if [[ $where == message ]]; then
      echo '{"jsonrpc":"2.0","id":1,"method":"ping",'"$1"'}'
    else
      echo '{"jsonrpc":"2.0","id":1,"method":"ping","params":{'"$1"'}}'
    fi
  }
  line "$(members 100000)" >"$work/many"
  small=$(members 10000)
  for _ in $(seq 10); do line "$small" >>"$work/few"; done
  # A build under the sanitizers runs under no valgrind: nothing is counted.
  many="" && few=""
  if command -v valgrind >/dev/null; then
    many=$(instructions_for "$work/many")
    few=$(instructions_for "$work/few")
  fi
  if [[ -n $many && -n $few ]]; then
    check "100,000 members in the $where cost work in proportion: $many instructions, ten lines of 10,000: $few" \
      test "$many" -le $((2 * few))
  fi
done
answered=$("$server" <"$work/many" | head -c 200)
check "a message of 100,000 members is answered: $answered" \
  test "$answered" = '{"jsonrpc":"2.0","id":1,"result":{}}'

# A long session holds no more memory than a short one: nothing a call
# leaves behind piles up (at most 64 KiB of the allocator's own slack).
call='{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"send","arguments":{"target":"bob","from":"me"}}}'
# Measured with the address layout fixed (setarch -R): a randomised one
# moves the peak of a position-independent program by a few hundred KiB
# from run to run, whatever the calls.
# The peak counts the program's own pages as well, which a machine busy
# with other work may have taken back from one run and not another, a few
# hundred KiB that no call left behind: pages only go missing, so the
# highest of three runs is the run's own.
peak() {
  local highest=0
  for _ in 1 2 3; do
    yes "$call" | head -n "$1" | setarch -R /usr/bin/time -f %M -o "$work/peak" "$server" >/dev/null
    (($(cat "$work/peak") > highest)) && highest=$(cat "$work/peak")
  done
  echo "$highest"
}
if [[ -z ${ULK_SANITIZED:-} ]]; then
  short=$(peak 20000)
  long=$(peak 200000)
  check "200,000 calls hold what 20,000 hold: ${short} KiB, then ${long} KiB" \
    test $((long - short)) -le 64
fi
finish
