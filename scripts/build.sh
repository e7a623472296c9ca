#!/usr/bin/env bash
# Installs the dependencies, then configures and builds everything into build/ (or $LU_BUILD_DIR).
# Extra arguments go to CMake's configure step, e.g. -DLU_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${LU_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=${LU_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
