#!/usr/bin/env bash
# Builds the web version of the game and puts the site together in build/web/site/ (index.html,
# the game's script, module and content named by their hash, the service worker, the manifest and
# its icons, each with .br and .gz copies; web/make-site.mjs).
#   scripts/web.sh              build the site
#   scripts/web.sh --serve      build it, then serve it at http://127.0.0.1:8080/ (--port N to change)
#   scripts/web.sh --no-build   skip the build (with --serve: serve what was built last)
#   WEB_JOBS=N scripts/web.sh   compile with N jobs (default: the processors, at most 8, since each
#                               emscripten compile takes a lot of memory and the machine may be shared)
#
# The server answers on this machine only. To try the game on a phone on the same network, serve
# it on the machine's network address yourself and open that address on the phone:
#   node web/serve.mjs --root build/web/site --host 0.0.0.0 --port 8080
#   (then http://<this machine's LAN address>:8080/ on the phone; anyone on that network can load it)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
build=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --no-build) build=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "web.sh: unknown option '$1' (known: --serve, --port N, --no-build)" >&2; exit 2 ;;
  esac
  shift
done

jobs="${WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
case "$jobs" in
  ''|*[!0-9]*|0) echo "web.sh: WEB_JOBS must be a positive number of jobs, not '$jobs'" >&2; exit 2 ;;
esac

if [ "$build" -eq 1 ]; then
  bash scripts/setup.sh --web
  # emscripten's JS optimiser needs Debian's acorn.
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web >/dev/null
  # The game only: the page needs nothing else (the font baker comes with it).
  cmake --build --preset web -j "$jobs" --target bagdash-web
fi

out=build/web/bin
site=build/web/site
for f in bagdash.js bagdash.wasm bagdash.data; do
  if [ ! -f "$out/$f" ]; then
    echo "web.sh: $out/$f is missing: the web build did not produce the game" >&2
    exit 1
  fi
done
# Reading files through C++ streams brings in the whole stream and locale library, a twentieth of
# the download; the engine reads and writes files without them (engine/storage's ReadFile).
if [ -f "$out/bagdash.js.symbols" ] && grep -q 'std::__2::ios_base' "$out/bagdash.js.symbols"; then
  echo "web.sh: warning: the module links C++ streams (about 30 KB gzip more); read files with ReadFile instead" >&2
fi
# Hashed names, the service worker, the manifest and icons, and pre-compressed copies.
node web/make-site.mjs --bin "$out" --out "$site" >/dev/null
echo "web.sh: site ready in $site"

if [ "$serve" -eq 1 ]; then
  command -v node >/dev/null || { echo "web.sh: --serve needs node (apt-get install nodejs)" >&2; exit 1; }
  exec node web/serve.mjs --root "$site" --host 127.0.0.1 --port "$port"
fi
