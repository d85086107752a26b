#!/usr/bin/env bash
# Plays levels with the level bot under the sanitizer build, in parallel, each play twice with the
# same seed and frame time, and compares the two event traces:
#   scripts/soak.sh N [--jobs J] [--style skilled|careless|hider]
# N plays in all, spread over every level of the catalogue, seeds 1, 2, 3, ... and three frame
# times (1/30, 1/45, 1/60 s). At most 5 plays run at once (default 4). Prints the plays, wins,
# fails, plays that ran out of time, sanitizer reports and plays whose two traces differ, and keeps
# every finding's log in build/soak/. Exits 1 when anything but wins and fails was seen.
#
# One play is the function play_once below; to soak with another player, change only it.
set -euo pipefail
cd "$(dirname "$0")/.."

plays=${1:-}
[[ "$plays" =~ ^[0-9]+$ ]] && [ "$plays" -gt 0 ] || { echo "usage: scripts/soak.sh N [--jobs J] [--style S]" >&2; exit 1; }
shift
jobs=4
style=skilled
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --style) style=$2; shift 2 ;;
    *) echo "soak.sh: unknown option '$1'" >&2; exit 1 ;;
  esac
done
[ "$jobs" -ge 1 ] && [ "$jobs" -le 5 ] || { echo "soak.sh: --jobs must be 1 to 5 (the machine is shared)" >&2; exit 1; }

# SOAK_BIN plays a bagdash built elsewhere (a copy, while the build folder is busy).
bin=${SOAK_BIN:-}
if [ -z "$bin" ]; then
  bash scripts/setup.sh
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j "$jobs" --target bagdash
  bin=$PWD/build/ci/bin/bagdash
fi
out=${SOAK_OUT:-build/soak}
rm -rf "$out" && mkdir -p "$out/runs"

# The catalogue's entries in play order, entry 0 (outside the progression) left out, each once.
mapfile -t levels < <(grep -o '"levels/[^"]*"' content/levels/catalogue.json | tr -d '"' | sed 's|^levels/||' |
                      tail -n +2 | awk '!seen[$0]++')
[ ${#levels[@]} -gt 0 ] || { echo "soak.sh: no levels in content/levels/catalogue.json" >&2; exit 1; }
frame_times=(0.0333333 0.0222222 0.0166667)

# play_once LEVEL SEED DT TRACE: one play; prints the bot's one-line summary.
play_once() {
  "$bin" bot --content "$content" --level "$1" --seed "$2" --dt "$3" --style "$style" --trace "$4"
}
export -f play_once
content=$PWD/content
export bin style content

# One job: the play twice, then one line "ending sanitizer same-trace" for the tally.
one_job() {
  local index=$1 level=$2 seed=$3 dt=$4 dir="$out/runs/$1"
  mkdir -p "$dir"
  local ending="error" sanitizer=0 same=1
  for pass in a b; do
    if play_once "$level" "$seed" "$dt" "$dir/trace-$pass.jsonl" >"$dir/out-$pass.txt" 2>"$dir/err-$pass.txt"; then :; fi
    if [ -s "$dir/err-$pass.txt" ] &&
       grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$dir/err-$pass.txt"; then
      sanitizer=1
    fi
  done
  if ! cmp -s "$dir/trace-a.jsonl" "$dir/trace-b.jsonl" || ! cmp -s "$dir/out-a.txt" "$dir/out-b.txt"; then same=0; fi
  # "Level3 seed 5 skilled: won at the top, stairs ..." or "...: lost: caught, ..." or "...: timed out, ..."
  case "$(sed -n 's/^[^:]*: \([^,]*\),.*/\1/p' "$dir/out-a.txt" | head -1)" in
    won*) ending=won ;;
    lost*) ending=failed ;;
    "timed out") ending=timedout ;;
    *) ending=error ;;
  esac
  echo "$ending $sanitizer $same $level $seed $dt"
  # Only findings keep their logs.
  if [ "$sanitizer" = 0 ] && [ "$same" = 1 ] && { [ "$ending" = won ] || [ "$ending" = failed ]; }; then rm -rf "$dir"; fi
}
export -f one_job
export out

start=$(date +%s)
for ((i = 0; i < plays; i++)); do
  level=${levels[$((i % ${#levels[@]}))]}
  round=$((i / ${#levels[@]}))
  echo "$i $level $((round + 1)) ${frame_times[$((round % ${#frame_times[@]}))]}"
done | xargs -P "$jobs" -L 1 bash -c 'one_job "$@"' _ >"$out/results.txt"

count() { awk -v f="$1" -v v="$2" '$f == v' "$out/results.txt" | wc -l; }
total=$(wc -l <"$out/results.txt")
won=$(count 1 won); failed=$(count 1 failed)
errors=$((total - won - failed))
sanitizer=$(count 2 1); differ=$(count 3 0)
echo "soak: $total plays ($((total * 2)) runs) in $(( $(date +%s) - start )) s over ${#levels[@]} levels:" \
     "$won won, $failed failed, $errors other (timed out or no result), $sanitizer with sanitizer reports," \
     "$differ whose two traces differ" | tee "$out/summary.txt"
[ "$errors" -eq 0 ] && [ "$sanitizer" -eq 0 ] && [ "$differ" -eq 0 ]
