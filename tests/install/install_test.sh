#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that everything lands
# where the tools look for it; then consumes the front end every usual way:
# find_package (with no C++ standard set by the consumer), pkg-config, and
# a source tree taken in with add_subdirectory.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# shellcheck source=../lib/checks.sh
source "$source_dir/tests/lib/checks.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed" >&2; exit 1; }
for file in bin/ulk share/bash-completion/completions/ulk share/zsh/site-functions/_ulk \
  share/fish/vendor_completions.d/ulk.fish share/man/man1/ulk.1 share/man/man1/ulk-send.1 \
  share/man/man1/ulk-live-start.1 include/ulk/cli.hpp include/ulk/cmdline/cmdline.hpp \
  lib/libulk_cli.a lib/libulk_cmdline.a lib/cmake/ulk/ulkConfig.cmake lib/pkgconfig/ulk-cli.pc; do
  check "installed: $file" test -f "$prefix/$file"
done
check "no header at the top of include/ but ulk/" test "$(ls "$prefix/include")" = ulk
check "ulk runs" test "$("$prefix/bin/ulk" setup testid)" = 'Setup { id: "testid", mode: "listen" }'
check "man ulk-send shows the page under MANPATH" eval \
  "MANPATH='$prefix/share/man' MANWIDTH=80 man ulk-send 2>/dev/null | grep -q '^ *ulk-send - Send a message'"
check "no empty \$<LINK_ONLY:> in the link interface" eval \
  "! grep -q 'LINK_ONLY:>' '$prefix/lib/cmake/ulk/ulkTargets.cmake'"

# find_package, and the two examples people copy.
for example in consumer dispatch; do
  cmake -S "$source_dir/examples/$example" -B "$prefix/$example-build" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" >"$prefix/$example.log" 2>&1 &&
    cmake --build "$prefix/$example-build" >>"$prefix/$example.log" 2>&1
  check "examples/$example builds against the installed package" test -x "$prefix/$example-build/$example"
  [[ -x $prefix/$example-build/$example ]] || cat "$prefix/$example.log" >&2
done
# ulk serves its commands as MCP tools when ULK_MCP asks.
check "the installed ulk serves its commands as MCP tools" eval \
  "printf '%s\n' '{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/list\"}' |
   ULK_MCP=stdio '$prefix/bin/ulk' | grep -q '\"name\":\"live_start\"'"
# Debian's own files are the packages' alone.
check "no Debian-only files under a prefix" eval \
  "test ! -e '$prefix/share/lintian' -a ! -e '$prefix/share/doc'"
check "the installed grammar document is the program's own" eval \
  "ULK_GRAMMAR=json '$prefix/bin/ulk' | cmp -s - '$prefix/share/ulk/ulk.grammar.json'"
consumer=$prefix/consumer-build/consumer
check "the consumer prints the record" test "$("$consumer" live start waffle --period 600)" = \
  'Live { command: Start { id: "waffle", period: Some(600) } }'
check "the consumer answers --help on stdout with status 0" eval \
  "'$consumer' --help 2>/dev/null | grep -q '^Usage: consumer'"
check "the consumer answers --version on stdout with status 0" eval \
  "test \"\$('$consumer' --version 2>/dev/null)\" = 'ulk 1.10.22'"
check "the consumer reports a usage error with status 2" eval \
  "'$consumer' sned >/dev/null 2>&1; test \$? -eq 2"
check "the dispatch example runs each family's handler" eval \
  "test \"\$('$prefix/dispatch-build/dispatch' send bob)\" = 'messaging: Send { target: \"bob\", from: None, reply_to: None, deferred: false }' &&
   test \"\$('$prefix/dispatch-build/dispatch' live stop --all)\" = 'live agents: Stop { id: None, all: true }'"

