#!/usr/bin/env bash
# What the grammar that declares every feature prints: each case of
# cases.txt (a name, then the variables and words, split as a shell splits
# them) is run, and its stdout, stderr and status are compared with
# golden/NAME. UPDATE_GOLDEN=1 writes them instead.
#   golden_test.sh FEAT
set -uo pipefail
feat=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while read -r name line; do
  [[ -z $name || $name == \#* ]] && continue
  eval "words=($line)"
  vars=()
  while [[ ${words[0]-} == *=* ]]; do vars+=("${words[0]}") && words=("${words[@]:1}"); done
  got=$work/$name
  env -i PATH="$PATH" SOURCE_DATE_EPOCH=0 COLUMNS=100 "${vars[@]}" "$feat" "${words[@]}" \
    >"$got.out" 2>"$got.err"
  status=$?
  { printf '$ %s\n' "$line"; cat "$got.out"; printf -- '--- stderr\n'; cat "$got.err";
    printf -- '--- status %d\n' "$status"; } >"$got"
  if [[ -n ${UPDATE_GOLDEN:-} ]]; then
    cp "$got" "$here/golden/$name"
    continue
  fi
  check "$name is as kept" diff -u "$here/golden/$name" "$got"
done <"$here/cases.txt"
finish
