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

Usage: bench/pty_compare.py VELKRUM_BINARY [ROUNDS]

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
    def __init__(self, argv, env, known_modes=()):
        self.known_modes = known_modes
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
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


def editors(velkrum):
    return {
        "velkrum": {"argv": [velkrum, "/N65535"], "down": b"\x1bOB", "quit": b"\x1bx"},
        "velkrum-lrm": {"argv": [velkrum, "/N65535"], "down": b"\x1bOB", "quit": b"\x1bx",
                        "modes": (69,)},
        "vim": {"argv": ["vim", "-N", "-u", "NONE", "-i", "NONE", "-n"], "down": b"j",
                "quit": b":q\r"},
        "nano": {"argv": ["nano", "--ignorercfiles"], "down": b"\x1bOB", "quit": b"\x18"},
    }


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


def one_round(editor, small, large, env):
    start_ms, rss_small, scroll_bytes, _ = one_file(editor, small, env)
    _, rss_large, scroll_ascii, quit_ms = one_file(editor, large, env)
    return {"start_ms": start_ms, "rss_small": rss_small, "rss_large": rss_large,
            "scroll_bytes": scroll_bytes, "scroll_ascii": scroll_ascii, "quit_ms": quit_ms}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    velkrum = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    directory = tempfile.mkdtemp(prefix="velkrum-pty-compare-")
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", HOME=directory)
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    try:
        small = small_file(directory)
        large = large_file(directory)
        table = editors(velkrum)
        results = {name: [] for name in table}
        order = random.Random(1)
        for _ in range(rounds):
            names = list(table)
            order.shuffle(names)
            for name in names:
                results[name].append(one_round(table[name], small, large, env))
        keys = ["start_ms", "rss_small", "rss_large", "scroll_bytes", "scroll_ascii", "quit_ms"]
        print(f"medians of {rounds} rounds, {COLUMNS} x {ROWS}")
        print("editor   " + "".join(f"{k:>14}" for k in keys))
        for name, rows in results.items():
            cells = [statistics.median(r[k] for r in rows) for k in keys]
            print(f"{name:<9}" + "".join(f"{c:>14.1f}" for c in cells))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
