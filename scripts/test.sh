#!/usr/bin/env bash
# Sets everything up, builds, and runs every test through CTest (headless: no display, no audio device).
# A test that skips itself (no headless GPU device, no Xvfb...) fails the run, since setup installs all of
# them; set LU_ALLOW_SKIPS=1 to accept skips on a machine that lacks them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
build_dir=${LU_BUILD_DIR:-build}
set +e
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" 2>&1 | tee "$build_dir/ctest.log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -eq 0 ] && grep -q "(Skipped)" "$build_dir/ctest.log" && [ -z "${LU_ALLOW_SKIPS:-}" ]; then
  echo "test: some tests skipped themselves (see above); set LU_ALLOW_SKIPS=1 to accept that" >&2
  exit 1
fi
exit "$status"
