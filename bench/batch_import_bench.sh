#!/bin/sh
# The weekly batch import of 90 stocks (three lists of 30) from ten years of
# daily CSV each (about 2,600 rows and 150 KB a file), beside `awk -F,`
# summing the same files' close column in the same run. A benchmark: it
# prints both figures (the best of several runs, wall time) and judges
# nothing.
#
#   bench/batch_import_bench.sh [path-to-tarvex] [runs]
#
# Defaults: build/tarvex under the source tree, 5 runs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/tarvex}
runs=${2:-5}
exec python3 - "$binary" "$runs" "$here/../tests/e2e" <<'PY'
import datetime
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

binary, runs, harness_dir = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
sys.path.insert(0, harness_dir)
from test_price_entry import list_file

if not os.access(binary, os.X_OK):
    sys.exit("no tarvex binary at %s" % binary)

LAST = datetime.date(2026, 12, 18)
FIRST = LAST - datetime.timedelta(days=3652)
DATES = [(LAST - datetime.timedelta(weeks=51 - i)) for i in range(52)]
STORED = [d.year % 100 * 10000 + d.month * 100 + d.day for d in DATES]


def ticker(n):
    return "T%02d" % n


def daily_file(n):
    rows = ["Date,Open,High,Low,Close,Adj Close,Volume"]
    day, price = FIRST, 20.0 + n
    while day <= LAST + datetime.timedelta(days=7):
        if day.weekday() < 5:
            price += ((day.toordinal() * 7 + n) % 11 - 5) / 100.0
            rows.append("%s,%.2f,%.2f,%.2f,%.2f,%.2f,%d" % (
                day.isoformat(), price, price + 0.5, price - 0.5, price + 0.1, price * 0.98,
                1000000 + day.toordinal() % 1000))
        day += datetime.timedelta(days=1)
    return "\n".join(rows) + "\n"


work = tempfile.mkdtemp(prefix="tarvex-bench-")
try:
    prices = os.path.join(work, "prices")
    os.mkdir(prices)
    for n in range(90):
        with open(os.path.join(prices, ticker(n) + ".CSV"), "w") as f:
            f.write(daily_file(n))
    lists = os.path.join(work, "lists")
    os.mkdir(lists)
    for lst in range(3):
        names = ["Stock %d-%s(N)" % (lst * 30 + s, ticker(lst * 30 + s)) for s in range(30)]
        table = [[10.0] * 52 for _ in range(30)]
        with open(os.path.join(lists, "DATA%d.LIS" % (lst + 1)), "wb") as f:
            f.write(list_file(names, STORED, table).encode("latin-1"))
    files = sorted(glob.glob(os.path.join(prices, "*.CSV")))
    size = sum(os.path.getsize(p) for p in files)
    rows = sum(1 for p in files for _ in open(p)) - len(files)

    run_dir = os.path.join(work, "run")
    best_import, best_awk = None, None
    for _ in range(runs):
        shutil.rmtree(run_dir, ignore_errors=True)
        shutil.copytree(lists, run_dir)
        start = time.perf_counter()
        for lst in (1, 2, 3):
            done = subprocess.run([binary, "import", "--list", str(lst), "--prices", prices,
                                   "--date", "2026-12-25"],
                                  cwd=run_dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if done.returncode != 0:
                sys.exit("import of list %d: status %d: %s" % (lst, done.returncode,
                                                               done.stderr.decode()))
        t = time.perf_counter() - start
        best_import = t if best_import is None else min(best_import, t)

        start = time.perf_counter()
        subprocess.run(["awk", "-F,", "{ s += $5 } END { print s }"] + files, check=True,
                       stdout=subprocess.DEVNULL)
        t = time.perf_counter() - start
        best_awk = t if best_awk is None else min(best_awk, t)

    print("90 stocks, %d rows, %.1f MB of daily CSV (best of %d runs)" % (rows, size / 1e6, runs))
    print("tarvex import, lists 1..3:   %.3f s" % best_import)
    print("awk -F, summing the closes:  %.3f s" % best_awk)
    print("ratio: %.2fx" % (best_import / best_awk))
finally:
    shutil.rmtree(work, ignore_errors=True)
PY
