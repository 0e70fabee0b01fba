#!/usr/bin/env python3
"""What a clerk prints after posting, on a fresh demo folder, driven from outside as
shell_acceptance.py drives the shell: the demo's fortnight posted from "&Procesos" by keys, the
payroll register ("&Informes/&Registro de Nómina") seen in its preview and printed to the PDF
printer, every posted employee's net and the company's totals in the PDF's text (pdftotext)
checked against NMHISTRA read with dbfread; one employee's payslip ("&Comprobantes de Pago")
likewise; then the support pop-up's "Chat" opens the chat window. A screenshot from the screen
of each report's preview and of the chat is kept in the run's work folder, pixels sampled."""
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "guidriver"))
from guidriver import DriverError, Steps, arg, check, colours, read_until, words, xdotool  # noqa: E402
from shell_acceptance import FRAME, Acceptance, prepare  # noqa: E402

PARAMS = "Interface Preimpresión  :  "
REGISTER, SLIPS = "Registro de Nómina", "Comprobantes de Pago"
PREVIEW_RADIO, PRINTER_RADIO, PRINT_BUTTON, FROM_FIELD, TO_FIELD = 109, 110, 413, 102, 103
PRINT_DIALOG, PRINTER_LIST, PDF_PRINTER = "Imprimir", 101, "PDFCreator"
CHAT = "Chateando con Kestrune Ostrivan"
WHITE = 16777215
CHAT_GREY = 12632256   # the chat window's ground
AMOUNT = r"-?[\d,]+\.\d\d"


def number(text):
    return float(text.replace(",", "").replace(" ", ""))


def compact(text):
    """A line without its blanks: its labels read whatever the columns' spacing."""
    return text.replace(" ", "")


