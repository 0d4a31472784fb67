#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks that everything lands where
# the tools look for it, then builds and runs a consumer of the library.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/ulk share/bash-completion/completions/ulk share/zsh/site-functions/_ulk \
  share/fish/vendor_completions.d/ulk.fish share/man/man1/ulk.1 share/man/man1/ulk-send.1 \
  share/man/man1/ulk-live-start.1 include/ulk/cli.hpp \
  include/cmdline/cmdline.hpp lib/cmake/ulk/ulkConfig.cmake; do
  [[ -f $prefix/$file ]] || { echo "not installed: $file" >&2; exit 1; }
done
[[ $("$prefix/bin/ulk" setup testid) == 'Setup { id: "testid", mode: "listen" }' ]]
MANPATH=$prefix/share/man MANWIDTH=80 man ulk-send 2>/dev/null | grep -q '^ *ulk-send - Send a message' ||
  { echo "man ulk-send does not show the page under MANPATH" >&2; exit 1; }

cmake -S "$source/examples/consumer" -B "$prefix/consumer-build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer-build" >/dev/null
got=$("$prefix/consumer-build/consumer" live start waffle --period 600)
expected='Live { command: Start { id: "waffle", period: Some(600) } }'
if [[ $got != "$expected" ]]; then
  echo "consumer printed: $got" >&2
  exit 1
fi
echo "1 passed, 0 failed"
