#!/usr/bin/env python3
"""The program as a new user meets it: a fresh demo folder, nomina.exe started there in a wine
prefix of its own, driven from outside by windows, keys and the mouse only (guidriver.exe in
the same prefix). One step per thing checked, each named after the screen it needs, so that a
step that fails says which screen is missing; the steps that need it are then skipped with the
reason. Menus are opened with keys typed through the X server (xdotool), as a user types them;
windows close through their system menu's close. Tables are read back with dbfread. Every wait is bounded; the run keeps within its
budget. Run by ctest under the win64 tree's Xvfb (or by hand with DISPLAY set)."""
import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "guidriver"))
from guidriver import Driver, DriverError, Steps, StepFailed, arg, check, children, colours, read_until, top_windows, words  # noqa: E402

FRAME = "Sistema de Nómina Kestrune 2013"
LOGIN = "Kestrune Recursos Humanos - Ingreso de Usuario"
WRONG = "Password incorrecto !"
PICK_COMPANY = "Seleccione una empresa"
CLOSING = "Desea terminar su sesión ?"
FOCUS_ROW, HEADER = 58368, 8388608          # the pick-list's focused row and header colours
IN_FRAME = "in=" + arg(FRAME)
TYPE_WORDS = {"S": "Semanal", "Q": "Quincenal", "M": "Mensual", "D": "Decanal", "C": "Catorcenal"}

# The screens reached from the menu: the entry its action calls, how the screen is known (a
# whole title the screens state, or a control it shows), and the keys that leave it.
SCREENS = [
    ("SELEEMPR", {"wholetitle": PICK_COMPANY}, "{ENTER}"),
    ('DATOSEMPR("I")', {"wholetitle": "Iniciar Empresa"}, "{ESC}"),
    ('DATOSEMPR("M")', {"wholetitle": "Modificar una Empresa"}, "{ESC}"),
    ("ELIMEMPR", {"wholetitle": "Borrar una Empresa"}, "{ESC}"),
    ("DUPLIALL", {"text": "La importación de tablas"}, "{ESC}"),
    ("NOM0312", {"wholetitle": "Tabla de Datos Constantes"}, "{ESC}"),
    ("NOM0310", {"id": "410", "text": "&Nuevo"}, "{ESC}"),
    ("NOM0305", {"wholetitle": "Actualización de Variaciones"}, "{ESC}"),
    ("NEWCAMPS", {"wholetitle": "Adicionar Campos a la Tabla de Trabajadores"}, "{ESC}"),
    ("USUARIOS", {"id": "151"}, "{ESC}"),
    ("SELEBACRES", {"text": "&Recuperar Copia"}, "{ESC}"),
    ("ADMONUSERS", {"wholetitle": "Control de Terminales"}, "{ESC}"),
]


def dbf(path):
    import dbfread   # python3-dbfread, the system's package
    return list(dbfread.DBF(path, encoding="cp1252", char_decode_errors="replace", ignore_missing_memofile=True))


def find_file(folder, name):
    for f in os.listdir(folder):
        if f.upper() == name.upper():
            return os.path.join(folder, f)
    raise StepFailed(f"no hay {name} en {folder}")


def bmp_pixels(path):
    """The pixel rows of a .bmp file (what follows its headers), to compare two pictures."""
    with open(path, "rb") as f:
        data = f.read()
    return data[int.from_bytes(data[10:14], "little"):]


def cut_date(d):
    """The fortnight's last day: the 15th, or the month's end."""
    if d.day <= 15:
        return d.replace(day=15)
    nxt = (d.replace(day=28) + datetime.timedelta(days=4)).replace(day=1)
    return nxt - datetime.timedelta(days=1)


