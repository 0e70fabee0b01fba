#!/usr/bin/env python3
"""The employee file as a payroll clerk meets it, on a fresh demo folder, driven from outside as
shell_acceptance.py drives the shell: the window "Fichas de Trabajadores" from the menu, the menu
and toolbar it turns off while open, a new employee through the four-tab form (general and labour
data, a family member, an extra field, "&Aceptar"), the search by code and by surname, the row
read back with dbfread; then every item of the demo menu that the shell's run leaves out.

Each step names the functions its screen needs. The program itself says which it has: a start
script writes TYPE() of each before the login. While one is missing the step is skipped with
that reason (the run still passes); once present, the step must pass."""
import os
import re
import sys
import time

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "guidriver"))
from guidriver import DriverError, Steps, StepFailed, StepSkipped, arg, check, children, colours, read_until, top_windows, words  # noqa: E402
from shell_acceptance import FRAME, IN_FRAME, LOGIN, Acceptance, prepare  # noqa: E402

EMPLOYEES = "Fichas de Trabajadores"
IN_EMPLOYEES = "in=" + arg(EMPLOYEES)
NEW_FORM = "Inicio Ficha Trabajador"
CHANGE_FORM = "Modificación datos Ficha de    "
FAMILY = "Actualización datos de Familiares"
EXTRA = "Actualización de datos adicionales"
SEARCH = "Buscar"
CLOSING = "Desea terminar su sesión ?"
UNAVAILABLE = "no está disponible en esta versión"
ROW_GREY = 15790320                       # RGB(240, 240, 240): the list's rows
OFF_WHILE_OPEN = (2, 4, 5, 6, 7, 8)       # toolbar places of OBTNB1, OBTNB3 .. OBTNB7
# The new employee (upper case: the form's fields take upper case).
CODE, SURNAME, NAME, IDENTITY, SALARY = "ACE01", "PRUEBA", "ACEPTA", "998877", "1500000"
KIN = "HIJO ACEPTA"
# Page n of the form shows a control the other pages lack (the family page has a grid too:
# page 4 is the one showing a grid without the family's "&Nuevo").
PAGE_MARK = {1: "id=2128", 2: "id=206", 3: "id=410", 4: "child=TSBROWSE"}
PAGE_NOT = {4: "id=410"}
# Items of the demo menu the shell's run does not open (the help item's viewer is the system's,
# not a screen of the program). Each screen is left with Escape (a question answered No), or
# its close box; the general maintenance asks for the company first and is left at its question.
OTHER_ITEMS = ["MOD0601", "SOLOINDEX", "NOM0503", 'NOM0504("1")', 'NOM0504("2")', "USUAACTUAL", "DERECHOSAUT",
               "CARGASOPORTE", "IDMENU", "NOM0505", "NOM0311", "NOM0606", "NOM0307",
               'TABLAUXI1("1")', 'TABLAUXI1("2")', 'TABLAUXI1("3")', 'TABLAUXI1("4")', 'TABLAUXI1("5")',
               'TABLAUXI1("6")', 'TABLAUXI1("7")', 'TABLAUXI2("1")', "DATSCONTRATO", "INFORM1", "DLGMEDIOFN"]
# Screens that close only through a button of theirs: {entry: the button's id}.
CLOSE_BUTTON = {"DATSCONTRATO": 202}   # "&Cancelar": the contract data stay open until pressed
MAINTENANCE_QUESTION = "Proceder con Automantenimiento General ?"
NEEDS_LIST = ["DATOSEMPL"]
NEEDS_FORM = NEEDS_LIST + ["FICHAEMPL", "GRABAEMPL"]


def entry_name(action):
    """The function an item's action calls: "{|| NOM0504("1") }" gives NOM0504."""
    m = re.search(r"\|\|\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(", action)
    return m.group(1).upper() if m else None


