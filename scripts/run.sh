#!/usr/bin/env bash
# Sets everything up, builds, and runs the player's main job on the bundled game: for now, printing the
# sample game's element tree with lufdump. The build's own output goes to <build>/build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${LU_BUILD_DIR:-build}
mkdir -p "$build_dir"
echo "Building (log: $build_dir/build.log)..." >&2
if ! bash scripts/build.sh >"$build_dir/build.log" 2>&1; then
  tail -n 40 "$build_dir/build.log" >&2
  echo "run: the build failed; see $build_dir/build.log" >&2
  exit 1
fi
exec "$build_dir/tools/lufdump/lufdump" "$build_dir/games/sample/sample.luf"
