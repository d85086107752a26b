#!/usr/bin/env bash
# Installs whatever this project needs that the machine lacks, using Debian's packages.
# Safe to run again: it only calls apt-get when a package is missing, and says nothing then.
#   scripts/setup.sh          everything for the desktop build, the tools and the tests
#   scripts/setup.sh --web    also the emscripten toolchain for the web build
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libglfw3-dev libopenal-dev libegl-dev libgles-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core
)
for arg in "$@"; do
  case "$arg" in
    --web) packages+=(emscripten node-acorn) ;;
    *) echo "setup.sh: unknown option '$arg' (known: --web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
