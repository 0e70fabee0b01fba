"""Writers of the Windows picture files the resource compiler takes: bitmaps (24-bit, 32-bit with
premultiplied alpha for the pictures drawn alpha-blended, or 4-bit with the 16-colour palette),
icons and cursors (32-bit with an AND mask). PIL images in,
bytes out; nothing here decides what a picture shows."""
import struct

# The 16 colours of the 4-bit bitmaps, in their palette order.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
         (0, 255, 255), (255, 255, 255)]


def _file_header(info_and_bits, palette_size):
    return struct.pack("<2sIHHI", b"BM", 14 + len(info_and_bits), 0, 0, 14 + 40 + palette_size)


def bitmap24(image):
    """A bottom-up 24-bit bitmap of an RGB image."""
    w, h = image.size
    row = (w * 3 + 3) & ~3
    px = image.convert("RGB").load()
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return _file_header(info + bytes(data), 0) + info + bytes(data)


def bitmap32(image):
    """A bottom-up 32-bit bitmap of an RGBA image, its colours premultiplied by their alpha (what
    alpha blending takes)."""
    w, h = image.size
    px = image.convert("RGBA").load()
    data = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            data += bytes((b * a // 255, g * a // 255, r * a // 255, a))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    return _file_header(info + bytes(data), 0) + info + bytes(data)


def bitmap4(indices, w, h):
    """A bottom-up 4-bit bitmap with the 16-colour palette; `indices` rows top-down."""
    row = ((w + 1) // 2 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(0, w, 2):
            hi = indices[y][x]
            lo = indices[y][x + 1] if x + 1 < w else 0
            line.append(hi << 4 | lo)
        data += line + b"\0" * (row - len(line))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(data), 0, 0, 16, 0)
    body = info + palette + bytes(data)
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + len(palette)) + body


def _icon_image(image):
    """One icon entry: 32-bit BGRA rows bottom-up, then the AND mask (1 = see-through)."""
    w, h = image.size
    px = image.convert("RGBA").load()
    colour = bytearray()
    mask = bytearray()
    mask_row = (w + 31) // 32 * 4
    for y in range(h - 1, -1, -1):
        bits = bytearray(mask_row)
        for x in range(w):
            r, g, b, a = px[x, y]
            colour += bytes((b, g, r, a))
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return info + bytes(colour) + bytes(mask)


def icon_file(images, hotspot=None):
    """An .ico (or, with a hotspot, a .cur) holding one entry per image."""
    entries = [_icon_image(im) for im in images]
    kind = 2 if hotspot else 1
    head = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    directory = b""
    for im, data in zip(images, entries):
        w, h = im.size
        a, b = (hotspot if hotspot else (1, 32))
        directory += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, a, b, len(data), offset)
        offset += len(data)
    return head + directory + b"".join(entries)
