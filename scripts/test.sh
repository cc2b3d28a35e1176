#!/usr/bin/env bash
# New machine: installs the packages, builds everything, and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DTONVELLE_BUILD_TESTS=ON
cd "${TONVELLE_BUILD_DIR:-$root/build}"
# Window tests run offscreen; the few that need a real X display get one from Xvfb.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600
# Our users run a Chinese desktop: the media and window tests once more under zh_CN.UTF-8, from a
# locale built into the build folder (no root needed, whatever the machine has generated).
locales="$PWD/locale"
mkdir -p "$locales"
[ -d "$locales/zh_CN.UTF-8" ] || localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" || [ -d "$locales/zh_CN.UTF-8" ]
LOCPATH="$locales" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -R '^tst_(media|frm|dialogservice)'
"$root/scripts/fuzz.sh"  # every reader under libFuzzer + ASan/UBSan for a few seconds: about a minute
