#!/usr/bin/env bash
# Cross-builds turing.exe, turing-grade.exe and turing-import.exe for 64-bit Windows with MinGW-w64, warnings as
# errors.
# Needs Debian's g++-mingw-w64-x86-64. Usage: windows/build.sh [BUILD_DIR, build-windows by default]
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
build=${1:-$root/build-windows}
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTURING_TESTS=OFF -DTURING_WERROR=ON >/dev/null
cmake --build "$build" --parallel >/dev/null
realpath "$build/turing.exe" "$build/turing-grade.exe" "$build/turing-import.exe"
