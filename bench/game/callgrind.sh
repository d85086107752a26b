#!/usr/bin/env bash
# Instructions per measured frame of bench_game (frames 600-1200 of the fixture level), counted by
# callgrind: the steady figure on a noisy machine. Needs valgrind; builds nothing.
#   bench/game/callgrind.sh [build/release] [level|length|stacked|renderer]
set -euo pipefail
build=${1:-build/release}
config=${2:-level}
bench="$build/bench/game/bench_game"
if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed (apt-get install valgrind)" >&2
  exit 1
fi
if [[ ! -x $bench ]]; then
  echo "$bench is missing: cmake --build --preset release --target bench_game" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Counting starts and stops inside the measured frames (client requests in bench_game).
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/cg.out" \
  "$bench" --only "$config" >"$out/bench.txt" 2>"$out/valgrind.txt" || {
  cat "$out/valgrind.txt" >&2
  exit 1
}
frames=$(grep -oE '[0-9]+ frames' "$out/bench.txt" | head -1 | cut -d' ' -f1)
total=$(callgrind_annotate "$out/cg.out" 2>/dev/null | grep 'PROGRAM TOTALS' | awk '{gsub(",", "", $1); print $1}')
echo "$config: $((total / frames)) instructions per frame ($total over $frames frames)"
if [[ $config == renderer ]]; then
  # The planning alone: everything RenderSystem::Plan runs, the world poses it brings up to date too.
  plan=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null | grep 'RenderSystem::Plan(' | head -1 |
    awk '{gsub(",", "", $1); print $1}')
  echo "renderer planning: $((plan / frames)) instructions per frame"
fi
if [[ ${CALLGRIND_TOP:-0} -gt 0 ]]; then
  callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null | head -n $((CALLGRIND_TOP + 25))
fi
