#!/usr/bin/env bash
# Regenerates docs/contact-sheet.png: level 1 at its key moments (ready, walking with bags,
# suspicion, stairs, won, failed), played by the level bot and drawn offscreen by the picture
# tests of tests/scenario/LevelMomentPictureTests.cpp. Needs an EGL device (Mesa's llvmpipe will do).
#
#   scripts/contact-sheet.sh            # uses the ci build (PRESET=release for another)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-ci}"
[ -d "build/$preset" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target test_scenario -j"${JOBS:-5}"
pictures="$(mktemp -d)"
trap 'rm -rf "$pictures"' EXIT
BAGDASH_MOMENT_PICTURES="$pictures" "./build/$preset/tests/scenario/test_scenario" \
    --gtest_filter='WonLevel1.*:FailedLevel1.*' --gtest_brief=1
for moment in ready walking-with-bags suspicion stairs won failed; do
    [ -f "$pictures/$moment.png" ] || { echo "contact-sheet: the moment '$moment' was not drawn" >&2; exit 1; }
done
mkdir -p docs
python3 scripts/contact-sheet.py docs/contact-sheet.png 3 \
    "$pictures"/{ready,walking-with-bags,suspicion,stairs,won,failed}.png
echo "docs/contact-sheet.png"
