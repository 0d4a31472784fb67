#!/usr/bin/env bash
# The program as Debian hardens programs, checked on the binary itself, in
# either of its forms: position-independent, full RELRO (a read-only
# segment after relocation, and every symbol bound at start), the stack
# protector and fortified calls. The project's build is a static-pie (a PIE
# with no interpreter), whose protections are linked in: hardening-check
# reads them from the symbols a program imports, which a static program has
# none of, so it is asked only for what it can see there (RELRO, BIND_NOW).
# The Debian package links the shared libraries, which hardening-check reads
# whole (but for control-flow protection, which Debian 12's C start files
# do not carry). The grammar's table is compiled with the program and holds
# no pointer: no relocation lands in it, so it stays the read-only bytes the
# compiler wrote.
#   hardening_test.sh PROGRAM [SYMBOLS]
# SYMBOLS: the program's symbols where it is stripped (a package's .debug).
set -uo pipefail
program=$1
symbol_file=${2:-$1}
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"

header=$(readelf -hW "$program")
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
symbols=$(nm "$symbol_file" 2>/dev/null)
check "position-independent (ELF type DYN, flag PIE)" eval \
  "grep -q 'Type: *DYN' <<<\"\$header\" && grep -q 'Flags:.*PIE' <<<\"\$dynamic\""
if grep -q INTERP <<<"$segments"; then
  imported=$(nm -D "$program" 2>/dev/null)
  check "dynamic: the shared C library, as Debian's updates reach it" grep -q 'NEEDED.*libc\.so' \
    <<<"$dynamic"
  check "the stack protector is called (__stack_chk_fail)" grep -q ' U __stack_chk_fail' \
    <<<"$imported"
  check "fortified calls are called (__*_chk)" grep -qE ' U __[a-z]+_chk' <<<"$imported"
  if command -v hardening-check >/dev/null; then
    check "hardening-check passes, control-flow protection aside" \
      hardening-check --quiet --nocfprotection "$program"
  fi
else
  check "static: no interpreter, no shared library needed" eval "! grep -q NEEDED <<<\"\$dynamic\""
  check "the stack protector is linked in (__stack_chk_fail)" grep -q ' T __stack_chk_fail$' \
    <<<"$symbols"
  check "fortified calls are linked in (__*_chk)" grep -qE ' T __[a-z]+_chk$' <<<"$symbols"
  if command -v hardening-check >/dev/null; then
    seen=$(hardening-check "$program" 2>&1)
    check "hardening-check sees read-only relocations" grep -q 'Read-only relocations: yes' <<<"$seen"
    check "hardening-check sees immediate binding" grep -q 'Immediate binding: yes' <<<"$seen"
  fi
fi
check "RELRO: a segment made read-only after relocation" grep -q GNU_RELRO <<<"$segments"
check "full RELRO: bound at start (BIND_NOW)" grep -q 'BIND_NOW' <<<"$dynamic"
check "no stack to execute" eval "grep 'GNU_STACK' <<<\"\$segments\" | grep -qv 'RWE'"
# The table: its place and size, and every relative relocation's place.
table=$(nm -S -C "$symbol_file" 2>/dev/null | grep -m1 ' cmdline::detail::TableOf<.*>::table$')
check "the grammar's compiled table is in the program" test -n "$table"
if [[ -n $table ]]; then
  read -r start size _ <<<"$table"
  # The section it lies in, read from the program (a separate symbol file
  # has its sections without their bytes).
  section=""
  while read -r name address size_of_section; do
    ((16#$start >= 16#$address && 16#$start < 16#$address + 16#$size_of_section)) && section=$name
  done < <(readelf -SW "$program" | sed -n 's/^ *\[ *[0-9]*\] //p' | awk '$3 ~ /^[0-9a-f]+$/ { print $1, $3, $5 }')
  check "the grammar's table is read-only data (in '$section')" test "$section" = .rodata
  landed=0
  while read -r offset _ type _; do
    [[ $type == R_X86_64_RELATIVE ]] || continue
    ((16#$offset >= 16#$start && 16#$offset < 16#$start + 16#$size)) && landed=$((landed + 1))
  done < <(readelf -rW "$program")
  check "no relocation lands in the grammar's table (found $landed)" test "$landed" -eq 0
fi
finish