class Employees(Acceptance):
    def __init__(self, a):
        super().__init__(a)
        self.has = {}   # function name: defined in the program
        self.tab_places = {}   # form: {page: an x of the tab row on its tab}
        self.tab_firsts = {}   # form: {page: the first x found on its tab}

    # --- which screens the program has ----------------------------------------------------
    def ask_entries(self, names):
        """Starts the program with a start script writing "NAME=U" (absent) or "NAME=UI" for
        each name, then closes the login (which ends it)."""
        out = os.path.join(self.demo, "entradas.txt")
        script = os.path.join(self.demo, "nmInici.qv")
        parts = ' + "," + '.join(f'"{n}=" + TYPE("{n}()")' for n in names)
        with open(script, "wb") as f:
            f.write(f'MEMOWRIT("entradas.txt", {parts})\r\n'.encode("ascii"))
        try:
            self.start_program()
            end = time.monotonic() + 60
            while not os.path.exists(out):
                check(self.program.poll() is None, "nomina.exe terminó sin escribir entradas.txt")
                check(time.monotonic() < end, "el guion de arranque no escribió entradas.txt en 60 s")
                time.sleep(0.3)
            end = time.monotonic() + 30
            while self.program.poll() is None:
                if self.d().do("find wholetitle=" + arg(LOGIN))[0]:
                    self.d().must("close wholetitle=" + arg(LOGIN))
                check(time.monotonic() < end, "el programa sigue abierto tras cerrar el ingreso")
                time.sleep(0.3)
        finally:
            os.remove(script)
        for pair in open(out, encoding="ascii").read().split(","):
            name, _, kind = pair.partition("=")
            self.has[name.strip()] = kind.strip() != "U"
        os.remove(out)

    def needs(self, *names):
        """Skips the running step, with the reason, when the program lacks one of the functions."""
        missing = [n for n in names if not self.has.get(n, False)]
        if missing:
            raise StepSkipped("falta la pantalla: el programa aún no tiene " + ", ".join(missing))

    # --- the employee window ---------------------------------------------------------------
    def window_buttons(self):
        """The employee window's six bar buttons, left to right."""
        kids = [k for k in children(self.d().must(f"children wholetitle={arg(EMPLOYEES)}")) if k["class"] == "TSBUTTON"]
        check(len(kids) >= 6, f"la barra de {EMPLOYEES} tiene {len(kids)} botones, no 6")
        return sorted(kids, key=lambda k: (k["y"], k["x"]))[:6]

    def press(self, place):
        self.d().must(f"click handle={self.window_buttons()[place]['handle']}")

    def form(self, title, limit=15):
        return self.wait_window("title=" + arg(title), limit, "el formulario " + title)

    def showing(self, form, n):
        return self.d().do(f"find {form} {PAGE_MARK[n]}")[0] and not (
            n in PAGE_NOT and self.d().do(f"find {form} {PAGE_NOT[n]}")[0])

    def page_shown(self, form):
        return next((n for n in sorted(PAGE_MARK) if self.showing(form, n)), None)

    def page(self, form, n):
        """Page n of the four-tab form, chosen with clicks along the tab row (left to right) until
        it shows: the tabs' widths are the folder's. Where clicks showed a page is kept for the
        form: a page seen is one click away, a later one is tried first one tab's width past the
        last page found, then sought past the earlier pages' tabs, then along the whole row."""
        places = self.tab_places.setdefault(form, {})   # page: an x of the tab row on its tab
        firsts = self.tab_firsts.setdefault(form, {})   # page: the first x found to show it
        tabs = self.d().must(f"find {form} child=SysTabControl32").split()[0]
        width = next(k["width"] for k in children(self.d().must(f"children {form}")) if k["handle"] == tabs)
        tries = [places[n]] if n in places else []
        if firsts and max(firsts) > 1:   # the tabs taken as alike, the first from the row's start
            last = max(firsts)
            guess = firsts[last] + (n - last) * (firsts[last] // (last - 1)) + 12
            if 0 < guess < width:
                tries.append(guess)
        start = max((x for page, x in places.items() if page < n), default=-14) + 24
        tries += list(range(start, width, 24)) + list(range(10, start, 24))
        for x in tries:
            was = self.page_shown(form)   # a page a click shows late is taken here
            if was == n:
                return
            self.d().must(f"click handle={tabs} x={x} y=10")
            # A click on another tab shows its page at once; one on the shown tab changes nothing.
            now = read_until(lambda: self.page_shown(form), lambda page: page is not None and page != was, 0.5, 0.1)
            if now is not None and now != was:
                firsts.setdefault(now, x)
            if now is not None:
                places[now] = x
            if now == n:
                return
        raise StepFailed(f"la página {n} del formulario no se mostró con clics en sus pestañas")

    def type_into(self, where, text):
        self.d().type_into(where, text)

    def rows_once(self, table, code, limit=10):
        """The company table's rows of an employee code, once there are some (the program
        writes them a moment after the click), at most `limit` seconds."""
        return read_until(lambda: [r for r in self.company_table(table) if str(r["CODTRA"]).strip() == code], bool, limit)

    def opened(self, before, limit):
        """A window that was not there before (a top-level window or a document of the frame) and
        is still there a moment later: a screen stays open, a passing window (a tip, a menu's
        shadow) does not."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            new = [w for w in self.shown() if w not in before]
            if new:
                time.sleep(0.5)
                kept = [w for w in new if w in self.shown()]
                if kept:
                    return kept[0]
            time.sleep(0.2)
        return None

    def described(self, window):
        """The class and title of a window `opened` gave, for a failure's message; a document of
        the frame (no top-level window) by its title."""
        handle, title = window
        return next((f"{cls} {shown!r}" for h, cls, shown in top_windows(self.d().must("windows")) if h == handle),
                    repr(title))

    def shown(self):
        tops = [(h, t) for h, cls, t in top_windows(self.d().must("windows")) if cls not in ("#32768", "tooltips_class32")]
        docs = [(k["handle"], k["text"]) for k in children(self.d().must(f"children {IN_FRAME}"))
                if k["class"] not in ("#32768",) and k["visible"] and self.is_document(k)]
        return tops + docs

    def is_document(self, k):
        return k["class"] in ("TMDICHILD",)

    def leave_any(self, handle, limit=5):
        """Closes a screen as a user would: Escape, then its close box (SC_CLOSE)."""
        for way in ('keys "{ESC}"', "close"):
            ok, _ = self.d().do(f"{way} handle={handle}")
            if ok and self.d().do(f"gone handle={handle} timeout={limit}")[0]:
                return True
        return not self.d().do(f"find handle={handle}")[0]



def main():
    t = prepare(Employees, 360)
    if t is None:
        return 1
    a = t.a
    s = Steps("EmployeeFile", a.budget, skips_pass=True)
    shots = a.work
    try:
        s.run("demo folder made by demogen, menu and operators read", lambda: (t.make_demo(), t.read_menu(), t.read_operators()))
        ready = ["demo folder made by demogen, menu and operators read"]

        def entries():
            names = set(NEEDS_FORM + ["FICHAFAMIL", "ACTUA_REG", "BUSCADAT1", "PANTBUSC"])
            names.update(n for n in (entry_name(act) for _, act, _, _ in t.menu) if n)
            t.ask_entries(sorted(names))
            print("sin pantalla aún: " + (", ".join(n for n, ok in sorted(t.has.items()) if not ok) or "ninguna"), flush=True)
        s.run("the program says which screens it has (start script, TYPE)", entries, ready)
        ready.append("the program says which screens it has (start script, TYPE)")

        def session():
            t.start_program()
            t.login(t.operators["full"])
            t.wait_window("title=" + arg(FRAME), 40, "la ventana principal " + FRAME)
            t.take_company()
        s.run("the clerk logs in and takes the demo company", session, ready)
        ready.append("the clerk logs in and takes the demo company")

        def open_list():
            t.needs(*NEEDS_LIST)
            t.choose(t.item(caption="&Trabajadores")[0])
            t.wait_window(f"wholetitle={arg(EMPLOYEES)}", 20, "la ventana " + EMPLOYEES)
            # Every toolbar button shows its picture, in colour or greyed while the list is open.
            for n, b in enumerate(t.toolbar_buttons()):
                shot = f"shot file={arg(os.path.join(shots, f'toolbar-{n + 1:02}.bmp'))} handle={b['handle']}"
                count = colours(t.shot_until(shot, lambda count: count > 6, 10))
                check(count > 6, f"el botón {n + 1} de la barra no muestra su dibujo ({count} colores)")
            t.d().must(f"shot file={arg(os.path.join(shots, 'employees.png'))} title={arg(FRAME)}")
            # The rows' colour, read until the display shows it (bounded).
            ok, text = read_until(lambda: t.d().do(f"colour colour={ROW_GREY} wholetitle={arg(EMPLOYEES)}"), lambda got: got[0], 10)
            check(ok, f"{EMPLOYEES}: ninguna fila en RGB(240, 240, 240): {text}")
            check(len(t.window_buttons()) == 6, "la barra no tiene seis botones")
        s.run(f'"{EMPLOYEES}" opens from &Nómina/&Trabajadores with its list and six buttons (DATOSEMPL)', open_list, ready)
        with_list = ready + [f'"{EMPLOYEES}" opens from &Nómina/&Trabajadores with its list and six buttons (DATOSEMPL)']

        def menu_off():
            buttons = t.toolbar_buttons()
            off = [i for i, b in enumerate(buttons) if not b["enabled"]]
            check(off == list(OFF_WHILE_OPEN), f"botones apagados {off}, se esperaban {list(OFF_WHILE_OPEN)}")
            for caption in ("&Modificar Empresa", "Datos &Constantes", "Cambio de &Fecha", "&Restaurar General",
                            "&Usuario Actual"):
                path = t.item(caption=caption)[0]
                before = t.shown()
                try:
                    t.choose(path, limit=2)
                    chosen = True
                except DriverError:
                    chosen = False   # its pop-up is off: the item was never reached, a look suffices
                new = t.opened(before, 2 if chosen else 0.6)
                what = t.described(new) if new else ""
                t.d().type_keys(IN_FRAME, "Escape", "Escape")
                t.d().must("gone class=#32768 timeout=5")
                if new:
                    t.leave_any(new[0])
                    t.dismiss_notes()
                    raise StepFailed(f"{path} abrió {what} con {EMPLOYEES} abierta")
            t.choose(t.item(caption="&Salir")[0])
            t.wait_window("text=" + arg(CLOSING), 10, "la pregunta de cierre desde &Salir")
            t.d().must('click text="No" title="Seleccione su opción"')
            t.d().must(f"gone text={arg(CLOSING)} timeout=10")
            before = t.shown()
            t.choose(t.item(caption="Soporte en &Línea")[0])
            new = t.opened(before, 10)
            check(new, "Soporte en &Línea no abrió ninguna ventana")
            t.leave_any(new[0])
            t.dismiss_notes()
        s.run('while it is open only "&Salir", "&Ayuda" and "Soporte en &Línea" answer; six toolbar buttons are off',
              menu_off, with_list)

        def second_open():
            t.needs(*NEEDS_LIST)
            count = len([w for w in t.shown() if w[1] == EMPLOYEES])
            t.d().must(f"click handle={t.toolbar_buttons()[3]['handle']}")
            time.sleep(1.5)
            t.dismiss_notes(1)
            now = len([w for w in t.shown() if w[1] == EMPLOYEES])
            check(now == count == 1, f"{now} ventanas {EMPLOYEES} tras pedirla otra vez")
        s.run("a second request brings the open window forward", second_open, with_list)

        def new_employee_page1():
            t.needs(*NEEDS_FORM)
            t.press(0)   # "Nueva ficha"
            t.form(NEW_FORM)
            form = f"title={arg(NEW_FORM)}"
            check(t.d().do(f"find {form} child=SysTabControl32")[0], "el formulario no tiene pestañas")
            t.d().must(f"shot file={arg(os.path.join(shots, 'form-page1.png'))} {form}")
            for ident, text in ((2101, CODE), (2102, SURNAME), (2103, NAME), (2104, IDENTITY)):
                t.type_into(f"id={ident} {form}", text)
            t.d().must(f'keys "{{TAB}}" id=2104 {form}')   # leaving the identity opens the other pages
            items = t.d().must(f"items id=2110 {form}")
            check(words(items)[int(items.split()[0].split("=")[1])] == "Soltero", f"estado civil: {items}")
        s.run('"Nueva ficha" opens the form; page 1 takes code, names and identity, "Soltero" by default (FICHAEMPL)',
              new_employee_page1, with_list)
        with_form = with_list + ['"Nueva ficha" opens the form; page 1 takes code, names and identity, "Soltero" by default (FICHAEMPL)']

        def page2():
            form = f"title={arg(NEW_FORM)}"
            t.page(form, 2)
            t.type_into(f"id=2101 {form}", SALARY)
            # A shift of the company's shift table, when the demonstration has one with its hours.
            shifts = [r for r in t.company_table("NMTURNOS.DBF") if str(r["DE"]).strip() or str(r["A"]).strip()]
            if shifts:
                shift = shifts[0]
                t.type_into(f"id=2122 {form}", str(shift["TURNO"]).strip())
                t.d().must(f'keys "{{TAB}}" id=2122 {form}')
                want = f"De:  {shift['DE']}   A:  {shift['A']}"
                end = time.monotonic() + 5
                while (shown := words(t.d().must(f"text id=2123 {form}"))[0]) != want and time.monotonic() < end:
                    time.sleep(0.2)
                check(shown == want, f"turno {shift['TURNO']!r}: la etiqueta dice {shown!r}, se esperaba {want!r}")
            else:
                print("la demostración no tiene turnos con horario: el turno no se prueba", flush=True)
            t.d().must(f"shot file={arg(os.path.join(shots, 'form-page2.png'))} {form}")
        s.run("page 2 takes the salary and a shift shows its hours", page2, with_form)

        def family():
            t.needs("FICHAFAMIL")
            form = f"title={arg(NEW_FORM)}"
            t.page(form, 3)
            t.d().must(f"click id=410 {form}")
            t.wait_window("title=" + arg(FAMILY), 10, "el diálogo " + FAMILY)
            t.type_into(f"id=102 title={arg(FAMILY)}", KIN)
            t.d().must(f"click id=400 title={arg(FAMILY)}")
            t.d().must(f"gone title={arg(FAMILY)} timeout=10")
            rows = t.rows_once("NMFAMI.DBF", CODE)
            check([str(r["NOMBRE"]).strip() for r in rows] == [KIN], f"NMFAMI de {CODE}: {rows}")
        s.run("page 3 adds a family member (FICHAFAMIL, NMFAMI)", family, with_form)

        def extra_field():
            t.needs("ACTUA_REG")
            form = f"title={arg(NEW_FORM)}"
            t.page(form, 4)
            # The grid takes the focus with a click on its first row, then Enter edits that row.
            t.d().must(f"click {form} child=TSBROWSE x=40 y=60")
            t.d().must(f'keys "{{ENTER}}" {form} child=TSBROWSE')
            if not t.d().do(f"wait title={arg(EXTRA)} timeout=5")[0]:
                t.d().must(f"dblclick {form} child=TSBROWSE x=40 y=60")
            t.wait_window("title=" + arg(EXTRA), 10, "el diálogo " + EXTRA)
            t.d().must(f'keys "7" title={arg(EXTRA)}')
            t.d().must(f"click text=Aceptar title={arg(EXTRA)}")
            t.d().must(f"gone title={arg(EXTRA)} timeout=10")
        s.run("page 4 edits an extra field (ACTUA_REG)", extra_field, with_form)

        def accept():
            form = f"title={arg(NEW_FORM)}"
            t.page(form, 1)
            t.d().must(f"click id=400 {form}")   # "&Aceptar"
            t.d().must(f"gone {form} timeout=10")
            rows = t.rows_once("NMCTATRA.DBF", CODE)
            check(len(rows) == 1, f"NMCTATRA tiene {len(rows)} filas de {CODE}")
            row = rows[0]
            got = {f: str(row[f]).strip() for f in ("APELLIDO", "NOMBRE", "CEDULA", "ECIVIL", "TIPORETFT")}
            want = {"APELLIDO": SURNAME, "NOMBRE": NAME, "CEDULA": IDENTITY, "ECIVIL": "S", "TIPORETFT": "1"}
            check(got == want, f"fila de {CODE}: {got}, se esperaba {want}")
            check(int(row["SUELDO"]) == int(SALARY), f"SUELDO {row['SUELDO']}")
        s.run('"&Aceptar" stores the employee: "Soltero" read back as "S" (GRABAEMPL, dbfread)', accept, with_form)
        stored = with_form + ['"&Aceptar" stores the employee: "Soltero" read back as "S" (GRABAEMPL, dbfread)']

        def search(option, text, name, surname=None):
            t.needs("BUSCADAT1", "PANTBUSC")
            t.press(3)   # "Buscar"
            t.wait_window(f"wholetitle={SEARCH}", 10, "el diálogo " + SEARCH)
            box = f"wholetitle={SEARCH}"
            t.d().must(f"click text={arg(option)} {box}")
            t.type_into(f"child=Edit {box}", text)
            t.d().must(f'click text="Ok" {box}')
            t.d().must(f"gone {box} timeout=10")
            t.press(1)   # "Modificar ficha": the form of the row the search left current
            title = t.form(CHANGE_FORM)
            check(name in words(title)[0], f"la búsqueda de {text!r} dejó {words(title)[0]!r}, no {name!r}")
            if surname:   # the row reopens as it was typed
                shown = words(t.d().must(f"text id=2102 title={arg(CHANGE_FORM)}"))[0].strip()
                check(shown == surname, f"el apellido se muestra {shown!r}, se tecleó {surname!r}")
            t.d().must(f"click id=401 title={arg(CHANGE_FORM)}")   # "&Cancelar"
            t.d().must(f"gone title={arg(CHANGE_FORM)} timeout=10")
            t.dismiss_notes()

        def by_surname():
            # A demo employee whose two surnames no one else has, in plain letters: the surname
            # order's key is the first surname in its 15 places, then the second.
            rows = t.company_table("NMCTATRA.DBF")
            both = [(str(r["APELLIDO"]).strip(), str(r["APELLIDO2"]).strip()) for r in rows]
            other = next((r for r, b in zip(rows, both)
                          if both.count(b) == 1 and all(p.isascii() for p in b) and b[0] != SURNAME), None)
            check(other, "la demostración no tiene un par de apellidos único")
            first, second = str(other["APELLIDO"]).strip(), str(other["APELLIDO2"]).strip()
            search("Apellido", first.ljust(15) + second, f'{str(other["NOMBRE"]).strip()} {first}')
        s.run('"Buscar" finds by surname (BUSCADAT1, PANTBUSC)', by_surname, stored)
        s.run('"Buscar" finds by code and the employee reopens as typed', lambda: search("Código", CODE, NAME, SURNAME),
              stored)

        def close_list():
            t.d().must(f"close wholetitle={arg(EMPLOYEES)}")
            t.d().must(f"gone wholetitle={arg(EMPLOYEES)} timeout=10")
            buttons = t.toolbar_buttons()
            check(all(b["enabled"] for b in buttons), "tras cerrar quedan botones apagados")
            handle, _ = t.open_screen("NOM0312", {"wholetitle": "Tabla de Datos Constantes"})
            t.leave(handle, "{ESC}")
        s.run("closing it turns the menu and the toolbar back on", close_list, with_list)

        for entry in OTHER_ITEMS:
            def item(entry=entry):
                t.needs(entry.split("(")[0])
                path, _, _ = t.item(action=entry)
                before = t.shown()
                t.choose(path)
                new = t.opened(before, 10)
                check(new, f"{path} no abrió ninguna ventana en 10 s")
                text = " ".join(words(t.d().do(f"texts handle={new[0]}")[1]))
                check(UNAVAILABLE not in text, f"{path}: {text}")
                if entry == "NOM0505":   # the company first, then its question, answered " &Salir  "
                    t.d().must(f'keys "{{ENTER}}" handle={new[0]}')
                    t.wait_window("text=" + arg(MAINTENANCE_QUESTION), 15, "la pregunta " + MAINTENANCE_QUESTION)
                    t.d().must('click text="Salir" wholetitle="Atención"')
                    t.d().must(f"gone text={arg(MAINTENANCE_QUESTION)} timeout=10")
                elif entry in CLOSE_BUTTON:
                    t.d().must(f"click id={CLOSE_BUTTON[entry]} handle={new[0]}")
                    check(t.d().do(f"gone handle={new[0]} timeout=10")[0], f"{path}: {new[1]!r} no se cerró")
                else:
                    check(t.leave_any(new[0]), f"{path}: {new[1]!r} no se cerró con Escape ni con su cierre")
                t.dismiss_notes()
            s.run(f"{entry} opens from the menu", item, ready)
    except DriverError as e:
        print(f"el conductor falló: {e}")
    finally:
        t.stop()
    return 0 if s.report(a.reports) else 1


if __name__ == "__main__":
    sys.exit(main())
