#!/usr/bin/env bash
# Plays every level of the catalogue with the level bot over several seeds and draws each level
# from above, into docs/levels/ (README.md and pictures/). Run it after changing a level and
# commit what it writes. Exit code 2 when a level misses the targets of content/playtest/targets.json.
#   scripts/levels-report.sh                 the report seeds of the targets file
#   scripts/levels-report.sh --seeds 1,2,3   other seeds
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target bagdash bagdash-screenshot -j"${JOBS:-4}" >/dev/null
bin=build/release/bin
out=docs/levels
mkdir -p "$out/pictures"

for id in $("$bin/bagdash" levels list); do
    set +e
    "$bin/bagdash-screenshot" --level "$id" --from-above --frames 90 --width 1600 --height 240 \
        --out "$out/pictures/$id.png" >/dev/null
    code=$?
    set -e
    if [ "$code" -eq 77 ]; then
        echo "levels-report: no EGL device, the pictures are left as they were" >&2
        break
    elif [ "$code" -ne 0 ]; then
        echo "levels-report: the picture of $id failed" >&2
        exit 1
    fi
done

"$bin/bagdash" levels report --out "$out/README.md" --pictures pictures "$@"
