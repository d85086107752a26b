#!/usr/bin/env bash
# The command-line tools exit 1 on bad arguments and 0 on --help, as the README documents; the
# argument parser's own codes (104, 106, ...) would read as some other outcome to a script.
# Usage: cli-exit-codes.sh BAGDASH BAGDASH_SCREENSHOT
set -u
bagdash=$1
screenshot=$2
failed=0
check() {
  local want=$1
  shift
  "$@" >/dev/null 2>&1
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "exit $got, expected $want: $*"
    failed=1
  fi
}
check 0 "$bagdash" --help
check 0 "$bagdash" run --help
check 1 "$bagdash" run --frames abc
check 1 "$bagdash" run --no-such-option
check 1 "$bagdash" bot
check 1 "$bagdash" bot --level Level1 --seed minus-one
check 1 "$bagdash" no-such-command
check 0 "$screenshot" --help
check 1 "$screenshot" --frames abc --out unused.png
check 1 "$screenshot" --frames 1
exit $failed
