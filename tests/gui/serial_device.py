#!/usr/bin/env python3
"""Plays a serial device for the serial port test (serial_test.cpp), which starts it.

A pseudo-terminal is linked as the wine prefix's COM5. The marks in FOLDER tell the test where
we are: "ready" once the port can be opened; "received" holds the first 4 bytes the program
wrote and the baud rate it set; "sent" once "abc" is written back. The link goes when the test
writes "done" or removes FOLDER, or after 30 s whatever happens.
"""
import os
import select
import sys
import termios
import time
import tty

LIMIT = 30.0
SPEEDS = {getattr(termios, "B%d" % n): n for n in (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200)}


def mark(folder, name, text=""):
    tmp = os.path.join(folder, name + ".tmp")
    with open(tmp, "w") as f:
        f.write(text)
    os.rename(tmp, os.path.join(folder, name))


def main():
    folder = sys.argv[1]
    link = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "com5")
    master, slave = os.openpty()
    tty.setraw(slave)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(os.ttyname(slave), link)
    deadline = time.monotonic() + LIMIT
    try:
        mark(folder, "ready")
        got = b""
        while len(got) < 4 and time.monotonic() < deadline:
            if select.select([master], [], [], 0.1)[0]:
                got += os.read(master, 64)
        speed = SPEEDS.get(termios.tcgetattr(slave)[5], 0)
        mark(folder, "received", "%s %d" % (got[:4].decode("latin-1"), speed))
        os.write(master, b"abc")
        mark(folder, "sent")
        while (os.path.isdir(folder) and not os.path.exists(os.path.join(folder, "done"))
               and time.monotonic() < deadline):
            time.sleep(0.05)
    finally:
        os.remove(link)


if __name__ == "__main__":
    main()
