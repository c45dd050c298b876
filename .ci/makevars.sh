#!/usr/bin/env bash
# Writes a user Makevars that compiles C and every C++ standard with the
# same flags, for the instrumented builds of the CI passes.
#   .ci/makevars.sh FILE COMPILE_FLAGS [LINK_FLAGS]
set -euo pipefail
file="$1" flags="$2" link="${3:-}"
{
    for var in CFLAGS CXXFLAGS CXX11FLAGS CXX14FLAGS CXX17FLAGS CXX20FLAGS; do
        echo "$var = $flags"
    done
    if [ -n "$link" ]; then echo "LDFLAGS = $link"; fi
} >"$file"
