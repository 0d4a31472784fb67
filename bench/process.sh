#!/usr/bin/env bash
# Whole-process cost of ulk against /bin/true, in alternating rounds so that
# drift in the machine's speed hits both alike. Prints, per command, the
# median time and its ratio to /bin/true (min, median, max over the rounds),
# then the stripped size of ulk. With ULK_BEFORE naming another build of ulk
# (an earlier commit's), its commands run in the same rounds, for a before
# and after that the machine's drift cannot tell apart.
#   bench/process.sh [ULK] [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail
ulk=${1:-build/src/ulk/ulk}
rounds=${2:-10}
runs=${3:-300}
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commands=("/bin/true" "$ulk hook-check" "$ulk send target from" "$ulk --help")
if [[ -n ${ULK_BEFORE:-} ]]; then
  commands+=("$ULK_BEFORE hook-check" "$ULK_BEFORE send target from" "$ULK_BEFORE --help")
fi
for ((round = 1; round <= rounds; round++)); do
  # Alternate the order from round to round.
  if ((round % 2)); then order=("${commands[@]}"); else order=(); for ((i = ${#commands[@]} - 1; i >= 0; i--)); do order+=("${commands[i]}"); done; fi
  hyperfine -N --warmup 20 --runs "$runs" --style none --export-json "$work/round$round.json" \
    "${order[@]}" >/dev/null 2>&1
done

python3 - "$work" "$rounds" "${commands[@]}" <<'PY'
import json, statistics, sys
work, rounds, commands = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
medians = {c: [] for c in commands}
for r in range(1, rounds + 1):
    for result in json.load(open(f"{work}/round{r}.json"))["results"]:
        medians[result["command"]].append(result["median"])
base = medians["/bin/true"]
print(f"{'command':<44} {'median ms':>9} {'ratio to /bin/true: min':>24} {'median':>7} {'max':>6}")
for c in commands:
    ratios = [m / b for m, b in zip(medians[c], base)]
    print(f"{c:<44} {statistics.median(medians[c]) * 1000:9.3f} {min(ratios):24.3f} "
          f"{statistics.median(ratios):7.3f} {max(ratios):6.3f}")
PY
stripped="$work/ulk.stripped"
strip -o "$stripped" "$ulk"
echo "stripped size of ulk: $(stat -c %s "$stripped") bytes"
