#!/usr/bin/env python3
"""Joins the tables of several scripts/bench runs into one Markdown table.

    bench/table_ranges.py RUN1 RUN2 RUN3 [--goals-only]

Each RUN is a file holding the table scripts/bench printed (it also keeps
it in build/bench/figures/table.txt). Every figure gets the range of its
measured values and of its ratios over the runs; its goal is "met" only
when every run met it, "missed in K of N" otherwise, and "not measured in
K of N" when a run could not take it. --goals-only leaves out the figures
without a goal.
"""
import re
import sys

COLUMNS = ("figure", "limit", "measured", "ratio", "goal")


def read_table(path):
    """The rows of one printed table, by figure, in their order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next((i for i, line in enumerate(lines) if line.split()[:2] == ["figure", "limit"]), None)
    if start is None:
        raise SystemExit(f"{path}: no table (no line starting 'figure  limit')")
    # Column starts come from the dashes under the header.
    starts = [m.start() for m in re.finditer(r"-+", lines[start + 1])]
    rows = {}
    for line in lines[start + 2:]:
        if not line.strip():
            break
        cells = [line[a:b].strip() for a, b in zip(starts, starts[1:] + [len(line) + 1])]
        rows[cells[0]] = dict(zip(COLUMNS, cells))
    return rows


def number_and_unit(text):
    """'37.1 / 36.8 µs' -> (37.1, ' / 36.8 µs'); '6.16 MB' -> (6.16, ' MB')."""
    m = re.match(r"\s*([-+0-9.e]+)(.*)", text)
    if not m:
        return None, text
    try:
        return float(m.group(1)), m.group(2)
    except ValueError:
        return None, text


def spread(values):
    """'a–b' of the numbers among values, or the one text they share."""
    numbers = [number_and_unit(v) for v in values if v and not v.startswith("not measured")]
    if not numbers or any(n is None for n, _ in numbers):
        return " / ".join(sorted(set(v for v in values if v))) or ""
    low, high = min(n for n, _ in numbers), max(n for n, _ in numbers)
    unit = numbers[0][1]
    if " / " in unit:  # "ours / floor unit": keep the unit only
        unit = " " + unit.split()[-1]
    text = f"{low:.3g}" if low == high else f"{low:.3g}–{high:.3g}"
    return text + unit


def verdict(goals):
    runs = len(goals)
    unmeasured = sum(1 for g in goals if g in ("", None))
    missed = sum(1 for g in goals if g == "missed")
    if all(g == "—" for g in goals):
        return "—"
    if unmeasured:
        return f"not measured in {unmeasured} of {runs}"
    if missed:
        return f"missed in {missed} of {runs}"
    return "met"


def main(argv):
    goals_only = "--goals-only" in argv
    paths = [a for a in argv if a != "--goals-only"]
    if not paths:
        raise SystemExit(__doc__)
    tables = [read_table(p) for p in paths]
    figures = []
    for table in tables:
        figures += [f for f in table if f not in figures]
    print("| figure | limit | measured | ratio | goal |")
    print("|---|---|---|---|---|")
    for figure in figures:
        rows = [t.get(figure, {}) for t in tables]
        limit = next((r["limit"] for r in rows if r.get("limit")), "—")
        if goals_only and limit == "—":
            continue
        measured = spread([r.get("measured", "") for r in rows])
        ratio = spread([r.get("ratio", "") for r in rows])
        goal = verdict([r.get("goal", "") for r in rows])
        print(f"| {figure} | {limit} | {measured} | {ratio} | {goal} |")


if __name__ == "__main__":
    main(sys.argv[1:])
