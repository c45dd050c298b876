#!/usr/bin/env bash
# .ci/dev-install without the compiler command lines that its warning filter
# lets through (R's default flags contain "-Werror=format-security").
#   .ci/install.sh LIBDIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/.ci/dev-install" "$@" | { grep -vE '^(g\+\+|gcc|c\+\+|cc|clang\+*) ' || true; }
