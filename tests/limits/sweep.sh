# Shared by the out-of-memory tests: runs a command under every address-
# space limit of a range and checks that each run ends in one of the
# program's own statuses. Below the limit at which the program first
# reaches its main, the C library's start may fail on its own (a segfault,
# status 127); from there on only 0 to 3 may come out, and 3 says so.
#   sweep FROM TO STEP STDIN_FILE command...
sweep() {
  local from=$1 to=$2 step=$3 input=$4 limit status reached="" bad=0 counts=""
  shift 4
  for ((limit = from; limit <= to; limit += step)); do
    # The braces keep the shell's own word of a crash off the output.
    { prlimit --as="$limit" "$@" <"$input" >/dev/null 2>"$sweep_err"; } 2>/dev/null
    status=$?
    if ((status <= 3)); then reached=1; fi
    if [[ -n $reached ]] && ((status > 3)) ||
      { ((status == 3)) && [[ $(<"$sweep_err") != *"out of memory"* ]]; }; then
      echo "limit $limit: status $status: $(head -c 300 "$sweep_err")" >&2
      bad=$((bad + 1))
    fi
    counts+="$status "
  done
  # shellcheck disable=SC2086
  echo "statuses (status x runs): $(printf '%s\n' $counts | sort -n | uniq -c |
    awk '{printf "%s x %s, ", $2, $1}')" >&2
  [[ -n $reached ]] && ((bad == 0))
}
sweep_err=$(mktemp)
trap 'rm -f "$sweep_err"' EXIT
