# Sourced by the scripts that drive Debian's chromium from Node (web-test.sh, web-audit.sh).
#   need_browser_tools TAG           installs chromium, nodejs and npm from Debian when missing
#   need_pinned_package TAG DIR PKG  installs DIR's package-lock.json (npm ci) unless PKG is
#                                    already there at the version it pins; extra arguments are
#                                    environment settings for npm (NAME=value)

need_browser_tools() {
  local tag=$1 sudo="" need=()
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  command -v chromium >/dev/null || need+=(chromium)
  command -v node >/dev/null || need+=(nodejs)
  command -v npm >/dev/null || need+=(npm)
  if [ ${#need[@]} -gt 0 ]; then
    echo "$tag: installing ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  fi
}

# An install of another version (left from an older checkout) is replaced.
need_pinned_package() {
  local tag=$1 dir=$2 pkg=$3
  shift 3
  local wanted have
  wanted=$(node -e "console.log(require('./$dir/package-lock.json').packages['node_modules/$pkg'].version)")
  have=$(node -e "try { console.log(require('./$dir/node_modules/$pkg/package.json').version) } catch { console.log('') }")
  if [ "$have" != "$wanted" ]; then
    echo "$tag: installing $pkg $wanted"
    (cd "$dir" && env "$@" npm ci --no-audit --no-fund --silent)
  fi
}
