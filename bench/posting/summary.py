#!/usr/bin/env python3
"""Sets the figures of several native and wine runs side by side: for each figure the median
of the runs with its minimum and maximum, on each side, and the ratio wine/native of the
medians. Each run is a file of "name value" lines, as posting_bench prints them.

    summary.py NATIVE_DIR WINE_DIR   (native_*.txt in the first, wine_*.txt in the second)
"""
import glob
import os
import statistics
import sys


def runs(folder, prefix):
    out = []
    for path in sorted(glob.glob(os.path.join(folder, prefix + "_*.txt"))):
        figures = {}
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    try:
                        figures[parts[0]] = float(parts[1])
                    except ValueError:
                        pass
        out.append(figures)
    return out


def spread(values):
    if not values:
        return None
    return statistics.median(values), min(values), max(values)


def cell(s):
    return "%12s %23s" % ("-", "") if s is None else "%12.6g [%9.4g, %9.4g]" % s


def main():
    native, wine = runs(sys.argv[1], "native"), runs(sys.argv[2], "wine")
    names = sorted({n for r in native + wine for n in r})
    print("%-24s %36s %36s %8s" % ("figure (median [min, max])", "native", "wine", "wine/nat"))
    for name in names:
        n = spread([r[name] for r in native if name in r])
        w = spread([r[name] for r in wine if name in r])
        ratio = "%8.2f" % (w[0] / n[0]) if n and w and n[0] else "%8s" % "-"
        print("%-24s %36s %36s %s" % (name, cell(n), cell(w), ratio))
    print("runs: %d native, %d wine" % (len(native), len(wine)))


if __name__ == "__main__":
    main()
