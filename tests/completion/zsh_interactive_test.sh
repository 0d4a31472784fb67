#!/usr/bin/env bash
# The zsh completion through zsh's own completion system: an interactive zsh
# on a pseudo-terminal autoloads _ulk from fpath and lists the candidates
# for a partial line.
#   zsh_interactive_test.sh GENERATED_DIR
set -uo pipefail
generated=$(cd "$1" && pwd)
fpath_dir=$(mktemp -d)
trap 'rm -rf "$fpath_dir"' EXIT
cp "$generated/_ulk" "$fpath_dir/"

# Prints what the terminal showed after typing the line and a tab, once
# every expected word has appeared (or after five seconds). One tab: the
# first completion is the one that autoloads _ulk.
listing() {  # partial line, expected words...
  zsh -f -c '
    zmodload zsh/zpty
    zpty z "zsh -f -i"
    zpty -w z "PS1=\"> \"; fpath=($1 \$fpath); autoload -U compinit; compinit -u -D; ulk() { : }"
    zpty -w -n z "$2"$'"'"'\t'"'"'
    local seen="" chunk word missing
    repeat 50; do
      while zpty -r -t z chunk; do seen+=$chunk; done
      missing=0
      for word in ${@:3}; do [[ $seen == *$word* ]] || missing=1; done
      ((missing)) || break
      sleep 0.1
    done
    zpty -d z
    print -r -- "$seen"' _ "$fpath_dir" "$@"
}

failures=0
checks=0
expect() {  # partial line, expected words...
  local seen word
  seen=$(listing "$@")
  for word in "${@:2}"; do
    checks=$((checks + 1))
    if [[ $seen != *"$word"* ]]; then
      echo "FAILED: zsh '$1' did not offer '$word'" >&2
      failures=$((failures + 1))
    fi
  done
}

expect "ulk live st" start stop
expect "ulk se" send session-resume setup
expect "ulk poll myid --ti" --timeout
expect "ulk help li" list-working live

echo "$((checks - failures)) passed, $failures failed"
exit $((failures > 0))
