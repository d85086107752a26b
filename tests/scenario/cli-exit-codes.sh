#!/usr/bin/env bash
# The command-line tools exit 1 on bad arguments and 0 on --help, as the README documents; the
# argument parser's own codes (104, 106, ...) would read as some other outcome to a script.
# (bagdash-validate keeps 2 for wrong arguments, as its usage line has always said.)
# Usage: cli-exit-codes.sh BAGDASH BAGDASH_SCREENSHOT BAGDASH_VALIDATE
set -u
bagdash=$1
screenshot=$2
validate=$3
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
check 1 "$screenshot" --sprite ui/CoinIcon --template gameplay/Step --out unused.png
check 0 "$validate" --help
check 2 "$validate" one two

# Without a display the game says so (exit 77, "cannot run here"; 2 is the runner's "condition not
# met") and names the headless tools so that the lines can be
# run as printed, from wherever the game was started.
hint=$(cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY "$bagdash" play 2>&1)
got=$?
if [[ $got -ne 77 ]]; then
  echo "exit $got, expected 77: bagdash play without a display"
  failed=1
fi
for tool in bagdash-screenshot bagdash; do
  command=$(grep -o "[^ ]*$tool \(--frames\|run\)" <<<"$hint" | head -1 | cut -d' ' -f1)
  if ! (cd /tmp && [[ -n $command && -x $command ]]); then
    echo "bagdash play without a display names '$command' for $tool, which cannot be run from /tmp:"
    echo "$hint"
    failed=1
  fi
done
exit $failed
