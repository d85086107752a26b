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

echo "== tests"
ctest --preset ci -j "$jobs"
