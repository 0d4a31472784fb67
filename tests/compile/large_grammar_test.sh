#!/usr/bin/env bash
# A large grammar compiles with the program under the compiler's default
# limits: the check and the compile are held to a command, or a part of
# one, per constant evaluation, whatever the size of the whole. (What it
# costs is measured by bench/compile.sh, not here.)
#   large_grammar_test.sh COMPILER INCLUDE_DIR
set -uo pipefail
compiler=$1
include=$2
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# COMMANDS OPTIONS: that many commands of that many options each (0
# commands: the options are the root's own).
grammar() {
  local commands=$1 options=$2 c i
  echo '#include "ulk/cmdline/cmdline.hpp"'
  echo 'namespace {'
  for ((c = 0; c < (commands == 0 ? 1 : commands); c++)); do
    echo "constexpr cmdline::Arg args_$c[] = {"
    for ((i = 0; i < options; i++)); do
      echo "  {.id = \"o$i\", .help = \"Option $i\", .long_name = \"option-$i\"},"
    done
    echo "};"
  done
  if ((commands == 0)); then
    echo 'constexpr cmdline::Command root{.name = "big", .args = args_0};'
  else
    echo 'constexpr cmdline::Command subs[] = {'
    for ((c = 0; c < commands; c++)); do echo "  {.name = \"command-$c\", .args = args_$c},"; done
    echo '};'
    echo 'constexpr cmdline::Command root{.name = "big", .subcommands = subs};'
  fi
  echo '}  // namespace'
  echo 'const cmdline::CommandRow& table_root() { return cmdline::compiled<root>.root(); }'
}
for shape in "0 5000" "100 50"; do
  read -r commands options <<<"$shape"
  grammar "$commands" "$options" >"$work/grammar.cpp"
  check "a grammar of $options options in each of $commands commands (0: the root) compiles" \
    "$compiler" -std=c++23 -fsyntax-only -I"$include" "$work/grammar.cpp"
done
finish