class Acceptance:
    def __init__(self, a):
        self.a = a
        self.env = dict(os.environ, WINEPREFIX=a.prefix, WINEDEBUG="-all")
        self.demo = os.path.join(a.work, "demo")
        self.log = None
        self.driver = None
        self.program = None
        self.operators = {}
        self.menu = []     # (caption path, action, N_VEC, NUM_MEN) of every item, in menu order
        self.places = {}   # caption path: the item's place in each pop-up on its way (separators not counted)
        self.company = None

    # --- processes -------------------------------------------------------------------------
    def wine(self, exe, *args, cwd=None):
        return subprocess.Popen([self.a.wine, os.path.join(self.a.bin, exe), *args], cwd=cwd or self.demo,
                                stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL, env=self.env)

    def start_program(self):
        # A program a failed step left running would take the new start for a second one.
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait(10)
        self.program = self.wine("nomina.exe")
        return self.program

    def d(self):
        if self.driver is None:
            self.driver = Driver(self.a.wine, os.path.join(self.a.bin, "guidriver.exe"), self.env, self.log)
        return self.driver

    def wait_window(self, selector, limit, what):
        """Waits for a window while the program runs: a program that ends first is said so."""
        end = time.monotonic() + limit
        while True:
            ok, text = self.d().do(f"wait {selector} timeout=1")
            if ok:
                return text
            if self.program is not None and self.program.poll() is not None:
                raise StepFailed(f"{what}: nomina.exe terminó (código {self.program.returncode}) sin mostrarla")
            if time.monotonic() > end:
                raise StepFailed(f"{what}: {text} en {limit} s")

    def wait_end(self, limit, what):
        try:
            return self.program.wait(limit)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"{what}: nomina.exe sigue abierto tras {limit} s")

    def shot_until(self, command, holds, limit=15):
        """The `shot` command's answer once `holds` says its colour count is what is sought, taken
        again meanwhile (the display shows a paint some time later); the last answer after
        `limit` seconds (the caller's check says what was taken)."""
        return read_until(lambda: self.d().must(command), lambda text: holds(colours(text)), limit)

    def dismiss_notes(self, limit=2.0, quiet=0.6):
        """Closes the notices a screen leaves behind it ("Atención....." boxes) with their focused
        button, until none has shown for `quiet` seconds, at most `limit` seconds. Each look asks
        every window its title, which waits for the program to take its messages: a notice the
        program raises on its way back to them is already there at the next look."""
        end = time.monotonic() + limit
        calm_since = time.monotonic()
        while time.monotonic() < end and time.monotonic() - calm_since < quiet:
            ok, _ = self.d().do('find title="Atención"')
            if ok:
                self.d().must('keys "{SPACE}" title="Atención"')
                time.sleep(0.3)
                calm_since = time.monotonic()
            else:
                time.sleep(0.1)

    def stop(self):
        if self.driver:
            self.driver.close()
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait(10)
        # The prefix's own server, started by this run, goes with it.
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)

    # --- data ------------------------------------------------------------------------------
    def make_demo(self):
        shutil.rmtree(self.a.work, ignore_errors=True)
        os.makedirs(self.demo)
        self.log = open(os.path.join(self.a.work, "acceptance.log"), "wb")
        p = self.wine("demogen.exe", ".", "--employees", "10")
        check(p.wait(180) == 0, f"demogen terminó con código {p.returncode} (ver acceptance.log)")
        companies = dbf(find_file(self.demo, "NMCOM.NOM"))
        check(companies, "el registro de empresas NMCOM.NOM está vacío")
        self.company = companies[0]   # the one the list opens on at a first start
        # The logo and the frame's background, laid out from the resource library.
        for name, size, bits in (("Kestrune.bmp", (200, 120), 32), ("Fondo01.bmp", (16, 16), 24)):
            with open(find_file(self.demo, name), "rb") as f:
                head = f.read(30)
            check(head[:2] == b"BM", f"{name} no es un BMP")
            found = (int.from_bytes(head[18:22], "little"), int.from_bytes(head[22:26], "little"))
            check(found == size and head[28] == bits, f"{name}: {found} de {head[28]} bits; se esperaba {size} de {bits}")

    def read_menu(self):
        rows = sorted((r for r in dbf(find_file(self.demo, "nmMenu.ini"))), key=lambda r: r["POSITION"])
        stack, places, count = [], [], [0]   # open captions, their places, items seen at each depth
        for r in rows:
            kind, text = str(r["TYPE"]).strip(), str(r["TEXT"]).strip()
            if kind in ("0", "1"):
                place = count[-1]
                count[-1] += 1
            if kind == "0":
                stack.append(text)
                places.append(place)
                count.append(0)
            elif kind == "1":
                path = "/".join(stack + [text])
                self.menu.append((path, str(r["ACTION"]).strip(), str(r["N_VEC"]).strip(), str(r["NUM_MEN"]).strip()))
                self.places[path] = places[1:] + [place]
            elif kind == "3" and stack:
                stack.pop()
                places.pop()
                count.pop()
        check(self.menu, "nmMenu.ini no tiene opciones")

    def item(self, caption=None, action=None):
        for path, act, field, num in self.menu:
            if caption and path.split("/")[-1] == caption:
                return path, field, num
            if action and re.search(r"\b" + re.escape(action.upper()) + (r"\s*\(" if "(" not in action else ""),
                                    act.upper().replace(" ", "").replace("'", '"')):
                return path, field, num
        raise StepFailed(f"nmMenu.ini no tiene opción {caption or 'que llame ' + action}")

    def read_operators(self):
        rows = dbf(find_file(self.demo, "SACLAVES.ORG"))
        check(rows, "SACLAVES.ORG está vacío: la demostración no trae operadores")
        _, field, num = self.item(caption="&Trabajadores")
        for r in rows:
            rights = str(r.get(field, "") or "")
            pos = int(num or "0")
            denied = 0 < pos <= len(rights) and rights[pos - 1] == "0"
            self.operators.setdefault("restricted" if denied else "full", str(r["CLAVE"]).strip())
        check("full" in self.operators and "restricted" in self.operators,
              f"se esperaban un operador con todos los derechos y otro sin &Trabajadores; hay {len(rows)} fila(s)")

    def choose(self, path, limit=5):
        """The menu item at that caption path, from the keyboard as a user picks it."""
        top = path.split("/")[0]
        letter = re.search(r"&(\w)", top)
        check(letter, f"el menú {top!r} no marca letra")
        self.d().choose_menu(IN_FRAME, letter.group(1), self.places[path], limit)

    def company_table(self, name):
        """The rows of a table of the company's folder."""
        return dbf(find_file(os.path.join(self.demo, str(self.company["CAMINO"]).strip()), name))

    def terminal_row(self):
        ksr = re.search(r"Ksr=(\w+)", open(find_file(self.demo, "Tarvel.INI"), encoding="cp1252").read()).group(1)
        terminal = ksr[1:9] + "." + ksr[9:12]
        rows = [r for r in self.company_table("NMUSERS.DBF") if str(r["TERMINAL"]).strip().startswith(terminal)]
        check(rows, f"NMUSERS de {self.company['CAMINO'].strip()} no tiene la terminal {terminal}")
        return rows[0]

    def posted_periods(self):
        return self.company_table("NMFECNOM.DBF")

    # --- screens ---------------------------------------------------------------------------
    def type_password(self, password):
        """Into the login's field (clicked first when it is an edit control), then "&Ingresar"
        (Enter when the button shows no text of its own)."""
        login = "wholetitle=" + arg(LOGIN)
        self.d().do(f"click child=Edit {login}")
        self.d().must(f"keys {arg(password)} {login}")
        if self.d().do(f'find text="Ingresar" {login}')[0]:
            self.d().must(f'click text="Ingresar" {login}')
        else:
            self.d().must(f'keys "{{ENTER}}" {login}')

    def login(self, password):
        self.wait_window("wholetitle=" + arg(LOGIN), 40, "la ventana de ingreso " + LOGIN)
        self.type_password(password)

    def take_company(self):
        self.wait_window("wholetitle=" + arg(PICK_COMPANY), 30, "la selección de empresa")
        self.d().must(f'keys "{{ENTER}}" wholetitle={arg(PICK_COMPANY)}')
        self.d().must(f'gone wholetitle={arg(PICK_COMPANY)} timeout=15')

    def toolbar_buttons(self):
        """The twelve windows of one class under one parent (the toolbar), left to right."""
        kids = children(self.d().must(f"children {IN_FRAME}"))
        groups = {}
        for k in kids:
            groups.setdefault((k["class"], k["y"]), []).append(k)
        rows = sorted(groups.values(), key=len, reverse=True)
        check(rows and len(rows[0]) == 12, "se esperaban 12 botones en una fila; grupos (clase, fila): " +
              ", ".join(f"{c}@{y}:{len(g)}" for (c, y), g in groups.items()))
        return sorted(rows[0], key=lambda k: k["x"])

    def new_window(self, before, limit):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            for h, cls, title in top_windows(self.d().must("windows")):
                if h not in before and cls != "#32768" and cls != "tooltips_class32":
                    return h, title
            time.sleep(0.2)
        return None, None

    def open_screen(self, entry, known):
        """The screen the menu item calling `entry` opens, known by `known` (its window's keys).
        A notice or a wait box may come and go first, and a dialog may show a moment before its
        title and controls are set: every new window is asked until one matches (15 s)."""
        path, _, _ = self.item(action=entry)
        before = {h for h, _, _ in top_windows(self.d().must("windows"))}
        self.choose(path)
        sel = " ".join(f"{k}={arg(v)}" for k, v in known.items())
        seen = {}
        end = time.monotonic() + 15
        while time.monotonic() < end:
            for h, cls, title in top_windows(self.d().must("windows")):
                if h in before or cls in ("#32768", "tooltips_class32"):
                    continue
                seen[h] = title
                if self.d().do(f"find handle={h} {sel}")[0]:
                    return h, path
            time.sleep(0.2)
        check(seen, f"{entry} desde el menú ({path}): no se abrió ninguna ventana en 15 s")
        raise StepFailed(f"{entry}: se abrieron {list(seen.values())}, ninguna es la pantalla esperada ({sel})")

    def leave(self, handle, keys):
        self.d().must(f"keys {arg(keys)} handle={handle}")
        ok, _ = self.d().do(f"gone handle={handle} timeout=5")
        if not ok:
            self.d().do(f"close handle={handle}")
            ok, _ = self.d().do(f"gone handle={handle} timeout=5")
        check(ok, "la pantalla no se cerró con " + keys)
        self.dismiss_notes()

    def posting_job(self, caption, range_title, question, periods):
        """A posting or reversal from the menu: its date range accepted, its question answered
        Yes; done when NMFECNOM holds `periods` rows."""
        path, _, _ = self.item(caption=caption)
        self.choose(path)
        self.wait_window("title=" + arg(range_title), 15, "el rango de fechas de " + caption)
        self.d().must(f'keys "{{SPACE}}" title={arg(range_title)}')   # the focus starts on "&Aceptar"
        self.wait_window("text=" + arg(question), 15, "la pregunta " + question)
        self.d().must('keys "{SPACE}" title="Seleccione su opción"')
        end = time.monotonic() + 60
        while len(self.posted_periods()) != periods:
            check(time.monotonic() < end, f"{caption}: NMFECNOM tiene {len(self.posted_periods())} periodo(s), no {periods}")
            time.sleep(0.5)
        self.dismiss_notes(3, quiet=3)   # the posting's closing notices may follow its last write

    def answer_closing(self, button):
        self.d().must(f"close {IN_FRAME}")
        self.wait_window("text=" + arg(CLOSING), 10, "la pregunta de cierre")
        self.d().must(f"click text={arg(button)} title=\"Seleccione su opción\"")


