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

With --floor, a program that does nothing but answer each key with one
write (bench/pty_floor.cpp) runs beside it on a pseudo-terminal of its
own, and gets each key right after the program did, interleaved in the
same run: there the key's bytes are the number of bytes the program's
frame had, and the floor answers with as many. Its figures are taken the
same ways (under perf with frames of 60 bytes): the platform's part of
each figure, the read's wake-up and the write into the pseudo-terminal,
at the same pace.

The keys include the help (Alt+H, PgDn, PgUp and Esc back to the editor),
and once more on a terminal that speaks the kitty keyboard protocol: it
answers the program's query for it and then sends Esc and Alt+H as the
protocol's sequences, so that no lone ESC has to wait.

A figure that cannot be taken (perf without access to its tracepoints,
a program that dies) is said to be not measured, with the reason, and the
others go on.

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
ALT_H = b"\x1bh"
PG_DN = b"\x1b[6~"
PG_UP = b"\x1b[5~"
ESC = b"\x1b"
# The same keys on a terminal with the kitty protocol's escape codes
# disambiguated.
KITTY_ESC = b"\x1b[27u"
KITTY_ALT_H = b"\x1b[104;3u"
KITTY_QUERY = b"\x1b[?u"
KITTY_ANSWER = b"\x1b[?0u"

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
    "help": ([], [("Alt+H", ALT_H, True), ("PgDn", PG_DN, True), ("PgUp", PG_UP, True),
                  ("Esc", ESC, True)]),
    "help (kitty)": ([], [("Alt+H (kitty)", KITTY_ALT_H, True), ("PgDn (kitty)", PG_DN, True),
                          ("PgUp (kitty)", PG_UP, True), ("Esc (kitty)", KITTY_ESC, True)]),
}
# Plans run on a terminal that answers the kitty protocol's query.
KITTY_PLANS = {"help (kitty)"}
ORDER = ["digit", "Backspace", "Tab", "Enter", "Alt+I", "Up", "Down", "table Tab",
         "table Enter", "Alt+H", "PgDn", "PgUp", "Esc", "Alt+H (kitty)", "PgDn (kitty)",
         "PgUp (kitty)", "Esc (kitty)"]


class NotMeasured(Exception):
    """A figure that could not be taken; the message says why."""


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


def quiet(master, spell=0.05, limit=5.0, answer_query=False):
    """Reads until nothing came for `spell` seconds: (the bytes, when the
    last of them came). With answer_query the kitty protocol's query is
    answered as such a terminal would."""
    end = time.monotonic() + limit
    data = b""
    last = time.monotonic()
    while time.monotonic() < end:
        chunk = read_for(master, spell)
        if not chunk:
            break
        last = time.monotonic()
        if answer_query and KITTY_QUERY in (data[-8:] + chunk):
            os.write(master, KITTY_ANSWER)
        data += chunk
    return data, last


