#!/usr/bin/env python3
"""Makes every bitmap, icon and cursor of the resource libraries from one table
(resources/pictures.tsv), at build time, and a contact sheet of them all with their names.

    makepictures.py TABLE OUTDIR [--sheet FILE.png] [--icons DIR]
    makepictures.py TABLE --list          the files the table makes, one a line

A row: resource name, file (under OUTDIR, as the .rc names it; each file made once), source,
size, background.

source   one picture, then optional overlays and effects:
           tango:CATEGORY/NAME        an icon of the icon set (its PNG of the nearest size)
           draw:KIND[:ARG...]         one of our own drawings (tools/pictures/drawn.py)
           =NAME                      the picture of another row, before its background
         "+ SOURCE@SIZE:PLACE" lays a smaller picture over it (PLACE tl tr bl br c l r);
         "| EFFECT" changes it: lit (under the mouse), pressed (lit, one pixel down and right),
         grey (the disabled look: R/3 + G/3 + B/3 raised by 20, above 234 white), menu (a small
         triangle at the right: the button opens a menu).
size     WxH; an icon lists its square sizes ("16,32"); a cursor adds its hot spot ("32x32@11,11").
background
         key:RRGGBB   drawn transparent: that colour is the see-through one, at the top-left pixel
                      and nowhere the picture is opaque
         fill:RRGGBB  opaque on that colour
         alpha        icons and cursors: their own mask; a bitmap: 32-bit with premultiplied
                      alpha, for the pictures drawn alpha-blended (the logo)
         palette      the 16-colour 4-bit bitmap (draw:check4)
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmpfiles  # noqa: E402
import drawn  # noqa: E402

ICONS = "/usr/share/icons/Tango"
ICON_SIZES = (16, 22, 24, 32)
MATTE = (238, 238, 236)   # what a half-transparent edge is blended on before the key is set


class TableError(Exception):
    pass


class Row:
    def __init__(self, line_no, fields):
        if len(fields) != 5:
            raise TableError(f"línea {line_no}: se esperaban 5 columnas (nombre, archivo, fuente, tamaño, fondo), hay {len(fields)}")
        self.line_no = line_no
        self.name, self.file, self.source, self.size, self.background = (f.strip() for f in fields)

    def where(self):
        return f"línea {self.line_no} ({self.name})"


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            rows.append(Row(n, line.split("\t")))
    files = {}
    for r in rows:
        key = r.file.lower()
        if key in files:
            raise TableError(f"{r.where()}: el archivo {r.file} ya sale de la línea {files[key]}")
        files[key] = r.line_no
    return rows


def dimensions(row):
    size = row.size.split("@")[0]
    try:
        w, h = (int(v) for v in size.split("x"))
    except ValueError:
        raise TableError(f"{row.where()}: tamaño {row.size!r} (se espera AxB)") from None
    return w, h


def tango(name, size, row):
    best = next((s for s in ICON_SIZES if s >= size), ICON_SIZES[-1])
    path = os.path.join(ICONS, f"{best}x{best}", name + ".png")
    if not os.path.exists(path):
        raise TableError(f"{row.where()}: el icono {name!r} no está en {ICONS} ({best}x{best})")
    im = Image.open(path).convert("RGBA")
    return im if im.size == (size, size) else im.resize((size, size), Image.LANCZOS)


class Maker:
    def __init__(self, rows, icons):
        global ICONS
        ICONS = icons
        self.rows = {}
        for r in rows:   # a name two libraries share ("EXIT2") cannot be referred to
            self.rows[r.name.upper()] = None if r.name.upper() in self.rows else r
        self.made = {}

    def picture(self, row, w, h, source, depth=0):
        """The RGBA picture of a source text at w x h."""
        if depth > 8:
            raise TableError(f"{row.where()}: las referencias =NOMBRE forman un ciclo")
        text, _, effects = source.partition("|")
        parts = [p.strip() for p in text.split("+")]
        if "@" in parts[0]:   # the first picture placed on an empty canvas of the whole size
            base = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        else:
            base, parts = self.term(row, parts[0], w, h, depth), parts[1:]
        for over in parts:
            source, _, place = over.partition("@")
            size_text, _, where = place.partition(":")
            try:
                s = int(size_text)
            except ValueError:
                raise TableError(f"{row.where()}: superposición {over!r} (se espera FUENTE@TAMAÑO:LUGAR)") from None
            layer = self.term(row, source.strip(), s, s, depth)
            base.alpha_composite(layer, self.place(row, where.strip() or "br", base.size, s))
        for effect in (e.strip() for e in effects.split("|") if e.strip()):
            base = self.effect(row, effect, base)
        return base

    def term(self, row, term, w, h, depth):
        if term.startswith("tango:"):
            s = min(w, h)
            icon = tango(term[6:], s, row)
            canvas = Image.new("RGBA", (w, h), (0, 0, 0, 0))
            canvas.alpha_composite(icon, ((w - s) // 2, (h - s) // 2))
            return canvas
        if term.startswith("draw:"):
            kind, *args = term[5:].split(":")
            if kind not in drawn.DRAWINGS:
                raise TableError(f"{row.where()}: dibujo desconocido {kind!r}; hay {', '.join(sorted(drawn.DRAWINGS))}")
            return drawn.DRAWINGS[kind](w, h, args)
        if term.startswith("="):
            other = self.rows.get(term[1:].upper())
            if other is None:
                raise TableError(f"{row.where()}: {term!r} no nombra una sola fila")
            return self.picture(other, w, h, other.source, depth + 1)
        raise TableError(f"{row.where()}: fuente {term!r} (tango:, draw: o =NOMBRE)")

    @staticmethod
    def place(row, where, size, s):
        w, h = size
        spots = {"tl": (0, 0), "tr": (w - s, 0), "bl": (0, h - s), "br": (w - s, h - s), "c": ((w - s) // 2, (h - s) // 2),
                 "l": (0, (h - s) // 2), "r": (w - s, (h - s) // 2)}
        if where not in spots:
            raise TableError(f"{row.where()}: lugar {where!r} (tl tr bl br c l r)")
        return spots[where]

    @staticmethod
    def effect(row, effect, im):
        px = im.load()
        w, h = im.size
        if effect in ("lit", "pressed"):
            for y in range(h):
                for x in range(w):
                    r, g, b, a = px[x, y]
                    px[x, y] = tuple(round(c + (255 - c) * 0.3) for c in (r, g, b)) + (a,)
            if effect == "pressed":
                moved = Image.new("RGBA", im.size, (0, 0, 0, 0))
                moved.alpha_composite(im.crop((0, 0, w - 1, h - 1)), (1, 1))
                return moved
            return im
        if effect == "grey":
            for y in range(h):
                for x in range(w):
                    r, g, b, a = px[x, y]
                    grey = r // 3 + g // 3 + b // 3
                    grey = 255 if grey > 234 else (grey + 20 if grey else 0)
                    px[x, y] = (grey, grey, grey, a)
            return im
        if effect == "menu":
            return drawn.dropdown(im)
        raise TableError(f"{row.where()}: efecto desconocido {effect!r} (lit, pressed, grey, menu)")

    def flatten(self, row, im):
        """The RGB bitmap of a picture on its background."""
        kind, _, colour = row.background.partition(":")
        if kind == "fill":
            ground = Image.new("RGBA", im.size, drawn.rgb(colour) + (255,))
            ground.alpha_composite(im)
            return ground.convert("RGB")
        if kind == "key":
            key = drawn.rgb(colour)
            out = Image.new("RGB", im.size)
            src, dst = im.load(), out.load()
            for y in range(im.height):
                for x in range(im.width):
                    r, g, b, a = src[x, y]
                    if a < 128:
                        dst[x, y] = key
                        continue
                    c = drawn.mix(MATTE, (r, g, b), a / 255)
                    if c == key:   # an opaque pixel never takes the see-through colour
                        c = (c[0], c[1], c[2] ^ 1)
                    dst[x, y] = c
            # The drawing functions take the top-left pixel as the see-through colour: an icon
            # that fills its corner gives up that one pixel.
            dst[0, 0] = key
            return out
        raise TableError(f"{row.where()}: fondo {row.background!r} para un .bmp (key:RRGGBB, fill:RRGGBB o alpha)")

    def make(self, row):
        ext = os.path.splitext(row.file)[1].lower()
        if ext == ".bmp":
            w, h = dimensions(row)
            if row.background == "palette":
                kind, *args = row.source[5:].split(":") if row.source.startswith("draw:") else ("", )
                if kind != "check4":
                    raise TableError(f"{row.where()}: el fondo palette es solo para draw:check4")
                indices = drawn.check4(w, h, args)
                preview = Image.new("RGB", (w, h))
                for y in range(h):
                    for x in range(w):
                        preview.putpixel((x, y), bmpfiles.VGA16[indices[y][x]])
                return bmpfiles.bitmap4(indices, w, h), preview
            if row.background == "alpha":
                im = self.picture(row, w, h, row.source)
                return bmpfiles.bitmap32(im), im
            im = self.flatten(row, self.picture(row, w, h, row.source))
            return bmpfiles.bitmap24(im), im
        if ext in (".ico", ".cur"):
            if row.background != "alpha":
                raise TableError(f"{row.where()}: un icono o cursor lleva el fondo alpha")
            if ext == ".cur":
                size, _, hot = row.size.partition("@")
                w, h = dimensions(row)
                try:
                    hotspot = tuple(int(v) for v in hot.split(","))
                    assert len(hotspot) == 2
                except (ValueError, AssertionError):
                    raise TableError(f"{row.where()}: un cursor lleva su punto activo: 32x32@X,Y") from None
                im = self.picture(row, w, h, row.source)
                return bmpfiles.icon_file([im], hotspot), im
            try:
                sizes = [int(s) for s in row.size.split(",")]
            except ValueError:
                raise TableError(f"{row.where()}: un icono lista sus tamaños: 16,32") from None
            images = [self.picture(row, s, s, row.source) for s in sizes]
            return bmpfiles.icon_file(images), images[-1]
        raise TableError(f"{row.where()}: archivo {row.file!r} (.bmp, .ico o .cur)")


def contact_sheet(entries, path):
    """Every picture with its resource name and file, a few to a row, at twice its size when small."""
    label = ImageFont.truetype(drawn.FONTS + "DejaVuSans.ttf", 11)
    cell_w, cols = 220, 6
    cells = []
    for row, im in entries:
        scale = 2 if max(im.size) <= 48 else 1
        shown = im.convert("RGBA").resize((im.width * scale, im.height * scale), Image.NEAREST)
        cells.append((row, shown, max(shown.height, 20) + 38))
    lines = [cells[i:i + cols] for i in range(0, len(cells), cols)]
    height = sum(max(c[2] for c in line) for line in lines) + 10
    sheet = Image.new("RGB", (cell_w * cols + 10, height), (255, 255, 255))
    d = ImageDraw.Draw(sheet)
    y = 5
    for line in lines:
        for i, (row, shown, _) in enumerate(line):
            x = 5 + i * cell_w
            checker = Image.new("RGBA", shown.size)
            for cy in range(shown.height):
                for cx in range(shown.width):
                    checker.putpixel((cx, cy), (204, 204, 204, 255) if (cx // 6 + cy // 6) % 2 else (250, 250, 250, 255))
            checker.alpha_composite(shown)
            sheet.paste(checker.convert("RGB"), (x + (cell_w - shown.width) // 2, y))
            top = y + shown.height + 4
            d.text((x + 4, top), row.name, font=label, fill=(0, 0, 0))
            d.text((x + 4, top + 14), f"{row.file}  {row.size}", font=label, fill=(90, 90, 90))
        y += max(c[2] for c in line)
    sheet.save(path)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("table")
    p.add_argument("outdir", nargs="?")
    p.add_argument("--list", action="store_true")
    p.add_argument("--sheet")
    p.add_argument("--icons", default=ICONS)
    a = p.parse_args()
    try:
        rows = read_table(a.table)
        if a.list:
            for r in rows:
                print(r.file)
            return 0
        if not a.outdir:
            p.error("falta la carpeta de salida")
        maker = Maker(rows, a.icons)
        made = [(r,) + maker.make(r) for r in rows]   # all of them first: a wrong row writes nothing
        entries = []
        for r, data, shown in made:
            out = os.path.join(a.outdir, r.file)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            with open(out + ".tmp", "wb") as f:
                f.write(data)
            os.replace(out + ".tmp", out)
            entries.append((r, shown))
        if a.sheet:
            contact_sheet(entries, a.sheet)
    except TableError as e:
        print(f"{a.table}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
