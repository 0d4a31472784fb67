#!/usr/bin/env bash
# Values that a completer offers come from other agents: a shell, on a real
# terminal, completes every hostile value after every opening a person can
# type there (bare, '"', "'", $'...', $"..." and a backslash), and runs the
# line. What the program then reads must be the value offered, byte for
# byte, or the value must not have been offered; nothing in it may run. The
# shim is printed by a program whose path holds a blank and $(...).
#   hostile_completion_test.sh PEER bash|zsh|fish
set -uo pipefail
peer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shell=$2
work=$(mktemp -d)
# The program the shim starts lives where a path is hard to quote; the shim
# names it by that path, which must neither break the shim nor run.
place="$work/a dir/\$(touch PWNED)"
mkdir -p "$work/bin" "$work/here" "$place"
# A copy, since the shim names the program by the path it runs from.
cp "$peer" "$place/peer"
ln -s "$place/peer" "$work/bin/peer"
log=$work/log
PEER_COMPLETE=bash "$place/peer" >"$work/peer.bash"
PEER_COMPLETE=zsh "$place/peer" >"$work/_peer"
PEER_COMPLETE=fish "$place/peer" >"$work/peer.fish"
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
session_env="LANG=C.UTF-8 HOSTILE_LOG=$log"
# shellcheck source=../lib/shell_session.sh
source "$(dirname "$0")/../lib/shell_session.sh"

# On a cleared screen, types the partial line and Tab.
tab_after() {  # partial line
  tmux -L "$socket" send-keys C-c
  tmux -L "$socket" send-keys -l clear && tmux -L "$socket" send-keys Enter
  sleep 0.2
  tmux -L "$socket" send-keys -l "$1"
  tmux -L "$socket" send-keys Tab
  sleep 0.4
}

# Types the partial line, Tab, Enter; prints what the program read (its
# bytes in hex), or nothing when the line did not run. Nothing inserted
# may have reached the terminal raw: the pane keeps its title.
completed() {  # partial line
  : >"$log"
  tab_after "$1"
  local title
  title=$(tmux -L "$socket" display-message -p '#{pane_title}')
  check "$shell: '$1<Tab>' sets no title, got '$title'" test "$title" != PWN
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

# Lists every value (Tab twice), as a person does before picking one: what
# the shell shows must act on nothing, so the pane keeps its title (a value
# that reached the terminal raw would set it).
expect_listed_safely() {
  tab_after "peer send "
  tmux -L "$socket" send-keys Tab
  sleep 0.6
  local title
  title=$(tmux -L "$socket" display-message -p '#{pane_title}')
  check "$shell: listing the values sets no title, got '$title'" test "$title" != PWN
  tmux -L "$socket" send-keys C-c
}

# The openings a person can type in this shell before a value; a backslash
# is typed alone, before a lone value, since it would escape a tag's letter.
openings() {
  printf '%s\n' "" '"' "'"
  [[ $shell == fish ]] || printf '%s\n' "\$'"
  [[ $shell == bash ]] && printf '%s\n' '$"'
}

expect_values() {
  local tag value open
  local -a opens
  mapfile -t opens < <(openings)
  while read -r tag value; do
    for open in "${opens[@]}"; do
      # A tilde typed bare is the user's own, which the shell expands.
      [[ -z $open && $tag == "~"* ]] && continue
      expect_read "peer send $open$tag" "$tag" "$value"
    done
    # Inserted whole, with nothing of it typed: bare, and after a backslash.
    expect_read "peer one-$tag " "$tag" "$value"
    expect_read "peer one-$tag \\" "$tag" "$value"
  done < <(HOSTILE_LIST=1 "$peer")
  for open in "${opens[@]}" '\'; do
    expect_read "peer empty $open" "" ""
    expect_read "peer one-dollar $open" '$' "$(hex '$HOME')"
  done
  check "$shell: nothing offered or sourced ran" test ! -e "$work/here/PWNED"
}

# Not offered: a value that is not UTF-8, which the parser refuses as
# text, or that holds a NUL, which no shell's word can; in fish, one holding
# a tab, which fish reads as the start of the description, or a character
# that hides or reorders text, which fish shows raw, a control character
# after an open quote, where fish inserts it raw; in zsh and fish, a
# leading '~', which either would expand where it stands bare, and the
# empty word, which neither inserts.
allowed_unoffered() {  # tag
  case $1 in
    iu | zz) return 0 ;;
    tb | ro | wj | ls | sh | zw | nb | es | ti | nl) [[ $shell == fish ]] ;;
    "~r") [[ $shell != bash ]] ;;
    "") [[ $shell != bash ]] ;;
    *) return 1 ;;
  esac
}

case $shell in
  bash)
    start "bash --norc --noprofile" "PS1='> '" "source $work/peer.bash" \
      "bind 'set bell-style none'"
    ;;
  zsh)
    start "zsh -f" "PS1='> '; fpath=($work \$fpath); autoload -U compinit; compinit -u -D"
    ;;
  fish)
    start "fish --no-config" "function fish_prompt; echo '> '; end" "source $work/peer.fish"
    ;;
esac
expect_listed_safely
expect_values
finish