def prepare(kind, budget):
    """The run's object of class `kind` from the command line, its wine prefix made and the
    prefix's server started; None (said why) without a display."""
    p = argparse.ArgumentParser()
    p.add_argument("--wine", required=True)
    p.add_argument("--bin", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--prefix", required=True)
    p.add_argument("--reports", default="reports")
    p.add_argument("--budget", type=int, default=budget)
    a = p.parse_args()
    a.work, a.prefix = os.path.abspath(a.work), os.path.abspath(a.prefix)
    if not os.environ.get("DISPLAY"):
        print("sin DISPLAY: correr bajo Xvfb (ctest-xvfb.sh o xvfb-run)")
        return None
    t = kind(a)
    # The prefix is made once (a minute or so) and its server kept for the run: outside the budget.
    subprocess.run([a.wine, "cmd", "/c", "exit"], env=t.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL, timeout=240)
    subprocess.run(["/usr/lib/wine/wineserver", "-p"], env=t.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=30)
    return t


def main():
    t = prepare(Acceptance, 180)
    if t is None:
        return 1
    a = t.a
    s = Steps("Acceptance", a.budget)
    shots = a.work
    try:
        s.run("demo folder made by demogen", t.make_demo)
        s.run("operators read from SACLAVES.ORG and menu from nmMenu.ini",
              lambda: (t.read_menu(), t.read_operators()), ["demo folder made by demogen"])

        def start_script():
            # The start script of the program folder runs before the login: its message is the
            # program's first window. Plain letters: ALERT reads its text as OEM.
            script = os.path.join(t.demo, "nmInici.qv")
            with open(script, "wb") as f:
                f.write(b'ALERT("Inicio de la demostracion;segunda linea", , "Arranque")\r\n')
            try:
                t.start_program()
                t.wait_window('text="Inicio de la demostracion"', 40, "el mensaje de nmInici.qv")
                texts = words(t.d().must('texts wholetitle="Arranque"'))
                check(any("Inicio de la demostracion" in x and "segunda linea" in x and "\n" in x for x in texts),
                      f"el ; no partió el mensaje en dos líneas: {texts}")
                t.d().must(f"shot file={arg(os.path.join(shots, 'start-alert.png'))} wholetitle=\"Arranque\"")
                t.d().must('keys "{SPACE}" wholetitle="Arranque"')   # the focused button
                t.d().must('gone wholetitle="Arranque" timeout=10')
                # Then the login, when there is one; closing it ends the program.
                end = time.monotonic() + 20
                while t.program.poll() is None:
                    if t.d().do("find wholetitle=" + arg(LOGIN))[0]:
                        t.d().must("close wholetitle=" + arg(LOGIN))
                    check(time.monotonic() < end, "el programa sigue abierto tras el mensaje de arranque")
                    time.sleep(0.3)
            finally:
                os.remove(script)
        s.run("the start script's ALERT is the program's first window (VERUZ, EJECUTAR, ALERT)", start_script,
              ["demo folder made by demogen"])

        def login_shows():
            t.start_program()
            t.wait_window("wholetitle=" + arg(LOGIN), 40, "la ventana de ingreso " + LOGIN)
            # Taken again until the display shows the window painted (bounded).
            text = t.shot_until(f"shot file={arg(os.path.join(shots, 'login.png'))} wholetitle={arg(LOGIN)}",
                                lambda count: count > 4)
            check(colours(text) > 4, f"captura del ingreso casi vacía: {text}")
        s.run("login window shows (QVPAS, LGETPASSWORD)", login_shows, ["demo folder made by demogen"])

        def wrong_passwords():
            for attempt in (1, 2):
                t.type_password(f"mala{attempt}")
                t.wait_window("text=" + arg(WRONG), 10, f"intento {attempt}: el aviso {WRONG}")
                t.d().must('keys "{SPACE}" wholetitle="Atención"')   # the notice's focused button
                t.d().must(f"gone text={arg(WRONG)} timeout=10")
                t.d().must(f"find wholetitle={arg(LOGIN)}")
            t.type_password("mala3")
            t.wait_end(20, "el tercer intento fallido")
            ok, _ = t.d().do(f"find title={arg(FRAME)}")
            check(not ok, "se abrió la ventana principal sin contraseña")
        s.run("two wrong passwords warn, a third ends the program", wrong_passwords,
              ["login window shows (QVPAS, LGETPASSWORD)"])

        def right_password():
            t.start_program()
            t.login(t.operators["full"].lower())   # compared without regard to case
            t.wait_window("title=" + arg(FRAME), 40, "la ventana principal " + FRAME)
        s.run("the right password, typed in lower case, opens the main window (INICIAL)", right_password,
              ["login window shows (QVPAS, LGETPASSWORD)", "operators read from SACLAVES.ORG and menu from nmMenu.ini"])

        def company():
            t.take_company()
            first = t.posted_periods()
            start = max((r["FECHA_HAS"] for r in first), default=None)
            date = cut_date(start + datetime.timedelta(days=1)) if start else cut_date(t.company["FECHA_INI"])
            kind = TYPE_WORDS.get(str(t.company["TIPO_NOM"]).strip(), "Quincenal")
            line = f"[ {date:%d-%m-%Y}    -    {kind} ]"
            name = str(t.company["EMPRESA"]).strip()
            # The bar shows the company once the pick has given the control back: read until it does.
            texts = read_until(lambda: words(t.d().must(f"texts {IN_FRAME}")),
                               lambda texts: any(line in x for x in texts) and any(name in x for x in texts), 15)
            check(any(line in x for x in texts), f"la barra no muestra {line!r}; textos: {texts[:20]}")
            check(any(name in x for x in texts), f"la barra no muestra la empresa {name!r}")
            check(str(t.terminal_row()["ACTIVO"]).strip() == "S", "la terminal no quedó activa en NMUSERS")
        s.run("Seleccione una empresa takes a company, shown on the toolbar (SELEEMPR, TEXTOSAYBAR)", company,
              ["the right password, typed in lower case, opens the main window (INICIAL)"])
        with_company = ["Seleccione una empresa takes a company, shown on the toolbar (SELEEMPR, TEXTOSAYBAR)"]

        def toolbar_and_menu():
            buttons = t.toolbar_buttons()
            check(all(b["enabled"] for b in buttons), "con todos los derechos hay botones deshabilitados")
            for top in dict.fromkeys(path.split("/")[0] for path, _, _, _ in t.menu):
                letter = re.search(r"&(\w)", top)
                check(letter, f"el menú {top!r} no marca letra")
                t.d().open_menu(IN_FRAME, letter.group(1))
                t.d().type_keys(IN_FRAME, "Escape", "Escape")
                t.d().must("gone class=#32768 timeout=5")
            text = t.shot_until(f"shot file={arg(os.path.join(shots, 'main.png'))} title={arg(FRAME)}",
                                lambda count: count > 8)
            check(colours(text) > 8, f"captura principal casi vacía: {text}")
            # Each button shows its own picture: taken from the screen, no two alike pixel for pixel;
            # taken again while two look alike (the display shows the paint some time later), bounded.
            def faces():
                shown = []
                for n, b in enumerate(buttons):
                    path = os.path.join(shots, f"toolbar-{n + 1:02}.bmp")
                    t.d().must(f"shot file={arg(path)} handle={b['handle']}")
                    shown.append(bmp_pixels(path))
                return [(i + 1, j + 1) for i in range(len(shown)) for j in range(i + 1, len(shown)) if shown[i] == shown[j]]
            alike = read_until(faces, lambda alike: not alike, 15)
            check(not alike, f"botones de la barra que se ven iguales (posiciones desde la izquierda): {alike}")
        s.run("main window: twelve toolbar buttons, the menu's captions open by their letters, screenshot",
              toolbar_and_menu, with_company)

        def pick_list():
            handle, _ = t.open_screen("EDITABLA", {"title": "Seleccione el fichero a editar"})
            for colour, what in ((FOCUS_ROW, "la fila enfocada"), (HEADER, "el encabezado")):
                end = time.monotonic() + 5   # the grid paints its rows a moment after the window shows
                while not (got := t.d().do(f"colour colour={colour} handle={handle}"))[0] and time.monotonic() < end:
                    time.sleep(0.2)
                check(got[0], f"BROWSAUX1 sin {what} de color {colour}: {got[1]}")
            t.d().must(f"shot file={arg(os.path.join(shots, 'browsaux1.png'))} handle={handle}")
            t.leave(handle, "{ESC}")
        s.run("BROWSAUX1 (EDITABLA) shows its rows in the house colours, screenshot", pick_list, with_company)

        for entry, known, keys in SCREENS:
            def screen(entry=entry, known=known, keys=keys):
                handle, _ = t.open_screen(entry, known)
                t.leave(handle, keys)
            s.run(f"{entry} opens from the menu", screen, with_company)

        def post_and_reverse():
            before = len(t.posted_periods())
            t.posting_job("&Actualizar Nómina", "Rango fechas para Actualización de Nómina",
                          "¿ Desea actualizar nómina ?", before + 1)
            t.posting_job("&Reversar Actualización", "Rango fechas para reversión",
                          "¿ Desea reversar actualización ?", before)
            t.d().must('gone title="Reindexando archivos" timeout=30')
            t.dismiss_notes(3, quiet=3)
        s.run("&Actualizar Nómina posts a period and &Reversar Actualización removes it (NMFECNOM)",
              post_and_reverse, with_company)

        def closing_no():
            t.answer_closing("No")
            t.d().must(f'gone text={arg(CLOSING)} timeout=10')
            # The frame takes input again once the question has given the control back.
            check(t.program.poll() is None, "el programa terminó tras contestar No")
            state = read_until(lambda: t.d().must(f"state title={arg(FRAME)}"), lambda state: "enabled=1" in state.split(), 10)
            check("enabled=1" in state.split(), f"la ventana principal no volvió a tomar la entrada: {state}")
        s.run("the closing question answered No keeps the main window", closing_no, with_company)

        def second_start():
            t.d().must(f"minimize title={arg(FRAME)}")
            t.d().wait_until(lambda: "iconic=1" in t.d().must(f"state title={arg(FRAME)}"), 10, "la ventana principal minimizada")
            second = t.wine("nomina.exe")
            try:
                code = second.wait(30)
            except subprocess.TimeoutExpired:
                second.kill()
                raise StepFailed("el segundo nomina.exe no terminó en 30 s")
            check(code == 0, f"el segundo nomina.exe terminó con código {code}")
            end = time.monotonic() + 10
            while "iconic=1" in t.d().must(f"state title={arg(FRAME)}"):
                check(time.monotonic() < end, "la primera ventana principal sigue minimizada")
                time.sleep(0.2)
        s.run("a second start brings the first forward and ends", second_start, with_company)

        def closing_yes():
            t.answer_closing("Si")
            code = t.wait_end(30, "contestar Si")
            check(code == 0, f"código de salida {code}")
            check(str(t.terminal_row()["ACTIVO"]).strip() == "N", "ACTIVO no quedó en N")
        s.run("the closing question answered Si exits 0 with the terminal inactive (ACTIVO N)", closing_yes,
              with_company)

        def restricted():
            t.start_program()
            t.login(t.operators["restricted"])
            t.wait_window("title=" + arg(FRAME), 40, "la ventana principal")
            t.take_company()
            buttons = t.toolbar_buttons()
            check(not buttons[3]["enabled"], "el botón de fichas de trabajadores (cuarto) está habilitado")
            check(sum(not b["enabled"] for b in buttons) == 1, "hay otros botones deshabilitados")
            path, _, _ = t.item(caption="&Trabajadores")
            before = {h for h, _, _ in top_windows(t.d().must("windows"))}
            t.choose(path)
            handle, title = t.new_window(before, 3)
            if handle and title != FRAME:
                raise StepFailed(f"&Trabajadores deshabilitado abrió {title!r}")
            t.d().type_keys(IN_FRAME, "Escape", "Escape")
            t.d().must("gone class=#32768 timeout=5")
            t.answer_closing("Si")
            t.wait_end(30, "cerrar la sesión restringida")
        s.run("the restricted operator finds &Trabajadores and its button disabled", restricted,
              ["Seleccione una empresa takes a company, shown on the toolbar (SELEEMPR, TEXTOSAYBAR)"])

        def no_security():
            table = find_file(t.demo, "SACLAVES.ORG")
            kept = table + ".guardado"
            shutil.copyfile(table, kept)
            try:
                with open(kept, "rb") as f:
                    header = bytearray(f.read(32))
                    header_size = int.from_bytes(header[8:10], "little")
                    f.seek(0)
                    head = bytearray(f.read(header_size))
                head[4:8] = (0).to_bytes(4, "little")   # no rows
                with open(table, "wb") as f:
                    f.write(bytes(head) + b"\x1a")
                t.start_program()
                t.wait_window("title=" + arg(FRAME), 40, "la ventana principal sin ingreso")
                ok, _ = t.d().do(f"find wholetitle={arg(LOGIN)}")
                check(not ok, "con SACLAVES.ORG vacío apareció el ingreso")
                t.take_company()
                t.answer_closing("Si")
                t.wait_end(30, "cerrar la sesión sin seguridad")
            finally:
                shutil.copyfile(kept, table)
                os.remove(kept)
        s.run("an empty SACLAVES.ORG: no login, the main window opens", no_security,
              ["Seleccione una empresa takes a company, shown on the toolbar (SELEEMPR, TEXTOSAYBAR)"])
    except DriverError as e:
        print(f"el conductor falló: {e}")
    finally:
        t.stop()
    return 0 if s.report(a.reports) else 1


if __name__ == "__main__":
    sys.exit(main())
