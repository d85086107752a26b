#!/usr/bin/env bash
# Judges the web build as an outsider would: Lighthouse's mobile defaults (a mid-range phone on slow
# 4G, simulated) against the built site served on 127.0.0.1, in Debian's chromium. Prints the
# performance, accessibility, best-practices and SEO scores, the main metrics and every audit that
# cost points (web/audit/audit.mjs).
#   scripts/web-audit.sh                 judge the site built last (build/web/site)
#   scripts/web-audit.sh --build         build it first (scripts/web.sh)
#   scripts/web-audit.sh --runs N        judge it N times and show the median run (default 3)
#   scripts/web-audit.sh --json FILE     also write that run's whole report
# Lighthouse is pinned in web/audit/package-lock.json to 12.2.3, the last release that runs on
# Debian 12's Node 18, and installed in web/audit/node_modules (apart from the browser tests' driver).
set -euo pipefail
cd "$(dirname "$0")/.."

build=0
pass=()
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=1 ;;
    --runs) runs="${2:?--runs needs a number}"; shift ;;
    --json) pass+=(--json "$(realpath -m "${2:?--json needs a file}")"); shift ;;
    *) echo "web-audit.sh: unknown option '$1' (known: --build, --runs N, --json FILE)" >&2; exit 2 ;;
  esac
  shift
done

source scripts/browser-tools.sh
need_browser_tools web-audit
need_pinned_package web-audit web/audit lighthouse
# Every package of the install must run on this Node (a newer Lighthouse needs Node 20).
node -e '
  const lock = require("./web/audit/package-lock.json");
  const semver = require("./web/audit/node_modules/semver");
  const refused = Object.entries(lock.packages)
    .filter(([, p]) => p.engines && p.engines.node && !semver.satisfies(process.versions.node, p.engines.node))
    .map(([name, p]) => `${name.replace(/^node_modules\//, "")} (node ${p.engines.node})`);
  if (refused.length > 0) {
    console.error(`web-audit: Node ${process.versions.node} is too old for: ${refused.join(", ")}`);
    process.exit(1);
  }'

if [ "$build" -eq 1 ]; then
  bash scripts/web.sh
fi
if [ ! -f build/web/site/index.html ]; then
  echo "web-audit.sh: build/web/site is empty: run scripts/web.sh first (or pass --build)" >&2
  exit 1
fi

node web/audit/audit.mjs --site build/web/site --runs "$runs" "${pass[@]}"
