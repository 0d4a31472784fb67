# Shared by the tests that drive a real interactive shell on a terminal
# that tmux provides. Set `work` (a folder of the test's own, holding bin/
# and here/) before sourcing; `session_env` may add VAR=value words to the
# shell's otherwise empty environment. `socket` names the current session.
socket=""
sockets=()
session_env=${session_env:-}
trap 'for s in "${sockets[@]}"; do tmux -L "$s" kill-server 2>/dev/null; done; rm -rf "$work"' EXIT

start() {  # shell, then the lines that set it up
  # A server of its own for each shell: a server being killed can still
  # answer a new session for a moment.
  socket=shell-session-$$-${#sockets[@]}
  sockets+=("$socket")
  tmux -L "$socket" new-session -d -x 160 -y 50 -c "$work/here" \
    "env -i HOME=$work TERM=xterm $session_env PATH=$work/bin:/usr/bin:/bin $1"
  sleep 0.5
  local line
  for line in "${@:2}" "echo set-up-done"; do
    tmux -L "$socket" send-keys -l "$line" && tmux -L "$socket" send-keys Enter
  done
  # Until the set-up has run, a key could interrupt it (compinit is slow).
  for _ in $(seq 100); do
    [[ $(tmux -L "$socket" capture-pane -p) == *$'\nset-up-done'* ]] && return 0
    sleep 0.1
  done
}
