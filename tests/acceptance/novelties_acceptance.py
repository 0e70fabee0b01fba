#!/usr/bin/env python3
"""Novelties, severance advances, loans, shifts and time-clock attendance as a payroll clerk
meets them, on a fresh demo folder, driven from outside as employees_acceptance.py drives the
employee file: the import's notice while the clock's program is missing, an import from a
stand-in clock table (twice: nothing added the second time), refused while another process
holds the control table; a loan of no instalments refused with its message and the form kept,
then the loan stored with its schedule; the shift table with its clock picture; a novelty of
each type through its class dialog; the whole-period choice of an enjoyed vacation; a
termination stored with its settlement and the employee's row then painted as settled in the
employee list; an advance refused without a date and while another process holds its row,
then saved once released; a termination whose process ends between its writes, undone whole
at the next start; a posted cut date refused for changes. Each screen shot and sampled.

Another process's hold on a table is the driver's (hold/release), in the program's prefix.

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
from guidriver import DriverError, Steps, StepFailed, arg, check, colours, read_until, words  # noqa: E402
from shell_acceptance import FRAME, dbf, prepare  # noqa: E402
from employees_acceptance import Employees, entry_name  # noqa: E402

LOANS = "Registro de Préstamos a Trabajadaores"
LOAN_FORM = "Registro de Préstamo"
SHIFTS = "Definición de Horarios/Turnos"
RANGE = "Seleccione un rango de Fechas"
NOT_INSTALLED = "El programa para Control Electrónico de Entradas y Salidas no se encuentra instalado"
NO_INSTALMENTS = "el número de cuotas es 0"
CLOCK_PREFIX = "123456789000"
NEEDS = ["PRESTAMOS", "DEFTURNOS", "IMPDTSELECT", "NOEXISTE", "MOV_NOVED", "ANTICCESAN", "DATOSEMPL"]
NOVELTIES = "Actualización de Novedades"
KIND = "Seleccione Tipo y Clase de Novedad"
ADVANCES = "Anticipos sobre Cesantías"
ADVANCE_FORM = "Anticipo sobre Cesantías de   "
EMPLOYEES = "Fichas de Trabajadores"
OTHER_PERIOD = "No puede Incluír, Modificar o Borrar datos de períodos diferentes al actual"
EXCLUSIVE = "Este proceso requiere abrir el archivo de Control en forma exclusiva."
HELD = "el registro está en uso en otra terminal"
NO_DATE = "indique la fecha del anticipo"
CUT_SHORT = "no terminó de grabarse"
CUT_DATES = "Fecha de Corte de Nómina"
ERROR_LIST = "LISTA DE ERRORES"   # the program's error dialog
SETTLED_ROW = 250 + 185 * 256 + 185 * 65536   # RGB(250, 185, 185)


def settlement_failed(t):
    """A settlement that ends in the program's error dialog fails its step, with the dialog's text."""
    ok, found = t.d().do("find title=" + arg(ERROR_LIST))
    if not ok:
        return
    handle = found.split()[0] if found else ""
    shown = " ".join(words(t.d().do(f"texts handle={handle}")[1])) if handle else ""
    raise StepFailed(f"la liquidación del retiro terminó en el diálogo de errores del programa: {shown}")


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
        self.shots = 0

    def clock(self):
        return os.path.join(self.demo, "CLOCK")

    def hours(self):
        try:
            return self.company_table("nmContHr.dbf")
        except Exception:   # not made yet
            return []

    def rows_until(self, read, count, limit, what):
        """The rows `read` gives once there are `count` of them; fails naming `what` after `limit` s."""
        rows = read_until(read, lambda rows: len(rows) == count, limit, pause=0.5)
        check(len(rows) == count, f"{what}: {len(rows)} fila(s), se esperaban {count}")
        return rows

    def wait_window(self, selector, limit, what):
        """As the shell's wait; a window that does not show leaves a shot of the whole screen and
        the window in front named in the failure."""
        try:
            return super().wait_window(selector, limit, what)
        except StepFailed as e:
            self.shots += 1
            self.d().do(f"shot file={arg(os.path.join(self.a.work, f'missing-{self.shots}.png'))}")
            raise StepFailed(f"{e}; en primer plano: {self.d().do('foreground')[1]}")

    def state_once(self, selector, *want, limit=20):
        """The control's state once it shows every flag of `want` together (a field's check runs a
        moment after the focus leaves it, later under load; and one answer reads the enabled flag
        before it asks the window for its check), or as it is after `limit` seconds."""
        return read_until(lambda: self.d().must(f"state {selector}"), lambda state: all(w in state.split() for w in want),
                          limit, pause=0.2)

    def company_file(self, name):
        """A file of the company's folder: its path here and as the program's prefix names it."""
        path = os.path.join(self.demo, str(self.company["CAMINO"]).strip())
        for f in os.listdir(path):
            if f.upper() == name.upper():
                full = os.path.join(path, f)
                return full, "Z:" + full.replace("/", "\\")
        raise StepFailed(f"no hay {name} en la carpeta de la empresa")

    def employee_row(self, code):
        return next(r for r in self.company_table("NMCTATRA.DBF") if str(r["CODTRA"]).strip() == code)

    def rows_of(self, table, code):
        return [r for r in self.company_table(table) if str(r["CODTRA"]).strip() == code]

    def cut_date(self, handle):
        """The cut date a novelty screen shows (102) and the period it ends (fortnightly)."""
        end = datetime.datetime.strptime(words(self.d().must(f"text id=102 handle={handle}"))[0].strip(), "%d-%m-%Y").date()
        return end.replace(day=1 if end.day <= 15 else 16), end

    def class_dialog(self, handle, type_place, class_row):
        """"&Nuevo", the type (radio 110 + place) and its class (row of 115), "&Continuar": the
        class dialog's selector."""
        self.d().must(f"click id=410 handle={handle}")
        kind = "wholetitle=" + arg(KIND)
        self.wait_window(kind, 10, "el diálogo " + KIND)
        self.d().must(f"click id={110 + type_place} {kind}")
        if class_row:
            self.d().must(f"click id=115 x=20 y=6 {kind}")
            self.d().must(f"keys {arg('{DOWN}' * class_row)} id=115 {kind}")
        self.d().must(f"click id=416 {kind}")
        # The class dialog may tell something first (a sick leave's base script that cannot be
        # compiled here): the notice is closed, as a clerk closes it.
        end = time.monotonic() + 15
        while True:
            ok, shown = self.d().do("find title=" + arg(":    "))
            if ok:
                return "handle=" + shown.split()[0]
            check(time.monotonic() < end, "el diálogo de la clase no se mostró en 15 s")
            self.dismiss_notes(0.5)

    def fill(self, form, fields):
        for ident, text in fields:
            self.type_into(f"id={ident} {form}", text)
            self.d().must(f'keys "{{TAB}}" id={ident} {form}')

    def sampled(self, selector, name):
        """A screenshot of the window into the run's folder; more than three colours in it."""
        text = self.d().must(f"shot file={arg(os.path.join(self.a.work, name))} {selector}")
        count = colours(text)
        check(count > 3, f"{name}: {count} colores en la captura")


