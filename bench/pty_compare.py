#!/usr/bin/env python3
"""Velkrum, vim and nano side by side in a pseudo-terminal of 80 x 25.

Each editor gets the same files and the same keys, round after round in
turn, in an order shuffled anew each round (so that no editor always runs
just after the same other), and the medians of the rounds are printed:

  start_ms     from the start of the process to the last byte of its first
               screen (the output then stays quiet for a while), small file
  rss_small    resident memory in KiB once that screen is shown, small file
  rss_large    the same with a text of 65,000 lines
  scroll_bytes terminal bytes for one line down on the last row of the window,
               small file (German, UTF-8)
  scroll_ascii the same in the text of 65,000 lines (ASCII)
  quit_ms      from the quit key to the end of the process, 65,000 lines

and, inside folders of many files (file00000.tex ... and the small file):

  start_20k_ms start-up as start_ms, in a folder of 20,000 files
  list_5k_ms   from the key that lists the folder's files (Velkrum's F3,
               vim's Ctrl+D after ":e ", nano's Ctrl+T after Ctrl+R) to the
               last byte of the listing, in a folder of 5,000 files
  list_20k_ms  the same with 20,000 files

and last, once for every editor at the same time, idle with the small file
open for IDLE_SECONDS (60 unless given):

  wakeups      context switches (voluntary and not) in that time
  idle_cpu_ms  processor time spent in that time

Usage: bench/pty_compare.py VELKRUM_BINARY [ROUNDS] [--old OLD_BINARY] [--idle SECONDS]

With --old a second Velkrum (an earlier build) is measured in the same
rounds, as the row "velkrum-old", for figures before and after side by side.

The harness answers the primary device attributes query as a terminal
would, since the programs may wait for it. Mode queries (DECRQM) it
answers as "not recognized", except in the row "velkrum-lrm": there it
answers for left and right margins (mode 69) as xterm does, known and
reset, so Velkrum's scrolls may leave its scroll bar in place.
"""
import fcntl
import re
import os
import pty
import random
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET_S = 0.15  # output quiet this long: the screen is complete
LISTING_QUIET_S = 1.0
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
DEVICE_ATTRIBUTES_ANSWER = b"\x1b[?62;22c"
MODE_QUERY = re.compile(rb"\x1b\[\?(\d+)\$p")


WORDS = ("der die das und ist für über schöne Größe Äpfel München Straße Brücke "
         "während natürlich Mädchen öffentlich \\emph{wichtig} \\cite{knuth} Gleichung "
         "Ergebnis zeigt daß hier weiß Fußnote").split()


def small_file(directory):
    path = os.path.join(directory, "brief.tex")
    lines = [
        r"\documentclass{article}",
        r"\usepackage[utf8]{inputenc}",
        r"\begin{document}",
    ]
    # Lines of different words and lengths, the same in every run.
    state = 7
    for _ in range(40):
        words = []
        while len(" ".join(words)) < 40 + state % 30:
            state = (state * 1103515245 + 12345) % 2**31
            words.append(WORDS[state % len(WORDS)])
        lines.append(" ".join(words) + ".")
    lines.append(r"\end{document}")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return path


def large_file(directory):
    path = os.path.join(directory, "large.tex")
    with open(path, "w", encoding="ascii") as out:
        for i in range(65000):
            out.write(f"line {i:05d} of a long text with some words to fill it up to sixty\n")
    return path


class Session:
    def __init__(self, argv, env, known_modes=(), folder=None):
        self.known_modes = known_modes
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            if folder is not None:
                os.chdir(folder)
            os.execvpe(argv[0], argv, env)
        self.pid = pid
        self.fd = fd
        self.status = None

    def read_until_quiet(self, quiet=QUIET_S, limit=10.0):
        """Bytes until the output stays quiet; also the time of the last byte."""
        data = bytearray()
        last = time.monotonic()
        deadline = last + limit
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            last = time.monotonic()
            for mode in MODE_QUERY.findall(chunk):
                known = int(mode) in self.known_modes
                os.write(self.fd, b"\x1b[?%s;%d$y" % (mode, 2 if known else 0))
            if DEVICE_ATTRIBUTES_QUERY in chunk:
                os.write(self.fd, DEVICE_ATTRIBUTES_ANSWER)
            data += chunk
        return bytes(data), last

    def send(self, keys):
        os.write(self.fd, keys)

    def rss_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def wait_exit(self, limit=10.0):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                self.status = status
                return time.monotonic()
            # Drain what the program writes on its way out.
            ready, _, _ = select.select([self.fd], [], [], 0.001)
            if ready:
                try:
                    os.read(self.fd, 65536)
                except OSError:
                    pass
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        raise RuntimeError("the program did not end")

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except ProcessLookupError:
                pass
        os.close(self.fd)


def editors(velkrum, old=None):
    def velkrum_row(binary, **more):
        row = {"argv": [binary, "/N65535"], "down": b"\x1bOB", "quit": b"\x1bx",
               "list": b"\x1bOR", "unlist": b"\x1b"}
        row.update(more)
        return row
    table = {"velkrum": velkrum_row(velkrum)}
    if old is not None:
        table["velkrum-old"] = velkrum_row(old)
    table.update({
        "velkrum-lrm": velkrum_row(velkrum, modes=(69,), folders=False),
        "vim": {"argv": ["vim", "-N", "-u", "NONE", "-i", "NONE", "-n"], "down": b"j",
                "quit": b":q\r", "list": (b":e ", b"\x04"), "unlist": (b"q", b"\x03")},
        "nano": {"argv": ["nano", "--ignorercfiles"], "down": b"\x1bOB", "quit": b"\x18",
                 "list": (b"\x12", b"\x14"), "unlist": b"\x18\x03"},
    })
    return table


