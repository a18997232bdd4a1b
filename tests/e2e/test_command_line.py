"""The command line of the real binary: help, version and mistakes with their
exit statuses; the screen program in the data folder of -C or TARVEX_DIR,
its printout in that folder's spool, handed to TARVEX_PRINTER, and the note
on row 25 that says where it went."""

import os
import subprocess

from list_files import list_file
from tmux_harness import TmuxSession, run_tests, E2EFailure


def run(binary, *args, cwd=None, env=None):
    full_env = dict(os.environ)
    full_env.pop("TARVEX_DIR", None)
    full_env.update(env or {})
    return subprocess.run([binary] + list(args), capture_output=True, text=True, cwd=cwd,
                          env=full_env, stdin=subprocess.DEVNULL, timeout=30)


def help_version_and_mistakes(binary):
    r = run(binary, "--help")
    if r.returncode != 0 or not r.stdout.startswith("TARVEX") or "Usage: tarvex" not in r.stdout:
        raise E2EFailure("--help: %d %r %r" % (r.returncode, r.stdout[:200], r.stderr))
    r = run(binary, "--version")
    if r.returncode != 0 or not r.stdout.startswith("tarvex ") or r.stderr:
        raise E2EFailure("--version: %d %r %r" % (r.returncode, r.stdout, r.stderr))
    for args in (["--bogus"], ["bogus"], ["export", "--list", "7"]):
        r = run(binary, *args)
        lines = r.stderr.splitlines()
        if r.returncode != 2 or r.stdout or len(lines) != 2 or not lines[0].startswith("tarvex: ") \
                or "--help" not in lines[1]:
            raise E2EFailure("%s: %d %r %r" % (args, r.returncode, r.stdout, r.stderr))


def data_folder_order(binary):
    """-C comes before TARVEX_DIR, which comes before the working directory."""
    with TmuxSession(binary) as t:
        for folder, name in (("", "HERE"), ("env", "ENVLIST"), ("opt", "OPTLIST")):
            if folder:
                os.mkdir(t.path(folder))
            t.write_file(os.path.join(folder, "DATA1.LIS"), list_file([name]))

        def first_name(*args, env=None):
            r = run(binary, *args, "export", cwd=t.dir, env=env)
            if r.returncode != 0:
                raise E2EFailure("export %s: %d %r" % (args, r.returncode, r.stderr))
            return r.stdout.splitlines()[1].split(",")[2]

        cases = [
            ((), None, "HERE"),
            ((), {"TARVEX_DIR": "env"}, "ENVLIST"),
            ((), {"TARVEX_DIR": t.path("env")}, "ENVLIST"),
            (("-C", "opt"), {"TARVEX_DIR": "env"}, "OPTLIST"),
            (("--dir", t.path("opt")), None, "OPTLIST"),
        ]
        for args, env, expected in cases:
            got = first_name(*args, env=env)
            if got != expected:
                raise E2EFailure("%s %s gave %s, not %s" % (args, env, got, expected))


def screen_program_in_the_data_folder(binary):
    with TmuxSession(binary, env={"TARVEX_PRINTER": "cat > handed.prn"}) as t:
        os.mkdir(t.path("lists"))
        for n, name in ((1, "ALPHA"), (2, "BETA"), (3, "GAMMA")):
            t.write_file("lists/DATA%d.LIS" % n, list_file([name]))
        t.start("%s -C lists" % t.binary)
        t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
        t.type("1")
        t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
        if not t.row(1).startswith("     1 ALPHA"):
            raise E2EFailure("list 1 of the data folder not shown: %r" % t.row(1))
        t.send("F2")
        t.wait_for("PRINTED TO cat", row=25)
        t.wait_gone("PRINTED TO cat")
        spool = t.read_file("lists/LPT1.PRN")
        if b"ALPHA" not in spool or b"GAMMA" not in spool:
            raise E2EFailure("the spool in the data folder holds %r" % spool[:200])
        # The print command runs in the working directory the program was started in.
        handed = t.wait_file("handed.prn", lambda d: len(d) == len(spool))
        if handed != spool:
            raise E2EFailure("the print command got %d bytes of %d" % (len(handed), len(spool)))
        if t.exists("LPT1.PRN") or t.exists("DATA1.LIS"):
            raise E2EFailure("files were written outside the data folder")
        t.send("Escape")
        t.wait_dead()


if __name__ == "__main__":
    run_tests(help_version_and_mistakes, data_folder_order, screen_program_in_the_data_folder)
