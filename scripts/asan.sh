#!/usr/bin/env bash
# Builds the windows and their tests with AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
# (or $TONVELLE_ASAN_BUILD_DIR) and runs them offscreen, with an Xvfb display for those that need X.
# A use after free, an overflow or undefined behaviour in a window stops its test and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TONVELLE_ASAN_BUILD_DIR:-$root/build-asan}
# The LRC wizard windows and the split tool. Every other window test joins by widening this pattern to
# '^tst_(frm|lrcwizards|makewizards|makewave|waveform)', at about twice the build time.
windows='^tst_(frmlrc_[123]|lrcwizards|frmlrcsplit)$'
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DTONVELLE_BUILD_TESTS=ON -DTONVELLE_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cd "$build"
mapfile -t targets < <(ctest -N -R "$windows" | sed -n 's/^ *Test *#[0-9]*: //p')
if [ ${#targets[@]} -eq 0 ]; then
  echo "asan.sh: no window test matches $windows" >&2
  exit 1
fi
# Only the window tests and what they link, not the whole tree a second time.
cmake --build . --parallel "$(nproc)" --target "${targets[@]}"
# Qt and fontconfig keep caches until exit that LeakSanitizer reports as leaks: leaks are not checked here.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -R "$windows"
