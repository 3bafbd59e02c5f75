#!/usr/bin/env bash
# Runs one automation script headless against a fresh data directory.
# Header comments set the run up:
#   # args: OPTIONS            extra command-line options (for example --scene Battle)
#   # profile: KEY TYPE VALUE  a settings value stored before the game starts
# Arguments after the script go to the game as well (for example --audio-capture FILE).
set -euo pipefail
game=$1
script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
while IFS= read -r line; do
  # shellcheck disable=SC2086
  "$game" profile --data-dir "$data" set $line
done < <(sed -n 's/^# profile: //p' "$script")
extra=$(sed -n 's/^# args: //p' "$script" | head -n 1)
# shellcheck disable=SC2086
"$game" --headless --data-dir "$data" --script "$script" $extra "$@"
