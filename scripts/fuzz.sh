#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer for a given time per target:
#   scripts/fuzz.sh [SECONDS] [TARGET...]      default 60 s each, targets fuzz_readers and fuzz_content
#   scripts/fuzz.sh 3600 fuzz_content          an hour on the content reader alone
# Builds with Debian's clang in build/fuzz (installing clang with apt-get when it is missing), starts
# each target from its committed corpus in fuzz/corpus/<target> (content also from content/) and
# keeps what it finds in build/fuzz/corpus/<target>. Targets run side by side, one process each.
# Prints, per target, the executions done and whether it crashed; a crash leaves its input in
# build/fuzz/crashes/<target>/ and makes the script exit 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_readers fuzz_content)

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
if [ ! -f "$build/build.ninja" ]; then
  # Everything is instrumented for coverage, so that the fuzzer finds its way into the content
  # reader and the level records as well as into the target itself.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DBAGDASH_FUZZ=ON -DBAGDASH_TESTS=OFF -DBAGDASH_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" >/dev/null
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}" --target "${targets[@]}"

# The GL driver is never loaded by a reader, but LeakSanitizer should hear about our leaks only.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
status=0
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  seeds=("fuzz/corpus/${target#fuzz_}")
  if [ "$target" = fuzz_content ]; then seeds+=(content/levels content/templates content/scenes content/assets); fi
  log="$build/$target.log"
  # -rss_limit_mb and -timeout turn a runaway input (memory, a hang) into a finding too.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" >"$log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result="no crash"; else result="CRASHED (see build/fuzz/$target.log)"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $target: $runs executions in ${seconds} s, $result"
done
exit $status
