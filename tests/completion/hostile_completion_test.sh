#!/usr/bin/env bash
# Values that a completer offers come from other agents: each shell, on a
# real terminal, completes every hostile value typed bare, after '"' and
# after "'", and runs the line. What the program then reads must be the
# value offered, byte for byte, or the value must not have been offered;
# nothing in it may run.
#   hostile_completion_test.sh PEER
set -uo pipefail
peer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
mkdir -p "$work/bin" "$work/here"
ln -s "$peer" "$work/bin/peer"
log=$work/log
PEER_COMPLETE=bash "$work/bin/peer" >"$work/peer.bash"
PEER_COMPLETE=zsh "$work/bin/peer" >"$work/_peer"
PEER_COMPLETE=fish "$work/bin/peer" >"$work/peer.fish"
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
session_env="LANG=C.UTF-8 HOSTILE_LOG=$log"
# shellcheck source=../lib/shell_session.sh
source "$(dirname "$0")/../lib/shell_session.sh"

# Types the partial line, Tab, Enter; prints what the program read (its
# bytes in hex), or nothing when the line did not run.
completed() {  # partial line
  : >"$log"
  tmux -L "$socket" send-keys C-c
  tmux -L "$socket" send-keys -l clear && tmux -L "$socket" send-keys Enter
  sleep 0.2
  tmux -L "$socket" send-keys -l "$1"
  tmux -L "$socket" send-keys Tab
  sleep 0.4
  tmux -L "$socket" send-keys Enter
  for _ in $(seq 20); do
    [[ -s $log ]] && break
    sleep 0.1
  done
  cat "$log"
}

# The value read back, or (where the shell may not offer it) the line as
# typed, or nothing run at all.
expect_read() {  # partial line, tag, hex of the value
  local got
  got=$(completed "$1")
  if allowed_unoffered "$2" && [[ -z $got || $got == "read:$(hex "$2")" ]]; then
    return 0
  fi
  check "$shell: '$1<Tab>' reads back $3, got '$got'" test "$got" = "read:$3"
}

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

expect_values() {
  local tag value open
  while read -r tag value; do
    for open in "" '"' "'"; do expect_read "peer send $open$tag" "$tag" "$value"; done
  done < <(HOSTILE_LIST=1 "$peer")
  for open in "" '"' "'"; do expect_read "peer empty $open" "" ""; done
  check "$shell: nothing offered ran" test ! -e "$work/here/PWNED"
  rm -f "$work/here/PWNED"
}

# Not offered: a value that is not UTF-8, which the parser refuses as
# text; in fish, one holding a tab, which fish reads as the start of the
# description; in zsh and fish, the empty word, which neither inserts.
allowed_unoffered() {  # tag
  [[ $1 == iu ]] || [[ $shell == fish && $1 == tb ]] || [[ $shell != bash && -z $1 ]]
}

shell=bash
start "bash --norc --noprofile" "PS1='> '" "source $work/peer.bash" \
  "bind 'set bell-style none'"
expect_values

shell=zsh
start "zsh -f" "PS1='> '; fpath=($work \$fpath); autoload -U compinit; compinit -u -D"
expect_values

shell=fish
start "fish --no-config" "function fish_prompt; echo '> '; end" "source $work/peer.fish"
expect_values

finish
