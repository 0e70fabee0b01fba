#!/usr/bin/env python3
"""The GUI driver against the sample window program (every command once, answers checked), against
the window library's own controls inside the program, and the command-line mode's exit codes.
Run by ctest under the win64 tree's Xvfb."""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

sys.dont_write_bytecode = True   # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "guidriver"))
from guidriver import Driver, Steps, StepFailed, check, children, words  # noqa: E402

WIN = 'in="Ventana de muestra"'
# The program's start script: lines of expressions (ALERT reads its texts as OEM: CHR(163) is "ú").
LIBRARY_SCRIPT = "\r\n".join([
    'oM := MENUBEGIN(.F.)',
    'MENUADDITEM("&Archivo")',
    'MENUBEGIN(.F.)',
    'MENUADDITEM("&Abrir", "", , , {|| ALERT("abierto", , "Abierto desde el men" + CHR(163)) })',
    'MENUEND()',
    'MENUEND()',
    'oW := TWindow():New(0, 0, 299, 499, "Ventana de biblioteca", , oM, , , , , , , , , , , , , , .T.)',
    'oBar := TSBar():New(oW, 44, 60)',
    'oB1 := TSButton():NewBar(oBar, , "Uno", , , {|| ALERT("uno", , "Pulsado uno") })',
    'oB2 := TSButton():NewBar(oBar, , "Dos", , , {|| ALERT("dos", , "Pulsado dos") })',
    'oB2:Disable()',
    'oS := TSay():New(20, 200, {|| "[ 15-01-2026    -    Quincenal ]" }, oW, , , , , , .T., , , 250, 15)',
    'oW:Activate()',
]) + "\r\n"
GREEN, NAVY = 58368, 8388608


def settled(d, line, pattern, limit=5.0):
    """The answer to `line` once it matches `pattern` (posted input is handled a moment later)."""
    end = time.monotonic() + limit
    while True:
        ok, text = d.do(line)
        if ok and re.search(pattern, text):
            return text
        if time.monotonic() > end:
            raise StepFailed(f"{line}: {'ok' if ok else 'fail'} {text} (se esperaba /{pattern}/)")
        time.sleep(0.1)


def refused(d, line, pattern):
    ok, text = d.do(line)
    check(not ok and re.search(pattern, text), f"{line}: se esperaba un fallo /{pattern}/, llegó {'ok' if ok else 'fail'} {text}")


