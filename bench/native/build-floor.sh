#!/usr/bin/env bash
# Builds the floor kernel of the screen (screen_floor.cpp) into a shared
# library in DIR (default: a folder of the temporary directory), and prints
# its path.
#   bench/native/build-floor.sh [DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-${TMPDIR:-/tmp}/quill-screen-floor}"
mkdir -p "$out"
cp "$here/screen_floor.cpp" "$out/"
(cd "$out" && PKG_CXXFLAGS="-std=gnu++17 -pthread" PKG_LIBS="-pthread" \
    R CMD SHLIB -o screen_floor.so screen_floor.cpp >build.log 2>&1) || { cat "$out/build.log"; exit 1; }
echo "$out/screen_floor.so"
