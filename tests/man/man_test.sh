#!/usr/bin/env bash
# The manual pages: one per shown command and none for hidden ones, lint-clean
# under groff and mandoc, a reproducible date, and content that says what
# the grammar says (every description and default that help shows).
#   man_test.sh MAN_DIR ULK
set -uo pipefail
man_dir=$(cd "$1" && pwd)
ulk=$2
# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"
silent() { [[ -z $("$@" 2>&1) ]]; }

pages=("$man_dir"/*.1)
check "33 pages: ulk, 16 shown commands, live's 16 (found ${#pages[@]})" test "${#pages[@]}" -eq 33
for page in ulk ulk-send ulk-live ulk-live-start ulk-new-alarm; do
  check "$page.1 exists" test -f "$man_dir/$page.1"
done
for hidden in ulk-deliver ulk-hook-check ulk-_psyche-wrapper; do
  check "no page for the hidden $hidden" test ! -e "$man_dir/$hidden.1"
done

for page in "${pages[@]}"; do
  check "groff -ww is silent on $(basename "$page")" silent groff -ww -man -Tutf8 -z "$page"
done
check "mandoc -Tlint is silent on every page" silent mandoc -Tlint "${pages[@]}"

# Rendered wide enough not to wrap, each page says, for every argument and
# option, the description and default that help gives.
for command in "send" "poll" "new-alarm" "live start" "live signoff" "list"; do
  page=$man_dir/ulk-${command// /-}.1
  rendered=$(MANWIDTH=1000 man -l "$page" 2>/dev/null | sed 's/^ *//')
  # shellcheck disable=SC2086
  help=$(COLUMNS=1000 "$ulk" $command --help)
  while IFS= read -r description; do
    check "ulk-${command// /-}.1 says: $description" grep -qF -- "$description" <<<"$rendered"
  done < <(sed -n '/^Arguments:/,$p' <<<"$help" | grep -E '^  ' | sed -E 's/^ +[^ ].*[^ ]  +//; t; d')
  about=$("$ulk" $command --help | head -1)
  check "ulk-${command// /-}.1 describes: $about" grep -qF -- "$about" <<<"$rendered"
  check "ulk-${command// /-}.1 has every section" eval \
    "grep -q '^NAME' <<<\"\$(man -l '$page' 2>/dev/null)\"; for s in SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' 'SEE ALSO'; do grep -q \"^\$s\" <<<\"\$(MANWIDTH=80 man -l '$page' 2>/dev/null)\" || exit 1; done"
done
rendered=$(MANWIDTH=80 man -l "$man_dir/ulk.1" 2>/dev/null)
for section in ENVIRONMENT COMMANDS; do
  check "ulk.1 has $section" grep -q "^$section" <<<"$rendered"
done
check "ulk.1 refers to ulk-live(1)" grep -q 'ulk-live(1)' <<<"$rendered"
check "identifiers are not hyphenated" eval '! grep -q "‐" <<<"$(MANWIDTH=60 man -l "$man_dir/ulk-live-psyche-download.1" 2>/dev/null)"'

# NAME, which whatis and apropos show, never leaves a parenthesis open.
for page in "${pages[@]}"; do
  name=$(sed -n '/^\.SH NAME/,/^\.SH/{/^\.SH/d;p}' "$page" | tr '\n' ' ')
  opened=${name//[^(]/}
  closed=${name//[^)]/}
  check "NAME of $(basename "$page") closes its parentheses" test "${#opened}" -eq "${#closed}"
done

# What the pages say of each other: ulk.1 lists the commands ulk --help
# lists (no hidden one), every page named anywhere exists, and each page
# below the root names its parent under SEE ALSO.
listed=$(MANWIDTH=200 man -l "$man_dir/ulk.1" 2>/dev/null | sed -n '/^COMMANDS/,/^[A-Z]/p' |
  grep -oE '^ +ulk-[a-z-]+\(1\)' | sed -E 's/^ +ulk-//; s/\(1\)//' | tr '\n' ' ')
helped=$(COLUMNS=200 "$ulk" --help | sed -n '/^Commands:/,/^$/p' | grep -oE '^  [a-z-]+' |
  grep -vx '  help' | sed 's/^  //' | tr '\n' ' ')
check "ulk.1 lists the commands of ulk --help: '$listed'" test "$listed" = "$helped"
for named in $(cat "${pages[@]}" | grep -oE 'ulk(\\-[a-z]+)+' | sed 's/\\-/-/g' | sort -u); do
  check "$named(1), named in a page, is a page" test -f "$man_dir/$named.1"
done
for page in "${pages[@]}"; do
  name=$(basename "$page" .1)
  [[ $name == ulk ]] && continue
  parent=ulk
  [[ $name == ulk-live-* ]] && parent=ulk-live
  check "$name.1 names its parent $parent(1) under SEE ALSO" eval \
    "MANWIDTH=200 man -l '$page' 2>/dev/null | sed -n '/^SEE ALSO/,/^[^ ]/p' | grep -q '$parent(1)'"
done
# NAME is the about text's first sentence, as help's first line begins.
for command in "send" "list" "live" "live pick-spec" "new-alarm"; do
  page=$man_dir/ulk-${command// /-}.1
  about=$("$ulk" $command --help | sed '/^$/q' | tr '\n' ' ' | sed 's/ *$//')
  name=$(MANWIDTH=1000 man -l "$page" 2>/dev/null | sed -n '/^NAME/{n;p}' | sed -E 's/^ +[^ ]+ - //')
  check "NAME of ulk-${command// /-}.1 is the first sentence of: $about" eval \
    "[[ \"\$about\" == \"\$name\"* && ( \"\$about\" == \"\$name\" || \"\${about:\${#name}:2}\" == '. ' ) ]]"
done

# The date is SOURCE_DATE_EPOCH's, not the clock's; the pages installed
# are what ulk answers for each (ULK_GRAMMAR=pages lists them).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=86400 ULK_GRAMMAR=man "$ulk" >"$work/ulk.1"
check "SOURCE_DATE_EPOCH sets the date" grep -q '^\.TH ULK 1 "1970-01-02"' "$work/ulk.1"
listed=$(ULK_GRAMMAR=pages "$ulk" | cut -d' ' -f1 | sort | tr '\n' ' ')
check "ULK_GRAMMAR=pages lists the pages built" \
  test "$listed" = "$(cd "$man_dir" && ls ./*.1* | sed 's|^\./||; s|\.gz$||' | sort | tr '\n' ' ')"
while read -r file words; do
  [[ -f $man_dir/$file ]] || continue
  # shellcheck disable=SC2086
  check "ULK_GRAMMAR=man ulk $words is $file" \
    cmp -s <(ULK_GRAMMAR=man "$ulk" $words | sed 2d) <(sed 2d "$man_dir/$file")
done < <(ULK_GRAMMAR=pages "$ulk")

finish