# Started under the name ulk, the dispatch example shows help, version and
# every error byte for byte as ulk does, colour and width included: the
# golden cases, but for those that print a record (which dispatch runs).
mkdir -p "$prefix/as-ulk"
ln -s "$prefix/dispatch-build/dispatch" "$prefix/as-ulk/ulk"
for case_dir in "$source_dir"/tests/golden/cases/*/; do
  [[ $(basename "$case_dir") == record_* ]] && continue
  check "dispatch as ulk: $(basename "$case_dir")" eval \
    "'$source_dir/tests/golden/run.sh' '$prefix/as-ulk/ulk' '$case_dir' >/dev/null"
done

# Its completion offers the perches it knows, where ulk offers none.
dispatch_shim=$(ULK_COMPLETE=bash "$prefix/dispatch-build/dispatch")
offered=$(bash --norc --noprofile -c 'eval "$1"; COMP_LINE="dispatch send "; COMP_POINT=${#COMP_LINE}
  _dispatch; printf "%s " "${COMPREPLY[@]}"' _ "$dispatch_shim")
check "dispatch send <TAB> offers its perches: '$offered'" test "$offered" = "alice bob carol "
check "dispatch --reply-to=<TAB> offers them too" eval \
  "ULK_COMPLETE=zsh '$prefix/dispatch-build/dispatch' -- dispatch send x --reply-to=b | tr '\\0' '\\n' | grep -qx -- --reply-to=bob"

# A consumer on a machine without utf8proc is told so, not stopped.
mkdir -p "$prefix/quiet"
cat >"$prefix/quiet/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(quiet LANGUAGES CXX)
find_package(ulk QUIET)
message(STATUS "ulk_FOUND=${ulk_FOUND}")
CMAKE
quiet=$(cmake -S "$prefix/quiet" -B "$prefix/quiet/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_IGNORE_PREFIX_PATH="/usr;/usr/local;/" 2>&1)
check "find_package(ulk QUIET) without utf8proc: configured, ulk_FOUND false" \
  grep -q 'ulk_FOUND=0' <<<"$quiet"

# pkg-config, as the README shows it.
flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs ulk-cli)
# shellcheck disable=SC2086
c++ -std=c++23 "$source_dir/examples/consumer/main.cpp" $flags -o "$prefix/pkg-consumer" 2>"$prefix/pkg.log"
check "pkg-config gives what a plain c++ command needs" test -x "$prefix/pkg-consumer"
[[ -x $prefix/pkg-consumer ]] || cat "$prefix/pkg.log" >&2
check "the pkg-config build runs" test "$("$prefix/pkg-consumer" setup x 2>/dev/null)" = \
  'Setup { id: "x", mode: "listen" }'

# The README's guide to a grammar of one's own, as it stands there.
sed -n '/<!-- guide:begin -->/,/<!-- guide:end -->/p' "$source_dir/README.md" | sed '1,2d;$d' | sed '$d' \
  >"$prefix/notes.cpp"
# shellcheck disable=SC2086
c++ -std=c++23 -Wall -Wextra -Werror "$prefix/notes.cpp" $flags -o "$prefix/notes" 2>"$prefix/notes.log"
check "the README's own-grammar guide builds" test -x "$prefix/notes"
[[ -x $prefix/notes ]] || cat "$prefix/notes.log" >&2
mkdir -p "$prefix/notes-run"
check "and runs as it says" eval \
  "cd '$prefix/notes-run' &&
   test \"\$('$prefix/notes' add 'buy milk' --tag home)\" = 'noted: buy milk [home]' &&
   test \"\$('$prefix/notes' list --limit 1)\" = 'buy milk [home]' &&
   '$prefix/notes' add 'call bob' >/dev/null &&
   test \"\$('$prefix/notes' list --reverse --limit 1)\" = 'call bob' &&
   test \"\$('$prefix/notes' ls --max 1 2>deprecated.err)\" = 'buy milk [home]' &&
   grep -q \"'--max' is deprecated; use '--limit'\" deprecated.err &&
   test \"\$('$prefix/notes' list --reverse --no-reverse --limit 1)\" = 'buy milk [home]' &&
   test \"\$(NOTES_COMPLETE=bash '$prefix/notes' -- 'notes list --no-r' | tr '\\0' ' ')\" = ' --no-reverse ' &&
   test \"\$(NOTES_COMPLETE=bash '$prefix/notes' -- 'notes add x --tag ' | tr '\\0' ' ')\" = ' home work ' &&
   test \"\$(NOTES_COMPLETE=bash '$prefix/notes' -- 'notes list --format ' | tr '\\0' ' ')\" = ' text json ' &&
   ! '$prefix/notes' add --bogus x 2>/dev/null &&
   ! '$prefix/notes' list --limit 0 2>limit.err && grep -q 'a whole number from 1 to 100 is expected' limit.err"
check "its global options, variable, requirement and heading work as it says" eval \
  "cd '$prefix/notes-run' &&
   test \"\$('$prefix/notes' -v add tea --file other.txt)\" = 'noted: tea (in other.txt)' &&
   test \"\$('$prefix/notes' --file=other.txt list -v | tail -n 1)\" = '1 of 1 in other.txt' &&
   test \"\$(NOTES_FILE=other.txt '$prefix/notes' list)\" = tea &&
   test \"\$(NOTES_FILE=other.txt '$prefix/notes' list --file notes.txt --limit 1)\" = 'buy milk [home]' &&
   ! '$prefix/notes' add x --priority 2 2>needs.err &&
   grep -q \"'--priority <N>' requires '--tag <TAG>'\" needs.err &&
   test \"\$('$prefix/notes' add x --priority 2 --tag work --file p.txt)\" = 'noted: x [work] !2' &&
   '$prefix/notes' list --help | grep -q '^Output:' &&
   '$prefix/notes' list --help | grep -q '^Global options:' &&
   '$prefix/notes' --help | grep -q 'env: NOTES_FILE' &&
   test \"\$(NOTES_COMPLETE=bash '$prefix/notes' -- 'notes list --fi' | tr '\\0' ' ')\" = ' --file ' &&
   NOTES_GRAMMAR=json '$prefix/notes' | grep -q '\"env\": \"NOTES_FILE\"' &&
   NOTES_GRAMMAR=schema '$prefix/notes' add | grep -q '\"file\": {' &&
   NOTES_GRAMMAR=tools '$prefix/notes' | grep -q '\"verbose\": {' &&
   NOTES_GRAMMAR=man '$prefix/notes' list | grep -q '^.SH \"GLOBAL OPTIONS\"'"
check "its commands are MCP tools that run it" eval \
  "cd '$prefix/notes-run' &&
   printf '%s\n' '{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"add\",\"arguments\":{\"text\":\"eggs\"}}}' |
   NOTES_MCP=stdio '$prefix/notes' | grep -q 'noted: eggs' && grep -qx eggs notes.txt"
check "and an MCP call sets a global option" eval \
  "cd '$prefix/notes-run' &&
   printf '%s\n' '{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"add\",\"arguments\":{\"text\":\"jam\",\"file\":\"mcp.txt\",\"verbose\":1}}}' |
   NOTES_MCP=stdio '$prefix/notes' | grep -q 'noted: jam (in mcp.txt)' && grep -qx jam mcp.txt"

# And with CMake, as the README shows it: its manual pages written by the
# program and installed under man1 of its own prefix.
mkdir -p "$prefix/notes-cmake"
cp "$prefix/notes.cpp" "$prefix/notes-cmake/"
sed -n '/^    find_package(ulk REQUIRED)/,/^    install(TARGETS notes)/p' "$source_dir/README.md" |
  sed 's/^    //' >"$prefix/notes-cmake/body.cmake"
{
  echo 'cmake_minimum_required(VERSION 3.25)'
  echo 'project(notes LANGUAGES CXX)'
  cat "$prefix/notes-cmake/body.cmake"
} >"$prefix/notes-cmake/CMakeLists.txt"
cmake -S "$prefix/notes-cmake" -B "$prefix/notes-cmake/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix/notes-prefix" \
  >"$prefix/notes-cmake.log" 2>&1 &&
  cmake --build "$prefix/notes-cmake/build" >>"$prefix/notes-cmake.log" 2>&1 &&
  cmake --install "$prefix/notes-cmake/build" >>"$prefix/notes-cmake.log" 2>&1
check "the guide builds and installs with CMake and ulk_add_manual" \
  test -x "$prefix/notes-prefix/bin/notes"
[[ -x $prefix/notes-prefix/bin/notes ]] || cat "$prefix/notes-cmake.log" >&2
check "and its completions where each shell looks" eval \
  "test -f '$prefix/notes-prefix/share/bash-completion/completions/notes' &&
   test -f '$prefix/notes-prefix/share/zsh/site-functions/_notes' &&
   test -f '$prefix/notes-prefix/share/fish/vendor_completions.d/notes.fish'"
check "its manual pages are where man finds them" eval \
  "MANPATH='$prefix/notes-prefix/share/man' MANWIDTH=200 man notes-list 2>/dev/null |
   grep -q 'possible values: text, json' &&
   test \"\$(ls '$prefix/notes-prefix/share/man/man1' | tr '\\n' ' ')\" = 'notes-add.1 notes-list.1 notes.1 '"

# Below C++23 the headers say what they need, not a compiler's riddle.
# shellcheck disable=SC2086
old_standard=$(c++ -std=c++20 -fsyntax-only -x c++ - $flags <<<'#include <ulk/cli.hpp>' 2>&1)
check "below C++23 the headers ask for it" grep -q 'needs C++23' <<<"$old_standard"
check "and say nothing else" test "$(grep -c 'error:' <<<"$old_standard")" -le 2

# The source tree as a subproject (add_subdirectory, as FetchContent does).
# Its whole build: the consumer's programs and the guide's pages, by
# ulk_add_manual called from the consumer's own directory.
cmake -S "$source_dir/tests/install/subproject" -B "$prefix/sub-build" -G Ninja \
  -DULK_SOURCE_DIR="$source_dir" -DNOTES_SOURCE="$prefix/notes.cpp" \
  -DCMAKE_INSTALL_PREFIX="$prefix/sub-prefix" >"$prefix/sub.log" 2>&1 &&
  cmake --build "$prefix/sub-build" >>"$prefix/sub.log" 2>&1 &&
  cmake --install "$prefix/sub-build" >>"$prefix/sub.log" 2>&1
check "the dispatch example builds with ulk as a subproject" test -x "$prefix/sub-build/dispatch"
[[ -x $prefix/sub-build/dispatch ]] || cat "$prefix/sub.log" >&2
check "the subproject's dispatch runs" test "$("$prefix/sub-build/dispatch" setup x)" = \
  'inbox: Setup { id: "x", mode: "listen" }'
check "a subproject's program gets its manual pages from ulk_add_manual" \
  test "$(ls "$prefix/sub-prefix/share/man/man1" 2>/dev/null | tr '\n' ' ')" = \
  'notes-add.1 notes-list.1 notes.1 '
check "as a subproject ulk builds none of its own programs" \
  test ! -e "$prefix/sub-build/ulk/src/ulk/ulk" -a ! -e "$prefix/sub-build/ulk/src/gen/ulk-gen"
check "and installs nothing of its own" \
  test "$(cd "$prefix/sub-prefix" && find . -type f | sort | tr '\n' ' ')" = \
  './bin/notes ./share/bash-completion/completions/notes ./share/fish/vendor_completions.d/notes.fish ./share/man/man1/notes-add.1 ./share/man/man1/notes-list.1 ./share/man/man1/notes.1 ./share/zsh/site-functions/_notes '
check "a subproject's program gets its completions from ulk_add_completions, run by name" eval \
  "grep -q 'NOTES_COMPLETE=bash notes -- ' '$prefix/sub-prefix/share/bash-completion/completions/notes' &&
   grep -q 'compdef' '$prefix/sub-prefix/share/zsh/site-functions/_notes' &&
   grep -q 'complete -c notes' '$prefix/sub-prefix/share/fish/vendor_completions.d/notes.fish'"
finish
