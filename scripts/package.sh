#!/usr/bin/env bash
# Builds the Debian package from this tree and checks it:
#   scripts/package.sh [cmake arguments...]
# The package is made from the build folder of scripts/build.sh ($TONVELLE_BUILD_DIR, default
# ./build), configured to install into /usr, and lands there as tonvelle_<version>_<arch>.deb.
# Library dependencies are read from the binaries (dpkg-shlibdeps). When lintian, appstreamcli and
# desktop-file-validate are installed, the package must pass all three.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TONVELLE_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$build"/tonvelle_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tonvelle_*.deb)
echo "$deb ($(du -k "$deb" | cut -f1) KB)"

# The checks look at what the package holds, unpacked.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
fi
# A build that names no home page or application id installs no AppStream data.
if command -v appstreamcli >/dev/null && compgen -G "$unpacked/usr/share/metainfo/*.metainfo.xml" >/dev/null; then
  appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
fi
if command -v lintian >/dev/null; then
  # Errors fail the package; warnings are shown. Root may run lintian in CI containers.
  lintian --fail-on error --allow-root "$deb"
fi