def bmp_first(path, colour):
    """(x, y) of the first pixel of that COLORREF in a bottom-up 32-bit BMP, top row first."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    want = bytes([(colour >> 16) & 255, (colour >> 8) & 255, colour & 255])   # blue, green, red
    for y in range(height):
        row = offset + (height - 1 - y) * width * 4
        for x in range(width):
            if data[row + x * 4: row + x * 4 + 3] == want:
                return x, y
    raise StepFailed(f"{path}: ningún punto de color {colour}")


def png_size_and_colours(path, colour):
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} no es PNG")
    width, height = struct.unpack(">II", data[16:24])
    pos, packed = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        check(zlib.crc32(kind + body) == struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0], "suma de un trozo")
        if kind == b"IDAT":
            packed += body
        pos += 12 + length
    raw = zlib.decompress(packed)
    check(len(raw) == height * (1 + width * 3), "tamaño de los datos PNG")
    want = bytes([colour & 255, (colour >> 8) & 255, (colour >> 16) & 255])
    found = sum(1 for y in range(height) for x in range(width)
                if raw[y * (1 + width * 3) + 1 + x * 3: y * (1 + width * 3) + 4 + x * 3] == want)
    return width, height, found


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--wine", required=True)
    p.add_argument("--bin", required=True)
    p.add_argument("--reports", default="reports")
    a = p.parse_args()
    env = dict(os.environ)
    log = open("guidriver_test.log", "wb")
    sample = subprocess.Popen([a.wine, os.path.join(a.bin, "sample_window.exe")], stdout=log, stderr=log, env=env)
    d = Driver(a.wine, os.path.join(a.bin, "guidriver.exe"), env, log)
    s = Steps("GuiDriver", 100)
    try:
        def finds():
            text = d.must('wait title="Ventana de muestra" timeout=30')
            check(words(text) == ["Ventana de muestra – Nómina"], f"título leído: {text}")
            refused(d, 'wait wholetitle="Ventana de muestra" timeout=1', r"ninguna ventana wholetitle=")
            check(words(d.must(f"text id=400 {WIN}")) == ["&Aceptar"], "texto del botón 400")
            check(words(d.must(f'find child=Button text="Marcar" {WIN}')) == ["&Marcar"], "botón por clase y texto")
            kids = children(d.must(f"children {WIN}"))
            locked = [k for k in kids if k["id"] == 402]
            check(len(locked) == 1 and locked[0]["text"] == "&Bloqueado" and not locked[0]["enabled"]
                  and locked[0]["width"] == 90, f"hijo 402 en la lista: {locked}")
            check("enabled=0" in d.must(f"state handle={locked[0]['handle']}"), "por su handle")
            check("MuestraDriver" in d.must("windows"), "ventanas de primer nivel")
        s.run("finds windows by title, class, id and text", finds)

        def types():
            d.must('keys "Hola \\"ñandú\\" {{}x{}}{LEFT}Z{BACKSPACE}" ' + WIN)   # the focus is in the edit
            settled(d, f"text id=101 {WIN}", r'^"Hola \\"ñandú\\" \{x\}"$')
            for bad in ("BOGUS", "F13", "F123456789012", "ALT+"):
                refused(d, 'keys "{' + bad + '}"', r"tecla desconocida \{" + re.escape(bad) + r"\}")
            refused(d, 'keys "{ENTER"', r"llave sin cerrar")
        s.run("types into the focused control", types, ["finds windows by title, class, id and text"])

        def states_and_lists():
            check("enabled=0" in d.must(f"state id=402 {WIN}"), "402 deshabilitado")
            refused(d, f"click id=402 {WIN}", r"deshabilitada")
            check("checked=0" in d.must(f"state id=102 {WIN}"), "casilla sin marcar")
            d.must(f"click id=102 {WIN}")
            settled(d, f"state id=102 {WIN}", r"checked=1")
            check(words(d.must(f"items id=104 {WIN}")) == ["Quincenal", "Mensual"], "textos del combo")
            check(d.must(f"items id=103 {WIN}").startswith("selected=-1 "), "lista sin selección")
            d.must(f"click id=103 x=20 y=24 {WIN}")   # the second row
            settled(d, f"items id=103 {WIN}", r'^selected=1 "uno" "dos" "tres"$')
            refused(d, f"items id=101 {WIN}", r"no es una lista")
        s.run("reads states and lists, clicks at a point", states_and_lists, ["finds windows by title, class, id and text"])

        def enter_and_box():
            d.must(f'keys "{{ENTER}}" {WIN}')
            d.must('wait wholetitle="Mensaje" timeout=10')
            check('Escrito: Hola "ñandú" {x}' in words(d.must('texts wholetitle="Mensaje"')), "texto del mensaje")
            d.must('keys "{ENTER}" wholetitle="Mensaje"')
            d.must('gone wholetitle="Mensaje" timeout=10')
            d.must(f"click id=400 {WIN}")
            d.must('wait wholetitle="Mensaje" timeout=10')
            d.must('click child=Button wholetitle="Mensaje"')
            d.must('gone wholetitle="Mensaje" timeout=10')
        s.run("Enter and a click open the message box; its keys and button close it", enter_and_box,
              ["types into the focused control"])

        def menus():
            refused(d, f'menu "Opciones/Abrir" {WIN}', r"no marca ninguna letra")
            d.must(f'menu "&Opciones/&Abrir" {WIN}')
            d.must('wait wholetitle="Abierta" timeout=10')
        s.run("chooses a menu item by its captions", menus, ["finds windows by title, class, id and text"])

        def screenshots():
            text = d.must(f"shot file=sample.bmp {WIN}")
            check(re.match(r"\d+x\d+ colours=\d+", text), f"respuesta de shot: {text}")
            x, y = bmp_first("sample.bmp", GREEN)
            check(d.must(f"pixel {x} {y} {WIN}") == str(GREEN), "pixel verde en el punto de la captura")
            check(d.must(f"colour colour={GREEN} {WIN}") == "pixels=3200", "80 x 40 puntos verdes")
            check(d.must(f"colour colour={NAVY} {WIN}") == "pixels=3200", "80 x 40 puntos azul marino")
            refused(d, f"colour colour=1193046 {WIN}", r"ningún punto")
            check(re.match(r"1024x768 ", d.must("shot file=screen.bmp")), "la pantalla entera sin ventana")
            d.must(f"shot file=sample.png {WIN}")
            w, h, green = png_size_and_colours("sample.png", GREEN)
            check(text.startswith(f"{w}x{h} ") and green == 3200, f"PNG {w}x{h} con {green} puntos verdes")
        s.run("screenshots as BMP and PNG, pixels sampled", screenshots, ["finds windows by title, class, id and text"])

        def ends():
            refused(d, "nonsense", r"orden desconocida")
            refused(d, 'click titel="Ventana de muestra"', r'clave desconocida "titel"=')
            d.must(f"close {WIN}")
            d.must('gone title="Ventana de muestra" timeout=10')
            check(sample.wait(20) == 0, f"código de salida {sample.returncode}")
        s.run("closing ends the program with code 0", ends, ["finds windows by title, class, id and text"])

        def library_windows():
            # The window library's own controls, in the program: its start script (run before
            # anything else) builds a window with an owner-drawn menu, a bar of owner-drawn
            # buttons (the second disabled) and a label, and the driver works them from outside.
            folder = os.path.abspath("guidriver-library")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            with open(os.path.join(folder, "nmInici.qv"), "wb") as f:
                f.write(LIBRARY_SCRIPT.encode("ascii"))
            program = subprocess.Popen([a.wine, os.path.join(a.bin, "nomina.exe")], cwd=folder, stdout=log,
                                       stderr=log, stdin=subprocess.DEVNULL, env=env)
            try:
                win = 'in="Ventana de biblioteca"'
                d.must(f"wait {win} timeout=40")
                kids = children(d.must(f"children {win}"))
                buttons = [k for k in kids if k["class"] == "TSBUTTON"]
                check([(b["text"], b["enabled"]) for b in buttons] == [("Uno", True), ("Dos", False)],
                      f"botones de la barra: {buttons}")
                check("[ 15-01-2026    -    Quincenal ]" in words(d.must(f"texts {win}")), "texto de la etiqueta")
                refused(d, f"click handle={buttons[1]['handle']}", r"deshabilitada")
                d.must(f"click handle={buttons[0]['handle']}")
                d.must('wait wholetitle="Pulsado uno" timeout=10')
                d.must('keys "{SPACE}" wholetitle="Pulsado uno"')
                d.must('gone wholetitle="Pulsado uno" timeout=10')
                d.must(f'menu "&Archivo/&Abrir" {win}')
                d.must('wait wholetitle="Abierto desde el menú" timeout=10')
                d.must('keys "{SPACE}" wholetitle="Abierto desde el menú"')
                d.must('gone wholetitle="Abierto desde el menú" timeout=10')
                # The same item from keys typed through the X server, as a user types them.
                check(re.fullmatch(r"\d+", d.must(f"xwindow {win}")), "número de la ventana X")
                d.choose_menu(win, "A", [0])
                d.must('wait wholetitle="Abierto desde el menú" timeout=10')
                d.type_keys('wholetitle="Abierto desde el menú"', "space")
                d.must('gone wholetitle="Abierto desde el menú" timeout=10')
            finally:
                program.kill()
                program.wait(10)
        s.run("works the window library's owner-drawn menu, bar buttons and labels in the program", library_windows)

        def command_line():
            exe = os.path.join(a.bin, "guidriver.exe")
            r = subprocess.run([a.wine, exe, "sleep 10", 'find title="Nadie tiene este título"', "sleep 10"],
                               capture_output=True, env=env, timeout=60)
            out = r.stdout.decode("utf-8", "replace")
            check(r.returncode == 1 and out == 'ok\nfail ninguna ventana title="Nadie tiene este título"\n',
                  f"código {r.returncode}, salida {out!r}")
            check(b"Nadie tiene" in r.stderr, "mensaje en la salida de errores")
            r = subprocess.run([a.wine, exe, "sleep 10"], capture_output=True, env=env, timeout=60)
            check(r.returncode == 0 and r.stdout == b"ok\n", f"código {r.returncode}")
        s.run("command-line mode stops at the first failure with exit code 1", command_line)
    finally:
        d.close()
        if sample.poll() is None:
            sample.kill()
    return 0 if s.report(a.reports) else 1


if __name__ == "__main__":
    sys.exit(main())
