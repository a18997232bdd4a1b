"""List files as they are on a real disk: a pipe or a link to /dev/zero
named DATA1.LIS fails the load within a second; a save keeps the file's
permissions and a link as a link, refuses a file the user may not write,
and tells of a full disk (a 64 KB tmpfs, where the machine lets us mount
one)."""

import glob
import os
import stat
import subprocess
import time

from tmux_harness import TmuxSession, run_tests, E2EFailure
from test_exit import BEFORE, AFTER, check_terminal_restored
from list_files import list_file, big_list_file

UNSORTED = list_file(["GAMMA", "BETA", "ALPHA"], periods=2)


def choose_list_one(t):
    t.wait_for("WHICH STOCK LIST DO YOU WANT (1,2,OR 3)")
    t.type("1")


def sort_this_list(t):
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
    t.type("6")
    t.wait_for("ENTER DESIRED NUMBER:")
    t.type("1")
    t.send("Enter")


def end_at_menu(t, answer=None):
    t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
    t.send("Escape")
    if answer:
        t.wait_for("HAS UNSAVED CHANGES - SAVE (Y/N)?", row=24)
        t.type(answer)
    rc = t.exit_status()
    if rc != 0:
        raise E2EFailure("exit status %d" % rc)
    check_terminal_restored(t)


def pipes_and_devices_fail_the_load_at_once(binary):
    for what, make in (("pipe", lambda t: os.mkfifo(t.path("DATA1.LIS"))),
                       ("/dev/zero", lambda t: os.symlink("/dev/zero", t.path("DATA1.LIS")))):
        with TmuxSession(binary) as t:
            make(t)
            t.start_wrapped(BEFORE, AFTER)
            choose_list_one(t)
            start = time.monotonic()
            t.wait_for("NO STOCKS IN LIST", timeout=5)
            took = time.monotonic() - start
            if took > 1.0:
                raise E2EFailure("%s: the notice took %.2f s" % (what, took))
            end_at_menu(t)


def a_save_keeps_the_mode_and_the_link(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", UNSORTED)
        os.chmod(t.path("DATA1.LIS"), 0o600)
        t.start_wrapped(BEFORE, AFTER)
        choose_list_one(t)
        sort_this_list(t)
        end_at_menu(t)
        data = t.read_file("DATA1.LIS")
        if data == UNSORTED or b"ALPHA,BETA,GAMMA," not in data:
            raise E2EFailure("the sorted list was not saved")
        mode = stat.S_IMODE(os.stat(t.path("DATA1.LIS")).st_mode)
        if mode != 0o600:
            raise E2EFailure("mode %o after the save" % mode)

    with TmuxSession(binary) as t:
        os.mkdir(t.path("lists"))
        t.write_file("lists/MINE.LIS", UNSORTED)
        os.symlink("lists/MINE.LIS", t.path("DATA1.LIS"))
        t.start_wrapped(BEFORE, AFTER)
        choose_list_one(t)
        sort_this_list(t)
        end_at_menu(t)
        if not os.path.islink(t.path("DATA1.LIS")):
            raise E2EFailure("DATA1.LIS is no longer a link")
        if b"ALPHA,BETA,GAMMA," not in t.read_file("lists/MINE.LIS"):
            raise E2EFailure("the link's target was not saved")
        left = glob.glob(t.path("*.tmp")) + glob.glob(t.path("lists/*.tmp"))
        if left:
            raise E2EFailure("a temporary file was left: %r" % left)


def a_file_the_user_may_not_write_is_not_replaced(binary):
    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", UNSORTED)
        os.chmod(t.path("DATA1.LIS"), 0o444)
        t.start_wrapped(BEFORE, AFTER)
        choose_list_one(t)
        sort_this_list(t)
        t.wait_for("LIST NOT SAVED: PERMISSION DENIED", row=24)
        end_at_menu(t, answer="n")
        if t.read_file("DATA1.LIS") != UNSORTED:
            raise E2EFailure("DATA1.LIS was replaced")


def a_full_disk_is_told(binary):
    with TmuxSession(binary) as t:
        disk = t.path("disk")
        os.mkdir(disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        if not mounted:
            print("SKIP a_full_disk_is_told: no tmpfs can be mounted here (the unit tests "
                  "cover a full disk through the file-operation seam)", flush=True)
            return
        try:
            original = big_list_file()
            t.write_file("disk/DATA1.LIS", original)
            # Fill what is left, so that the new file cannot be written.
            try:
                with open(os.path.join(disk, "FILLER"), "wb") as f:
                    while True:
                        f.write(b"x" * 1024)
                        f.flush()
            except OSError:
                pass
            t.start_wrapped("cd disk; " + BEFORE, AFTER)
            choose_list_one(t)
            sort_this_list(t)
            t.wait_for("LIST NOT SAVED: NO SPACE LEFT ON DEVICE", row=24)
            t.wait_for("ENTER CHOICE (<ESCAPE> TO EXIT):", row=24)
            t.send("Escape")
            t.wait_for("LIST 1 HAS UNSAVED CHANGES - SAVE (Y/N)?", row=24)
            t.type("n")
            rc = t.exit_status()
            if rc != 0:
                raise E2EFailure("exit status %d" % rc)
            if t.read_file("disk/DATA1.LIS") != original:
                raise E2EFailure("DATA1.LIS changed")
            left = glob.glob(t.path("disk/*.tmp"))
            if left:
                raise E2EFailure("the temporary file was left: %r" % left)
        finally:
            # The program ends before the disk goes; the folder is removed after.
            subprocess.run(t._tmux("kill-server"), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            # The program may take a moment to go; a lazy unmount at the last.
            for _ in range(40):
                if subprocess.run(["umount", disk], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    break
                time.sleep(0.05)
            else:
                subprocess.run(["umount", "-l", disk], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    run_tests(pipes_and_devices_fail_the_load_at_once, a_save_keeps_the_mode_and_the_link,
              a_file_the_user_may_not_write_is_not_replaced, a_full_disk_is_told)
