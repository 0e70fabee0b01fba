#!/usr/bin/env python3
"""Prints the instructions of each step of INICIAL and of the window-only program, as counted
by callgrind in the last of the bench's runs, and what the wine server executed meanwhile.

Reads the dumps of one run of bench_frame under valgrind --tool=callgrind --trace-children=yes
(run.sh --instructions takes them): the bench zeroes the counts as INICIAL and the window-only
program start and dumps them as each step ends, the dump named after the step. Instruction
counts do not depend on the machine's load, so the figures of two builds compare as they stand.

    instructions_per_step.py DUMP...
"""
import os
import re
import sys

PLAIN = "window-only program"
SHOWN = "company choice asked"   # the bench's mark of the end of INICIAL's timed span
TRIGGER = re.compile(r"^desc: Trigger: Client Request: (.*)$")


def read(path):
    """(command, dump number, trigger, instructions) of one dump file."""
    command, trigger, total = "", None, 0
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("cmd:"):
                command = line[4:].strip()
            elif TRIGGER.match(line):
                trigger = TRIGGER.match(line).group(1).strip()
            elif line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
    dump = re.search(r"\.\d+\.(\d+)$", os.path.basename(path))
    return command, int(dump.group(1)) if dump else 0, trigger, total


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    bench, server = [], 0
    for path in sys.argv[1:]:
        command, number, trigger, total = read(path)
        if "bench_frame" in command and trigger:
            bench.append((number, trigger, total))
        elif "wineserver" in command and not trigger:
            server += total
    if not bench:
        print("no step dumps in the trace (was bench_frame run under callgrind?)")
        return 1
    bench.sort()
    last = {}
    order = []
    runs = 0
    for _number, trigger, total in bench:
        if trigger not in last:
            order.append(trigger)
        last[trigger] = total
        runs += trigger == PLAIN
    if runs < 2:
        print("note: %d run counted; the first run also pays for what a process does once" % runs)
    steps = [s for s in order if s != PLAIN]
    # The timed span ends where the frame asks for the company; later steps are shown apart.
    timed = steps[: steps.index(SHOWN) + 1] if SHOWN in steps else steps
    ours = sum(last[s] for s in timed)
    width = max(len(s) for s in order)
    print("instructions per step of INICIAL (last run, millions):")
    for step in timed:
        print("  %-*s %9.2f" % (width, step, last[step] / 1e6))
    print("  %-*s %9.2f" % (width, "INICIAL", ours / 1e6))
    for step in steps[len(timed):]:
        print("  %-*s %9.2f   (after the frame shows, not counted)" % (width, step, last[step] / 1e6))
    plain = last.get(PLAIN, 0)
    print("  %-*s %9.2f" % (width, PLAIN, plain / 1e6))
    if plain:
        print("instructions INICIAL / window-only: %.2f" % (ours / plain))
    print("wine server, the whole run: %.2f million" % (server / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
