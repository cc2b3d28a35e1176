#!/usr/bin/env bash
# New machine: installs the packages, builds, and starts Tonvelle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DTONVELLE_BUILD_TESTS=OFF -DTONVELLE_BUILD_BENCHMARKS=OFF
exec "${TONVELLE_BUILD_DIR:-$root/build}/bin/tonvelle" "$@"
