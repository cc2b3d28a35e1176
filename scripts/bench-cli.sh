#!/usr/bin/env bash
# Times whole tonvelle-convert processes (run by hand; prints median wall times).
#   scripts/bench-cli.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build}/bin/tonvelle-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lrc() {  # lrc LINES FILE: a GB18030 lyric of LINES tags
  python3 - "$1" "$2" <<'PY'
import sys
n, path = int(sys.argv[1]), sys.argv[2]
with open(path, 'wb') as f:
    f.write('[ti:测试]\r\n'.encode('gb18030'))
    for i in range(n):
        cs = i * 237
        f.write(f'[{cs//6000:02d}:{cs//100%60:02d}.{cs%100:02d}]第{i+1}行歌词，有一些文字\r\n'.encode('gb18030'))
PY
}

# shellcheck source=scripts/bench-lib.sh
source "$root/scripts/bench-lib.sh"

# Each time is taken into a variable before it is printed: a failing run then stops the script
# (set -e sees a failed assignment, not a failed substitution inside an echo).
lrc 5000 "$work/big.lrc"
t=$(median_ms 21 "$bin" -t lrc --force -o "$work/big-out.lrc" "$work/big.lrc")
echo "5000-line LRC -> LRC, one process: $t ms"
{ head -1 "$work/big.lrc"; tail -n +2 "$work/big.lrc" | tac; } > "$work/rev.lrc"
t=$(median_ms 11 "$bin" -t lrc --force -o "$work/rev-out.lrc" "$work/rev.lrc")
echo "5000-line LRC -> LRC (reversed tags), one process: $t ms"

mkdir -p "$work/many"
lrc 60 "$work/one.lrc"
for i in $(seq 1000); do cp "$work/one.lrc" "$work/many/s$i.lrc"; done
batch() { rm -rf "$work/out"; "$bin" -t "$1" -d "$work/out" "$work"/many/*.lrc; }
t=$(median_ms 5 batch lrc)
echo "1000 sixty-line files, -d, LRC: $t ms"
if "$bin" -t srt -o "$work/probe.srt" "$work/one.lrc" >/dev/null 2>&1; then
  t=$(median_ms 5 batch srt)
  echo "1000 sixty-line files, -d, SRT: $t ms"
fi
