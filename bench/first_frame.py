#!/usr/bin/env python3
"""The terminal view's first frame against `less` of a file, on a
pseudo-terminal of 100x35.

    bench/first_frame.py BINARY [--starts N] [--before OLD_BINARY] [--json FILE]

From the start of the program (the spawn, timed just before it) to the
last byte of its first frame read at the pseudo-terminal's master, as a
person waits for it in a new terminal. The program runs in the editor
(ANTIFLEET_DISPLAY=terminal, TERM=xterm-256color, no desktop); `less` shows
a file of 200 lines. Each is started once to learn how many bytes its
first screen has (whatever came before 0.3 s of silence); then the two
start in turn, N times each, and each start counts until that many bytes
have come. Both are spawned the same way (posix_spawn, a session of their
own whose controlling terminal the pseudo-terminal is), so the spawn's
cost is in both figures. With --before, another build of the program
starts in each round too, for a before and after in one run. The figures
are medians, with the quartiles.
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import fcntl
import time


class NotMeasured(Exception):
    """A figure that could not be taken; the message says why."""


def spawn(command, env, cwd):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
    name = os.ttyname(slave)
    os.close(slave)
    # The terminal opened after setsid becomes the session's controlling one.
    actions = [(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
               (os.POSIX_SPAWN_CLOSE, master)]
    old = os.getcwd()
    os.chdir(cwd)
    try:
        started = time.monotonic()
        pid = os.posix_spawn(command[0], command, env, file_actions=actions, setsid=True)
    finally:
        os.chdir(old)
    return pid, master, started


def end(pid, master):
    try:
        os.killpg(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(master)


def read_until(master, size=None, silence=0.3, limit=5.0):
    """(bytes, when the last came): until `size` bytes, or `silence`."""
    data = b""
    last = time.monotonic()
    deadline = last + limit
    while size is None or len(data) < size:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([master], [], [], silence if size is None else left)
        if not ready:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        last = time.monotonic()
        data += chunk
    return data, last


def first_frame(command, env, cwd, size=None):
    pid, master, started = spawn(command, env, cwd)
    try:
        data, last = read_until(master, size)
    finally:
        end(pid, master)
    if size is not None and len(data) < size:
        raise NotMeasured(f"{command[0]}: {len(data)} bytes of a first frame of {size}")
    return last - started, len(data)


def summary(values):
    ms = sorted(v * 1000 for v in values)
    q = statistics.quantiles(ms, n=4) if len(ms) > 1 else [ms[0]] * 3
    return {"median_ms": round(q[1], 3), "q1_ms": round(q[0], 3), "q3_ms": round(q[2], 3),
            "starts": len(ms)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--starts", type=int, default=30)
    parser.add_argument("--before", help="another build of the program, started in turn too")
    parser.add_argument("--json")
    a = parser.parse_args()
    less = shutil.which("less")
    figures = {}
    try:
        if less is None:
            raise NotMeasured("no less")
        env = {k: v for k, v in os.environ.items()
               if k not in ("COLORTERM", "DISPLAY", "WAYLAND_DISPLAY", "LESS", "LESSOPEN")}
        env["TERM"] = "xterm-256color"
        with tempfile.TemporaryDirectory() as work:
            text = os.path.join(work, "lines.txt")
            with open(text, "w") as f:
                for i in range(1, 201):
                    f.write(f"line {i}: the quick brown fox jumps over the lazy dog\n")
            programs = {
                "antifleet": ([os.path.abspath(a.binary)],
                              dict(env, ANTIFLEET_DISPLAY="terminal")),
                "less": ([less, text], dict(env, LESSHISTFILE="-")),
            }
            if a.before:
                programs["before"] = ([os.path.abspath(a.before)],
                                      dict(env, ANTIFLEET_DISPLAY="terminal"))
            sizes = {name: first_frame(c, e, work)[1] for name, (c, e) in programs.items()}
            times = {name: [] for name in programs}
            for _ in range(a.starts):
                for name, (command, e) in programs.items():
                    times[name].append(first_frame(command, e, work, sizes[name])[0])
            for name in programs:
                figures[name] = dict(summary(times[name]), bytes=sizes[name])
            for name in programs:
                if name != "less":
                    figures[name]["ratio"] = round(figures[name]["median_ms"] /
                                                   figures["less"]["median_ms"], 3)
    except (NotMeasured, OSError) as e:
        figures = {"reason": str(e)}
    for name in ("antifleet", "before", "less"):
        if name in figures:
            f = figures[name]
            ratio = f" {f['ratio']:.2f}x less" if "ratio" in f else ""
            print(f"{name:10} {f['median_ms']:7.2f} ms (quartiles {f['q1_ms']:.2f}-"
                  f"{f['q3_ms']:.2f}), {f['bytes']} bytes, {f['starts']} starts{ratio}")
    if "reason" in figures:
        print(f"not measured: {figures['reason']}", file=sys.stderr)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(figures, f, indent=1)
    return 0 if "reason" not in figures else 1


if __name__ == "__main__":
    sys.exit(main())