def windows_path(path):
    """A path of this machine as the program under wine sees it (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Reports(Acceptance):
    def __init__(self, a):
        super().__init__(a)
        self.pdfs = os.path.join(a.work, "pdf")
        self.period = None     # (from, to) of the fortnight posted by the run
        self.posted = {}       # employee code: {concept code: amount} of that fortnight

    def pdf_settings(self):
        """The PDF printer writes "<title>.pdf" into the run's folder (its settings in the prefix,
        imported by one run of reg: each run starts wine anew)."""
        os.makedirs(self.pdfs, exist_ok=True)
        values = {"AutosaveDirectory": windows_path(self.pdfs), "AutosaveFilename": "<Title>"}
        lines = ["REGEDIT4", "", "[HKEY_CURRENT_USER\\SoftWare\\PDFCreator\\Program]"]
        lines += [f'"{name}"="' + data.replace("\\", "\\\\").replace('"', '\\"') + '"' for name, data in values.items()]
        settings = os.path.join(self.a.work, "pdf-settings.reg")
        with open(settings, "w", encoding="cp1252", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        r = subprocess.run([self.a.wine, "reg", "import", windows_path(settings)], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=60)
        check(r.returncode == 0, f"reg import {settings}: código {r.returncode}")

    def read_posted(self):
        rows = self.posted_periods()
        last = max(rows, key=lambda r: r["FECHA_HAS"])
        self.period = (last["FECHA_DES"], last["FECHA_HAS"])
        self.posted = {}
        for r in self.company_table("NMHISTRA.DBF"):
            code = str(r["CODCON"]).strip()
            if code[:1] not in ("A", "D") or r["DESDE"] is None or r["HASTA"] is None:
                continue
            if r["DESDE"] >= self.period[0] and r["HASTA"] <= self.period[1]:
                person = self.posted.setdefault(str(r["CODTRA"]).strip(), {})
                person[code] = person.get(code, 0.0) + float(r["IMPORTE"])
        check(self.posted, f"NMHISTRA no tiene asignaciones ni deducciones del periodo {self.period}")

    def parameters(self, caption, output, employee=None):
        """The report from "&Informes" by keys, its parameter dialog answered: the output radio,
        the interval of one employee when given, and "&Imprimir"."""
        self.choose(self.item(caption=caption)[0])
        title = caption.replace("&", "")
        dialog = "wholetitle=" + arg(PARAMS + title)
        self.wait_window(dialog, 20, "el diálogo de parámetros de " + title)
        if employee:
            for field in (FROM_FIELD, TO_FIELD):
                self.d().type_into(f"id={field} {dialog}", employee)
        self.d().must(f"click id={output} {dialog}")
        self.d().wait_until(lambda: "checked=1" in self.d().must(f"state id={output} {dialog}"), 5, "la salida elegida")
        self.d().must(f"click id={PRINT_BUTTON} {dialog}")
        return title

    def shot_showing(self, handle, path, shades):
        """The window's `shot` answer and, for each COLORREF of `shades`, the `colour` answer
        (ok, text) of the screen over it; taken again until it shows more than four colours and
        every shade (the display shows a paint some time later), the last taking after 15 s."""
        def take():
            text = self.d().must(f"shot file={arg(path)} handle={handle}")
            return text, {shade: self.d().do(f"colour colour={shade} handle={handle}") for shade in shades}
        return read_until(take, lambda got: colours(got[0]) > 4 and all(ok for ok, _ in got[1].values()), 15, pause=0.5)

    def preview_shot(self, caption, name, employee=None):
        """The report's preview: its page on the screen taken, white paper and black print sampled."""
        title = self.parameters(caption, PREVIEW_RADIO, employee)
        sel = f"wholetitle={arg(title)}"   # an MDI child of the frame, titled with the document
        handle = self.wait_window(sel, 60, "la vista previa de " + title).split()[0]
        # The page is painted a moment after the window shows.
        text, shown = self.shot_showing(handle, os.path.join(self.a.work, name), (WHITE, 0))
        check(shown[WHITE][0] and shown[0][0], f"la vista previa de {title} no muestra la hoja blanca con texto negro: {text}")
        check(colours(text) > 4, f"captura de la vista previa casi vacía: {text}")
        self.d().must(f"close handle={handle}")
        self.d().must(f"gone handle={handle} timeout=10")

    def to_pdf(self, caption, employee=None):
        """The report printed to the PDF printer chosen in the print dialog; its text (pdftotext)."""
        before = set(os.listdir(self.pdfs))
        title = self.parameters(caption, PRINTER_RADIO, employee)
        printers = "wholetitle=" + arg(PRINT_DIALOG)
        self.wait_window(printers, 20, "el diálogo " + PRINT_DIALOG)
        self.d().must(f"keys \"{{END}}\" id={PRINTER_LIST} {printers}")   # the last printer: the PDF printer
        def chosen():
            answer = self.d().must(f"items id={PRINTER_LIST} {printers}")
            at, names = int(re.search(r"selected=(-?\d+)", answer).group(1)), words(answer)
            return 0 <= at < len(names) and names[at] == PDF_PRINTER
        self.d().wait_until(chosen, 5, "la impresora PDF elegida")
        self.d().must(f"click id=1 {printers}")
        end = time.monotonic() + 60
        while True:
            new = [f for f in set(os.listdir(self.pdfs)) - before if f.lower().endswith(".pdf")]
            if new:
                break
            check(time.monotonic() < end, f"{title}: ningún PDF nuevo en {self.pdfs} en 60 s")
            time.sleep(0.5)
        path = os.path.join(self.pdfs, new[0])
        check(new[0].startswith(title) or new[0].startswith(title.replace("ó", "o")), f"el PDF se llama {new[0]!r}")
        # The file shows up before it is written whole: read until poppler can read it (bounded).
        out = read_until(lambda: subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, timeout=60),
                         lambda out: out.returncode == 0, 30, pause=0.5)
        check(out.returncode == 0, f"pdftotext {new[0]}: {out.stderr.decode(errors='replace')}")
        return out.stdout.decode("utf-8", "replace")


