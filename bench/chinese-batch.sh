#!/usr/bin/env bash
# Times one tonvelle-convert batch of 1000 sixty-line GB18030 lyrics, without and with
# Simplified -> Traditional conversion (run by hand; prints median wall times and the ratio).
#   bench/chinese-batch.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build}/bin/tonvelle-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/many" <<'PY'
import os, sys
folder = sys.argv[1]
os.makedirs(folder)
words = ("我们的爱情像头发一样长 后来你说再见 时间都去哪儿了 月亮代表我的心 天空好想下雨 "
         "让我们荡起双桨 亲爱的你慢慢飞 原谅我这一生不羁放纵爱自由 风吹过的街道 你的笑容还在").split()
for n in range(1000):
    with open(os.path.join(folder, f"s{n:04d}.lrc"), "wb") as f:
        f.write(f"[ti:第{n}首歌]\r\n[ar:歌手]\r\n".encode("gb18030"))
        for i in range(60):
            cs = i * 237
            text = words[(n + i) % len(words)] + " " + words[(n * 7 + i) % len(words)]
            f.write(f"[{cs//6000:02d}:{cs//100%60:02d}.{cs%100:02d}]{text}\r\n".encode("gb18030"))
PY

# shellcheck source=scripts/bench-lib.sh
source "$root/scripts/bench-lib.sh"

batch() { rm -rf "$work/out"; "$bin" -t lrc -d "$work/out" "$@" "$work"/many/*.lrc; }
plain=$(median_ms 5 batch)
s2t=$(median_ms 5 batch --chinese s2t)
echo "1000 sixty-line files, -d, LRC: $plain ms"
echo "1000 sixty-line files, -d, LRC, --chinese s2t: $s2t ms"
awk -v a="$plain" -v b="$s2t" 'BEGIN {printf "ratio: %.2f\n", b / a}'
