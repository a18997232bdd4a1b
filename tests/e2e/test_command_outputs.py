"""The files the commands write, under a file size limit (ulimit -f) and to
a standard output that takes nothing: the command exits 1 with the
system's reason, an old file stays as it was and no temporary file is
left; the process is not killed by SIGXFSZ. A command ended by a signal
removes its temporary file."""

import glob
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import time

from list_files import list_file
from tmux_harness import run_tests, E2EFailure

LIMIT = 2048  # bytes: less than any of the outputs

OUTPUTS = [
    ("export", ["export", "-o"], "old.csv"),
    ("chart png", ["chart", "--stock", "1", "-o"], "old.png"),
    ("chart pdf", ["chart", "--all", "-o"], "old.pdf"),
    ("print", ["print", "--pdf"], "LPT1.pdf"),
]


def data_folder():
    folder = tempfile.mkdtemp(prefix="tarvex-e2e-")
    with open(os.path.join(folder, "DATA1.LIS"), "wb") as f:
        f.write(list_file(["ALPHA-AAA(N)", "BETA-BBB(N)", "GAMMA-CCC(N)"] * 6, periods=20))
    with open(os.path.join(folder, "LPT1.PRN"), "wb") as f:
        f.write(b"".join(b"LINE %d OF THE PRINTOUT\r\n" % i for i in range(300)))
    return folder


def limited():
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))


def a_file_size_limit_fails_the_output_and_keeps_the_old_file(binary):
    for what, args, name in OUTPUTS:
        folder = data_folder()
        try:
            target = os.path.join(folder, name)
            with open(target, "wb") as f:
                f.write(b"the old file")
            before = sorted(os.listdir(folder))
            r = subprocess.run([binary, "-C", folder] + args + [target], capture_output=True,
                               text=True, preexec_fn=limited, timeout=60)
            expected = "tarvex: cannot write %s: File too large\n" % target
            if r.returncode != 1 or r.stderr != expected or r.stdout:
                raise E2EFailure("%s: exit %d, %r %r" % (what, r.returncode, r.stdout, r.stderr))
            with open(target, "rb") as f:
                if f.read() != b"the old file":
                    raise E2EFailure("%s: the old file changed" % what)
            if sorted(os.listdir(folder)) != before:
                raise E2EFailure("%s: left %r" % (what, sorted(os.listdir(folder))))
            # Without the limit the same command writes the file.
            r = subprocess.run([binary, "-C", folder] + args + [target], capture_output=True,
                               text=True, timeout=60)
            if r.returncode != 0 or os.path.getsize(target) <= LIMIT:
                raise E2EFailure("%s without a limit: exit %d %r" % (what, r.returncode, r.stderr))
        finally:
            shutil.rmtree(folder)


def a_standard_output_that_takes_nothing_is_told(binary):
    folder = data_folder()
    try:
        for what, args in (("export", ["export"]), ("print", ["print", "--pdf", "-"])):
            with open("/dev/full", "wb") as full:
                r = subprocess.run([binary, "-C", folder] + args, stdout=full,
                                   stderr=subprocess.PIPE, text=True, timeout=60)
            if r.returncode != 1 or not r.stderr.startswith("tarvex: cannot write"):
                raise E2EFailure("%s > /dev/full: exit %d, %r" % (what, r.returncode, r.stderr))
        if glob.glob(os.path.join(folder, "*.tmp")):
            raise E2EFailure("temporary files left")
    finally:
        shutil.rmtree(folder)


def a_command_ended_by_a_signal_leaves_no_temporary_file(binary):
    """Ctrl-C or a kill while print writes a long PDF: the process ends by
    the signal, the old PDF is whole and its temporary file gone."""
    folder = data_folder()
    try:
        with open(os.path.join(folder, "LPT1.PRN"), "wb") as f:
            f.write(b"".join(b"LINE %d OF A LONG PRINTOUT WITH SOME TEXT ON IT\r\n" % i
                             for i in range(120000)))
        target = os.path.join(folder, "LPT1.pdf")
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with open(target, "wb") as f:
                f.write(b"the old file")
            p = subprocess.Popen([binary, "-C", folder, "print"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 30
            while not glob.glob(os.path.join(folder, "*.tmp")):
                if p.poll() is not None or time.monotonic() > deadline:
                    raise E2EFailure("%s: no temporary file seen while printing" % sig.name)
                time.sleep(0.005)
            p.send_signal(sig)
            rc = p.wait(timeout=30)
            if rc != -sig:
                raise E2EFailure("%s: ended with %d" % (sig.name, rc))
            with open(target, "rb") as f:
                if f.read() != b"the old file":
                    raise E2EFailure("%s: the old file changed" % sig.name)
            left = glob.glob(os.path.join(folder, "*.tmp"))
            if left:
                raise E2EFailure("%s: left %r" % (sig.name, left))
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    run_tests(a_file_size_limit_fails_the_output_and_keeps_the_old_file,
              a_standard_output_that_takes_nothing_is_told,
              a_command_ended_by_a_signal_leaves_no_temporary_file)
