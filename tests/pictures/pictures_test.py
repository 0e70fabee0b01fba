#!/usr/bin/env python3
"""The pictures of the resource libraries against their table and the .rc files:

- every picture file an .rc names is a file the table makes, and the other way round, under
  the same resource name;
- no build step runs a writer of stand-in pictures, and no picture is kept in the sources;
- each made file has the format and size its row says; a picture drawn transparent has the
  table's background colour at its top-left pixel and nowhere its picture is opaque;
- the contact sheet is there;
- a wrong row stops the step with a message naming its line, and nothing is written.

    pictures_test.py --source ROOT --pictures DIR --python PYTHON"""
import argparse
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
A = None

RC_PICTURE = re.compile(r'^[ \t]*(\w+)[ \t]+(BITMAP|ICON|CURSOR)[ \t]+"([^"]+)"', re.M)


def rc_pictures():
    """(resource name, file) of every picture statement of resources/*.rc."""
    found = set()
    for rc in glob.glob(os.path.join(A.source, "resources", "*.rc")):
        with open(rc, encoding="utf-8", errors="replace") as f:
            text = re.sub(r"//[^\n]*", "", f.read())
        for name, _, file in RC_PICTURE.findall(text):
            found.add((name.upper(), file.replace("\\\\", "/").lower()))
    return found


def table_rows():
    sys.path.insert(0, os.path.join(A.source, "tools", "pictures"))
    import makepictures
    return makepictures, makepictures.read_table(os.path.join(A.source, "resources", "pictures.tsv"))


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", path
    offset = struct.unpack_from("<I", data, 10)[0]
    w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
    return data, offset, w, h, bpp


def pixel24(bmp, x, y):
    data, offset, w, h, _ = bmp
    row = (w * 3 + 3) & ~3
    p = offset + (h - 1 - y) * row + 3 * x
    b, g, r = data[p:p + 3]
    return r, g, b


class TheTableAndTheResourceFiles(unittest.TestCase):
    def test_every_picture_an_rc_names_is_made_by_the_table_under_its_name(self):
        _, rows = table_rows()
        made = {(r.name.upper(), r.file.lower()) for r in rows}
        named = rc_pictures()
        self.assertTrue(named, "no se encontró ninguna imagen en resources/*.rc")
        self.assertEqual(sorted(named - made), [], "imágenes de los .rc que la tabla no hace")
        self.assertEqual(sorted(made - named), [], "imágenes de la tabla que ningún .rc nombra")

    def test_the_list_the_build_takes_is_the_tables(self):
        out = subprocess.run([A.python, os.path.join(A.source, "tools", "pictures", "makepictures.py"),
                              os.path.join(A.source, "resources", "pictures.tsv"), "--list"],
                             capture_output=True, text=True, check=True).stdout.split()
        _, rows = table_rows()
        self.assertEqual(out, [r.file for r in rows])

    def test_no_stand_in_writer_and_no_picture_kept_in_the_sources(self):
        self.assertFalse(os.path.exists(os.path.join(A.source, "tools", "makebmp.py")))
        steps = []
        for folder, dirs, files in os.walk(A.source):
            dirs[:] = [d for d in dirs if d != "build" and not d.startswith(".")]   # the trees, not the sources
            in_tools = os.path.relpath(folder, A.source).split(os.sep)[0] == "tools"
            steps += [os.path.join(folder, f) for f in files
                      if f == "CMakeLists.txt" or f.endswith((".cmake", ".sh")) or (in_tools and f.endswith(".py"))]
        self.assertGreater(len(steps), 20)
        for step in steps:
            with open(step, encoding="utf-8", errors="replace") as f:
                self.assertNotIn("makebmp", f.read(), step)
        kept = [p for ext in ("bmp", "ico", "cur") for p in glob.glob(os.path.join(A.source, "resources", "**", "*." + ext), recursive=True)]
        self.assertEqual(kept, [], "imágenes guardadas a mano en resources/: las hace pictures.tsv")


