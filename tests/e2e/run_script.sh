#!/usr/bin/env bash
# Runs one automation script headless against a fresh data directory.
# A first line "# args: ..." in the script adds options (for example --fixed-dt 0.02).
set -euo pipefail
game=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
extra=$(sed -n '1s/^# args: //p' "$script")
# shellcheck disable=SC2086
exec "$game" --headless --data-dir "$data" --script "$script" $extra
