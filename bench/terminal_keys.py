#!/usr/bin/env python3
"""Key-to-frame latency and idle system calls of the real program on a
pseudo-terminal.

    bench/terminal_keys.py BINARY [--keys N] [--idle SECONDS] [--floor PTY_FLOOR]
                           [--json FILE]

The program runs in the editor on a pseudo-terminal of 100x35
(ANTIFLEET_DISPLAY=terminal). For each kind of key (a digit, Backspace,
Tab, Enter, Alt+I, Up and Down, Tab and Enter in the enemy table with the
row marker shown) a fresh program gets its setup keys, then N rounds of its
keys, one at a time, each once the frame before has arrived:

- under `perf record` of the read and write system calls' tracepoints
  (which records them without stopping the program; the events stay in
  perf's buffer until it stops, so the tracer itself does not run between a
  key and its frame): from the end of the read() that got the key's bytes
  to the end of the last write() of the frames it caused, before the next
  key's read;
- without a tracer, at the terminal's side: from writing the key to the
  master until its frame arrives there (the kernel hands the bytes on
  through a work queue, both ways, so this is the program's time plus two
  of those hand-overs).

With --floor, the same keys and the same tracing for a program that
answers each key with one write of 60 bytes and does nothing else
(bench/pty_floor.cpp): the platform's part of the figure, the read's
wake-up and the write into the pseudo-terminal, at the same pace.

Then the system calls the program starts in SECONDS without a key, under
`strace -f`, for the terminal view and for the headless display
(ANTIFLEET_DISPLAY=none, standard input a pipe kept open), and the peak
memory (VmHWM) of each after the same keys: the table, the lamp, the help
screen paged. The figures are medians and maxima over the keys.
"""

import argparse
import fcntl
import json
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

UP = b"\x1b[A"
DOWN = b"\x1b[B"
TAB = b"\t"
ENTER = b"\r"
BACKSPACE = b"\x7f"
ALT_I = b"\x1bi"

# name: (setup keys, one round of (label, bytes, measured)). The editor
# starts in own D; Tab five times reaches the enemy table's column D.
TO_TABLE = [TAB] * 5
PLANS = {
    "digit": ([], [("digit", b"5", True), ("Backspace", BACKSPACE, True)]),
    "Tab": ([], [("Tab", TAB, True)]),
    "Enter": ([], [("", b"5", False), ("Enter", ENTER, True)]),
    "Alt+I": ([], [("Alt+I", ALT_I, True)]),
    "Up/Down": (TO_TABLE + [b"1", DOWN], [("Up", UP, True), ("Down", DOWN, True)]),
    # In the table with the marker on ship 2: Tab (or Enter) erases it.
    "table Tab": (TO_TABLE + [b"1", DOWN],
                  [("table Tab", TAB, True)] + [("", TAB, False)] * 14 +
                  [("", DOWN, False)]),
    "table Enter": (TO_TABLE + [b"1", DOWN],
                    [("", b"1", False), ("table Enter", ENTER, True)] +
                    [("", TAB, False)] * 14 + [("", b"1", False), ("", DOWN, False)]),
}
ORDER = ["digit", "Backspace", "Tab", "Enter", "Alt+I", "Up", "Down", "table Tab",
         "table Enter"]


def read_for(master, seconds, first=False):
    """Bytes from the master for `seconds`, or (first) the first that come."""
    data = b""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return data
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return data
            if not chunk:
                return data
            data += chunk
            if first:
                return data


