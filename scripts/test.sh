#!/usr/bin/env bash
# Sets up the machine, builds everything (sanitizers on, warnings as errors), checks the content,
# builds the web version and tests it in headless Chromium, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
jobs=$(nproc)

echo "== build (sanitizers, warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

echo "== content"
./build/ci/bin/bagdash-validate content

echo "== web build and browser test"
bash scripts/web.sh
bash scripts/web-test.sh --no-build

# ctest has no display, so the window tests skip there; a virtual one lets them open the real
# window, draw at a quality level and close on a signal. Without -noreset the server restarts each
# time a test closes its window, and the next test's window may find no display.
echo "== window tests (a virtual display)"
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./build/ci/tests/engine/render/test_render --gtest_filter='DesktopWindow.*'
else
  echo "no xvfb-run: the window tests are left to ctest, which skips them"
fi

echo "== tests"
ctest --preset ci -j "$jobs"
