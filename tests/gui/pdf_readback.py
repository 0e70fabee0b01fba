#!/usr/bin/env python3
"""The print dialogs' PDFs read back with poppler: runs the GUI tests that print to the PDF
printer with NOMINA_PDF_OUT naming a folder, then checks each PDF with pdfinfo and pdftotext
(the title, one page or more, the accented text intact) and that the dialogs' screenshots
were taken."""
import argparse
import os
import shutil
import subprocess
import sys

# Each PDF the tests write, with texts its pages must show.
EXPECTED = {
    "Configuracion de la impresora.pdf": ["Nómina de José Peña, año 2026"],
    "Impresion directa.pdf": ["Señor Muñoz: nómina pagada"],
    # The preview's pages are played again onto the printer: pdfinfo reads the document, its
    # text is not checked (the played page may come out as a picture).
    "Vista previa de la nomina.pdf": [],
    "Informes Kestrune 2013.pdf": ["Listado de Trabajadores", "Código", "E000001"],
}
# PDFs whose texts the test that printed them wrote beside them ("<name>.expected", UTF-8, one a
# line), to be found in that order: sums it read from the tables itself.
EXPECTED_BESIDE = ["Sueldos por zona.pdf"]
SHOTS = ["configurar-impresora.bmp", "imprimir.bmp", "vista-previa-imprimir.bmp"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--emulator", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    shutil.rmtree(a.out, ignore_errors=True)
    os.makedirs(a.out)
    env = dict(os.environ, NOMINA_PDF_OUT="Z:" + os.path.abspath(a.out))
    # The output goes to a file, not a pipe: a wine helper left running would hold a pipe open.
    log = os.path.join(a.out, "gui_tests.log")
    with open(log, "wb") as out:
        run = subprocess.run([a.emulator, a.program, "--gtest_filter=PrintDialogs.*:DemoReports.*Pdf*:XBrowseReportPdf.*"],
                             env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, timeout=500)
    with open(log, "rb") as f:
        sys.stdout.write(f.read().decode("utf-8", "replace")[-4000:])
    failures = []
    if run.returncode != 0:
        failures.append("the GUI tests failed (%d)" % run.returncode)
    for name, texts in EXPECTED.items():
        pdf = os.path.join(a.out, name)
        if not os.path.exists(pdf):
            failures.append("no %s" % name)
            continue
        info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode("utf-8", "replace")
        if "Pages:" not in info or "Syntax Error" in info:
            failures.append("%s: pdfinfo says %s" % (name, info))
        title = name[:-4]
        if not any(line.startswith("Title:") and title in line for line in info.splitlines()):
            failures.append("%s: the title is not %r: %s" % (name, title, info))
        text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
        flat = " ".join(text.split())
        # pdftotext may split a word where the glyphs are placed one by one: blanks do not count.
        packed = "".join(text.split())
        for want in texts:
            if "".join(want.split()) not in packed:
                failures.append("%s: %r not in %r" % (name, want, flat[:500]))
        print("%s: %s" % (name, flat[:200]))
    for name in EXPECTED_BESIDE:
        pdf = os.path.join(a.out, name)
        beside = pdf[:-4] + ".expected"
        if not os.path.exists(pdf) or not os.path.exists(beside):
            failures.append("no %s or no %s" % (name, beside))
            continue
        # The page's lines as laid out: a group's subtotal stands on its own line before the next group.
        text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"], stdout=subprocess.PIPE).stdout.decode("utf-8", "replace")
        packed = "".join(text.split())
        at = 0
        with open(beside, encoding="utf-8") as f:
            for want in [line.rstrip("\n") for line in f if line.strip()]:
                found = packed.find("".join(want.split()), at)
                if found < 0:
                    failures.append("%s: %r not found after position %d of %r" % (name, want, at, packed[:800]))
                    break
                at = found + len("".join(want.split()))
        print("%s: %s" % (name, " ".join(text.split())[:400]))
    for shot in SHOTS:
        if not os.path.exists(os.path.join(a.out, shot)):
            failures.append("no screenshot %s" % shot)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
