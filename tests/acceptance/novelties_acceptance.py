#!/usr/bin/env python3
"""Loans, shifts and time-clock attendance as a payroll clerk meets them, on a fresh demo folder,
driven from outside as employees_acceptance.py drives the employee file: the import's notice
while the clock's program is missing, an import from a stand-in clock table (twice: nothing
added the second time), a loan of no instalments refused with its message and the form kept,
then the loan stored with its schedule, and the shift table with its clock picture; each screen
shot and sampled.

The stand-in clock is a folder of the demo ("CLOCK", named to the program by
NOMINA_CLOCK_FOLDER) holding the clock's table Central.dbf written here and, from the import
on, the communication program's file "comunica.exe"."""
import datetime
import os
import struct
import sys
import time

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "guidriver"))
from guidriver import DriverError, Steps, StepFailed, arg, check, words  # noqa: E402
from shell_acceptance import FRAME, prepare  # noqa: E402
from employees_acceptance import Employees, entry_name  # noqa: E402

LOANS = "Registro de Préstamos a Trabajadaores"
LOAN_FORM = "Registro de Préstamo"
SHIFTS = "Definición de Horarios/Turnos"
RANGE = "Seleccione un rango de Fechas"
NOT_INSTALLED = "El programa para Control Electrónico de Entradas y Salidas no se encuentra instalado"
NO_INSTALMENTS = "el número de cuotas es 0"
CLOCK_PREFIX = "123456789000"
NEEDS = ["PRESTAMOS", "DEFTURNOS", "IMPDTSELECT", "NOEXISTE"]


def write_clock_table(path, events):
    """A dBase III table with the clock's fields: CODTRA C 24, EVENTO C 2, FECHA D, HORA C 8."""
    fields = [("CODTRA", "C", 24), ("EVENTO", "C", 2), ("FECHA", "D", 8), ("HORA", "C", 8)]
    record = 1 + sum(f[2] for f in fields)
    header = 32 + 32 * len(fields) + 1
    today = datetime.date.today()
    out = struct.pack("<BBBBIHH20x", 3, today.year - 1900, today.month, today.day, len(events), header, record)
    for name, kind, width in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width, 0)
    out += b"\r"
    for code, event, day, hour in events:
        values = (CLOCK_PREFIX + code, event, day.strftime("%Y%m%d"), hour)
        out += b" " + b"".join(v.encode("ascii").ljust(w)[:w] for v, (_, _, w) in zip(values, fields))
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


class Novelties(Employees):
    def __init__(self, a):
        super().__init__(a)
        self.env["NOMINA_CLOCK_FOLDER"] = "CLOCK"

    def clock(self):
        return os.path.join(self.demo, "CLOCK")

    def hours(self):
        try:
            return self.company_table("nmContHr.dbf")
        except Exception:   # not made yet
            return []

    def rows_until(self, read, count, limit, what):
        end = time.monotonic() + limit
        while True:
            rows = read()
            if len(rows) == count:
                return rows
            check(time.monotonic() < end, f"{what}: {len(rows)} fila(s), se esperaban {count}")
            time.sleep(0.5)

    def sampled(self, selector, name):
        """A screenshot of the window into the run's folder; more than three colours in it."""
        text = self.d().must(f"shot file={arg(os.path.join(self.a.work, name))} {selector}")
        colours = int(text.split("colours=")[1].split()[0])
        check(colours > 3, f"{name}: {colours} colores en la captura")


