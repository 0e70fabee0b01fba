"""Client of guidriver.exe for acceptance scripts: starts the driver under wine in a prefix and
exchanges one command line for one answer line (see guidriver.cpp), every exchange bounded; types
keys through the X server as a keyboard does (xdotool's XTest input: menus, key states and
accelerators see a user's keys, which posted messages do not give); and Steps, a named-step
runner whose report says which step failed and why, within a time budget."""
import json
import os
import re
import select
import shutil
import subprocess
import time
import xml.etree.ElementTree as ET

QUOTED = re.compile(r'"(?:[^"\\]|\\.)*"')


def words(text):
    """The quoted words of an answer, unquoted."""
    return [json.loads(w) for w in QUOTED.findall(text)]


def arg(text):
    """A text as one quoted word of a command."""
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


CHILD = re.compile(r'(0x[0-9a-f]+):(-?\d+):([^:]*):(-?\d+),(-?\d+),(-?\d+),(-?\d+):([vh])([ed]):("(?:[^"\\]|\\.)*")')


def children(text):
    """The entries of a `children` answer as dictionaries, in the order given."""
    return [{"handle": m[0], "id": int(m[1]), "class": m[2], "x": int(m[3]), "y": int(m[4]), "width": int(m[5]),
             "height": int(m[6]), "visible": m[7] == "v", "enabled": m[8] == "e", "text": json.loads(m[9])}
            for m in CHILD.findall(text)]


TOP = re.compile(r'(0x[0-9a-f]+):([^:]*):("(?:[^"\\]|\\.)*")')


def top_windows(text):
    """The entries of a `windows` answer: (handle, class, title), topmost first."""
    return [(m[0], m[1], json.loads(m[2])) for m in TOP.findall(text)]


class DriverError(Exception):
    pass


def read_until(read, holds, limit, pause=0.3):
    """What `read` gives once `holds` says it shows what is sought, read again meanwhile (the
    display and the files show what the program did some time later); the last reading after
    `limit` seconds, so that the caller's check says what was read. The one bounded wait of the
    scripts: the others are built on it."""
    end = time.monotonic() + limit
    while True:
        got = read()
        if holds(got) or time.monotonic() > end:
            return got
        time.sleep(pause)


def colours(shot):
    """The count of distinct colours a `shot` answer gives (its last word, "colours=N")."""
    return int(shot.split("colours=")[1].split()[0])


def xdotool(*args, limit=20):
    """One xdotool run against the display of DISPLAY, bounded; a failure raises DriverError."""
    exe = shutil.which("xdotool")
    if not exe:
        raise DriverError("falta xdotool (paquete xdotool): sin él no hay teclas por el servidor X")
    try:
        r = subprocess.run([exe, *args], capture_output=True, timeout=limit)
    except subprocess.TimeoutExpired:
        raise DriverError(f"xdotool {' '.join(args)} no terminó en {limit} s")
    if r.returncode != 0:
        raise DriverError(f"xdotool {' '.join(args)}: código {r.returncode} {r.stderr.decode(errors='replace').strip()}")


POPUP = "#32768"   # the class of a shown menu pop-up


