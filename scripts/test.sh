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
"$root/scripts/asan.sh"  # the window tests again, built with ASan/UBSan in build-asan/
# The Debian package, as a user gets it: built from this build and checked (lintian, AppStream,
# desktop file), installed with apt, and the installed programs run from /usr/bin.
TONVELLE_BUILD_DIR="$PWD" "$root/scripts/package.sh"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq ./tonvelle_*.deb
/usr/bin/tonvelle-convert --version
QT_QPA_PLATFORM=offscreen /usr/bin/tonvelle --version
converted=$(mktemp -d)
printf '[ti:test]\r\n[00:01.00]first line\r\n[00:03.50]second line\r\n' >"$converted/song.lrc"
/usr/bin/tonvelle-convert -t srt -o "$converted/song.srt" "$converted/song.lrc"
# [00:03.50] is read as 3.509 s; the last line lasts 5 s unless told otherwise.
grep -q '^00:00:03,509 --> 00:00:08,509' "$converted/song.srt"
rm -rf "$converted"
