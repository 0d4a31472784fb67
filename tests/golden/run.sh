#!/usr/bin/env bash
# Runs ulk with the words of one golden case and compares stdout, stderr and
# the exit status with the files kept beside them. UPDATE_GOLDEN=1 rewrites
# the files instead. Each line of `args` is one word, read with printf '%b'
# so that a word can hold any byte (\xff). An optional `env` file holds
# NAME=value lines for the run; nothing else of the caller's colour or width
# settings reaches it. An optional `argv0` file holds the program name ulk
# is started under (read like a word).
set -uo pipefail
ulk=$1
case_dir=$2

words=()
if [[ -s $case_dir/args ]]; then
  while IFS= read -r line || [[ -n $line ]]; do
    words+=("$(printf '%b' "$line")")
  done <"$case_dir/args"
fi

settings=()
if [[ -f $case_dir/env ]]; then
  while IFS= read -r line || [[ -n $line ]]; do settings+=("$line"); done <"$case_dir/env"
fi

argv0=$ulk
if [[ -f $case_dir/argv0 ]]; then
  IFS= read -r line <"$case_dir/argv0" || true
  argv0=$(printf '%b' "$line")
fi

actual=$(mktemp -d)
trap 'rm -rf "$actual"' EXIT
(
  unset COLUMNS NO_COLOR CLICOLOR CLICOLOR_FORCE TERM
  for setting in "${settings[@]}"; do export "${setting?}"; done
  exec -a "$argv0" "$ulk" "${words[@]}"
) >"$actual/stdout" 2>"$actual/stderr" </dev/null
echo $? >"$actual/status"

if [[ ${UPDATE_GOLDEN:-} == 1 ]]; then
  cp "$actual/stdout" "$actual/stderr" "$actual/status" "$case_dir/"
  exit 0
fi
failed=0
for stream in stdout stderr status; do
  if ! diff -u --label "expected $stream" --label "actual $stream" \
    "$case_dir/$stream" "$actual/$stream"; then
    failed=1
  fi
done
exit $failed