class Driver:
    """guidriver.exe running with --keep-going; do() sends a command and returns (ok, text)."""

    def __init__(self, wine, exe, env, log):
        self.proc = subprocess.Popen([wine, exe, "--keep-going"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=log, env=env)
        self.pending = b""

    def do(self, line, limit=None):
        # The driver bounds its own waits; the margin covers a slow wine start.
        m = re.search(r"\btimeout=(\d+)", line)
        limit = limit or (int(m.group(1)) if m else 10) + 30
        self.proc.stdin.write(line.encode("utf-8") + b"\n")
        self.proc.stdin.flush()
        deadline = time.monotonic() + limit
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DriverError(f"el conductor no respondió a {line!r} en {limit} s")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise DriverError(f"el conductor terminó (código {self.proc.poll()}) ante {line!r}")
                self.pending += chunk
        answer, self.pending = self.pending.split(b"\n", 1)
        answer = answer.decode("utf-8", "replace").rstrip("\r")
        if answer.startswith("ok"):
            return True, answer[3:]
        return False, answer[5:] if answer.startswith("fail") else answer

    def must(self, line, limit=None):
        """The answer's text; a failed command raises with the driver's message."""
        ok, text = self.do(line, limit)
        if not ok:
            raise DriverError(text)
        return text

    def type_keys(self, selector, *keys):
        """Keys through the X server into the top-level window `selector` names, which takes the
        input focus first, as a user's click on it would give it. Keys are X key names with their
        modifiers: "alt+e", "Down", "Return", "Escape"."""
        xid = self.must(f"xwindow {selector}")
        xdotool("windowfocus", "--sync", xid)
        xdotool("key", "--clearmodifiers", "--delay", "40", *keys)

    def wait_until(self, condition, limit, what):
        """Polls `condition` until it holds, at most `limit` seconds; then raises naming `what`."""
        if not read_until(condition, bool, limit, pause=0.05):
            raise DriverError(f"{what}: no ocurrió en {limit} s")

    def type_into(self, field, text, limit=10):
        """A field emptied and typed into as a clerk does it: clicked, and once it has the focus,
        Home, Delete over what it holds and the text, through the X server's keyboard; done when
        the field shows the text. Keys of the keyboard queue come after whatever the program
        posted itself on the click (the field left checks itself that way first), as they would
        for a real keyboard; keys posted by the driver would overtake it."""
        xid = self.must(f"xwindow {field}")
        xdotool("windowfocus", "--sync", xid)
        self.must(f"click {field}")
        self.wait_until(lambda: "focused=1" in self.must(f"state {field}"), limit, f"el foco en {field}")
        held = len(words(self.must(f"text {field}"))[0])
        xdotool("key", "--clearmodifiers", "--delay", "10", "Home", *(["Delete"] * held))
        xdotool("type", "--clearmodifiers", "--delay", "30", text)
        want = re.sub(r"\W", "", text).upper()
        self.wait_until(lambda: want in re.sub(r"\W", "", words(self.must(f"text {field}"))[0]).upper(),
                        limit, f"{text!r} en {field}")

    def popups(self):
        return sum(1 for _, cls, _ in top_windows(self.must("windows")) if cls == POPUP)

    def wait_popups(self, count, limit):
        return read_until(self.popups, lambda shown: shown >= count, limit, pause=0.05) >= count

    def open_menu(self, selector, letter, limit=5):
        """Alt and the menu bar caption's marked `letter`, typed into the window `selector` names,
        until its pop-up shows. Keys typed while the input focus is still moving to the window
        may reach the one that had it, or leave the menu bar in its keyboard mode without a
        pop-up: Escape leaves that mode and the keys are typed again, twice at most."""
        before = self.popups()
        for attempt in range(3):
            self.type_keys(selector, "alt+" + letter.lower())
            if self.wait_popups(before + 1, limit / 2 if attempt < 2 else limit):
                return before + 1
            if attempt == 2:
                ok, front = self.do("foreground")
                raise DriverError(f"Alt+{letter} no abrió el menú en tres intentos; en primer plano: {front}")
            print(f"(Alt+{letter} sin menú: Escape y otra vez)", flush=True)
            xdotool("key", "--clearmodifiers", "Escape", "Escape")
            time.sleep(0.3)

    def choose_menu(self, selector, letter, places, limit=5):
        """A menu item chosen from the keyboard as a user does: Alt and the menu bar caption's
        marked `letter` open its pop-up with the first item selected; then, for each level, Down
        as many times as the item's place among its pop-up's items (separators are passed over and
        not counted) and Enter, each next pop-up waited for (at most `limit` seconds). Places
        rather than letters: two items of one pop-up may mark the same letter."""
        shown = self.open_menu(selector, letter, limit)
        for level, place in enumerate(places):
            xdotool("key", "--clearmodifiers", "--delay", "40", *(["Down"] * place), "Return")
            if level + 1 < len(places) and not self.wait_popups(shown + level + 1, limit):
                raise DriverError(f"no se abrió el submenú del lugar {place}")

    def close(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write(b"exit\n")
                self.proc.stdin.flush()
                self.proc.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait(5)


class StepFailed(Exception):
    pass


class StepSkipped(Exception):
    """Raised by a step that cannot run yet (the screen it drives is missing), with the reason."""


def check(condition, message):
    if not condition:
        raise StepFailed(message)


class Steps:
    """Runs named steps in order. A step that fails makes the steps that need it skipped, with
    the reason; when the budget is spent the remaining steps are not run. report() prints one
    line per step and a summary, and writes a JUnit-style file for the case counts. A step may
    skip itself (StepSkipped); with `skips_pass` such skips, and the skips of the steps that need
    it, leave the run passing; a step left out for want of time never does."""

    def __init__(self, suite, budget_s, skips_pass=False):
        self.suite = suite
        self.skips_pass = skips_pass
        self.end = time.monotonic() + budget_s
        self.results = []   # (name, status, message, seconds)
        self.passed = set()

    def run(self, name, action, needs=()):
        missing = [n for n in needs if n not in self.passed]
        if missing:
            self.results.append((name, "skipped", "necesita: " + ", ".join(missing), 0.0))
            return False
        if time.monotonic() > self.end:
            self.results.append((name, "skipped", "sin tiempo: presupuesto agotado", 0.0))
            return False
        t0 = time.monotonic()
        try:
            action()
            status, message = "passed", ""
            self.passed.add(name)
        except StepSkipped as e:
            status, message = "skipped", str(e)
        except (StepFailed, DriverError) as e:
            status, message = "failed", str(e)
        except Exception as e:   # a fault of the run itself, said as such
            status, message = "failed", f"{type(e).__name__}: {e}"
        seconds = time.monotonic() - t0
        self.results.append((name, status, message, seconds))
        print(f"[{status:7}] {seconds:5.1f} s  {name}" + (f": {message}" if message else ""), flush=True)
        return status == "passed"

    def report(self, folder):
        suite = ET.Element("testsuite", name=self.suite, tests=str(len(self.results)))
        for name, status, message, seconds in self.results:
            case = ET.SubElement(suite, "testcase", name=name, classname=self.suite, time=f"{seconds:.2f}")
            if status == "failed":
                ET.SubElement(case, "failure", message=message)
            elif status == "skipped":
                ET.SubElement(case, "skipped", message=message)
        if folder:
            os.makedirs(folder, exist_ok=True)
            root = ET.Element("testsuites")
            root.append(suite)
            ET.ElementTree(root).write(os.path.join(folder, self.suite + ".xml"), encoding="utf-8")
        counts = {s: sum(1 for r in self.results if r[1] == s) for s in ("passed", "failed", "skipped")}
        for name, status, message, _ in self.results:
            if status == "skipped":
                print(f"[skipped] {name}: {message}")
        print(f"{self.suite}: {counts['passed']} pasos bien, {counts['failed']} fallidos, {counts['skipped']} sin correr")
        if self.skips_pass:
            return counts["failed"] == 0 and not any(r[2].startswith("sin tiempo") for r in self.results)
        return counts["failed"] == 0 and counts["skipped"] == 0
