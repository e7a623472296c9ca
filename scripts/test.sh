#!/usr/bin/env bash
# Sets everything up, builds, and runs every test through CTest (headless: no display, no audio device).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
build_dir=${LU_BUILD_DIR:-build}
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
