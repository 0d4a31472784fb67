#!/usr/bin/env bash
# The engine's stages, in the order a command line meets them: a file
# includes only its own stage's headers and those of the stages before it,
# so that the folder list reads as the journey and no call runs back up.
#   tests/layout/stages_test.sh SRC_CMDLINE
set -euo pipefail
src=${1:?usage: stages_test.sh SRC_CMDLINE}
declare -A rank=([text]=0 [grammar]=1 [read]=2 [repair]=3 [output]=4 [generate]=5
  [completion]=5 [data]=5 [.]=6)
failures=0
cd "$src"
while IFS= read -r file; do
  stage=${file%%/*}
  [[ $file == */* ]] || stage=.
  if [[ -z ${rank[$stage]+set} ]]; then
    echo "$file: in no stage the engine knows (add its folder here, in its place)"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r included; do
    [[ $included == ulk/* ]] && continue
    if [[ $included != */* ]]; then
      echo "$file includes \"$included\": an include names its stage"
      failures=$((failures + 1))
      continue
    fi
    target=${included%%/*}
    if [[ -z ${rank[$target]+set} ]] || ((rank[$target] > rank[$stage])) ||
      { ((rank[$target] == rank[$stage])) && [[ $target != "$stage" ]]; }; then
      echo "$file includes \"$included\": $target does not come before $stage"
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -path ./include -prune -o \( -name '*.cpp' -o -name '*.hpp' \) -print | sed 's|^\./||' | sort)
((failures == 0)) || { echo "$failures includes out of order"; exit 1; }
echo "every include reaches its own stage or one before it"