def quiet(master, spell=0.05, limit=5.0):
    """Reads until nothing came for `spell` seconds."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if not read_for(master, spell):
            return


def start(binary, display, work, trace_log=None):
    env = dict(os.environ, ANTIFLEET_DISPLAY=display, TERM="xterm-256color")
    for name in ("COLORTERM", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    command = [binary]
    if trace_log:
        command = ["strace", "-f", "-ttt", "-o", trace_log, "--"] + command
    if display == "terminal":
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
        # As a terminal emulator starts a shell: a session of its own whose
        # controlling terminal the pseudo-terminal is.
        process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                   cwd=work, start_new_session=True,
                                   preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        return process, master
    keys_read, keys_write = os.pipe()
    process = subprocess.Popen(command, stdin=keys_read, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env, cwd=work,
                               start_new_session=True)
    os.close(keys_read)
    return process, keys_write


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    process.wait(timeout=10)


def keys_of(plan, rounds):
    setup, cycle = plan
    keys = [("", k, False) for k in setup]
    for _ in range(rounds):
        keys += cycle
    return keys


def press(master, keys):
    """Presses the keys one at a time; (label, seconds to the first bytes
    of its frame) for the measured ones."""
    times = []
    for label, key, measured in keys:
        sent = time.monotonic()
        os.write(master, key)
        got = read_for(master, 2.0, first=True)
        arrived = time.monotonic()
        if measured:
            if not got:
                sys.exit(f"no frame after {label}")
            times.append((label, arrived - sent))
        quiet(master)
    return times


EVENTS = ",".join(f"syscalls:sys_{side}_{call}" for call in ("read", "write")
                  for side in ("enter", "exit"))
EVENT_LINE = re.compile(r"^\s*(\d+)\s+(\d+\.\d+):\s+syscalls:sys_(enter|exit)_(\w+):\s*(.*)$")


def traced_calls(data_file):
    """(call, fd, result, end in seconds) of each read and write that
    `perf record` saw, in their order."""
    script = subprocess.run(["perf", "script", "-i", data_file, "--ns", "-F", "tid,time,event,trace"],
                            capture_output=True, text=True, errors="replace", check=True)
    calls = []
    fds = {}
    for line in script.stdout.splitlines():
        m = EVENT_LINE.match(line)
        if not m:
            continue
        tid, when, side, call, args = m.groups()
        if side == "enter":
            fd = re.search(r"fd: (0x[0-9a-f]+)", args)
            fds[tid] = int(fd.group(1), 16) if fd else None
            continue
        result = int(args.split()[0], 16)
        if result >= 1 << 63:
            result -= 1 << 64
        calls.append((call, fds.pop(tid, None), result, float(when)))
    return calls


def key_latencies(calls, keys):
    """The reads of standard input that got bytes are the keys in their
    order; each key's figure runs to the end of the last write to standard
    output before the next such read."""
    reads = [i for i, c in enumerate(calls) if c[0] == "read" and c[1] == 0 and c[2] > 0]
    if len(reads) != len(keys):
        sys.exit(f"perf saw {len(reads)} key reads for {len(keys)} keys")
    out = []
    for n, i in enumerate(reads):
        label, _, measured = keys[n]
        if not measured:
            continue
        following = reads[n + 1] if n + 1 < len(reads) else len(calls)
        writes = [c for c in calls[i + 1:following] if c[0] == "write" and c[1] == 1]
        if writes:
            out.append((label, writes[-1][3] - calls[i][3], len(writes)))
    return out


def summary(values):
    values = sorted(values)
    return {"median_us": statistics.median(values) * 1e6, "max_us": values[-1] * 1e6,
            "n": len(values)}


def idle_calls(binary, display, work, seconds):
    log = os.path.join(work, display + ".trace")
    process, fd = start(binary, display, work, log)
    if display == "terminal":
        quiet(fd, 0.5)
    else:
        time.sleep(0.5)
    begin = time.time()
    if display == "terminal":
        quiet(fd, seconds, seconds + 1)
    else:
        time.sleep(seconds)
    end = time.time()
    stop(process)
    os.close(fd)
    counts = {}
    with open(log, errors="replace") as f:
        for line in f:
            m = re.match(r"^\d+\s+(\d+\.\d+)\s+(\w+)\(", line)
            if m and "resumed>" not in line and begin <= float(m.group(1)) < end:
                counts[m.group(2)] = counts.get(m.group(2), 0) + 1
    return sum(counts.values()) / (end - begin), counts


# Keys for the peak memory: the editor's table, the lamp, the help paged.
MEMORY_KEYS = TO_TABLE + [b"1", DOWN, UP, ALT_I, b"\x1bh", b"\x1b[6~", b"\x1b[6~", UP]


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def peak_memory(binary, display, work):
    process, fd = start(binary, display, work)
    if display == "terminal":
        quiet(fd, 0.5)
        press(fd, [("", key, False) for key in MEMORY_KEYS])
    else:
        time.sleep(0.3)
        for key in MEMORY_KEYS:
            os.write(fd, key)
            time.sleep(0.05)
        time.sleep(0.3)
    kb = peak_kb(process.pid)
    stop(process)
    os.close(fd)
    return kb


def measure(binary, work, rounds):
    """Per key label: the traced read-to-written times, the untraced
    sent-to-received ones and the numbers of writes a frame took."""
    traced, untraced, writes = {}, {}, {}
    for plan in PLANS.values():
        keys = keys_of(plan, rounds)
        process, master = start(binary, "terminal", work)
        quiet(master, 0.5)
        data = os.path.join(work, "perf.data")
        # perf record keeps the events in its buffer until it stops, so the
        # tracer does not wake up between a key and its frame.
        perf = subprocess.Popen(["perf", "record", "-q", "-o", data, "-p", str(process.pid),
                                 "-e", EVENTS], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(1.0)  # perf attached
        press(master, keys)
        time.sleep(0.2)
        perf.send_signal(signal.SIGINT)
        perf.wait(timeout=30)
        stop(process)
        os.close(master)
        for label, seconds, count in key_latencies(traced_calls(data), keys):
            traced.setdefault(label, []).append(seconds)
            writes.setdefault(label, set()).add(count)

        process, master = start(binary, "terminal", work)
        quiet(master, 0.5)
        for label, seconds in press(master, keys):
            untraced.setdefault(label, []).append(seconds)
        stop(process)
        os.close(master)
    return traced, untraced, writes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--idle", type=float, default=3.0)
    parser.add_argument("--floor", help="a program that answers each key with one write of 60 "
                        "bytes (pty_floor), measured the same way")
    parser.add_argument("--json", help="write the figures there too")
    a = parser.parse_args()
    binary = os.path.abspath(a.binary)
    if not shutil.which("perf"):
        sys.exit("perf is needed (linux-perf)")

    with tempfile.TemporaryDirectory() as work:
        traced, untraced, writes = measure(binary, work, a.keys)
        floor = measure(os.path.abspath(a.floor), work, a.keys)[0] if a.floor else {}

        figures = {"keys": {}}
        print(f"{'key':<12} {'read to written (perf)':>24} {'sent to received':>17}"
              f" {'writes':>7} {'floor (perf)':>13}")
        for label in ORDER:
            t = summary(traced[label])
            u = summary(untraced[label])
            figures["keys"][label] = {"perf": t, "no_tracer": u,
                                      "writes": sorted(writes[label])}
            line = (f"{label:<12} {t['median_us']:>8.0f} us (max {t['max_us']:>6.0f})"
                    f" {u['median_us']:>13.0f} us {','.join(map(str, sorted(writes[label]))):>7}")
            if label in floor:
                f = summary(floor[label])
                figures["keys"][label]["floor_perf"] = f
                line += f" {f['median_us']:>10.0f} us"
            print(line)

        for display in ("terminal", "none"):
            rate, counts = idle_calls(binary, display, work, a.idle)
            figures["idle_" + display] = {"calls_per_second": rate, "calls": counts}
            calls = ", ".join(f"{k} {v}" for k, v in sorted(counts.items())) or "none"
            print(f"{display} idle: {rate:.1f} system calls a second ({calls})")

        for display in ("terminal", "none"):
            kb = peak_memory(binary, display, work)
            figures["peak_kb_" + display] = kb
            print(f"{display} peak memory (VmHWM): {kb} kB")

    if a.json:
        with open(a.json, "w") as f:
            json.dump(figures, f, indent=1)


if __name__ == "__main__":
    main()
