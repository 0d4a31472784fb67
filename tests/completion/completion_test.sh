#!/usr/bin/env bash
# Drives the installed completion shims in the real shells for partial
# command lines and compares the candidates; the shims ask ulk itself,
# found on PATH as an installed ulk would be.
#   completion_test.sh GENERATED_DIR ULK
set -uo pipefail
generated=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files"
ln -s "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")" "$work/bin/ulk"
export PATH=$work/bin:$PATH
cd "$work/files" || exit 1
touch body.txt notes.md

bash_candidates() {
  bash --norc --noprofile -c '
    [[ -f /usr/share/bash-completion/bash_completion ]] && source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _ulk
    printf "%s\n" "${COMPREPLY[@]}"' _ "$generated/ulk.bash" "$1"
}

# Outside an interactive completion, compadd and _files are stood in for by
# functions that print what they were given.
zsh_candidates() {
  zsh -f -c '
    compdef() { :; }
    compadd() { print -rl -- "${@[$((${@[(i)--]} + 1)),-1]}"; }
    source "$1"
    words=(${(z)2})
    [[ $2 == *" " ]] && words+=("")
    CURRENT=${#words}
    PREFIX=${words[CURRENT]}
    _ulk' _ "$generated/_ulk" "$1"
}

fish_candidates() {
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$generated/ulk.fish" "$1" | cut -f1
}

# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"
expect() {  # shell, partial command line, expected candidates
  local got
  got=$("${1}_candidates" "$2" | grep -v '^$' | sort | tr '\n' ' ' | sed 's/ $//')
  check "$1 '$2': expected '$3', got '$got'" test "$got" = "$3"
}

for shell in bash zsh fish; do
  expect "$shell" "ulk se" "send session-resume setup"
  expect "$shell" "ulk live st" "start stop"
  expect "$shell" "ulk poll myid --ti" "--timeout"
  expect "$shell" "ulk new-alarm me 5m --message-file " "body.txt notes.md"
  expect "$shell" "ulk hook-" ""
  expect "$shell" "ulk hook-check" "hook-check"
  expect "$shell" "ulk deliver" "deliver"
  expect "$shell" "ulk help li" "list list-working live"
  expect "$shell" "ulk live signoff me -" "--help --message -h -m"
  expect "$shell" "ulk poll --timeout 5 my" ""
  # `help` as a value, where no `help` subcommand exists, ends nothing.
  expect "$shell" "ulk send help --" "--deferred --help --reply-to"
  expect "$shell" "ulk help send --" ""
  # Values: paths after a blank or '=', nothing for numbers and texts.
  expect "$shell" "ulk poll myid --timeout " ""
  expect "$shell" "ulk poll myid --timeout=" ""
  expect "$shell" "ulk send --reply-to=" ""
  # An option is offered once: the engine rejects a repeat, by either name.
  expect "$shell" "ulk send a --deferred --" "--help --reply-to"
  expect "$shell" "ulk live signoff me -m hi -" "--help -h"
  # No options after '--', nor once a trailing list has its first word.
  expect "$shell" "ulk send -- a --" ""
  expect "$shell" "ulk new-alarm me 5m hello --" ""
  expect "$shell" "ulk new-alarm me 5m --" "--help --message-file"
  # Options in conflict with one given are not offered.
  expect "$shell" "ulk list --all --" "--help --here --verbose"
  expect "$shell" "ulk list --offline --a" ""
  # Quoted words are read unquoted.
  expect "$shell" "ulk 'live' st" "start stop"
  expect "$shell" "ulk \"live\" stop --a" "--all"
  # ulk knows no perches: their ids are the program's to offer.
  expect "$shell" "ulk send " ""
  # Hidden commands and aliases stay out of every list.
  expect "$shell" "ulk _" ""
  expect "$shell" "ulk help hook" ""
done
expect bash "ulk new-alarm me 5m --message-file=" "body.txt notes.md"
expect zsh "ulk new-alarm me 5m --message-file=" "--message-file=body.txt --message-file=notes.md"
expect fish "ulk new-alarm me 5m --message-file=" "--message-file=body.txt --message-file=notes.md"

# The shims name no command and no option: the program answers.
for shim in "$generated/ulk.bash" "$generated/_ulk" "$generated/ulk.fish"; do
  check "$(basename "$shim") holds no grammar" eval \
    "! grep -qE -- '--reply-to|--message-file|new-alarm|live|setup|\\<send\\>' '$shim'"
done

# Descriptions beside the candidates in fish (zsh's are checked on a terminal).
fish_described=$(fish --no-config -c 'source $argv[1]; complete -C "ulk li"' "$generated/ulk.fish")
check "fish shows a description beside 'live': $fish_described" \
  grep -qF $'live\tLive agent subcommands' <<<"$fish_described"

finish
