#!/usr/bin/env bash
# Sets up the machine, builds everything (sanitizers on, warnings as errors), checks the content,
# makes sure the web build still compiles, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
jobs=$(nproc)

echo "== build (sanitizers, warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

echo "== content"
./build/ci/bin/bagdash-validate content

echo "== web build"
NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$jobs"

echo "== tests"
ctest --preset ci -j "$jobs"
