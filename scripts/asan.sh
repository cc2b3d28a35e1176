#!/usr/bin/env bash
# Builds the windows and their tests with AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
# (or $TONVELLE_ASAN_BUILD_DIR) and runs them offscreen, with an Xvfb display for those that need X.
# A use after free, an overflow or undefined behaviour in a window stops its test and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TONVELLE_ASAN_BUILD_DIR:-$root/build-asan}
# Every test that builds a window or a widget: the windows themselves (tst_frm*, the wizard flows
# and how they open, the waveform widgets, every window's layout) and the kit's widget-level pieces
# (layout, dialogs, start-up from the command line, the key and timing helpers that run on a
# widget). Tests without a widget stay out, and so does the bare media view (libmpv through OpenGL).
windows='^tst_(frm|lrcwizards|makewizards|makewave|waveform|adjustopening$|windowlayout|proportionallayout|kit$|dialogservice$|commandline$|timing$|stampkeys$)'
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer"
# -O1 -g1: a third cheaper to compile than -O2 -g, and the reports still carry file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DTONVELLE_BUILD_TESTS=ON -DTONVELLE_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cd "$build"
mapfile -t tests < <(ctest -N -R "$windows" | sed -n 's/^ *Test *#[0-9]*: //p')
if [ ${#tests[@]} -eq 0 ]; then
  echo "asan.sh: no window test matches $windows" >&2
  exit 1
fi
# Only the window tests and what they link, not the whole tree a second time. A few tests run one
# program more than once (the layout test on other screens): build the tests that are targets.
mapfile -t targets < <(cmake --build . --target help | sed -n 's/^\([^ :]*\): .*/\1/p' | grep -Fxf <(printf '%s\n' "${tests[@]}"))
cmake --build . --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"
# Leaks are checked too: what Qt and fontconfig keep until exit is still reachable and not reported.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 -R "$windows"
