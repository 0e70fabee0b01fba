#!/usr/bin/env python3
"""Writes the stand-in pictures of the resource library: 24-bit bitmaps of a given size, a
frame and a filled inner square in two colours, or a vertical gradient between them.

    tools/makebmp.py resources/bitmaps/Salir.bmp 32 32 0x2040C0 0xFFFFFF [gradient]
    tools/makebmp.py resources/bitmaps/Salir.bmp 32 32 0x2040C0 0xFFFFFF back=0xC0C0C0

A picture drawn on a button or a tab leaves out the colour of its top-left pixel, so such a
picture takes back=: a margin in that colour around the frame, which stays visible.

A name ending in ".ico" gets the same picture as an icon (one 24-bit image, fully opaque).

Colours are 0xRRGGBB. The files are committed; run it again only to change a picture."""
import struct
import sys


def pixel(x, y, w, h, outer, inner, gradient, back=None):
    if gradient:
        t = y / max(h - 1, 1)
        return tuple(round(o + (i - o) * t) for o, i in zip(outer, inner))
    if back is not None:
        m = max(w // 8, 1)
        if not (m <= x < w - m and m <= y < h - m):
            return back
        x, y, w, h = x - m, y - m, w - 2 * m, h - 2 * m
    edge = x in (0, w - 1) or y in (0, h - 1)
    core = w // 4 <= x < w - w // 4 and h // 4 <= y < h - h // 4
    return inner if core and not edge else outer


def write_bmp(path, w, h, outer, inner, gradient=False, back=None):
    row = (w * 3 + 3) & ~3
    data = pixels(w, h, row, outer, inner, gradient, back)
    if path.lower().endswith(".ico"):
        mask = bytes(((w + 31) // 32 * 4) * h)   # the AND mask: every pixel opaque
        info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 24, 0, len(data) + len(mask), 0, 0, 0, 0)
        image = info + data + mask
        head = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 24, len(image), 22)
        with open(path, "wb") as f:
            f.write(head + image)
        return
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def pixels(w, h, row, outer, inner, gradient, back=None):
    data = bytearray()
    for y in range(h - 1, -1, -1):   # bottom-up rows
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y, w, h, outer, inner, gradient, back)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    return bytes(data)


def rgb(text):
    v = int(text, 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    option = sys.argv[6] if len(sys.argv) > 6 else ""
    write_bmp(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), rgb(sys.argv[4]), rgb(sys.argv[5]),
              option == "gradient", rgb(option[5:]) if option.startswith("back=") else None)
