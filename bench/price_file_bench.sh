#!/bin/sh
# Time and peak memory of `tarvex import` on price files at and past the
# readers' bounds: a 2 GB sparse AAA.DAT and AAA.CSV (refused by their size
# before a byte is read), a CSV of 60 MB with a 10 MB header, a CSV of a
# million rows, and ten years of daily rows for comparison. A benchmark: it
# prints the wall time and the peak resident memory of each run and judges
# nothing.
#
#   bench/price_file_bench.sh [path-to-tarvex]
#
# Default: build/tarvex under the source tree. Needs /usr/bin/time (Debian's
# `time` package).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/tarvex}
exec python3 - "$binary" "$here/../tests/e2e" <<'PY'
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

binary, harness_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
sys.path.insert(0, harness_dir)
from test_price_entry import list_file

if not os.access(binary, os.X_OK):
    sys.exit("no tarvex binary at %s" % binary)
if not os.access("/usr/bin/time", os.X_OK):
    sys.exit("needs /usr/bin/time (apt-get install time)")

LAST = datetime.date(2026, 12, 18)
ROWS_END = datetime.date(2026, 12, 24)
DATES = [(LAST - datetime.timedelta(weeks=51 - i)) for i in range(52)]
STORED = [d.year % 100 * 10000 + d.month * 100 + d.day for d in DATES]


def rows(count):
    out, day = [], ROWS_END
    while len(out) < count:
        out.append("%s,1,1,1,%.2f,1,100" % (day.isoformat(), 20 + len(out) % 500 / 100.0))
        day -= datetime.timedelta(days=1)
        if day.year < 1987:
            day = ROWS_END
    return "\n".join(reversed(out)) + "\n"


HEADER = "Date,Open,High,Low,Close,Adj Close,Volume"


def make(path, kind):
    if kind == "sparse":
        with open(path, "wb") as f:
            f.truncate(2 << 30)
    elif kind == "header":
        with open(path, "w") as f:
            f.write(HEADER + ",Note" * ((10 << 20) // 5) + "\n" + rows(2600))
    elif kind == "million":
        with open(path, "w") as f:
            f.write(HEADER + "\n" + rows(1000000))
    else:
        with open(path, "w") as f:
            f.write(HEADER + "\n" + rows(2600))


work = tempfile.mkdtemp(prefix="tarvex-bench-")
try:
    cases = [("AAA.DAT", "sparse"), ("AAA.CSV", "sparse"), ("AAA.CSV", "header"),
             ("AAA.CSV", "million"), ("AAA.CSV", "ten years")]
    for name, kind in cases:
        run = os.path.join(work, "run")
        shutil.rmtree(run, ignore_errors=True)
        os.mkdir(run)
        with open(os.path.join(run, "DATA1.LIS"), "wb") as f:
            f.write(list_file(["Test-AAA(N)"], STORED, [[10.0] * 52]).encode("latin-1"))
        path = os.path.join(run, name)
        make(path, kind)
        size = os.path.getsize(path)
        done = subprocess.run(["/usr/bin/time", "-f", "%e %M", binary, "import", "--date",
                               "2026-12-25"], cwd=run, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
        seconds, kb = done.stderr.strip().splitlines()[-1].split()
        table = [l for l in done.stdout.splitlines() if l.startswith("Test-AAA")]
        said = table[0][35:].strip() if table else [l for l in done.stderr.splitlines() if "Test-AAA" in l][0].strip()
        print("%-8s %-10s %7.1f MB  status %d  %5s s  %5.1f MB peak  %s" % (
            name, kind, size / 1e6, done.returncode, seconds, int(kb) / 1024.0, said))
finally:
    shutil.rmtree(work, ignore_errors=True)
PY
