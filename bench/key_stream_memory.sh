#!/bin/sh
# Peak memory of the real binary under a long stream of random keys, on an
# 80x25 pseudo-terminal: 4 MB of random keys (printable characters, UTF-8
# letters, BACKSPACE, arrow keys) written as fast as the terminal takes them
# into a line prompt (the stock name), where the program takes keys as it
# uses them; then 4 MB of random keys other than Y and N at a yes/no
# question (the delete confirmation), where every key is refused with a
# notice whose pause keeps fifteen keys and drops the rest. After each
# stream the peak resident memory (VmHWM) is read from /proc. A benchmark:
# it prints figures and judges nothing.
#
#   bench/key_stream_memory.sh [path-to-tarvex] [megabytes]
#
# Defaults: build/tarvex under the source tree, 4 MB per stream.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/tarvex}
megabytes=${2:-4}
exec python3 - "$binary" "$megabytes" "$here/../tests/e2e" <<'PY'
import fcntl
import os
import random
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import threading
import time

binary, megabytes, e2e = os.path.abspath(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
sys.path.insert(0, e2e)
from list_files import list_file

if not os.access(binary, os.X_OK):
    sys.exit("no tarvex binary at %s" % binary)


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


class Terminal:
    """The program on a pseudo-terminal; its output is read all the time
    (so that it never waits to write) and kept in part for the waits."""

    def __init__(self, folder):
        pid, master = os.forkpty()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(folder)
            env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
            env.pop("LC_ALL", None)
            os.execve(binary, [binary], env)
        self.pid, self.master = pid, master
        self.lock = threading.Lock()
        self.tail = b""
        self.seen = 0  # bytes of output so far
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.tail = (self.tail + data)[-65536:]
                self.seen += len(data)

    def mark(self):
        with self.lock:
            self.tail = b""

    def wait_for(self, text, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                if text.encode() in self.tail:
                    return
            time.sleep(0.01)
        raise TimeoutError("timed out waiting for %r" % text)

    def send(self, data):
        view = memoryview(data)
        while view:
            n = os.write(self.master, view)  # blocks while the terminal's queue is full
            view = view[n:]

    def close(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.master)


def random_keys(size, allowed):
    pick = random.Random(24)
    arrows = [b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D"]
    letters = [c.encode() for c in "éü½░"]
    out = bytearray()
    while len(out) < size:
        roll = pick.random()
        if roll < 0.02:
            out += b"\x7f"
        elif roll < 0.04:
            out += pick.choice(arrows)
        elif roll < 0.06:
            out += pick.choice(letters)
        else:
            out.append(pick.choice(allowed))
    return bytes(out[:size])


size = int(megabytes * 1024 * 1024)
printable = list(range(32, 127))
not_yes_or_no = [c for c in printable if chr(c) not in "YyNn"]
folder = tempfile.mkdtemp(prefix="tarvex-keys-")
try:
    with open(os.path.join(folder, "DATA1.LIS"), "wb") as f:
        f.write(list_file(["ALPHA-ABC", "BRAVO-BCD", "CHARLIE(N)"], periods=4))
    t = Terminal(folder)
    t.wait_for("WHICH")
    t.send(b"1")
    t.wait_for("ESCAPE")
    print("peak RSS at the main menu:           %6d kB" % peak_kb(t.pid))

    # The name prompt: a line of at most 255 characters, the others beep.
    t.mark()
    t.send(b"1")
    t.wait_for("DESIRED")
    t.mark()
    t.send(b"1\r")
    t.wait_for("17 CHARACTERS")
    stream = random_keys(size, printable)
    start = time.monotonic()
    t.send(stream)
    t.mark()
    t.send(b"\r")
    t.wait_for("NAME TOO LONG")
    took = time.monotonic() - start
    print("%.0f MB into the name prompt:         %6d kB peak RSS, %.1f s" % (
        megabytes, peak_kb(t.pid), took))

    # Back to the main menu (an empty name saves), then the delete screen's
    # confirmation.
    t.mark()
    t.send(b"\r")
    t.wait_for("ESCAPE")
    t.mark()
    t.send(b"1")
    t.wait_for("DESIRED")
    t.mark()
    t.send(b"2\r")
    t.wait_for("TO DELETE")
    t.mark()
    t.send(b"1\r")
    t.wait_for("(Y/N)")
    stream = random_keys(size, not_yes_or_no)
    start = time.monotonic()
    t.send(stream)
    # N answers (one typed during a notice's pause may be dropped: it is
    # typed again), ENTER then leaves for the main menu.
    t.mark()
    while True:
        t.send(b"n\r")
        try:
            t.wait_for("ESCAPE", timeout=2)
            break
        except TimeoutError:
            pass
    took = time.monotonic() - start
    print("%.0f MB at a yes/no question:         %6d kB peak RSS, %.1f s" % (
        megabytes, peak_kb(t.pid), took))
    t.close()
finally:
    shutil.rmtree(folder, ignore_errors=True)
PY
