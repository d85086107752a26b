#!/usr/bin/env bash
# Builds the web version and runs the browser tests: a phone-sized headless Chromium (Debian's,
# driven by playwright-core; no browser is downloaded) loads the site from a server on 127.0.0.1,
# taps to start the level and checks the game's state and the canvas. Screenshots and the page's
# console go to build/web/test-output/.
#   scripts/web-test.sh             build, then test
#   scripts/web-test.sh --no-build  test the site built last
#   scripts/web-test.sh --setup-only  only install the browser and its driver
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
setup_only=0
for arg in "$@"; do
  case "$arg" in
    --no-build) build=0 ;;
    --setup-only) setup_only=1 ;;
    *) echo "web-test.sh: unknown option '$arg' (known: --no-build, --setup-only)" >&2; exit 2 ;;
  esac
done

source scripts/browser-tools.sh
need_browser_tools web-test
# The driver is pinned in web/package-lock.json to a version that runs on Debian 12's Node 18. The
# driver only: the browser is the system's chromium.
need_pinned_package web-test web playwright-core PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

[ "$setup_only" -eq 1 ] && exit 0

if [ "$build" -eq 1 ]; then
  bash scripts/web.sh
fi

export BAGDASH_CHROMIUM="${BAGDASH_CHROMIUM:-$(command -v chromium)}"
# One file at a time (Node 18's runner has no concurrency switch): each starts its own browser, and
# two software-rendered games side by side on a small machine would each run at half speed.
failed=()
for f in web/tests/*.test.mjs; do
  node --test "$f" || failed+=("$f")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "web-test: failed: ${failed[*]}" >&2
  exit 1
fi
