#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it saves, N times, and checks after
# every kill that the next start reads a whole save that is no older than the last save the game
# reported as written.
#
#   scripts/kill-test.sh [N] [--jobs J] [--bin PATH] [--max-delay SECONDS] [--keep]
#
# N (default 100) kills are shared by J (default 4, at most 4) independent chains, each with its own
# data folder: run the game (an input script that plays and fails levels and goes to the background
# on every other frame, so that it saves all the time), kill it after a random delay, then start it
# again on the same folder and let it save once. That start must:
#   - exit normally and log no "Reading error" (nothing may be damaged by a kill),
#   - load a save (never "First run...") once any save had been reported written,
#   - hold counters (games started, won, failed, highest level) at least as high as the last save
#     the killed run had logged in its state log (the runner writes that line right after the file).
# It also counts the kills that landed inside a write (they leave a temporary file) and the temporary
# files that a start failed to clear away.
# Prints one summary line; exits 1 when any recovery was invalid or regressed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills=100
jobs=4
bin=""
maxDelay=2.5
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    --max-delay) maxDelay="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    [0-9]*) kills="$1"; shift ;;
    *) echo "kill-test: unknown argument '$1' (try --help)" >&2; exit 1 ;;
    esac
done
if [ "$jobs" -lt 1 ] || [ "$jobs" -gt 4 ]; then
    echo "kill-test: --jobs must be 1 to 4" >&2
    exit 1
fi
if [ -z "$bin" ]; then
    for preset in release ci debug sanitizers; do
        if [ -x "$root/build/$preset/bin/bagdash" ]; then
            bin="$root/build/$preset/bin/bagdash"
            break
        fi
    done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
    echo "kill-test: no bagdash binary found; build one (cmake --preset release && cmake --build --preset release) or pass --bin" >&2
    exit 1
fi
maxDelayMs=$(awk -v s="$maxDelay" 'BEGIN { printf "%d", s * 1000 }')

work="$(mktemp -d "${TMPDIR:-/tmp}/bagdash-kill-test-XXXXXX")"
cleanup() {
    if [ "$keep" = 1 ]; then
        echo "kill-test: runs kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
# A copy, so that a rebuild while the test runs cannot swap the binary under it.
buildName="$(basename "$(dirname "$(dirname "$bin")")")"
cp "$bin" "$work/bagdash"
bin="$work/bagdash"

# The play script: each 12 s of game time, press and hold until he turns round and she is caught,
# then tap "Retry"; and go to the background on every other frame and come back on the next, each
# of which saves.
playSeconds=120
{
    printf '{ "events": [\n{"frame": 1, "pause": true}, {"frame": 2, "resume": true}'
    for ((frame = 20; frame < playSeconds * 60; frame += 2)); do
        # Frames within each 12 s (720 frames): press at 2 s, release at 10.5 s, tap Retry at 11 s.
        case $((frame % 720)) in
        120) printf ',\n{"frame": %d, "press": [540, 768]}' "$frame" ;;
        630) printf ',\n{"frame": %d, "release": true}' "$frame" ;;
        660) printf ',\n{"frame": %d, "press": [540, 422]}' "$frame" ;;
        666) printf ',\n{"frame": %d, "release": true}' "$frame" ;;
        esac
        printf ',\n{"frame": %d, "pause": true}, {"frame": %d, "resume": true}' "$frame" $((frame + 1))
    done
    printf '\n] }\n'
} >"$work/play.json"
# The check: start, go to the background once (which writes what was loaded) and stop.
echo '{ "events": [ {"frame": 2, "pause": true}, {"frame": 3, "resume": true} ] }' >"$work/check.json"

counters=(Brindle.Game.GamesStarted Brindle.Game.GamesWon Brindle.Game.GamesFailed Brindle.Level.HighestLevelNumber)

# The value of a counter in a state-log line, or -1 when it is not there.
counter() {
    local value
    value=$(grep -o "\"$1\":-\{0,1\}[0-9]*" <<<"$2" | head -1 | cut -d: -f2)
    echo "${value:--1}"
}

