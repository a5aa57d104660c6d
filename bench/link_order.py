#!/usr/bin/env python3
"""Writes cmake/link_order.txt: the functions `antifleet` runs in the
command-line run and in the terminal view, which the release link puts side
by side (lld's --symbol-ordering-file).

    bench/link_order.py BINARY [--out FILE]

BINARY is a release `antifleet` (build/bench/antifleet). The kernel maps a
program's code 64 KB around each page that faults in; a run touches some
200 KB of code, spread over the whole 1.4 MB when the functions lie in the
order of their archives. Under callgrind (--demangle=no, so that the names
are the linker's) the program does:

- the command-line run of the 19-ship fleet with its answers;
- the terminal view on a pseudo-terminal of 100x35: the first frame, digits,
  Backspace, Tab into the table, Up and Down, Alt+I, the help (Alt+H, PgDn,
  PgUp, Esc), then SIGTERM, as a closed terminal ends it.

Every function either one enters is listed, the command-line run's first,
each once. A name that a later build no longer has is passed over by the
linker, so a list grown old costs only speed: run this again after a large
change (the list is kept in the tree, so that every build is the same).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from terminal_keys import quiet, start

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "e2e", "fixtures")

TAB = b"\t"
KEYS = [b"1", b"2", b"\x7f", TAB, TAB, TAB, TAB, TAB, b"\x1b[B", b"\x1b[A", b"\x1bi",
        b"\x1bh", b"\x1b[6~", b"\x1b[5~", b"\x1b", b"3"]
FUNCTION = re.compile(rb"^c?fn=\(\d+\) (.+)$")


def callgrind(out):
    """The command a program runs under to leave its profile in `out`."""
    return ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={out}"]


def functions(profile):
    """The functions a callgrind profile names, in the order it names them."""
    names = []
    with open(profile, "rb") as f:
        for line in f:
            m = FUNCTION.match(line.rstrip(b"\n"))
            if m:
                name = m.group(1).decode(errors="replace").split("'")[0]
                # Places without a symbol ("0x…") and valgrind's own names.
                if not name.startswith("0x") and not name.startswith("("):
                    names.append(name)
    return names


def command_line_run(binary, work):
    shutil.copy(os.path.join(FIXTURES, "fleet19.flt"), os.path.join(work, "FLEET.FLT"))
    out = os.path.join(work, "run.callgrind")
    with open(os.path.join(FIXTURES, "fleet19.answers"), "rb") as answers:
        status = subprocess.run(callgrind(out) + [binary, "FLEET.FLT", "RESULT"], cwd=work,
                                stdin=answers, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode
    if status != 0:
        sys.exit(f"link_order: the command-line run ended with status {status}")
    return out


def terminal_view(binary, work):
    out = os.path.join(work, "terminal.callgrind")
    process, master = start(binary, "terminal", work, callgrind(out))
    # Under callgrind the program is some fifty times slower.
    quiet(master, 2.0, 10.0)
    for key in KEYS:
        os.write(master, key)
        quiet(master, 0.5)
    os.killpg(process.pid, signal.SIGTERM)
    quiet(master, 2.0)
    process.wait(timeout=30)
    os.close(master)
    if not os.path.exists(out):
        sys.exit("link_order: the terminal view left no profile")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--out", default=os.path.join(ROOT, "cmake", "link_order.txt"))
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("link_order: needs valgrind")
    binary = os.path.abspath(args.binary)
    with tempfile.TemporaryDirectory() as work:
        listed, seen = [], set()
        for profile in (command_line_run(binary, work), terminal_view(binary, work)):
            for name in functions(profile):
                if name not in seen:
                    seen.add(name)
                    listed.append(name)
    with open(args.out, "w") as f:
        f.write("# The functions antifleet's runs enter, side by side in its code.\n")
        f.write("# Written by bench/link_order.py; a name no longer built is passed over.\n")
        for name in listed:
            f.write(name + "\n")
    print(f"{len(listed)} functions in {args.out}")


if __name__ == "__main__":
    main()