def many_files(directory, count):
    """A folder of `count` small TeX files and the small file."""
    folder = os.path.join(directory, f"files{count}")
    os.mkdir(folder)
    for i in range(count):
        with open(os.path.join(folder, f"file{i:05d}.tex"), "w") as out:
            out.write("x\n")
    small_file(folder)
    return folder


def in_folder(editor, folder, env, list_files):
    """Start-up in `folder`, and the time of its file listing."""
    session = Session(editor["argv"] + ["brief.tex"], env, editor.get("modes", ()), folder)
    try:
        _, last = session.read_until_quiet()
        start_ms = (last - session.start) * 1000
        list_ms = 0.0
        if list_files:
            listing = editor["list"]
            *before, key = listing if isinstance(listing, tuple) else (listing,)
            for keys in before:
                session.send(keys)
                session.read_until_quiet()
            sent = time.monotonic()
            session.send(key)
            # An editor may read the whole folder before it shows a byte.
            _, last = session.read_until_quiet(quiet=LISTING_QUIET_S)
            list_ms = (last - sent) * 1000
            unlist = editor["unlist"]
            for keys in unlist if isinstance(unlist, tuple) else (unlist,):
                session.send(keys)
                session.read_until_quiet()
        session.send(editor["quit"])
        session.wait_exit()
    finally:
        session.close()
    return start_ms, list_ms


def cpu_and_switches(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    cpu_ms = (int(fields[11]) + int(fields[12])) * 1000 / ticks
    switches = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return cpu_ms, switches


def idle_all(table, small, env, seconds):
    """Every editor started at once and left alone: its wake-ups and time."""
    sessions = {name: Session(editor["argv"] + [small], env, editor.get("modes", ()))
                for name, editor in table.items()}
    try:
        for session in sessions.values():
            session.read_until_quiet()
        before = {name: cpu_and_switches(s.pid) for name, s in sessions.items()}
        time.sleep(seconds)
        after = {name: cpu_and_switches(s.pid) for name, s in sessions.items()}
        for session in sessions.values():
            session.read_until_quiet(quiet=0.01)
    finally:
        for session in sessions.values():
            session.close()
    return {name: (after[name][1] - before[name][1], after[name][0] - before[name][0])
            for name in table}


def one_file(editor, path, env):
    """Start, resident memory, the bytes of one scroll and the quit time."""
    session = Session(editor["argv"] + [path], env, editor.get("modes", ()))
    try:
        _, last = session.read_until_quiet()
        start_ms = (last - session.start) * 1000
        rss = session.rss_kib()
        # Far enough down that every editor scrolls on the next line.
        for _ in range(30):
            session.send(editor["down"])
            session.read_until_quiet(quiet=0.03)
        session.send(editor["down"])
        scrolled, _ = session.read_until_quiet()
        sent = time.monotonic()
        session.send(editor["quit"])
        quit_ms = (session.wait_exit() - sent) * 1000
    finally:
        session.close()
    return start_ms, rss, len(scrolled), quit_ms


def one_round(editor, small, large, folders, env):
    start_ms, rss_small, scroll_bytes, _ = one_file(editor, small, env)
    _, rss_large, scroll_ascii, quit_ms = one_file(editor, large, env)
    row = {"start_ms": start_ms, "rss_small": rss_small, "rss_large": rss_large,
           "scroll_bytes": scroll_bytes, "scroll_ascii": scroll_ascii, "quit_ms": quit_ms}
    if editor.get("folders", True):
        _, row["list_5k_ms"] = in_folder(editor, folders[5000], env, True)
        row["start_20k_ms"], row["list_20k_ms"] = in_folder(editor, folders[20000], env, True)
    return row


def main():
    arguments = sys.argv[1:]
    options = {}
    for option in ("--old", "--idle"):
        if option in arguments:
            at = arguments.index(option)
            options[option] = arguments[at + 1]
            del arguments[at:at + 2]
    if not arguments:
        print(__doc__)
        return 2
    velkrum = os.path.abspath(arguments[0])
    rounds = int(arguments[1]) if len(arguments) > 1 else 7
    old = os.path.abspath(options["--old"]) if "--old" in options else None
    idle_seconds = float(options.get("--idle", 60))
    directory = tempfile.mkdtemp(prefix="velkrum-pty-compare-")
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", HOME=directory)
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    try:
        small = small_file(directory)
        large = large_file(directory)
        folders = {count: many_files(directory, count) for count in (5000, 20000)}
        # The folders settle (their times lie in the past) as a user's do.
        time.sleep(3)
        table = editors(velkrum, old)
        results = {name: [] for name in table}
        order = random.Random(1)
        for _ in range(rounds):
            names = list(table)
            order.shuffle(names)
            for name in names:
                results[name].append(one_round(table[name], small, large, folders, env))
        keys = ["start_ms", "rss_small", "rss_large", "scroll_bytes", "scroll_ascii", "quit_ms",
                "start_20k_ms", "list_5k_ms", "list_20k_ms"]
        idle = idle_all({n: e for n, e in table.items() if n != "velkrum-lrm"}, small, env,
                        idle_seconds) if idle_seconds > 0 else {}
        print(f"medians of {rounds} rounds, {COLUMNS} x {ROWS}; idle {idle_seconds:g} s")
        print("editor       " + "".join(f"{k:>13}" for k in keys + ["wakeups", "idle_cpu_ms"]))
        for name, rows in results.items():
            cells = [statistics.median(r[k] for r in rows) if k in rows[0] else float("nan")
                     for k in keys]
            cells += list(idle.get(name, (float("nan"), float("nan"))))
            print(f"{name:<13}" + "".join(f"{c:>13.1f}" for c in cells))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
