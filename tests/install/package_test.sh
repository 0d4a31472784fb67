#!/usr/bin/env bash
# The Debian packages: built from the source package with scripts/package
# (dpkg-buildpackage, in a folder of the build dir), unpacked with dpkg-deb
# -x, checked for their layout, licence and hardening, the unpacked ulk
# run, and lintian quiet (pedantic included) on the source and binaries.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# shellcheck source=../lib/checks.sh
source "$source_dir/tests/lib/checks.sh"

packages=$(ULK_PACKAGE_DIR=$build/package "$source_dir/scripts/package" 2>"$root/build.log") || {
  cat "$root/build.log" >&2
  exit 1
}
program=$(grep '/ulk_[^/]*\.deb$' <<<"$packages")
development=$(grep '/libulk-cli-dev_[^/]*\.deb$' <<<"$packages")
check "two packages: ulk and libulk-cli-dev" test -f "$program" -a -f "$development"

dpkg-deb -x "$program" "$root/program"
dpkg-deb -x "$development" "$root/development"
for file in usr/bin/ulk usr/share/bash-completion/completions/ulk \
  usr/share/zsh/vendor-completions/_ulk usr/share/fish/vendor_completions.d/ulk.fish \
  usr/share/man/man1/ulk.1.gz usr/share/man/man1/ulk-send.1.gz \
  usr/share/man/man1/ulk-live-start.1.gz usr/share/doc/ulk/copyright usr/share/doc/ulk/changelog.gz \
  usr/share/ulk/ulk.grammar.json; do
  check "ulk has $file" test -f "$root/program/$file"
done
check "ulk has no page for a hidden command" test ! -e "$root/program/usr/share/man/man1/ulk-deliver.1.gz"
check "ulk holds nothing for developers" test ! -e "$root/program/usr/include"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for file in usr/include/ulk/cli.hpp usr/include/ulk/records.hpp usr/include/ulk/cmdline/cmdline.hpp \
  "usr/lib/$multiarch/libulk_cli.a" "usr/lib/$multiarch/libulk_cmdline.a" \
  "usr/lib/$multiarch/cmake/ulk/ulkConfig.cmake" "usr/lib/$multiarch/pkgconfig/ulk-cli.pc" \
  usr/share/doc/libulk-cli-dev/copyright; do
  check "libulk-cli-dev has $file" test -f "$root/development/$file"
done
check "libulk-cli-dev holds no program" test ! -e "$root/development/usr/bin"
check "its pkg-config file names /usr itself, which pkg-config leaves out of the flags" \
  grep -qx 'prefix=/usr' "$root/development/usr/lib/$multiarch/pkgconfig/ulk-cli.pc"
check "libulk-cli-dev depends on libutf8proc-dev" eval \
  "dpkg-deb -f '$development' Depends | grep -q libutf8proc-dev"
check "the unpacked ulk runs" test "$("$root/program/usr/bin/ulk" setup x)" = \
  'Setup { id: "x", mode: "listen" }'
check "the packaged page renders" eval \
  "MANWIDTH=80 man -l '$root/program/usr/share/man/man1/ulk-send.1.gz' 2>/dev/null | grep -q 'ulk-send - Send'"
source_package=$(dirname "$program")/$(basename "$program" | sed 's/_[^_]*\.deb$/.dsc/')
check "a source package beside them: $(basename "$source_package")" test -f "$source_package"
lint=$(lintian -I --pedantic --fail-on error "$source_package" "$program" "$development" 2>&1 |
  grep -v 'running with root privileges')
check "lintian, pedantic included, is quiet: ${lint:-none}" test -z "$lint"
check "ulk links the shared libraries, which Debian's updates reach (Depends)" eval \
  "dpkg-deb -f '$program' Depends | grep -q 'libc6' &&
   dpkg-deb -f '$program' Depends | grep -q 'libstdc++6' &&
   dpkg-deb -f '$program' Depends | grep -q 'libutf8proc'"
check "the cases and the goldens ran at the package's build" \
  grep -q '100% tests passed, 0 tests failed out of 105' "$build/package/build.log"
check "the licence is in each package" eval \
  "grep -q '^License: Expat' '$root/program/usr/share/doc/ulk/copyright' &&
   grep -q '^License: Expat' '$root/development/usr/share/doc/libulk-cli-dev/copyright'"
dbgsym=$(ls "$(dirname "$program")"/ulk-dbgsym_*.deb 2>/dev/null | head -1)
if [[ -n $dbgsym ]]; then
  dpkg-deb -x "$dbgsym" "$root/dbgsym"
  symbols=$(find "$root/dbgsym" -name '*.debug' | head -1)
  check "the packaged ulk is hardened" "$source_dir/tests/hardening/hardening_test.sh" \
    "$root/program/usr/bin/ulk" "$symbols"
fi
finish
