#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer for a given time per target:
#   scripts/fuzz.sh [SECONDS] [--jobs J] [TARGET...]
#                 default 60 s each, one process per target, targets fuzz_readers, fuzz_content
#                 and fuzz_inputs
#   scripts/fuzz.sh 3600 --jobs 2 fuzz_content      an hour on the content reader, two processes
# Each target hands every input to all the readers it covers, so its executions are each of those
# readers' executions. Builds with Debian's clang in build/fuzz (installing clang with apt-get when
# it is missing; FUZZ_BUILD_JOBS compile jobs, default 4), starts each target from its committed
# corpus in fuzz/corpus/<target> (content also from content/) and keeps what it finds in
# build/fuzz/corpus/<target>. Targets run side by side; --jobs J runs J fuzzing processes per target
# (libFuzzer's -fork), so the run takes targets x J cores. Prints, per target, the executions done,
# and whether it crashed, ran out of memory or timed out; such an input is kept in
# build/fuzz/crashes/<target>/ and makes the script exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [SECONDS] [--jobs J] [TARGET...]" >&2
  exit 1
}
seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
  --jobs)
    [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
    jobs=$2
    shift 2
    ;;
  -*) usage ;;
  *)
    if [[ "$1" =~ ^[0-9]+$ ]] && [ ${#targets[@]} -eq 0 ]; then seconds=$1; else targets+=("$1"); fi
    shift
    ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_readers fuzz_content fuzz_inputs)
for target in "${targets[@]}"; do
  case "$target" in
  fuzz_readers | fuzz_content | fuzz_inputs) ;;
  *)
    echo "fuzz: unknown target '$target' (fuzz_readers, fuzz_content, fuzz_inputs)" >&2
    exit 1
    ;;
  esac
done

bash scripts/setup.sh
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: installing clang"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

build=build/fuzz
# Everything is instrumented for coverage, so that the fuzzer finds its way into the content
# reader and the level records as well as into the target itself. Debian's clang 14 cannot emit
# the function-type check of -fsanitize=undefined beside the coverage tables of coroutines
# ("Cannot represent a difference across sections"), so that one check is left out. Configured
# every time, so that a build folder made with older flags follows these.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DBAGDASH_FUZZ=ON -DBAGDASH_TESTS=OFF -DBAGDASH_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer" >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}" --target "${targets[@]}"

# The GL driver is never loaded by a reader, but LeakSanitizer should hear about our leaks only.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
# The preference store reader writes, syncs and renames a real file for every input, and -fork keeps
# its inputs in files: on a disk that costs a hundred times the reading, in memory (tmpfs) nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
parallel=()
# Without -fork the first finding ends the run; with it, a timeout or an out-of-memory must end it too.
if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs" -ignore_timeouts=0 -ignore_ooms=0); fi
# What each target reads; every input goes to each of them.
readers_of() {
  case "$1" in
  fuzz_readers) echo "save tables in JSON and in binary, Base64, the preference store" ;;
  fuzz_content) echo "content files: the JSON text reader, then templates, assets and levels, scenes, the build list" ;;
  fuzz_inputs) echo "input scripts" ;;
  esac
}
status=0
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  seeds=("fuzz/corpus/${target#fuzz_}")
  if [ "$target" = fuzz_content ]; then seeds+=(content/levels content/templates content/scenes content/assets); fi
  log="$build/$target.log"
  # The content target counts, per process, the inputs that went on as JSON to the loaders.
  rm -f "$build/$target.tally"
  export BAGDASH_FUZZ_TALLY="$PWD/$build/$target.tally"
  # Content inputs stop at 16 KB, which every content file but the three largest fits: the loaders'
  # cost grows with the file, and at 64 KB they got less than half as many inputs.
  maxLen=65536
  if [ "$target" = fuzz_content ]; then maxLen=16384; fi
  # -rss_limit_mb and -timeout turn a runaway input (memory, a hang) into a finding too.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$maxLen" \
    "${parallel[@]}" -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" >"$log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result="no crash"; else result="CRASHED (see build/fuzz/$target.log)"; status=1; fi
  log="$build/$target.log"
  if [ "$jobs" -gt 1 ]; then
    # The parent's status lines ("#<runs>: cov: ... oom/timeout/crash: a/b/c ...") count all processes.
    runs=$(grep -oE '^#[0-9]+:' "$log" | tail -1 | tr -d '#:' || true)
    findings=$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' "$log" | tail -1 | cut -d' ' -f2 || true)
    if [ -n "$findings" ] && [ "$findings" != 0/0/0 ]; then
      result="FOUND out-of-memory/timeout/crash $findings (see $log)"
      status=1
    fi
  else
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  fi
  echo "fuzz: $target ($(readers_of "$target")): ${runs:-?} executions in ${seconds} s with $jobs process(es), $result"
  if [ -s "$build/$target.tally" ]; then
    awk '{ inputs += $1; loaded += $2 } END { printf "fuzz: %s: %d of them parsed and went on to the loaders (%d counted)\n", target, loaded, inputs }' \
      target="$target" "$build/$target.tally"
  fi
done
exit $status
