# Shared by the shell tests: count checks, report failures, end with the
# plain "N passed, N failed" line.
failures=0
checks=0
check() {  # description, then a command that must succeed
  local what=$1
  shift
  checks=$((checks + 1))
  if ! "$@"; then
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}
finish() {
  echo "$((checks - failures)) passed, $failures failed"
  exit $((failures > 0))
}