def start(binary, display, work, under=()):
    """The program in `display` (terminal: on a pseudo-terminal of 100x35,
    whose master comes back; else keys through a pipe), run under the
    command `under` (a tracer) if one is given."""
    env = dict(os.environ, ANTIFLEET_DISPLAY=display, TERM="xterm-256color")
    for name in ("COLORTERM", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    command = list(under) + [binary]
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


def press_one(master, key, label):
    """Writes one key and reads its frame: (seconds from the write to the
    last byte of the frame, the frame's size in bytes)."""
    sent = time.monotonic()
    os.write(master, key)
    got = read_for(master, 2.0, first=True)
    if not got:
        raise NotMeasured(f"no frame after {label}")
    arrived = time.monotonic()
    rest, last = quiet(master)
    return (last if rest else arrived) - sent, len(got) + len(rest)


def press(master, keys, floor=None):
    """Presses the keys one at a time; (label, seconds to the last byte of
    its frame, the floor's seconds or None) for the measured ones. With
    `floor` (a master) the do-nothing answerer gets each measured key right
    after the program: the frame's size as its bytes."""
    times = []
    for label, key, measured in keys:
        seconds, size = press_one(master, key, label)
        if measured:
            floor_seconds = None
            if floor is not None:
                floor_seconds, _ = press_one(floor, str(size).encode(), label + " (floor)")
            times.append((label, seconds, floor_seconds, size))
    return times


EVENTS = ",".join(f"syscalls:sys_{side}_{call}" for call in ("read", "write")
                  for side in ("enter", "exit"))
EVENT_LINE = re.compile(r"^\s*(\d+)\s+(\d+\.\d+):\s+syscalls:sys_(enter|exit)_(\w+):\s*(.*)$")


def traced_calls(data_file):
    """(call, fd, result, end in seconds) of each read and write that
    `perf record` saw, in their order."""
    if not os.path.exists(data_file):
        raise NotMeasured("perf record wrote nothing")
    script = subprocess.run(["perf", "script", "-i", data_file, "--ns", "-F", "tid,time,event,trace"],
                            capture_output=True, text=True, errors="replace")
    if script.returncode != 0:
        raise NotMeasured("perf script failed: " + (script.stderr.strip().splitlines() or ["?"])[-1])
    calls = []
    fds = {}
    for line in script.stdout.splitlines():
        m = EVENT_LINE.match(line)
        if not m:
            continue
        tid, when, side, call, args = m.groups()
        if side == "enter":
            # Parsed ("fd: 0x00000001"), or raw where perf cannot parse the
            # event's format ("[FAILED TO PARSE] ... fd=1").
            fd = re.search(r"fd: (0x[0-9a-f]+)|fd=(\d+)", args)
            fds[tid] = (int(fd.group(1), 16) if fd.group(1) else int(fd.group(2))) if fd else None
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
    if not calls:
        raise NotMeasured("perf recorded no read or write (no access to its tracepoints?)")
    if len(reads) != len(keys):
        raise NotMeasured(f"perf saw {len(reads)} key reads for {len(keys)} keys")
    out = []
    for n, i in enumerate(reads):
        label, _, measured = keys[n]
        if not measured:
            continue
        following = reads[n + 1] if n + 1 < len(reads) else len(calls)
        writes = [c for c in calls[i + 1:following] if c[0] == "write" and c[1] == 1]
        if writes:
            out.append((label, writes[-1][3] - calls[i][3], len(writes)))
    if not out and any(measured for _, _, measured in keys):
        raise NotMeasured("perf saw no write of a frame (it could not tell the descriptors)")
    return out


def summary(values):
    values = sorted(values)
    return {"median_us": statistics.median(values) * 1e6, "max_us": values[-1] * 1e6,
            "n": len(values)}


def idle_calls(binary, display, work, seconds):
    log = os.path.join(work, display + ".trace")
    process, fd = start(binary, display, work, ["strace", "-f", "-ttt", "-o", log, "--"])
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


def traced_plan(binary, work, name, keys):
    """(label, seconds, writes) of the plan's measured keys under perf
    record; NotMeasured when perf cannot take them."""
    process, master = start(binary, "terminal", work)
    try:
        quiet(master, 0.5, answer_query=name in KITTY_PLANS)
        data = os.path.join(work, "perf.data")
        if os.path.exists(data):
            os.remove(data)
        # perf record keeps the events in its buffer until it stops, so the
        # tracer does not wake up between a key and its frame.
        perf = subprocess.Popen(["perf", "record", "-q", "-o", data, "-p", str(process.pid),
                                 "-e", EVENTS], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, errors="replace")
        time.sleep(1.0)  # perf attached
        if perf.poll() is not None:
            reason = (perf.stderr.read().strip().splitlines() or ["?"])[-1]
            raise NotMeasured(f"perf record ended at once ({reason})")
        try:
            press(master, keys)
        finally:
            time.sleep(0.2)
            perf.send_signal(signal.SIGINT)
            perf.wait(timeout=30)
        return key_latencies(traced_calls(data), keys)
    finally:
        stop(process)
        os.close(master)


def measure(binary, work, rounds, floor_binary=None, trace=True):
    """Per key label: the traced read-to-written times (or why not), the
    untraced sent-to-last-byte ones, the floor's beside them, the frames'
    sizes and the numbers of writes a frame took."""
    traced, untraced, floor, sizes, writes, reasons = {}, {}, {}, {}, {}, {}
    for name, plan in PLANS.items():
        keys = keys_of(plan, rounds)
        labels = [label for label, _, measured in keys if measured]
        if trace:
            try:
                for label, seconds, count in traced_plan(binary, work, name, keys):
                    traced.setdefault(label, []).append(seconds)
                    writes.setdefault(label, set()).add(count)
            except (NotMeasured, OSError, subprocess.SubprocessError) as e:
                for label in labels:
                    reasons[label] = str(e)

        process, master = start(binary, "terminal", work)
        floor_process = floor_master = None
        try:
            if floor_binary:
                floor_process, floor_master = start(floor_binary, "terminal", work)
                quiet(floor_master, 0.5)
            quiet(master, 0.5, answer_query=name in KITTY_PLANS)
            for label, seconds, floor_seconds, size in press(master, keys, floor_master):
                untraced.setdefault(label, []).append(seconds)
                sizes.setdefault(label, []).append(size)
                if floor_seconds is not None:
                    floor.setdefault(label, []).append(floor_seconds)
        except (NotMeasured, OSError) as e:
            for label in labels:
                reasons.setdefault(label, str(e))
                untraced.pop(label, None)
        finally:
            stop(process)
            os.close(master)
            if floor_process:
                stop(floor_process)
                os.close(floor_master)
    return traced, untraced, floor, sizes, writes, reasons


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--idle", type=float, default=3.0)
    parser.add_argument("--floor", help="a program that answers each key with one write "
                        "(pty_floor), measured the same way and interleaved")
    parser.add_argument("--json", help="write the figures there too")
    a = parser.parse_args()
    binary = os.path.abspath(a.binary)
    floor_binary = os.path.abspath(a.floor) if a.floor else None
    have_perf = shutil.which("perf") is not None
    have_strace = shutil.which("strace") is not None

    figures = {"keys": {}}
    with tempfile.TemporaryDirectory() as work:
        traced, untraced, floor, sizes, writes, reasons = measure(
            binary, work, a.keys, floor_binary, trace=have_perf)
        floor_traced, floor_reasons = {}, {}
        if floor_binary and have_perf:
            floor_traced, _, _, _, _, floor_reasons = measure(floor_binary, work, a.keys)

        print(f"{'key':<14} {'read to written (perf)':>24} {'sent to last byte':>18}"
              f" {'floor':>9} {'bytes':>6} {'writes':>7} {'floor (perf)':>13}")
        for label in ORDER:
            k = figures["keys"][label] = {}
            line = f"{label:<14}"
            if label in traced:
                t = k["perf"] = summary(traced[label])
                k["writes"] = sorted(writes[label])
                line += f" {t['median_us']:>8.0f} us (max {t['max_us']:>6.0f})"
            else:
                k["perf_reason"] = reasons.get(label, "perf is not installed")
                line += f" {'not measured':>24}"
            if label in untraced:
                u = k["no_tracer"] = summary(untraced[label])
                k["bytes"] = statistics.median(sizes[label])
                line += f" {u['median_us']:>15.0f} us"
                if label in floor:
                    f = k["floor_no_tracer"] = summary(floor[label])
                    line += f" {f['median_us']:>6.0f} us"
                else:
                    line += f" {'—':>9}"
                line += f" {k['bytes']:>6.0f}"
            else:
                k["no_tracer_reason"] = reasons.get(label, "?")
                line += f" {'not measured':>18} {'—':>9} {'—':>6}"
            line += f" {','.join(map(str, k.get('writes', []))) or '—':>7}"
            if label in floor_traced:
                f = k["floor_perf"] = summary(floor_traced[label])
                line += f" {f['median_us']:>10.0f} us"
            print(line)
        for label in ORDER:
            k = figures["keys"][label]
            for key in ("perf_reason", "no_tracer_reason"):
                if key in k:
                    print(f"{label}: not measured ({key.split('_reason')[0]}): {k[key]}")

        for display in ("terminal", "none"):
            if not have_strace:
                figures["idle_" + display] = {"reason": "strace is not installed"}
                print(f"{display} idle: not measured: strace is not installed")
                continue
            try:
                rate, counts = idle_calls(binary, display, work, a.idle)
            except (OSError, subprocess.SubprocessError) as e:
                figures["idle_" + display] = {"reason": str(e)}
                print(f"{display} idle: not measured: {e}")
                continue
            figures["idle_" + display] = {"calls_per_second": rate, "calls": counts}
            calls = ", ".join(f"{k} {v}" for k, v in sorted(counts.items())) or "none"
            print(f"{display} idle: {rate:.1f} system calls a second ({calls})")

        for display in ("terminal", "none"):
            try:
                kb = peak_memory(binary, display, work)
            except (NotMeasured, OSError, subprocess.SubprocessError) as e:
                kb = None
                print(f"{display} peak memory: not measured: {e}")
            figures["peak_kb_" + display] = kb
            if kb:
                print(f"{display} peak memory (VmHWM): {kb} kB")

    if a.json:
        with open(a.json, "w") as f:
            json.dump(figures, f, indent=1)


if __name__ == "__main__":
    main()
