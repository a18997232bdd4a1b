#!/bin/sh
# `tarvex backtest --prices` and `tarvex scan --prices` on a folder at
# market scale: FILES daily CSV files (default 5,000) of 20 years each
# (about 5,200 rows a file, Yahoo layout, a seeded random walk per file),
# beside `awk -F, '{s+=$5} END {print s}'` over the same files, in the same
# run, the cache warm (every file read once before the timed runs). Each is
# run RUNS times (default 3) and the best wall time is shown with the peak
# resident memory (GNU time, installed from the distribution when missing).
# The backtest is also run with one worker thread, and its output compared
# with the one of all the cores. The folder also holds a sparse many-stock
# file over the readers' 64 MB limit, which the runs list as too large.
# A benchmark: it judges nothing.
#
#   bench/backtest_bench.sh [path-to-tarvex] [files] [runs]
#
# Default: build/tarvex under the source tree. The files go to a folder
# under /tmp, removed at the end.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/tarvex}
files=${2:-5000}
runs=${3:-3}
if [ ! -x /usr/bin/time ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
  else
    echo "backtest_bench: GNU time is needed (apt-get install time)" >&2
    exit 1
  fi
fi
exec python3 - "$binary" "$files" "$runs" <<'PY'
import datetime
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

binary = os.path.abspath(sys.argv[1])
count = int(sys.argv[2])
runs = int(sys.argv[3])
if not os.access(binary, os.X_OK):
    sys.exit("no tarvex binary at %s" % binary)

# The trading days: Monday to Friday for 20 years.
first = datetime.date(2005, 1, 3)
days = [first + datetime.timedelta(d) for d in range(int(20 * 365.25))]
days = [d.isoformat() for d in days if d.weekday() < 5]


def write_file(args):
    folder, i = args
    rng = random.Random(1000 + i)
    p = 10 + rng.random() * 90
    drift = rng.uniform(-0.0002, 0.0005)
    lines = ["Date,Open,High,Low,Close,Adj Close,Volume\n"]
    for day in days:
        p *= 1 + drift + rng.gauss(0, 0.015)
        p = max(p, 0.5)
        lines.append("%s,%.2f,%.2f,%.2f,%.2f,%.2f,%d\n" % (
            day, p, p * 1.01, p * 0.99, p, p, rng.randrange(1000, 1000000)))
    with open(os.path.join(folder, "S%05d.csv" % i), "w") as f:
        f.writelines(lines)


def timed(argv, out_path):
    """Best wall time of the runs, the peak RSS of the last, its exit."""
    best = None
    stats = out_path + ".time"
    for _ in range(runs):
        with open(out_path, "wb") as out:
            start = time.monotonic()
            done = subprocess.run(["/usr/bin/time", "-o", stats, "-f", "%M"] + argv,
                                  stdout=out, stderr=subprocess.DEVNULL)
            took = time.monotonic() - start
        best = took if best is None else min(best, took)
    with open(stats) as f:
        peak_kb = int(f.read().split()[-1])
    return best, peak_kb, done.returncode


work = tempfile.mkdtemp(prefix="tarvex-backtest-bench-")
try:
    folder = os.path.join(work, "prices")
    os.mkdir(folder)
    cores = os.cpu_count() or 1
    start = time.monotonic()
    with multiprocessing.Pool(cores) as pool:
        pool.map(write_file, [(folder, i) for i in range(count)], chunksize=16)
    # A many-stock file over the readers' limit, sparse (its size alone is
    # refused).
    with open(os.path.join(folder, "ZZ_MANY.csv"), "wb") as f:
        f.truncate(65 << 20)
    size = sum(os.path.getsize(os.path.join(folder, "S%05d.csv" % i)) for i in range(count))
    print("cores: %d" % cores)
    print("files: %d daily CSV files of %d rows (%.0f MB), made in %.0f s" % (
        count, len(days), size / 1e6, time.monotonic() - start))

    names = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.startswith("S"))
    awk = ["awk", "-F,", "{s+=$5} END {print s}"] + names
    subprocess.run(awk, stdout=subprocess.DEVNULL, check=True)  # warms the cache

    out = lambda name: os.path.join(work, name)
    cases = [
        ("awk -F, '{s+=$5}' over the files", awk, out("awk.txt")),
        ("tarvex backtest --prices", [binary, "backtest", "--prices", folder],
         out("backtest.txt")),
        ("tarvex scan --prices", [binary, "scan", "--prices", folder], out("scan.txt")),
        ("tarvex backtest --prices --jobs 1",
         [binary, "backtest", "--prices", folder, "--jobs", "1"], out("backtest1.txt")),
    ]
    print("%-38s %8s %10s %4s" % ("run (best of %d)" % runs, "seconds", "peak RSS", "exit"))
    results = {}
    for name, argv, path in cases:
        took, peak_kb, rc = timed(argv, path)
        results[path] = took
        print("%-38s %8.2f %7.1f MB %4d" % (name, took, peak_kb / 1024, rc))
    awk_s = results[out("awk.txt")]
    print("backtest / awk: %.2fx   scan / awk: %.2fx" % (
        results[out("backtest.txt")] / awk_s, results[out("scan.txt")] / awk_s))
    with open(out("backtest.txt"), "rb") as a, open(out("backtest1.txt"), "rb") as b:
        print("backtest output with all cores and with one: %s" % (
            "the same" if a.read() == b.read() else "DIFFERENT"))
    with open(out("scan.txt")) as f:
        for line in f:
            if "ZZ_MANY" in line:
                print("scan lists: " + line.strip())
finally:
    shutil.rmtree(work, ignore_errors=True)
PY
