#!/usr/bin/env python3
"""Whole-process cost of one 5000-line LRC -> SRT against a bare `tonvelle-convert --help`.

Run by hand:  scripts/bench-convert-ratio.py [BUILD_DIR] [RUNS]
The two are run alternately, so that other load on the machine falls on both alike, and the
medians of wall time and of CPU time (user + system, which load changes less) are compared.
Three targets: a new file, an existing file replaced (written beside it, synced, renamed over
it) and /dev/null (no file system work at all).
"""
import os
import resource
import statistics
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 60
exe = os.path.join(build, "bin", "tonvelle-convert")
work = tempfile.mkdtemp()
source = os.path.join(work, "big.lrc")
with open(source, "wb") as f:
    f.write("[ti:测试]\r\n".encode("gb18030"))
    for i in range(5000):
        cs = i * 237
        line = f"[{cs // 6000:02d}:{cs // 100 % 60:02d}.{cs % 100:02d}]第{i + 1}行歌词，有一些文字\r\n"
        f.write(line.encode("gb18030"))
target = os.path.join(work, "big.srt")


def run(args):
    """Wall and CPU seconds of one process."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    pid = os.posix_spawn(exe, [exe] + args, os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status = os.waitpid(pid, 0)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{exe} {' '.join(args)} failed")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


cases = {
    "new file": lambda: (os.path.exists(target) and os.remove(target), ["-t", "srt", "-o", target, source])[1],
    "replaced": lambda: ["-t", "srt", "--force", "-o", target, source],
    "/dev/null": lambda: ["-t", "srt", "--force", "-o", "/dev/null", source],
}
help_times = []
times = {name: [] for name in cases}
for _ in range(runs):
    help_times.append(run(["--help"]))
    for name, args in cases.items():
        times[name].append(run(args()))

help_wall = statistics.median(t[0] for t in help_times)
help_cpu = statistics.median(t[1] for t in help_times)
print(f"--help: wall {help_wall * 1000:.2f} ms, cpu {help_cpu * 1000:.2f} ms (median of {runs})")
for name, samples in times.items():
    wall = statistics.median(t[0] for t in samples)
    cpu = statistics.median(t[1] for t in samples)
    print(f"5000-line LRC -> SRT, {name}: wall {wall * 1000:.2f} ms ({wall / help_wall:.2f}x), "
          f"cpu {cpu * 1000:.2f} ms ({cpu / help_cpu:.2f}x)")
