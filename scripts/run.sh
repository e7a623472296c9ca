#!/usr/bin/env bash
# Sets everything up, builds, and runs the player's main job on the bundled game: for now, printing the
# sample game's element tree with lufdump.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${LU_BUILD_DIR:-build}
exec "$build_dir/tools/lufdump/lufdump" "$build_dir/games/sample/sample.luf"
