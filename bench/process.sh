#!/usr/bin/env bash
# Whole-process cost of ulk against its floor: a C program and a C++ program
# built as ulk is (static-pie, full RELRO, stack protector, fortified calls)
# that print the same line, the C one with one write(2) and nothing else,
# and a parser made for ulk's grammar alone (its compiled table, the parse
# the case lines need, the record rendered, one write; no tips, no help)
# (bench/floor/); and the fair peers (CLI11, cxxopts with and without its
# regex, Boost.Program_options) each as a whole program written for it
# that builds only the command named. Commands run in alternating rounds, so that drift in the
# machine's speed hits all alike. Prints, per command, the median CPU time
# (user and system) of a run and its ratio to the C floor's for the same
# line (min, median, max over the rounds), its instructions (callgrind:
# exact, whatever the load) and its minor page faults (median of 21 runs);
# then the stripped size of ulk. With ULK_BEFORE naming another build of
# ulk (an earlier commit's), its commands run in the same rounds, for a
# before and after that the machine's drift cannot tell apart.
#   bench/process.sh [ULK] [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail
ulk=${1:-build/src/ulk/ulk}
rounds=${2:-10}
runs=${3:-300}
for tool in hyperfine valgrind /usr/bin/time gcc g++; do
  command -v "$tool" >/dev/null ||
    { echo "needs $tool (apt-get install hyperfine valgrind time g++)" >&2; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hardened=(-Os -fPIE -fstack-protector-strong -D_FORTIFY_SOURCE=2 -static-pie -Wl,-z,relro,-z,now)
gcc "${hardened[@]}" "$here/floor/floor.c" -o "$work/floor-c"
g++ -std=c++23 "${hardened[@]}" "$here/floor/floor_string.cpp" -o "$work/floor-c++"
g++ -std=c++23 "${hardened[@]}" -I"$here/../src/cmdline/include" -I"$here/../src/cli/include" \
  -I"$here/../src/cli" "$here/floor/floor_parser.cpp" -o "$work/floor-parser"

# The fair peers as whole programs (floor/peer_process.cpp): each knows
# send, poll and gsd-setup and builds only the one named, hardened and
# static-pie as ulk is; cxxopts also in its regex-free form.
peer() {  # name, defines...
  local name=$1
  shift
  g++ -std=c++23 "${hardened[@]}" "$@" "$here/floor/peer_process.cpp" -o "$work/peer-$name" \
    -l:libboost_program_options.a
}
peer cxxopts -DPEER_CXXOPTS
peer cxxopts-no-regex -DPEER_CXXOPTS -DCXXOPTS_NO_REGEX
peer cli11 -DPEER_CLI11
peer boost -DPEER_BOOST
peer_lines=("send target from" "gsd-setup" "poll myid")

# Each command with the C floor's command for the same line.
commands=("$work/floor-c hook-check" "$work/floor-c send target from"
  "$work/floor-c gsd-setup" "$work/floor-c poll myid"
  "$work/floor-c++ hook-check" "$work/floor-c++ send target from"
  "$work/floor-parser hook-check" "$work/floor-parser send target from"
  "$ulk hook-check" "$ulk send target from" "$ulk gsd-setup" "$ulk poll myid" "$ulk --help")
for name in cxxopts cxxopts-no-regex cli11 boost; do
  for line in "${peer_lines[@]}"; do commands+=("$work/peer-$name $line"); done
done
if [[ -n ${ULK_BEFORE:-} ]]; then
  commands+=("$ULK_BEFORE hook-check" "$ULK_BEFORE send target from" "$ULK_BEFORE --help")
fi
for ((round = 1; round <= rounds; round++)); do
  # Alternate the order from round to round.
  if ((round % 2)); then order=("${commands[@]}"); else order=(); for ((i = ${#commands[@]} - 1; i >= 0; i--)); do order+=("${commands[i]}"); done; fi
  hyperfine -N --warmup 20 --runs "$runs" --style none --export-json "$work/round$round.json" \
    "${order[@]}" >/dev/null 2>&1
done

for command in "${commands[@]}"; do
  # shellcheck disable=SC2086
  instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null $command 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  faults=$(for _ in $(seq 21); do
    # shellcheck disable=SC2086
    /usr/bin/time -f %R $command 2>&1 >/dev/null | tail -1
  done | sort -n | sed -n 11p)
  printf '%s\t%s\t%s\n' "$command" "$instructions" "$faults" >>"$work/counts.tsv"
done

python3 - "$work" "$rounds" "$work/floor-c" "${commands[@]}" <<'PY'
import json, statistics, sys
work, rounds, floor, commands = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
cpu = {c: [] for c in commands}
for r in range(1, rounds + 1):
    for result in json.load(open(f"{work}/round{r}.json"))["results"]:
        cpu[result["command"]].append(result["user"] + result["system"])
counts = {}
for line in open(f"{work}/counts.tsv"):
    command, instructions, faults = line.rstrip("\n").split("\t")
    counts[command] = (int(instructions), int(faults))
def floor_of(command):
    words = command.split(" ", 1)
    return f"{floor} {words[1] if len(words) > 1 else ''}".strip()
print(f"{'command':<46} {'cpu ms':>7} {'cpu / C floor: min':>19} {'median':>7} {'max':>6}"
      f" {'instructions':>13} {'/ C floor':>9} {'faults':>7}")
for c in commands:
    base = cpu.get(floor_of(c))
    ratios = [m / b for m, b in zip(cpu[c], base)] if base else []
    instructions, faults = counts[c]
    floor_instructions = counts.get(floor_of(c), (0, 0))[0]
    shown = c.replace(work + "/", "")
    spread = (f"{min(ratios):19.3f} {statistics.median(ratios):7.3f} {max(ratios):6.3f}"
              if ratios else f"{'-':>19} {'-':>7} {'-':>6}")
    per_floor = f"{instructions / floor_instructions:9.2f}" if floor_instructions else f"{'-':>9}"
    print(f"{shown:<46} {statistics.median(cpu[c]) * 1000:7.3f} {spread}"
          f" {instructions:13,} {per_floor} {faults:7}")
PY
stripped="$work/ulk.stripped"
strip -o "$stripped" "$ulk"
echo "stripped size of ulk: $(stat -c %s "$stripped") bytes"

# Every pointer in constant data is a relocation at each start of a
# static-pie (about 13 instructions each) and dirties its page: how many
# each program has, and which of ulk's symbols that the C++ floor lacks hold
# the most.
python3 - "$ulk" "$work/floor-c" "$work/floor-c++" "$work/floor-parser" <<'PY'
import bisect, collections, subprocess, sys
def relative(binary):
    listed = subprocess.run(["readelf", "-rW", binary], capture_output=True, text=True).stdout
    return [int(fields[0], 16) for fields in map(str.split, listed.splitlines())
            if len(fields) > 2 and fields[2] == "R_X86_64_RELATIVE"]
def holders(binary):
    listed = subprocess.run(["nm", "-S", "-C", "--defined-only", binary],
                            capture_output=True, text=True).stdout
    # Lines without a size (and all of a stripped program) name no range.
    symbols = sorted((int(fields[0], 16), int(fields[1], 16), fields[3])
                     for fields in (line.split(" ", 3) for line in listed.splitlines())
                     if len(fields) == 4)
    starts = [symbol[0] for symbol in symbols]
    held = collections.Counter()
    for offset in relative(binary):
        i = bisect.bisect_right(starts, offset) - 1
        inside = i >= 0 and offset < symbols[i][0] + max(symbols[i][1], 1)
        held[symbols[i][2] if inside else "(no symbol)"] += 1
    return held
ulk, floor_c, floor_cxx = sys.argv[1:4]
held = {binary: holders(binary) for binary in (floor_c, floor_cxx, sys.argv[4], ulk)}
for binary, counts in held.items():
    print(f"relative relocations of {binary.rsplit('/', 1)[-1]}: {sum(counts.values()):,}")
own = [(name, count) for name, count in held[ulk].most_common() if name not in held[floor_cxx]]
print(f"held by symbols the C++ floor lacks: {sum(count for _, count in own):,}")
for name, count in own[:12]:
    print(f"{count:6} {name[:100]}")
PY

# Every case line, ulk against the floor parser: instructions (callgrind,
# the same environment for both) and their ratio.
count() {  # program, words...
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "case line: ulk instructions, floor parser's, ratio"
python3 - "$here/../tests/cli_parse/cases.cpp" <<'PY' >"$work/lines"
import ast, re, sys
for line in re.findall(r'(?:parse_as|parse_command)\(\{([^}]*)\}', open(sys.argv[1]).read()):
    print("\x1f".join(ast.literal_eval("[" + line + "]")[1:]))
PY
while IFS=$'\x1f' read -r -a words; do
  ours=$(count "$ulk" "${words[@]}")
  floor=$(count "$work/floor-parser" "${words[@]}")
  python3 -c "import sys; print(f'{sys.argv[1]:<44} {int(sys.argv[2]):8,} {int(sys.argv[3]):8,} {int(sys.argv[2]) / int(sys.argv[3]):6.2f}')" \
    "${words[*]}" "$ours" "$floor"
done <"$work/lines"