chain() {
    local id="$1" count="$2"
    local dir="$work/chain-$id"
    local data="$dir/data"
    mkdir -p "$data"
    local baseline="" saved=0
    for ((k = 0; k < count; ++k)); do
        local run="$dir/run-$k.jsonl" check="$dir/check-$k.jsonl" log="$dir/check-$k.log"
        "$bin" run --data "$data" --input "$work/play.json" --seconds "$playSeconds" \
            --seed $((k + 1)) --state-log "$run" >/dev/null 2>&1 &
        local pid=$!
        local delay=$((RANDOM % maxDelayMs + 1))
        sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true

        local last
        last=$(grep '"kind":"save"' "$run" 2>/dev/null | tail -1 || true)
        if [ -n "$last" ]; then
            baseline="$last"
            saved=1
        fi

        # A temporary file left means the kill landed inside a write.
        local interrupted
        interrupted=$(find "$data" -maxdepth 1 -name '*.tmp-*' | wc -l)

        local verdict="ok" status=0
        "$bin" run --data "$data" --input "$work/check.json" --frames 4 --state-log "$check" >/dev/null 2>"$log" ||
            status=$?
        local loaded
        loaded=$(grep '"kind":"save"' "$check" | tail -1 || true)
        if [ "$status" != 0 ]; then
            verdict="invalid: the start after kill $k exited with $status"
        elif grep -q "Reading error" "$log"; then
            verdict="invalid: $(grep -m1 "Reading error" "$log")"
        elif [ -z "$loaded" ]; then
            verdict="invalid: the start after kill $k wrote no save"
        elif [ "$saved" = 1 ] && grep -q "First run..." "$log"; then
            verdict="invalid: a first run after kill $k, though a save had been written"
        elif [ -n "$baseline" ]; then
            local key
            for key in "${counters[@]}"; do
                local before after
                before=$(counter "$key" "$baseline")
                after=$(counter "$key" "$loaded")
                if [ "$after" -lt "$before" ]; then
                    verdict="regressed: after kill $k $key is $after, the last save written held $before"
                    break
                fi
            done
        fi
        local leftovers
        leftovers=$(find "$data" -maxdepth 1 -name '*.tmp-*' | wc -l)
        echo "$verdict|$leftovers|$interrupted" >>"$dir/results"
        if [ -n "$loaded" ]; then
            baseline="$loaded"
            saved=1
        fi
        if [ "$verdict" = ok ]; then
            rm -f "$run" "$check" "$log"
        fi
    done
}

started=$(date +%s)
per=$((kills / jobs))
extra=$((kills % jobs))
pids=()
for ((j = 0; j < jobs; ++j)); do
    count=$((per + (j < extra ? 1 : 0)))
    [ "$count" -gt 0 ] || continue
    chain "$j" "$count" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done

cat "$work"/chain-*/results >"$work/all-results"
runs=$(wc -l <"$work/all-results")
valid=$(grep -c '^ok|' "$work/all-results" || true)
regressions=$(grep -c '^regressed' "$work/all-results" || true)
invalid=$(grep -c '^invalid' "$work/all-results" || true)
leftovers=$(awk -F'|' '{ n += $2 } END { print n + 0 }' "$work/all-results")
midWrite=$(awk -F'|' '$3 > 0 { n++ } END { print n + 0 }' "$work/all-results")
echo "kill-test: runs $runs, recoveries valid $valid, invalid $invalid, regressions $regressions;" \
    "$midWrite kills landed inside a write; temporary files left after a start $leftovers" \
    "($(($(date +%s) - started)) s, $buildName build)"
grep -v '^ok|' "$work/all-results" | cut -d'|' -f1 | sort | uniq -c | head -20 || true
if [ "$valid" != "$runs" ] || [ "$runs" != "$kills" ]; then
    keep=1
    exit 1
fi