def day(d):
    return d.strftime("%d-%m-%Y")


def main():
    t = prepare(Novelties, 480)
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
            # Shift "02"'s end edited in its cell: a click on it, the first key opens the cell's
            # editor, the rest and Enter go to that editor.
            grid = f"id=101 handle={handle}"
            t.d().must(f"click {grid} x=155 y=35")
            t.d().wait_until(lambda: "focused=1" in t.d().must(f"state {grid}"), 10, "el foco en la tabla de turnos")
            t.d().must(f'keys "1" {grid}')
            # The rest goes to the focused window: the cell's editor, once it has taken the focus.
            t.d().wait_until(lambda: "focused=0" in t.d().must(f"state {grid}"), 10, "el editor de la celda")
            t.d().must(f'keys "730{{ENTER}}" handle={handle}')
            rows = t.rows_until(lambda: [r for r in t.company_table("NMTURNOS.DBF") if str(r["A"]).strip() == "17:30"], 1, 10,
                                "NMTURNOS")
            check(str(rows[0]["TURNO"]).strip() == "02", f"el fin escrito quedó en el turno {rows[0]['TURNO']}")
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
            rows = t.company_table("NMTURNOS.DBF")
            check(len(rows) == 99 and str(rows[0]["DE"]).strip() == "08:00", f"nmTurnos: {len(rows)} filas")
        s.run("the shift table opens with its 99 shifts and a shift's end is edited in its cell (DEFTURNOS)", shifts, ready)

        def import_held():
            t.needs("IMPDTSELECT")
            _, held = t.company_file("nmContHr.dbf")
            before = len(t.hours())
            t.d().must(f"hold file={arg(held)}")
            try:
                t.choose(t.item(action="IMPDTSELECT")[0])
                t.wait_window("text=" + arg(EXCLUSIVE), 15, "el aviso de uso exclusivo")
                t.dismiss_notes()
                check(not t.d().do("find wholetitle=" + arg(RANGE))[0], "la importación siguió con la tabla en uso")
            finally:
                t.d().do(f"release file={arg(held)}")
            check(len(t.hours()) == before, "la importación rechazada cambió nmContHr")
        s.run("the import is refused while another process holds nmContHr (IMPDTSELECT)", import_held, ready)

        def each_type():
            t.needs("MOV_NOVED")
            handle, _ = t.open_screen("MOV_NOVED", {"wholetitle": NOVELTIES})
            t.novelties = handle
            start, end = t.cut_date(handle)
            code = words(t.d().must(f"text id=101 handle={handle}"))[0].strip()   # the first employee
            kinds = [(0, 0, "11", [(101, day(start)), (102, "2")]),
                     (2, 0, "31", [(101, day(start + datetime.timedelta(days=1))), (102, "1")]),
                     (3, 0, "41", [(101, day(start + datetime.timedelta(days=2)))]),
                     (4, 2, "53", [(101, day(start + datetime.timedelta(days=3))), (102, "1")])]
            for place, row, cls, fields in kinds:
                form = t.class_dialog(handle, place, row)
                t.fill(form, fields)
                if cls == "11":
                    t.sampled(form, "sickleave.png")
                t.d().must(f"click id=415 {form}")
                t.d().must(f"gone {form} timeout=30")
                t.dismiss_notes()
                # Stored once the form has given the control back: read until it shows (bounded).
                stored = read_until(lambda: {str(r["NOV_CLA"]).strip() for r in t.rows_of("nmvNoved.tbl", code)},
                                    lambda classes: cls in classes, 15)
                check(cls in stored, f"la novedad {cls} no quedó en nmvNoved: {sorted(stored)}")
            t.sampled(f"handle={handle}", "novelties.png")
        s.run("a novelty of each type through its class dialog is stored and listed (MOV_NOVED)", each_type, ready)
        with_screen = ready + ["a novelty of each type through its class dialog is stored and listed (MOV_NOVED)"]

        def whole_period():
            handle = t.novelties
            try:
                start, end = t.cut_date(handle)
                form = t.class_dialog(handle, 4, 0)
                t.fill(form, [(101, day(start))])
                # The start's check works out the vacation days once the focus leaves the field; the
                # click that starts the next field's typing is queued after it.
                left = t.state_once(f"id=101 {form}", "focused=0")
                check("focused=0" in left.split(), f"el inicio de las vacaciones no soltó el foco: {left}")
                t.fill(form, [(103, str((end - start).days + 1))])
                yes = t.state_once(f"id=104 {form}", "enabled=1", "checked=1")
                t.fill(form, [(103, "2")])
                no = t.state_once(f"id=104 {form}", "enabled=0", "checked=0")
                t.d().must(f"click id=402 {form}")
                t.d().must(f"gone {form} timeout=10")
                kind = "wholetitle=" + arg(KIND)   # left without storing: the type and class come back
                t.wait_window(kind, 10, "el diálogo " + KIND)
                t.d().must(f"click id=402 {kind}")
                t.d().must(f"gone {kind} timeout=10")
            finally:
                t.leave_any(handle)
                t.dismiss_notes()
            check("enabled=1" in yes and "checked=1" in yes, f"vacaciones del período entero: {yes}")
            check("enabled=0" in no and "checked=0" in no, f"vacaciones de dos días: {no}")
        s.run("an enjoyed vacation over the whole period enables the whole-period choice, preset yes; a shorter one not",
              whole_period, with_screen)

        def advance_held():
            t.needs("ANTICCESAN")
            handle, _ = t.open_screen("ANTICCESAN", {"wholetitle": ADVANCES})
            path, held = t.company_file("NMVCESAN.TBL")
            count = len(dbf(path))
            form = "title=" + arg(ADVANCE_FORM)

            def refused(button, amount, notice, what):
                """The form opened by `button`, the advance `amount` typed, "&Actualizar" answered by `notice`."""
                t.d().must(f"click id={button} handle={handle}")
                t.wait_window(form, 10, "el formulario " + ADVANCE_FORM)
                t.type_into(f"id=103 {form}", amount)
                t.d().must(f"click id=415 {form}")
                t.wait_window("text=" + arg(notice), 20, what)
                t.dismiss_notes()
                check(t.d().do(f"find {form}")[0], f"{what}: el formulario se cerró")
                # The amount field shows its separators once left: the digits are what was typed.
                shown = words(t.d().must(f"text id=103 {form}"))[0].strip().replace(",", "")
                check(shown == amount, f"{what}: no guardó lo tecleado")

            def saved(amount):
                t.d().must(f"click id=415 {form}")
                t.d().must(f"gone {form} timeout=15")
                rows = read_until(lambda: dbf(path),
                                  lambda rows: len(rows) == count + 1 and int(rows[-1]["ANT_CES"]) == amount, 15)
                check(len(rows) == count + 1 and int(rows[-1]["ANT_CES"]) == amount, f"anticipo grabado: {rows[-1:]}")

            refused(410, "100000", NO_DATE, "el aviso de un anticipo sin fecha")
            check(len(dbf(path)) == count, "un anticipo sin fecha se grabó")
            t.type_into(f"id=101 {form}", day(datetime.date.today()))
            saved(100000)
            t.d().must(f"hold file={arg(held)} record={count + 1}")
            try:
                refused(411, "650000", HELD, "el aviso del registro en uso")
                check(int(dbf(path)[-1]["ANT_CES"]) == 100000, "el anticipo retenido por otro proceso cambió")
            finally:
                t.d().do(f"release file={arg(held)}")
            saved(650000)
            t.sampled(f"handle={handle}", "advances.png")
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
        s.run("an advance without a date is refused; one held by another process is refused with the form kept, "
              "then saved once released (ANTICCESAN)", advance_held, ready)

        def other_cut_date():
            t.needs("MOV_NOVED")
            before = len(t.posted_periods())
            t.posting_job("&Actualizar Nómina", "Rango fechas para Actualización de Nómina",
                          "¿ Desea actualizar nómina ?", before + 1)
            handle, _ = t.open_screen("MOV_NOVED", {"wholetitle": NOVELTIES})
            current = words(t.d().must(f"text id=102 handle={handle}"))[0]
            t.d().must(f"click id=202 handle={handle}")
            t.wait_window("title=" + arg(CUT_DATES), 10, "la lista " + CUT_DATES)
            t.d().must(f'keys "{{ENTER}}" title={arg(CUT_DATES)}')
            t.d().must(f"gone title={arg(CUT_DATES)} timeout=10")
            # The screen shows the date picked once the list has given the control back.
            posted = read_until(lambda: words(t.d().must(f"text id=102 handle={handle}"))[0],
                                lambda shown: shown != current, 15)
            check(posted != current, f"la fecha de corte siguió en {current}")
            count = len(t.company_table("nmvNoved.tbl"))
            t.d().must(f"click id=410 handle={handle}")
            t.wait_window("text=" + arg(OTHER_PERIOD), 10, "el aviso de otro período")
            t.dismiss_notes()
            check(not t.d().do("find wholetitle=" + arg(KIND))[0], "se abrió el tipo de novedad en otro período")
            check(len(t.company_table("nmvNoved.tbl")) == count, "se escribió en otro período")
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
        s.run("a posted cut date is refused for changes with its message (MOV_NOVED)", other_cut_date, ready)

        def restart(crash=None):
            """The program closed as a clerk closes it (when still running) and started again."""
            if t.program is not None and t.program.poll() is None:
                t.answer_closing("Si")
                t.wait_end(30, "contestar Si")
            if crash:
                t.env["NOMINA_CRASH_AT"] = crash
            else:
                t.env.pop("NOMINA_CRASH_AT", None)
            t.start_program()
            t.login(t.operators["full"])
            t.wait_window("title=" + arg(FRAME), 40, "la ventana principal " + FRAME)
            t.take_company()

        def terminations(code, date):
            """The employee's settlement rows of that date and termination novelties."""
            return ([r for r in t.rows_of("NMLIQUID.DBF", code) if r["FEC_LIQ"] == date],
                    [r for r in t.rows_of("NMHISLIQ.DBF", code) if r["FECH_LIQ"] == date],
                    [r for r in t.rows_of("nmvNoved.tbl", code) if str(r["NOV_TIP"]).strip() == "2"])

        def cut_short():
            t.needs("MOV_NOVED")
            restart("retiro")
            handle, _ = t.open_screen("MOV_NOVED", {"wholetitle": NOVELTIES})
            start, _ = t.cut_date(handle)
            code = words(t.d().must(f"text id=101 handle={handle}"))[0].strip()
            status = str(t.employee_row(code)["COND_EMP"]).strip()
            date = start + datetime.timedelta(days=5)
            form = t.class_dialog(handle, 1, 0)
            t.fill(form, [(101, day(date))])
            t.d().must(f"click id=415 {form}")
            end = time.monotonic() + 60
            while t.program.poll() is None:   # notices of the settlement closed on the way
                settlement_failed(t)
                if time.monotonic() > end:
                    front = t.d().do("foreground")[1]
                    shown = " ".join(words(t.d().do(f"texts handle={front.split()[0]}")[1])) if front else ""
                    t.d().do(f"shot file={arg(os.path.join(t.a.work, 'cutshort.png'))}")
                    raise StepFailed(f"el programa debía terminar entre las escrituras del retiro; en pantalla: {shown}")
                t.dismiss_notes(0.5)
            settled, _, novelty = terminations(code, date)
            check(settled and not novelty, "el corte no cayó entre la liquidación y la novedad")
            restart()
            t.choose(t.item(action="MOV_NOVED")[0])
            t.wait_window("text=" + arg(CUT_SHORT), 20, "el aviso del retiro deshecho")
            t.dismiss_notes()
            handle = t.wait_window("wholetitle=" + arg(NOVELTIES), 15, NOVELTIES).split()[0]
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
            check(terminations(code, date) == ([], [], []), f"quedaron filas del retiro de {code}")
            check(str(t.employee_row(code)["COND_EMP"]).strip() == status, f"COND_EMP de {code} no volvió a {status!r}")
        s.run("a termination whose process ends between its writes is undone whole at the next start", cut_short, ready)

        def settled_pixels(above):
            """The list's pixels of the settled colour once more than `above` show (bounded: the
            last count after 30 s). The key and the paint reach the screen when the program
            takes them, later under load, so the count is read until it shows what is sought."""
            t.choose(t.item(caption="&Trabajadores")[0])
            t.wait_window(f"wholetitle={arg(EMPLOYEES)}", 20, "la ventana " + EMPLOYEES)
            # The list opens on its first row, whose cursor bar would hide that row's colour:
            # the key goes to the list itself, wherever the focus is while the window opens.
            t.d().must(f"keys {arg('{DOWN}')} wholetitle={arg(EMPLOYEES)} child=TSBROWSE")
            counted = [0]

            def shown():
                ok, text = t.d().do(f"colour colour={SETTLED_ROW} wholetitle={arg(EMPLOYEES)}")
                counted[0] = int(text.split("pixels=")[1].split()[0]) if ok else 0
                return counted[0] > above
            try:
                t.d().wait_until(shown, 30, "los puntos del color de liquidado")
            except DriverError:
                pass   # the caller's check says what was counted
            t.d().must(f"shot file={arg(os.path.join(t.a.work, 'settled.png'))} wholetitle={arg(EMPLOYEES)}")
            t.d().must(f"close wholetitle={arg(EMPLOYEES)}")
            t.d().must(f"gone wholetitle={arg(EMPLOYEES)} timeout=10")
            return counted[0]

        def termination():
            t.needs("MOV_NOVED", "DATOSEMPL")
            before = settled_pixels(0)   # the demo's settled employee is on the list's first page
            handle, _ = t.open_screen("MOV_NOVED", {"wholetitle": NOVELTIES})
            start, _ = t.cut_date(handle)
            code = words(t.d().must(f"text id=101 handle={handle}"))[0].strip()
            date = start + datetime.timedelta(days=4)
            form = t.class_dialog(handle, 1, 0)
            check("Retiro:    Voluntario" in words(t.d().must(f"text {form}"))[0], "el diálogo no es el del retiro voluntario")
            t.fill(form, [(101, day(date)), (102, "5")])
            t.d().must(f"click id=415 {form}")
            end = time.monotonic() + 60
            while t.d().do(f"find {form}")[0]:   # notices of the settlement closed on the way
                settlement_failed(t)
                check(time.monotonic() < end, "el retiro no se grabó en 60 s")
                t.dismiss_notes(0.5)
            t.dismiss_notes(3, quiet=3)   # the settlement's last notices may follow its writes
            settled, history, novelty = terminations(code, date)
            check(settled and history and novelty, f"{code} sin liquidación, histórico o novedad 21")
            check(str(t.employee_row(code)["COND_EMP"]).strip() == "L", f"{code} no quedó liquidado (COND_EMP)")
            t.sampled(f"handle={handle}", "termination.png")
            t.d().must(f"click id=402 handle={handle}")
            t.d().must(f"gone handle={handle} timeout=10")
            after = settled_pixels(before)
            check(after > before, f"la fila del retirado no se pinta RGB(250, 185, 185): {before} -> {after} puntos")
        # After the cut-short run the program is started again; a settlement that failed there
        # leaves its error dialog open, so this step needs that one.
        s.run("a termination is stored with its settlement and the employee's row is painted RGB(250, 185, 185)",
              termination, ready + ["a termination whose process ends between its writes is undone whole at the next start"])

    except DriverError as e:
        print(f"el conductor falló: {e}")
    finally:
        t.stop()
    return 0 if s.report(a.reports) else 1


if __name__ == "__main__":
    sys.exit(main())
