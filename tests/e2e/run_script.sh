#!/usr/bin/env bash
# Runs one automation script headless, as the test suite does. The game reads the script's
# "# args:" and "# profile:" header lines itself and, without --data-dir, plays on a fresh
# data directory; arguments after the script go to the game (for example --audio-capture FILE).
set -euo pipefail
game=$1
script=$2
shift 2
exec "$game" --headless --script "$script" "$@"
