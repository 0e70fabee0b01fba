#!/usr/bin/env python3
"""Counts the calls into the system that cost under Wine, step by step of INICIAL.

Reads a trace of one run of bench_frame taken with WINEDEBUG=+timestamp,+relay (run.sh
--calls takes it). The bench writes the name of each step of INICIAL to the debugger's output
as the step ends (and "start of INICIAL" as it starts), so the calls between two such lines
belong to the later step. Only the calls the program itself makes are counted (those returning
into the program's image), not the calls Wine's libraries make among themselves; the last run
of the trace is the one counted, as the first also pays for what a process does once.

    calls_per_step.py TRACE
"""
import collections
import re
import sys

# What costs under Wine: server round trips, window and context bookkeeping, objects in the
# graphics driver, files and their locks, the registry, libraries and resources.
KINDS = [
    ("windows", r"CreateWindowEx[AW]|DestroyWindow|SetWindowPos|MoveWindow|ShowWindow|SetMenu|DrawMenuBar|"
                r"SetWindowLongPtr[AW]|SetWindowText[AW]"),
    ("repaints", r"InvalidateRect|RedrawWindow|UpdateWindow"),
    ("contexts", r"GetDC|GetDCEx|GetWindowDC|BeginPaint|CreateCompatibleDC|CreateDC[AW]|CreateIC[AW]"),
    ("bitmaps", r"CreateCompatibleBitmap|CreateBitmap|CreateBitmapIndirect|CreateDIBitmap|CreateDIBSection"),
    ("brushes/pens", r"CreateSolidBrush|CreatePatternBrush|CreateBrushIndirect|CreatePen|CreatePenIndirect"),
    ("fonts", r"CreateFont[AW]|CreateFontIndirect[AW]|CreateFontIndirectEx[AW]"),
    ("regions", r"CreateRectRgn|CreateRectRgnIndirect|CreateRoundRectRgn|CreateEllipticRgn|CreatePolygonRgn"),
    ("pictures/resources", r"LoadBitmap[AW]|LoadImage[AW]|LoadIcon[AW]|LoadCursor[AW]|FindResource[AW]|"
                           r"FindResourceEx[AW]|LoadResource"),
    ("files", r"CreateFile[AW]|DeleteFile[AW]|MoveFileEx[AW]|GetFileAttributes[AW]|NtReadFile|NtWriteFile|"
              r"ReadFile|WriteFile|FlushFileBuffers"),
    ("locks", r"LockFile|LockFileEx|UnlockFile|UnlockFileEx"),
    ("registry", r"Reg\w+|GetPrivateProfileString[AW]|WritePrivateProfileString[AW]"),
    ("libraries", r"LoadLibrary[AW]|LoadLibraryEx[AW]|FreeLibrary|GetProcAddress"),
]
KIND_OF = [(name, re.compile(r"^(?:%s)$" % pattern)) for name, pattern in KINDS]

STEP = re.compile(r':Call KERNEL32\.OutputDebugStringA\(\w+ "([^"]*)"\)')
CALL = re.compile(r"^(?:[\d.]+:)?(\w+):Call (\w+)\.(\w+)\(.*\) ret=([0-9a-f]+)$")
# The program's image: a 64-bit program loads at 0x140000000; its code and data stay well below
# 0x150000000.
IMAGE = (0x140000000, 0x150000000)
START = "start of INICIAL"


def kind_of(function):
    for name, pattern in KIND_OF:
        if pattern.match(function):
            return name
    return None


def count(lines):
    """The last run's steps in the order they end, and per step the calls by kind and by name."""
    steps, per_step, functions = [], {}, {}
    thread = None
    pending, pending_functions = collections.Counter(), collections.Counter()
    for line in lines:
        step = STEP.search(line)
        if step:
            name = step.group(1)
            if name == START:
                thread = line.split(":Call")[0].split(":")[-1]
                steps, per_step, functions = [], {}, {}
            elif thread is not None:
                if name not in per_step:
                    steps.append(name)
                    per_step[name], functions[name] = collections.Counter(), collections.Counter()
                per_step[name].update(pending)
                functions[name].update(pending_functions)
            pending.clear()
            pending_functions.clear()
            continue
        call = CALL.match(line)
        if not call or thread is None:
            continue
        tid, _dll, function, ret = call.groups()
        if tid != thread or not IMAGE[0] <= int(ret, 16) < IMAGE[1]:
            continue
        kind = kind_of(function)
        if kind:
            pending[kind] += 1
            pending_functions[function] += 1
    return steps, per_step, functions


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip())
        return 2
    with open(sys.argv[1], errors="replace") as f:
        steps, per_step, functions = count(f)
    if not steps:
        print("no step of INICIAL in the trace (was it taken with WINEDEBUG=+relay?)")
        return 1
    kinds = [name for name, _ in KINDS]
    width = max(len(s) for s in steps)
    print("calls into the system per step of INICIAL (last run of the trace):")
    print("  %-*s %s" % (width, "step", " ".join("%9s" % k[:9] for k in kinds)))
    totals = collections.Counter()
    for step in steps:
        totals.update(per_step[step])
        print("  %-*s %s" % (width, step, " ".join("%9d" % per_step[step][k] for k in kinds)))
    print("  %-*s %s" % (width, "total", " ".join("%9d" % totals[k] for k in kinds)))
    print("most called per step:")
    for step in steps:
        top = ", ".join("%s %d" % (fn, n) for fn, n in functions[step].most_common(6))
        if top:
            print("  %-*s %s" % (width, step, top))
    return 0


if __name__ == "__main__":
    sys.exit(main())
