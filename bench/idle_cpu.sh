#!/bin/sh
# Terminal figures of the real binary in tmux at 80x25: time to the first
# frame, the title pause, CPU time and wake-ups while idle at a prompt, the
# answer time of F1, and the peak resident memory. A benchmark: it prints
# figures and judges nothing.
#
#   bench/idle_cpu.sh [path-to-tarvex] [idle-seconds]
#
# Defaults: build/tarvex under the source tree, 5 seconds per idle phase.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../build/tarvex}
seconds=${2:-5}
exec python3 - "$binary" "$seconds" "$here/../tests/e2e" <<'PY'
import os
import sys
import time

binary, seconds, harness_dir = os.path.abspath(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
sys.path.insert(0, harness_dir)
import tmux_harness as h

if not os.access(binary, os.X_OK):
    sys.exit("no tarvex binary at %s" % binary)


def status_field(pid, name):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split()[1:]
    return None


def wakeups(pid):
    return int(status_field(pid, "voluntary_ctxt_switches")[0]) + \
        int(status_field(pid, "nonvoluntary_ctxt_switches")[0])


def idle(pid, label):
    cpu0, wake0, t0 = h.cpu_seconds(pid), wakeups(pid), time.monotonic()
    time.sleep(seconds)
    cpu1, wake1, t1 = h.cpu_seconds(pid), wakeups(pid), time.monotonic()
    span = t1 - t0
    cpu = cpu1 - cpu0
    print("idle at %-18s %.1f s: CPU %.0f ms (%.2f %%), %d wake-ups"
          % (label + ":", span, cpu * 1000, 100 * cpu / span, wake1 - wake0))


def timed_wait(t, text, row=None):
    start = time.monotonic()
    h.POLL_INTERVAL = 0.005
    t.wait_for(text, row=row, timeout=30)
    return time.monotonic() - start


with h.TmuxSession(binary) as t:
    start = time.monotonic()
    t.start()
    t.wait_for("╔", timeout=30)
    first_frame = time.monotonic() - start
    pid = t.program_pid()
    title = timed_wait(t, "WHICH STOCK LIST DO YOU WANT")
    print("first frame (start to title box): %.0f ms" % (first_frame * 1000))
    print("title box to list prompt:         %.0f ms" % (title * 1000))
    idle(pid, "list prompt")
    t.type("1")
    menu = timed_wait(t, "ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
    print("list choice to main menu:         %.0f ms" % (menu * 1000))
    idle(pid, "main menu")
    t.send("F1")
    f1 = timed_wait(t, "FORM FEED SENT", row=25)
    print("F1 to its notice:                 %.0f ms" % (f1 * 1000))
    hwm = status_field(pid, "VmHWM")
    print("peak RSS (VmHWM):                 %s %s" % (hwm[0], hwm[1]))
    t.send("Escape")
    t.wait_dead(timeout=30)
PY
