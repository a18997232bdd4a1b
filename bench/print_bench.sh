#!/bin/sh
# `tarvex print` on spools a user may meet or a fault may leave: the
# largest one it takes (9,999 full pages), one line of 10 MB, a spool of
# many pages, random bytes, and what it refuses (a link to /dev/zero, a pipe
# nobody writes, a sparse file of 2 GB). For each it prints the wall time,
# the peak resident memory of the process (read by GNU time, installed from
# the distribution when missing, whose own small process starts tarvex), the
# exit status and the size of the PDF. A benchmark: it judges nothing.
#
#   bench/print_bench.sh [path-to-tarvex]
#
# Default: build/tarvex under the source tree.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/tarvex}
if [ ! -x /usr/bin/time ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
  else
    echo "print_bench: GNU time is needed (apt-get install time)" >&2
    exit 1
  fi
fi
exec python3 - "$binary" <<'PY'
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

binary = os.path.abspath(sys.argv[1])
if not os.access(binary, os.X_OK):
    sys.exit("no tarvex binary at %s" % binary)

work = tempfile.mkdtemp(prefix="tarvex-print-bench-")
try:
    def spool(name, data):
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    rng = random.Random(1)
    page = (b"Y" * 80 + b"\r\n") * 66
    cases = [
        ("9,999 full pages (54 MB)", spool("pages.prn", page * 9999)),
        ("one line of 10 MB", spool("line.prn", b"A" * (10 << 20) + b"\r\n")),
        ("5,000 short pages", spool("short.prn", b"X\r\n\f\r\n" * 5000)),
        ("20 MB of random bytes", spool("random.prn", rng.randbytes(20 << 20))),
        ("a spool of 20,000 pages (refused)", spool("many.prn", b"X\f" * 20000)),
    ]
    zero = os.path.join(work, "zero.prn")
    os.symlink("/dev/zero", zero)
    cases.append(("a link to /dev/zero (refused)", zero))
    fifo = os.path.join(work, "fifo.prn")
    os.mkfifo(fifo)
    cases.append(("a pipe nobody writes (refused)", fifo))
    sparse = os.path.join(work, "sparse.prn")
    with open(sparse, "wb") as f:
        f.truncate(2 << 30)
    cases.append(("a sparse file of 2 GB (refused)", sparse))

    print("%-36s %8s %10s %4s %10s" % ("spool", "seconds", "peak RSS", "exit", "PDF"))
    for name, path in cases:
        pdf = os.path.join(work, "out.pdf")
        if os.path.exists(pdf):
            os.unlink(pdf)
        stats = os.path.join(work, "time.txt")
        start = time.monotonic()
        done = subprocess.run(["/usr/bin/time", "-o", stats, "-f", "%M", binary, "print",
                               "--pdf", pdf, path],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        took = time.monotonic() - start
        with open(stats) as f:
            peak_kb = int(f.read().split()[-1])
        size = os.path.getsize(pdf) if os.path.exists(pdf) else 0
        print("%-36s %8.2f %7.1f MB %4d %7.1f MB" % (
            name, took, peak_kb / 1024, done.returncode, size / 1e6))
finally:
    shutil.rmtree(work, ignore_errors=True)
PY
