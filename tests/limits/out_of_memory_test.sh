#!/usr/bin/env bash
# ulk under an address-space limit it cannot parse within: it must say so on
# stderr and exit with its own status (3), not abort with an uncaught
# exception. The words are passed through prlimit so that only ulk is held
# to the limit; a larger stack lets their sum through exec.
set -uo pipefail
ulk=$1
ulimit -s 65536 2>/dev/null || ulimit -s unlimited
words=()
for ((i = 0; i < 500000; i++)); do words+=(w); done
stderr=$(prlimit --as=$((40 << 20)) "$ulk" new-alarm me 5m "${words[@]}" 2>&1 >/dev/null)
status=$?
if [[ $status -ne 3 || $stderr != "error: out of memory" ]]; then
  echo "expected status 3 and 'error: out of memory', got status $status and: ${stderr:0:300}"
  exit 1
fi
