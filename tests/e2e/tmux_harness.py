"""Runs the real tarvex binary in a private tmux server at 80x25.

Each TmuxSession has its own tmux socket (so tests never share a server),
its own temporary working directory, and kills its server when it ends.
Waits poll the pane until the text shows up, with a timeout; there are no
fixed long sleeps.

When the pane's program ends, tmux (remain-on-exit) writes its "Pane is
dead" line at the bottom and may scroll the top line away: read exit
statuses from exit_status(), not from the screen.

    with TmuxSession(binary) as t:
        t.write_file("DATA1.LIS", b"...")
        t.start()
        t.wait_for("WHICH STOCK LIST DO YOU WANT")
        t.type("1")
        t.wait_for("ENTER CHOICE")
        t.send("F1")
        t.wait_for("FORM FEED SENT", row=25)
"""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

WIDTH = 80
HEIGHT = 25
DEFAULT_TIMEOUT = 30.0
POLL_INTERVAL = 0.05
RC_FILE = ".tarvex_rc"


class E2EFailure(AssertionError):
    pass


def binary_from_argv():
    """The tarvex binary given as the script's first argument."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s <path-to-tarvex>" % sys.argv[0])
    path = os.path.abspath(sys.argv[1])
    if not os.access(path, os.X_OK):
        sys.exit("not an executable: %s" % path)
    return path


def run_tests(*tests):
    """Runs test functions (each takes the binary path); exits non-zero on a failure."""
    binary = binary_from_argv()
    failed = 0
    for test in tests:
        name = test.__name__
        try:
            test(binary)
            print("PASS %s" % name, flush=True)
        except Exception as e:  # report every failing test, not just the first
            failed += 1
            print("FAIL %s: %s" % (name, e), flush=True)
    if failed:
        sys.exit(1)


class TmuxSession:
    def __init__(self, binary, width=WIDTH, height=HEIGHT, env=None):
        if shutil.which("tmux") is None:
            raise E2EFailure("tmux is not installed")
        self.binary = binary
        self.width = width
        self.height = height
        self.env = dict(env or {})
        self.socket = "tarvex-e2e-%d-%s" % (os.getpid(), uuid.uuid4().hex[:10])
        self.dir = tempfile.mkdtemp(prefix="tarvex-e2e-")
        self.conf = os.path.join(self.dir, ".tmux.conf")
        with open(self.conf, "w") as f:
            f.write("set -g status off\n")
            f.write("set -g default-size %dx%d\n" % (width, height))
            f.write("set -g remain-on-exit on\n")
            f.write("set -g history-limit 0\n")
        self.started = False
        self.socket_path = None

    # -- lifetime ---------------------------------------------------------

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.started:
            subprocess.run(self._tmux("kill-server"), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            self.started = False
            if self.socket_path:
                try:
                    os.unlink(self.socket_path)  # tmux leaves it behind
                except OSError:
                    pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def _tmux(self, *args):
        return ["tmux", "-L", self.socket, "-f", self.conf] + list(args)

    def tmux(self, *args):
        """Runs a tmux command on this session's server; returns its output."""
        result = subprocess.run(self._tmux(*args), capture_output=True, text=True)
        if result.returncode != 0:
            raise E2EFailure("tmux %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def start(self, command=None):
        """Starts the pane running `command` (a shell command line; default: the
        binary alone) in the working directory."""
        if command is None:
            command = shlex.quote(self.binary)
        args = ["new-session", "-d", "-x", str(self.width), "-y", str(self.height),
                "-c", self.dir]
        for key, value in self.env.items():
            args += ["-e", "%s=%s" % (key, value)]
        args.append(command)
        self.tmux(*args)
        self.started = True
        self.socket_path = self.tmux("display-message", "-p", "#{socket_path}").strip()

    def start_wrapped(self, before="", after="", redirect=""):
        """Starts `sh -c` running shell text `before`, the binary, then `after`.
        `redirect` follows the binary (e.g. "2> err.txt"). `after` runs in the
        working directory with the binary's exit status in $rc; exit_status()
        waits until `after` is done too and returns it."""
        script = "%s %s %s; rc=$?; cd %s; %s; echo $rc > %s" % (
            before, shlex.quote(self.binary), redirect, shlex.quote(self.dir), after or ":",
            RC_FILE)
        self.start("sh -c %s" % shlex.quote(script))

    def exit_status(self, timeout=DEFAULT_TIMEOUT):
        """The exit status of a binary started by start_wrapped (waits for it)."""
        data = self.wait_file(RC_FILE, lambda d: d.endswith(b"\n"), timeout)
        return int(data)

    # -- keys -------------------------------------------------------------

    def send(self, *keys):
        """Sends tmux key names (F1, Escape, Enter, C-c, Up ...)."""
        self.tmux("send-keys", "-t", self.target(), *keys)

    def type(self, text):
        """Types text literally (also a text that starts with "-")."""
        self.tmux("send-keys", "-t", self.target(), "-l", "--", text)

    def target(self):
        return "%s:0.0" % self.session_name()

    def session_name(self):
        if not hasattr(self, "_session"):
            self._session = self.tmux("display-message", "-p", "#{session_name}").strip()
        return self._session

    # -- the screen -------------------------------------------------------

    def screen(self):
        """The pane as a list of rows, each padded to the pane width."""
        out = self.tmux("capture-pane", "-p", "-t", self.target())
        rows = out.split("\n")
        if rows and rows[-1] == "":
            rows.pop()
        rows += [""] * max(0, self.height - len(rows))
        return [r.ljust(self.width) for r in rows]

    def screen_with_attributes(self):
        """The pane with its colour and attribute escape sequences."""
        return self.tmux("capture-pane", "-p", "-e", "-t", self.target())

    def styled_screen(self):
        """The pane as rows of StyledCell (character and PC colours), read
        from tmux's escape-coded capture."""
        return parse_styled(self.screen_with_attributes(), self.width, self.height)

    def row(self, n):
        """Row n (1-based) of the pane."""
        return self.screen()[n - 1]

    def dump(self):
        return "\n".join("%2d|%s|" % (i + 1, r) for i, r in enumerate(self.screen()))

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """Polls until predicate() is true; fails with the screen after timeout."""
        deadline = time.monotonic() + timeout
        while True:
            if predicate():
                return
            if time.monotonic() > deadline:
                try:
                    screen = self.dump()
                except E2EFailure as e:
                    screen = str(e)
                raise E2EFailure("timed out waiting for %s; screen:\n%s" % (what, screen))
            time.sleep(POLL_INTERVAL)

    def wait_for(self, text, row=None, timeout=DEFAULT_TIMEOUT):
        """Waits until text shows on the screen (or on the given 1-based row)."""
        def found():
            rows = self.screen()
            return text in (rows[row - 1] if row else "\n".join(rows))
        where = " on row %d" % row if row else ""
        self.wait_until(found, repr(text) + where, timeout)

    def wait_gone(self, text, timeout=DEFAULT_TIMEOUT):
        self.wait_until(lambda: text not in "\n".join(self.screen()),
                        "%r to disappear" % text, timeout)

    # -- processes --------------------------------------------------------

    def pane_pid(self):
        return int(self.tmux("display-message", "-p", "-t", self.target(), "#{pane_pid}"))

    def pane_dead(self):
        return self.tmux("display-message", "-p", "-t", self.target(),
                         "#{pane_dead}").strip() == "1"

    def wait_dead(self, timeout=DEFAULT_TIMEOUT):
        self.wait_until(self.pane_dead, "the pane's program to end", timeout)

    def program_pid(self, timeout=DEFAULT_TIMEOUT):
        """The pid of the binary: the pane's process or one of its descendants."""
        found = []

        def look():
            pid = find_process(self.pane_pid(), os.path.basename(self.binary))
            if pid:
                found.append(pid)
            return bool(found)
        self.wait_until(look, "the tarvex process", timeout)
        return found[0]

    def kill(self, sig=signal.SIGTERM):
        os.kill(self.program_pid(), sig)

    def resize(self, width, height):
        self.tmux("resize-window", "-t", self.session_name(), "-x", str(width),
                  "-y", str(height))
        self.width, self.height = width, height

    # -- files ------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.dir, name)

    def write_file(self, name, data):
        if isinstance(data, str):
            data = data.encode("latin-1")
        with open(self.path(name), "wb") as f:
            f.write(data)

    def exists(self, name):
        return os.path.lexists(self.path(name))

    def read_file(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def wait_file(self, name, predicate=lambda data: True, timeout=DEFAULT_TIMEOUT):
        """Waits until the file exists and predicate(its bytes) holds; returns the bytes."""
        def ok():
            try:
                return predicate(self.read_file(name))
            except FileNotFoundError:
                return False
        self.wait_until(ok, "file %s" % name, timeout)
        return self.read_file(name)


class StyledCell:
    """One cell as the PC screen would colour it: foreground 0..15 (+16 when
    blinking), background 0..7. Bold counts as bright, as on a terminal with
    eight colours."""
    __slots__ = ("ch", "fg", "bg", "bold", "blink")

    def __init__(self, ch, fg, bg, bold, blink):
        self.ch, self.fg, self.bg, self.bold, self.blink = ch, fg, bg, bold, blink

    @property
    def pc_foreground(self):
        fg = self.fg
        if self.bold and fg < 8:
            fg += 8
        return fg + (16 if self.blink else 0)

    def __repr__(self):
        return "StyledCell(%r, fg=%d, bg=%d, bold=%s, blink=%s)" % (
            self.ch, self.fg, self.bg, self.bold, self.blink)


# ANSI colour index to the PC's colour number.
_ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def _pc_colour(ansi):
    return _ANSI_TO_PC[ansi & 7] + (8 if ansi >= 8 else 0)


def parse_styled(text, width, height):
    """Rows of StyledCell from `capture-pane -e` output. Default colours count
    as white on black."""
    fg, bg, bold, blink = 7, 0, False, False
    rows = []
    for line in text.split("\n")[:height]:
        cells = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b" and line.startswith("[", i + 1):
                end = i + 2
                while end < len(line) and not ("@" <= line[end] <= "~"):
                    end += 1
                if end < len(line) and line[end] == "m":
                    params = [int(p) if p.isdigit() else 0
                              for p in line[i + 2:end].split(";")] or [0]
                    k = 0
                    while k < len(params):
                        p = params[k]
                        if p == 0:
                            fg, bg, bold, blink = 7, 0, False, False
                        elif p == 1:
                            bold = True
                        elif p == 22:
                            bold = False
                        elif p == 5:
                            blink = True
                        elif p == 25:
                            blink = False
                        elif 30 <= p <= 37:
                            fg = _pc_colour(p - 30)
                        elif 90 <= p <= 97:
                            fg = _pc_colour(p - 90 + 8)
                        elif p == 39:
                            fg = 7
                        elif 40 <= p <= 47:
                            bg = _pc_colour(p - 40)
                        elif 100 <= p <= 107:
                            bg = _pc_colour(p - 100 + 8) & 7
                        elif p == 49:
                            bg = 0
                        elif p in (38, 48) and k + 2 < len(params) and params[k + 1] == 5:
                            colour = _pc_colour(params[k + 2]) if params[k + 2] < 16 else 7
                            if p == 38:
                                fg = colour
                            else:
                                bg = colour & 7
                            k += 2
                        elif p in (38, 48) and k + 1 < len(params) and params[k + 1] == 2:
                            k += 4
                        k += 1
                i = end + 1
                continue
            cells.append(StyledCell(line[i], fg, bg, bold, blink))
            i += 1
        while len(cells) < width:
            cells.append(StyledCell(" ", fg, bg, bold, blink))
        rows.append(cells[:width])
    while len(rows) < height:
        rows.append([StyledCell(" ", 7, 0, False, False) for _ in range(width)])
    return rows


def process_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return None


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def find_process(root, name):
    """pid of the first process named `name` at or below root, else None."""
    name = name[:15]  # /proc/PID/comm holds at most 15 characters
    todo = [root]
    while todo:
        pid = todo.pop(0)
        if process_name(pid) == name:
            return pid
        todo += children(pid)
    return None


def process_alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        return state not in ("Z", "X")
    except OSError:
        return False


def cpu_seconds(pid):
    """User plus system CPU time of a process, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def stty_settings(text):
    """`stty -a` output as a dict: flags (echo, icanon ...) to True/False, control
    characters and min/time to their values. The speed and size are left out."""
    settings = {}
    for line in text.splitlines():
        if line.startswith("speed"):
            continue
        if "=" in line:
            for item in line.split(";"):
                if "=" in item:
                    key, value = item.split("=", 1)
                    settings[key.strip()] = value.strip()
            continue
        for word in line.split():
            settings[word.lstrip("-")] = not word.startswith("-")
    return settings
