#!/usr/bin/env bash
# New machine: installs the packages, builds everything, and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DTONVELLE_BUILD_TESTS=ON
cd "${TONVELLE_BUILD_DIR:-$root/build}"
# Window tests run offscreen; the few that need a real X display get one from Xvfb.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600
"$root/scripts/fuzz.sh"  # every reader under libFuzzer + ASan/UBSan for a few seconds: about a minute