def main():
    t = prepare(Novelties, 240)
    if t is None:
        return 1
    a = t.a
    s = Steps("Novelties", a.budget, skips_pass=True)
    try:
        s.run("demo folder made by demogen, menu and operators read", lambda: (t.make_demo(), t.read_menu(), t.read_operators()))
        ready = ["demo folder made by demogen, menu and operators read"]

        def entries():
            names = set(NEEDS)
            names.update(n for n in (entry_name(act) for _, act, _, _ in t.menu) if n)
            t.ask_entries(sorted(names))
        s.run("the program says which screens it has (start script, TYPE)", entries, ready)
        ready.append("the program says which screens it has (start script, TYPE)")

        def session():
            os.makedirs(t.clock(), exist_ok=True)
            day = datetime.date.today()
            t.events = [("E000001", "01", day, "08:10:00"), ("E000001", "02", day, "16:50:00"),
                        ("E000002", "01", day, "06:05:00")]
            write_clock_table(os.path.join(t.clock(), "Central.dbf"), t.events)
            t.start_program()
            t.login(t.operators["full"])
            t.wait_window("title=" + arg(FRAME), 40, "la ventana principal " + FRAME)
            t.take_company()
        s.run("the clerk logs in and takes the demo company", session, ready)
        ready.append("the clerk logs in and takes the demo company")

        def not_installed():
            t.needs("IMPDTSELECT", "NOEXISTE")
            before = t.shown()
            t.choose(t.item(action="IMPDTSELECT")[0])
            new = t.opened(before, 10)
            check(new, "la importación no mostró nada sin comunica.exe")
            text = " ".join(words(t.d().do(f"texts handle={new[0]}")[1]))
            check(NOT_INSTALLED in text, f"se esperaba el aviso NOEXISTE: {text}")
            t.sampled(f"handle={new[0]}", "noexiste.png")
            check(t.leave_any(new[0]), "el aviso no se cerró")
            check(not t.hours(), "sin comunica.exe no se importa nada")
        s.run('without "comunica.exe" the import shows the notice and does nothing (NOEXISTE)', not_installed, ready)

        def import_twice():
            t.needs("IMPDTSELECT")
            open(os.path.join(t.clock(), "comunica.exe"), "wb").close()
            for round_ in (1, 2):
                t.choose(t.item(action="IMPDTSELECT")[0])
                t.wait_window("title=" + arg(RANGE), 15, "el rango de fechas " + RANGE)
                if round_ == 1:
                    t.sampled("title=" + arg(RANGE), "fechimport.png")
                t.d().must(f"click id=400 title={arg(RANGE)}")
                t.d().must(f"gone title={arg(RANGE)} timeout=10")
                rows = t.rows_until(t.hours, len(t.events), 30, f"nmContHr tras la importación {round_}")
                t.dismiss_notes()
            late = [r for r in rows if str(r["CODTRA"]).strip() == "E000001" and str(r["EVN"]).strip() == "01"]
            check(late and str(late[0]["DIF"]) == "-00:10", f"entrada 08:10 en el turno de las 08:00: {late}")
        s.run("an import from the stand-in clock, twice, adds each event once with its lateness (IMPDTSELECT)",
              import_twice, ready)

        def loan():
            t.needs("PRESTAMOS")
            handle, _ = t.open_screen("PRESTAMOS", {"wholetitle": LOANS})
            before = len(t.company_table("NMPRESTM.DBF"))
            t.d().must(f"click id=410 handle={handle}")
            t.wait_window("wholetitle=" + arg(LOAN_FORM), 10, "el formulario " + LOAN_FORM)
            form = "wholetitle=" + arg(LOAN_FORM)   # the list's title starts the same
            t.type_into(f"id=102 {form}", "1000000")
            t.type_into(f"id=103 {form}", "0")
            t.d().must(f"click id=200 {form}")
            t.wait_window("text=" + arg(NO_INSTALMENTS), 10, "el aviso de un préstamo sin cuotas")
            t.dismiss_notes()
            check(t.d().do(f"find {form}")[0], "el formulario se cerró tras el aviso")
            check(len(t.company_table("NMPRESTM.DBF")) == before, "un préstamo sin cuotas quedó grabado")
            t.type_into(f"id=103 {form}", "300000")
            t.d().must(f'keys "{{TAB}}" id=103 {form}')
            t.sampled(form, "loanform.png")
            t.d().must(f"click id=200 {form}")
            t.d().must(f"gone {form} timeout=10")
            rows = t.rows_until(lambda: t.company_table("NMPRESTM.DBF"), before + 1, 10, "NMPRESTM")
            new = rows[-1]
            check(int(new["NUM_CUOTAS"]) == 4 and int(new["VL_ULT_CTA"]) == 100000 and int(new["SALDO_PRM"]) == 1000000,
                  f"préstamo grabado: {dict(new)}")
            t.sampled(f"handle={handle}", "loans.png")
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
        s.run("a loan of no instalments is refused with the form kept; 1,000,000 by 300,000 is stored: 4, last 100,000 (PRESTAMOS)",
              loan, ready)

        def shifts():
            t.needs("DEFTURNOS")
            handle, _ = t.open_screen("DEFTURNOS", {"wholetitle": SHIFTS})
            t.sampled(f"handle={handle}", "shifts.png")
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
            rows = t.company_table("NMTURNOS.DBF")
            check(len(rows) == 99 and str(rows[0]["DE"]).strip() == "08:00", f"nmTurnos: {len(rows)} filas")
        s.run("the shift table opens with its 99 shifts (DEFTURNOS)", shifts, ready)
    except DriverError as e:
        print(f"el conductor falló: {e}")
    finally:
        t.stop()
    return 0 if s.report(a.reports) else 1


if __name__ == "__main__":
    sys.exit(main())
