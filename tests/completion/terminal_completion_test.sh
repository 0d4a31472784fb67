#!/usr/bin/env bash
# The completions as a person meets them: bash (with bash-completion), zsh
# (through compinit, autoloading _ulk from fpath) and fish, each interactive
# on a terminal that tmux provides, typing a partial line and Tab, then
# reading the screen.
# The shims ask ulk itself, found on PATH as an installed ulk would be.
#   terminal_completion_test.sh GENERATED_DIR ULK
set -uo pipefail
generated=$(cd "$1" && pwd)
ulk=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
mkdir -p "$work/bin" "$work/fpath" "$work/here"
touch "$work/here/body.txt" "$work/here/notes.md"
# File names a shell must quote, and one that reads as an option.
mkdir "$work/files"
touch "$work/files/my file.txt" "$work/files/it's.md" "$work/files/back\\slash" \
  "$work/files/new"$'\n'"line" "$work/files/-rf" "$work/here/-rf"
ln -s "$ulk" "$work/bin/ulk"
cp "$generated/_ulk" "$work/fpath/"
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
# shellcheck source=../lib/shell_session.sh
source "$(dirname "$0")/../lib/shell_session.sh"

# On a clear screen, types a partial line and the keys that list candidates.
type_line() {  # keys, partial line
  tmux -L "$socket" send-keys C-c
  tmux -L "$socket" send-keys -l clear && tmux -L "$socket" send-keys Enter
  sleep 0.2
  tmux -L "$socket" send-keys -l "$2"
  local key
  for key in $1; do tmux -L "$socket" send-keys "$key"; sleep 0.2; done
}

# Types a partial line and the keys, then waits until the screen shows
# every expected text (or five seconds pass).
expect() {  # keys, partial line, expected texts...
  type_line "$1" "$2"
  local screen text missing
  for _ in $(seq 50); do
    screen=$(tmux -L "$socket" capture-pane -p)
    missing=""
    for text in "${@:3}"; do [[ $screen == *"$text"* ]] || missing=$text; done
    [[ -z $missing ]] && break
    sleep 0.1
  done
  check "$shell: '$2' shows '$missing'" test -z "$missing"
  [[ -z $missing ]] || echo "$screen" >&2
}

# A file name completed typed plain, escaped and quoted, in a word of its
# own and after '=': always in a form the shell reads back as that name.
# No shell may offer "-rf" where the parser would read an option.
expect_files() {
  local dir=../files/ quoted=\'../files/
  expect "Tab" "ulk new-alarm me 5m --message-file ${dir}my" "${dir}my\\ file.txt"
  expect "Tab" "ulk new-alarm me 5m --message-file ${dir}my\\ f" "${dir}my\\ file.txt"
  expect "Tab" "ulk new-alarm me 5m --message-file ${quoted}my f" "${quoted}my file.txt'"
  expect "Tab" "ulk new-alarm me 5m --message-file=${dir}my" "=${dir}my\\ file.txt"
  expect "Tab" "ulk new-alarm me 5m --message-file ${dir}it" "${dir}it\\'s.md"
  expect "Tab" "ulk new-alarm me 5m --message-file ${dir}ba" "${dir}back\\\\slash"
  if [[ $shell == fish ]]; then
    expect "Tab" "ulk new-alarm me 5m --message-file ${dir}ne" "${dir}new\\nline"
  else
    expect "Tab" "ulk new-alarm me 5m --message-file ${dir}ne" "line"
  fi
  expect "Tab" "ulk new-alarm me 5m --message-file=${dir}-r" "=${dir}-rf"
  expect_not "Tab" "ulk new-alarm me 5m --message-file -r" "file -rf"
}

# Types a partial line and Tab, and checks that the screen never shows a text.
expect_not() {  # keys, partial line, text
  type_line "$1" "$2"
  sleep 0.8
  local screen
  screen=$(tmux -L "$socket" capture-pane -p)
  check "$shell: '$2' does not show '$3'" test "${screen/"$3"/}" = "$screen"
}

shell=bash
start "bash --norc --noprofile" "PS1='> '" \
  "source /usr/share/bash-completion/bash_completion" "source $generated/ulk.bash" \
  "bind 'set show-all-if-ambiguous on'; bind 'set bell-style none'"
expect "Tab" "ulk live st" start stop
expect "Tab" "ulk send a --" --deferred --reply-to --help
expect "Tab" "ulk new-alarm me 5m --message-file=" body.txt notes.md
expect "Tab" "ulk send help --" --deferred --reply-to
expect "Tab" "ulk list --all --" --here --verbose
expect "Tab" "ulk 'live' st" start stop
expect_files

shell=zsh
start "zsh -f" "PS1='> '; fpath=($work/fpath \$fpath); autoload -U compinit; compinit -u -D"
expect "Tab" "ulk live st" "start" "stop"
expect "Tab" "ulk li" "live" "Live agent subcommands" "list-working"
expect "Tab" "ulk send a --" "--deferred" "--reply-to" "Print help"
expect "Tab" "ulk new-alarm me 5m --message-file=" body.txt notes.md
expect "Tab" "ulk list --all --" --here --verbose
expect "Tab" "ulk 'live' st" "Start a live agent" "Stop a live agent"
expect_files

shell=fish
start "fish --no-config" "function fish_prompt; echo '> '; end" "source $generated/ulk.fish"
expect "Tab" "ulk live st" start stop
expect "Tab" "ulk li" "live" "Live agent subcommands" "list-working"
expect "Tab" "ulk send a --" "--deferred" "--reply-to" "Print help"
expect "Tab" "ulk new-alarm me 5m --message-file=" body.txt notes.md
expect "Tab" "ulk send help --" --deferred --reply-to
expect "Tab" "ulk list --all --" --here --verbose
expect "Tab" "ulk 'live' st" "start" "stop"
expect "Tab" "ulk live 'st" "start" "stop"
expect_files

finish
