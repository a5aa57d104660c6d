#!/usr/bin/env python3
"""Tab and Enter latency and idle system calls of the terminal view (and the
idle calls of the headless display), measured on the real program.

    bench/terminal_keys.py BINARY [--keys N] [--idle SECONDS]

The program runs in the editor on a pseudo-terminal of 100x35
(ANTIFLEET_DISPLAY=terminal) under `strace -f -ttt -T`. After the start
screen has settled:

- idle: the system calls the program starts during SECONDS without a key;
- Tab, and Enter after a digit: for each key, the time from the end of the
  read() that got its byte to the end of the first write() after it, the
  frame with the next field's heading red (neither key's own pass changes
  what the terminal shows: the marker it erases is not shown);
- the same keys without strace, timed at the terminal's side: from writing
  the key to the master until that frame arrives there;
- when perf is there, the first figure again under `perf trace`, which
  records the system calls without stopping the program at each (strace
  stops it twice a call, and that is most of what strace measures).

Then the headless display (ANTIFLEET_DISPLAY=none, standard input a pipe
kept open) under strace for the idle span. The figures are medians and
maxima over the keys.
"""

import argparse
import fcntl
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


def quiet(master, spell=0.2, limit=5.0):
    """Reads until nothing came for `spell` seconds."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if not read_for(master, spell):
            return


def start(binary, display, trace_log, work):
    env = dict(os.environ, ANTIFLEET_DISPLAY=display, TERM="xterm-256color")
    env.pop("COLORTERM", None)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    command = [binary]
    if trace_log:
        command = ["strace", "-f", "-ttt", "-T", "-s", "4096", "-o", trace_log, "--"] + command
    if display == "terminal":
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
        process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                   cwd=work, start_new_session=True)
        os.close(slave)
        return process, master, master
    keys_read, keys_write = os.pipe()
    process = subprocess.Popen(command, stdin=keys_read, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env, cwd=work,
                               start_new_session=True)
    os.close(keys_read)
    return process, keys_write, None


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    process.wait(timeout=10)


# One key pressed at a time; each turns the next field's heading red.
def key_plan(count):
    plan = []
    for _ in range(count):
        plan.append(("Tab", b"\t", None))
        plan.append(("Enter", b"\r", b"5"))
    return plan


def press_keys(master, count):
    """Presses the planned keys; returns (name, seconds to its frame)."""
    times = []
    for name, key, before in key_plan(count):
        if before:
            os.write(master, before)
            quiet(master, 0.05)
        sent = time.monotonic()
        os.write(master, key)
        got = read_for(master, 2.0, first=True)
        arrived = time.monotonic()
        if not got:
            sys.exit(f"no frame after {name} (key {len(times) + 1})")
        times.append((name, arrived - sent))
        quiet(master, 0.05)
    return times


LINE = re.compile(r"^(\d+)\s+(\d+\.\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(?:.*<(\d+\.\d+)>)?")


def parse(trace_log):
    calls = []
    with open(trace_log, errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if m:
                start_time = float(m.group(2))
                duration = float(m.group(6)) if m.group(6) else 0.0
                calls.append((start_time, m.group(3), m.group(4), start_time + duration))
            else:
                # A call still blocked when the program ended, or split
                # around another thread's; only its start is counted.
                m = re.match(r"^(\d+)\s+(\d+\.\d+)\s+(\w+)\(", line)
                if m and "resumed>" not in line:
                    calls.append((float(m.group(2)), m.group(3), "", None))
    return calls


def idle_calls(calls, begin, end):
    return [c for c in calls if begin <= c[0] < end]


def key_latencies(calls):
    """For every read of one key byte on fd 0: to the end of the first write
    to fd 1 after it."""
    out = []
    for i, (t, name, args, done) in enumerate(calls):
        if name != "read" or not args.startswith("0, ") or done is None:
            continue
        if not (args.startswith('0, "\\t"') or args.startswith('0, "\\r"')):
            continue
        key = "Tab" if args.startswith('0, "\\t"') else "Enter"
        for t2, name2, args2, done2 in calls[i + 1:]:
            if name2 == "read" and args2.startswith("0, "):
                break  # the next key came first: no frame for this one
            if name2 == "write" and args2.startswith("1, ") and done2 is not None:
                out.append((key, done2 - done))
                break
    return out


PERF_LINE = re.compile(r"^\s*(\d+\.\d+) \(\s*(\d+\.\d+) ms\): (\w+)\((.*)\)\s+= (-?\d+)")


def perf_latencies(trace_file, plan):
    """perf trace shows no buffers: the reads of one byte are the planned
    keys in their order, digits included."""
    calls = []
    with open(trace_file, errors="replace") as f:
        for line in f:
            m = PERF_LINE.match(line)
            if m:
                end = (float(m.group(1)) + float(m.group(2))) / 1e3
                calls.append((m.group(3), m.group(4), int(m.group(5)), end))
    keys = [name for name, _, before in plan for name in ((["digit"] if before else []) + [name])]
    out = []
    reads = [i for i, c in enumerate(calls) if c[0] == "read" and c[2] == 1]
    for n, i in enumerate(reads[:len(keys)]):
        if keys[n] == "digit":
            continue
        for name, args, _, end in calls[i + 1:]:
            if name == "read":
                break
            if name == "write" and "fd: 1," in args:
                out.append((keys[n], end - calls[i][3]))
                break
    return out


def summary(label, values):
    values = sorted(values)
    if not values:
        return f"{label}: none"
    return (f"{label}: median {statistics.median(values) * 1e6:.0f} us, "
            f"max {values[-1] * 1e6:.0f} us, n={len(values)}")


def calls_by_name(calls):
    counts = {}
    for c in calls:
        counts[c[1]] = counts.get(c[1], 0) + 1
    return ", ".join(f"{k} {v}" for k, v in sorted(counts.items())) or "none"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--idle", type=float, default=3.0)
    a = parser.parse_args()
    binary = os.path.abspath(a.binary)

    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "view.trace")
        process, master, _ = start(binary, "terminal", log, work)
        quiet(master, 0.5)
        idle_begin = time.time()
        quiet(master, a.idle, a.idle + 1)
        idle_end = time.time()
        press_keys(master, a.keys)
        stop(process)
        calls = parse(log)
        idle = idle_calls(calls, idle_begin, idle_end)
        span = idle_end - idle_begin
        print(f"terminal view, idle {span:.1f} s: {len(idle)} system calls "
              f"({len(idle) / span:.1f}/s): {calls_by_name(idle)}")
        latencies = key_latencies(calls)
        for key in ("Tab", "Enter"):
            print(summary(f"terminal view under strace, {key}: key read to frame written",
                          [d for k, d in latencies if k == key]))

        process, master, _ = start(binary, "terminal", None, work)
        quiet(master, 0.5)
        times = press_keys(master, a.keys)
        stop(process)
        for key in ("Tab", "Enter"):
            print(summary(f"terminal view without strace, {key}: key sent to frame received",
                          [d for k, d in times if k == key]))

        if shutil.which("perf"):
            process, master, _ = start(binary, "terminal", None, work)
            quiet(master, 0.5)
            trace = os.path.join(work, "perf.trace")
            perf = subprocess.Popen(["perf", "trace", "-T", "-o", trace, "-p", str(process.pid),
                                     "-e", "read,write"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(1.0)  # perf attached
            press_keys(master, a.keys)
            time.sleep(0.2)
            perf.send_signal(signal.SIGINT)
            perf.wait(timeout=10)
            stop(process)
            latencies = perf_latencies(trace, key_plan(a.keys))
            for key in ("Tab", "Enter"):
                print(summary(f"terminal view under perf trace, {key}: key read to frame written",
                              [d for k, d in latencies if k == key]))

        log = os.path.join(work, "headless.trace")
        process, keys, _ = start(binary, "none", log, work)
        time.sleep(0.5)
        idle_begin = time.time()
        time.sleep(a.idle)
        idle_end = time.time()
        stop(process)
        os.close(keys)
        idle = idle_calls(parse(log), idle_begin, idle_end)
        span = idle_end - idle_begin
        print(f"headless, idle {span:.1f} s: {len(idle)} system calls "
              f"({len(idle) / span:.1f}/s): {calls_by_name(idle)}")


if __name__ == "__main__":
    main()