class TheMadePictures(unittest.TestCase):
    def test_each_file_has_its_rows_format_and_size(self):
        makepictures, rows = table_rows()
        for r in rows:
            path = os.path.join(A.pictures, r.file)
            self.assertTrue(os.path.isfile(path), f"{r.name}: falta {path}")
            if r.file.lower().endswith(".bmp"):
                _, _, w, h, bpp = read_bmp(path)
                self.assertEqual((w, h), makepictures.dimensions(r), r.name)
                self.assertEqual(bpp, {"palette": 4, "alpha": 32}.get(r.background, 24), r.name)
            else:
                with open(path, "rb") as f:
                    _, kind, count = struct.unpack("<HHH", f.read(6))
                self.assertEqual(kind, 2 if r.file.lower().endswith(".cur") else 1, r.name)
                self.assertGreaterEqual(count, 1, r.name)

    def test_a_transparent_picture_shows_its_background_colour_only_where_it_is_see_through(self):
        makepictures, rows = table_rows()
        maker = makepictures.Maker(rows, makepictures.ICONS)
        keyed = [r for r in rows if r.background.startswith("key:")]
        self.assertGreater(len(keyed), 30)
        for r in keyed:
            key = makepictures.drawn.rgb(r.background[4:])
            bmp = read_bmp(os.path.join(A.pictures, r.file))
            self.assertEqual(pixel24(bmp, 0, 0), key, f"{r.name}: punto superior izquierdo")
            w, h = bmp[2], bmp[3]
            alpha = maker.picture(r, w, h, r.source).getchannel("A").load()
            wrong = [(x, y) for y in range(h) for x in range(w) if (x, y) != (0, 0) and
                     (pixel24(bmp, x, y) == key) != (alpha[x, y] < 128)]
            self.assertEqual(wrong[:5], [], f"{r.name}: el color de fondo donde la imagen es opaca, o al revés")
            see_through = sum(alpha[x, y] < 128 for y in range(h) for x in range(w))
            self.assertGreater(see_through, 0, r.name)
            self.assertLess(see_through, w * h, f"{r.name}: no muestra nada")

    def test_pressed_pictures_are_their_normal_ones_lit(self):
        _, rows = table_rows()
        byname = {r.name.upper(): r for r in rows if r.file.startswith("buttons/")}
        for normal in ("OK1", "EXIT1", "NUEVO1", "MODIF1", "CUT1", "IMPR1"):
            pressed = byname[normal[:-1] + "2"]
            self.assertEqual(pressed.source, f"={normal} | pressed")
            a, b = (read_bmp(os.path.join(A.pictures, r.file)) for r in (byname[normal], pressed))
            self.assertNotEqual(a[0][a[1]:], b[0][b[1]:], normal)

    def test_the_toolbars_pictures_are_all_different(self):
        _, rows = table_rows()
        frame = [r for r in rows if r.file.startswith("frame/") and r.size in ("32x32", "40x32") and r.background.startswith("key:")]
        images = {}
        for r in frame:
            bmp = read_bmp(os.path.join(A.pictures, r.file))
            images.setdefault(bmp[0][bmp[1]:], []).append(r.name)
        alike = [names for names in images.values() if len(names) > 1 and set(names) != {"Salir", "Salir2"}]
        self.assertEqual(alike, [])

    def test_the_logo_is_drawn_alpha_blended_with_its_alpha_premultiplied(self):
        _, rows = table_rows()
        logo = next(r for r in rows if r.name == "Kestrune")
        data, offset, w, h, bpp = read_bmp(os.path.join(A.pictures, logo.file))
        self.assertEqual((w, h, bpp), (200, 120, 32))
        pixels = [data[i:i + 4] for i in range(offset, offset + w * h * 4, 4)]
        self.assertTrue(all(max(p[:3]) <= p[3] for p in pixels), "un canal por encima de su alfa")
        alphas = {p[3] for p in pixels}
        self.assertIn(0, alphas)
        self.assertIn(255, alphas)

    def test_the_contact_sheet_is_made(self):
        sheet = os.path.join(A.pictures, "contact-sheet.png")
        with open(sheet, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        w, h = struct.unpack(">II", head[16:24])
        self.assertGreater(w * h, 500 * 500)


class AWrongRow(unittest.TestCase):
    CASES = [
        ("X\tx/X.bmp\ttango:actions/no-such-icon\t16x16\tkey:C0C0C0\n", "no-such-icon"),
        ("X\tx/X.bmp\ttango:actions/edit-find\t16 por 16\tkey:C0C0C0\n", "tamaño"),
        ("X\tx/X.bmp\ttango:actions/edit-find\t16x16\ttransparente\n", "fondo"),
        ("X\tx/X.bmp\tdraw:nada\t16x16\tkey:C0C0C0\n", "dibujo desconocido"),
        ("X\tx/X.bmp\t=Y\t16x16\tkey:C0C0C0\n", "=Y"),
        ("X\tx/X.bmp\ttango:actions/edit-find\t16x16\n", "5 columnas"),
        ("X\tx/X.ico\ttango:actions/edit-find\t16,32\tkey:C0C0C0\n", "alpha"),
        ("X\tx/X.bmp\ttango:actions/edit-find\t16x16\tkey:C0C0C0\nY\tx/X.bmp\ttango:actions/edit-find\t16x16\tkey:C0C0C0\n",
         "ya sale"),
    ]

    def test_stops_the_step_naming_its_line_and_writes_nothing(self):
        for row, words in self.CASES:
            with tempfile.TemporaryDirectory() as d:
                table = os.path.join(d, "t.tsv")
                with open(table, "w", encoding="utf-8") as f:
                    f.write("# comentario\n" + row)
                out = os.path.join(d, "out")
                r = subprocess.run([A.python, os.path.join(A.source, "tools", "pictures", "makepictures.py"), table, out],
                                   capture_output=True, text=True)
                self.assertEqual(r.returncode, 1, row)
                self.assertIn("línea 2", r.stderr, row)
                self.assertIn(words, r.stderr, row)
                self.assertFalse(os.path.exists(os.path.join(out, "x", "X.bmp")) and "ya sale" not in words, row)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--pictures", required=True)
    p.add_argument("--python", required=True)
    A, rest = p.parse_known_args()
    A.source = os.path.abspath(A.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
