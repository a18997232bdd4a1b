"""A terminal that goes away ends the program: it neither hangs nor spins.

The program runs on a pseudo-terminal of its own with SIGHUP ignored (as
under nohup), so that only the failing reads tell it the terminal is gone.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import tempfile
import termios
import time

from tmux_harness import run_tests, E2EFailure, cpu_seconds, process_alive

TIMEOUT = 15.0


def read_until(fd, text, timeout=TIMEOUT):
    seen = b""
    deadline = time.monotonic() + timeout
    while text not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise E2EFailure("no %r from the program; got %r" % (text, seen[-300:]))
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                seen += os.read(fd, 4096)
            except OSError:
                break
    return seen


def start_on_pty(binary, directory):
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.chdir(directory)
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
            os.environ["TERM"] = "xterm"
            os.environ.pop("ESCDELAY", None)
            os.execv(binary, [binary])
        finally:
            os._exit(127)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    return pid, fd


def wait_exit(pid, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return status
        time.sleep(0.05)
    return None


def closing_the_terminal_ends_the_program(binary):
    directory = tempfile.mkdtemp(prefix="tarvex-e2e-")
    pid, fd = start_on_pty(binary, directory)
    try:
        read_until(fd, b"WHICH STOCK LIST")
        os.write(fd, b"1")
        read_until(fd, b"ENTER CHOICE")
        before = cpu_seconds(pid)
        os.close(fd)
        fd = None
        status = wait_exit(pid)
        if status is None:
            used = cpu_seconds(pid) - before if process_alive(pid) else 0
            raise E2EFailure("still running %.0f s after the terminal closed "
                             "(CPU %.2f s meanwhile)" % (TIMEOUT, used))
        if not os.WIFEXITED(status):
            raise E2EFailure("ended by signal %d, not by exiting" % os.WTERMSIG(status))
        if os.WEXITSTATUS(status) == 0:
            raise E2EFailure("exit status 0 for a lost terminal")
    finally:
        if fd is not None:
            os.close(fd)
        if process_alive(pid):
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    run_tests(closing_the_terminal_ends_the_program)
