#!/usr/bin/env bash
# Reports what the web build costs a phone: every file of the site with its raw, gzip and brotli
# size, what the page fetches before the game accepts its first touch, and the times to the first
# frame and to GameReadyEvent in headless Chromium (web/measure.mjs). The README shows its output.
#   scripts/web-size.sh             build the site, then report
#   scripts/web-size.sh --no-build  report on the site built last
#   scripts/web-size.sh --wasm      also the size of the module by section and by code area
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
wasm=0
for arg in "$@"; do
  case "$arg" in
    --no-build) build=0 ;;
    --wasm) wasm=1 ;;
    *) echo "web-size.sh: unknown option '$arg' (known: --no-build, --wasm)" >&2; exit 2 ;;
  esac
done
if [ "$build" -eq 1 ]; then
  bash scripts/web.sh
fi
# The browser and its driver, as for the browser tests.
bash scripts/web-test.sh --setup-only
export BAGDASH_CHROMIUM="${BAGDASH_CHROMIUM:-$(command -v chromium)}"
node web/measure.mjs
if [ "$wasm" -eq 1 ]; then
  node web/wasm-sizes.mjs build/web/bin/bagdash.wasm build/web/bin/bagdash.js.symbols
fi