def main():
    t = prepare(Reports, 240)
    if t is None:
        return 1
    a = t.a
    s = Steps("Reports", a.budget)
    try:
        s.run("demo folder made by demogen, menu and operators read, PDF printer settings",
              lambda: (t.make_demo(), t.read_menu(), t.read_operators(), t.pdf_settings()))
        ready = ["demo folder made by demogen, menu and operators read, PDF printer settings"]

        def session():
            t.start_program()
            t.login(t.operators["full"])
            t.wait_window("title=" + arg(FRAME), 40, "la ventana principal " + FRAME)
            t.take_company()
            before = len(t.posted_periods())
            t.posting_job("&Actualizar Nómina", "Rango fechas para Actualización de Nómina", "¿ Desea actualizar nómina ?",
                          before + 1)
            t.read_posted()
        s.run("the clerk logs in and posts the fortnight from &Procesos (NMHISTRA read back)", session, ready)
        posted = ready + ["the clerk logs in and posts the fortnight from &Procesos (NMHISTRA read back)"]

        s.run("the payroll register's preview, screenshot", lambda: t.preview_shot("&" + REGISTER, "registro-preview.png"),
              posted)

        def register_pdf():
            text = t.to_pdf("&" + REGISTER)
            lines = {}
            totals = None
            for line in text.splitlines():
                m = re.match(r"\s*(E\d{6})\s.*?(" + AMOUNT + r")\s+(" + AMOUNT + r")\s+(" + AMOUNT + r")\s*$", line)
                if m:
                    lines[m.group(1)] = [number(m.group(k)) for k in (2, 3, 4)]
                if compact(line).startswith("TOTALESDELAEMPRESA"):
                    totals = [number(x) for x in re.findall(AMOUNT, line)][-3:]
            check(set(lines) == set(t.posted), f"empleados en el PDF {sorted(lines)}; actualizados {sorted(t.posted)}")
            sums = [0.0, 0.0, 0.0]
            for code, concepts in t.posted.items():
                earn = sum(v for c, v in concepts.items() if c.startswith("A"))
                dedu = sum(v for c, v in concepts.items() if c.startswith("D"))
                want = [earn, -dedu, earn + dedu]
                check(all(abs(x - y) < 0.005 for x, y in zip(lines[code], want)),
                      f"{code}: el PDF dice {lines[code]}, NMHISTRA da {want}")
                sums = [x + y for x, y in zip(sums, want)]
            check(totals and all(abs(x - y) < 0.005 for x, y in zip(totals, sums)),
                  f"totales de la empresa {totals}; la suma de los trabajadores {sums}")
            check(any(w in compact(text).upper() for w in ("REGISTRODENÓMINA", "REGISTRODENOMINA")), "el PDF perdió el título")
            # Its words read whole, as a clerk copies them out of the PDF.
            for words_ in ("TOTALES DE LA EMPRESA", "Empresa de Demostración 1", "Asignaciones"):
                check(words_ in text, f"el texto del PDF no tiene {words_!r} entero")
        s.run("the register on the PDF printer: each net is the sum of its posted rows, the company total theirs",
              register_pdf, posted)

        employee = None

        def payslip_pdf():
            nonlocal employee
            employee = sorted(t.posted)[0]
            text = t.to_pdf("&" + SLIPS, employee)
            rows = [compact(line) for line in text.splitlines()]
            check(sum(r.startswith("Trabajador:") for r in rows) == 1, "el PDF no tiene un comprobante, o tiene más")
            check(any(r.startswith(f"Trabajador:{employee}") for r in rows), f"el comprobante no es de {employee}")
            amount_at_end = re.compile(r"(" + AMOUNT + r")$")
            for code, amount in t.posted[employee].items():
                found = [number(m.group(1)) for r in rows if r.startswith(code) and (m := amount_at_end.search(r))]
                check(found and abs(found[0] - amount) < 0.005, f"{code} {amount:.2f} no está en el comprobante: {found}")
            net = sum(t.posted[employee].values())
            nets = [number(m.group(1)) for r in rows if r.startswith("NETOAPAGAR") and (m := amount_at_end.search(r))]
            check(nets and abs(nets[0] - net) < 0.005, f"neto {nets}; NMHISTRA da {net:.2f}")
            check("NETO A PAGAR" in text, "el texto del PDF no tiene 'NETO A PAGAR' entero")
        s.run("one employee's payslip on the PDF printer: each posted concept and amount, and the net", payslip_pdf, posted)

        s.run("the payslip's preview, screenshot",
              lambda: t.preview_shot("&" + SLIPS, "comprobantes-preview.png", employee or sorted(t.posted)[0]), posted)

        def chat():
            buttons = t.toolbar_buttons()
            t.d().must(f"click handle={buttons[10]['handle']}")   # "Soporte en Línea"
            check(t.d().wait_popups(1, 5), "el botón de soporte no mostró su menú")
            xdotool("key", "--clearmodifiers", "--delay", "60", "Down", "Return")   # "Chat"
            handle = t.wait_window(f"title={arg(CHAT)}", 20, "la ventana del chat").split()[0]
            # Taken again until the display shows the window painted: its colours and its grey ground.
            text, shown = t.shot_showing(handle, os.path.join(a.work, "chat.png"), (CHAT_GREY,))
            check(colours(text) > 4, f"captura del chat casi vacía: {text}")
            grey, counted = shown[CHAT_GREY]
            check(grey, f"la ventana del chat sin su fondo gris: {counted}")
            t.d().must(f"close handle={handle}")
        s.run('the support pop-up\'s "Chat" opens the chat window, screenshot', chat,
              ready + ["the clerk logs in and posts the fortnight from &Procesos (NMHISTRA read back)"])
    except DriverError as e:
        print(f"el conductor falló: {e}")
    finally:
        t.stop()
    return 0 if s.report(a.reports) else 1


if __name__ == "__main__":
    sys.exit(main())
