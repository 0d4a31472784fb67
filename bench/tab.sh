#!/usr/bin/env bash
# The time of one Tab in bash: the completion function for a few partial
# lines, run 50 times each in one shell with bash-completion loaded, as an
# interactive shell has it. Prints the median per line, in milliseconds.
#   bench/tab.sh COMPLETION_FILE ULK [RUNS]
set -euo pipefail
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
ulk=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
runs=${3:-50}
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
ln -s "$ulk" "$bin/ulk"
PATH=$bin:$PATH bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  runs=$2
  for line in "ulk li" "ulk live st" "ulk send a --" "ulk new-alarm me 5m --message-file="; do
    times=()
    for ((i = 0; i < runs; i++)); do
      COMP_LINE=$line COMP_POINT=${#line}
      read -ra COMP_WORDS <<<"$line"
      [[ $line == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      start=$EPOCHREALTIME
      _ulk ulk "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" 2>/dev/null
      end=$EPOCHREALTIME
      times+=("$(( (${end/./} - ${start/./}) ))")
    done
    median=$(printf "%s\n" "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
    printf "%-40s %7.2f ms\n" "$line" "$(bc -l <<<"$median / 1000")"
  done' _ "$script" "$runs"
