#!/usr/bin/env python3
"""Whole-process cost of one 5000-line LRC -> SRT against a bare `tonvelle-convert --help`.

Run by hand:  scripts/bench-convert-ratio.py [BUILD_DIR] [RUNS]
The two are run alternately, so that other load on the machine falls on both alike. Each
conversion is divided by the bare start run just before it, and the ratios of these pairs are
reported as min-median-max, for wall time and for CPU time (user + system, which load changes
less): a single ratio of two medians hides how far one run moves it (1.2x to 2.0x seen here).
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



def spread(values, scale=1.0, digits=2):
    """min-median-max of a list."""
    return "-".join(f"{v * scale:.{digits}f}" for v in (min(values), statistics.median(values), max(values)))


print(f"--help: wall {spread([t[0] for t in help_times], 1000)} ms, "
      f"cpu {spread([t[1] for t in help_times], 1000)} ms (min-median-max of {runs})")
for name, samples in times.items():
    wall_ratios = [c[0] / h[0] for c, h in zip(samples, help_times)]
    cpu_ratios = [c[1] / h[1] for c, h in zip(samples, help_times) if h[1] > 0]
    print(f"5000-line LRC -> SRT, {name}: wall {spread([t[0] for t in samples], 1000)} ms, "
          f"ratio {spread(wall_ratios)}x; cpu {spread([t[1] for t in samples], 1000)} ms, "
          f"ratio {spread(cpu_ratios) + 'x' if cpu_ratios else 'n/a (no CPU time measured for --help)'} "
          f"(min-median-max of {runs} pairs)")
