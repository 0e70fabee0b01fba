// The driver's commands over the desktop (see guidriver.cpp for the line protocol).
#include "tools/guidriver/actions.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>

#include "source/winapi/screencapture.h"
#include "tools/guidriver/holds.h"
#include "tools/guidriver/input.h"
#include "tools/guidriver/windows.h"

namespace guidriver {

namespace {

// Carries out the driver's commands on other programs' windows and turns each outcome into one
// Answer. Control enters at run(), which looks the verb up in table(), checks the option keys and
// calls the handler. A handler that needs one selected window gets it from target(), which builds
// a Selector from the options and searches afresh for each command, so no window handle is
// remembered between commands. Commands that read the screen go through areaOf() instead, which
// itself uses target() when a window is named. A failure travels back as message text through
// fail(), not as an exception.
constexpr long kDefaultWaitS = 10;
constexpr long kLongestWaitS = 600;   // every wait is bounded, a typo included

Answer fail(std::string message) { return {false, std::move(message)}; }
Answer ok(std::string text = std::string()) { return {true, std::move(text)}; }

// Goes through uintptr_t to unsigned long long so one format fits 32-bit and 64-bit handles; the
// longest result, "0x" and 16 digits, stays well inside the buffer.
std::string handleText(HWND h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
    return buf;
}

std::string describe(HWND h) { return handleText(h) + " " + quoted(utf8(textOf(h))); }

// The selector of the command and the window it names now (or after `timeout=` seconds when
// `wait` is true).
struct Target {
    Selector sel;
    // Null means the search failed and `error` says why; callers test only this field.
    HWND h = nullptr;
    std::string error;
};

// Resolves the selector first, then the time limit, and stops at the first problem with `h` still
// null. `wait` only picks the default limit: an explicit timeout= counts either way, so "find"
// with timeout=3 may wait up to 3 seconds.
Target target(const Command& cmd, bool wait) {
    Target t;
    if (!selectorOf(cmd, t.sel, t.error)) return t;
    auto seconds = cmd.number("timeout", wait ? kDefaultWaitS : 0);
    if (!seconds || *seconds < 0 || *seconds > kLongestWaitS) {
        t.error = "timeout lleva segundos, de 0 a " + std::to_string(kLongestWaitS);
        return t;
    }
    // The range check above keeps the product at 600 * 1000 = 600000 ms at most, which fits a
    // DWORD.
    t.h = waitWindow(t.sel, static_cast<DWORD>(*seconds * 1000));
    if (!t.h) t.error = "ninguna ventana " + t.sel.describe() + (*seconds ? " en " + std::to_string(*seconds) + " s" : "");
    return t;
}

// A point in client coordinates: x= and y= when given, else the centre.
bool pointOf(const Command& cmd, HWND h, POINT& pt, std::string& error) {
    // A client rectangle starts at 0,0, so half its size is the centre. Each coordinate falls back
    // on its own: in a 300x200 client area, x=5 alone gives the point 5,100.
    RECT r{};
    GetClientRect(h, &r);
    auto x = cmd.number("x", (r.right - r.left) / 2), y = cmd.number("y", (r.bottom - r.top) / 2);
    if (!x || !y) {
        error = "x e y llevan números";
        return false;
    }
    pt = {static_cast<LONG>(*x), static_cast<LONG>(*y)};
    return true;
}

Answer waitFor(const Command& cmd) {
    Target t = target(cmd, true);
    if (!t.h) return fail(t.error);
    return ok(describe(t.h));
}

Answer find(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    return ok(describe(t.h));
}

// Parses the selector itself instead of calling target(), because there a missing window is an
// error and here it is the success.
Answer gone(const Command& cmd) {
    Selector sel;
    std::string error;
    if (!selectorOf(cmd, sel, error)) return fail(error);
    auto seconds = cmd.number("timeout", kDefaultWaitS);
    if (!seconds || *seconds < 0 || *seconds > kLongestWaitS) return fail("timeout lleva segundos");
    if (!waitGone(sel, static_cast<DWORD>(*seconds * 1000)))
        return fail("la ventana " + sel.describe() + " sigue abierta tras " + std::to_string(*seconds) + " s");
    return ok();
}

Answer text(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    return ok(quoted(utf8(textOf(t.h))));
}

// The window's own text comes first even when it is empty, so the first quoted word is always the
// window's; hidden children and those without text are left out.
Answer texts(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    std::string out = quoted(utf8(textOf(t.h)));
    for (HWND c : descendants(t.h))
        if (IsWindowVisible(c))
            if (std::wstring s = textOf(c); !s.empty()) out += " " + quoted(utf8(s));
    return ok(out);
}

Answer children(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    // handle:id:class:x,y,width,height (from the window's top left corner):flags:"text", where the
    // flags are v (visible) or h (hidden) and e (enabled) or d (disabled).
    RECT whole{};
    // Both rectangles are in screen coordinates, so subtracting this corner makes the positions
    // relative: a window at 100,50 with a child at 110,80 lists the child at 10,30.
    GetWindowRect(t.h, &whole);
    std::string out;
    for (HWND c : descendants(t.h)) {
        RECT r{};
        GetWindowRect(c, &r);
        out += (out.empty() ? "" : " ") + handleText(c) + ":" + std::to_string(GetDlgCtrlID(c)) + ":" + utf8(classOf(c)) +
               ":" + std::to_string(r.left - whole.left) + "," + std::to_string(r.top - whole.top) + "," +
               std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + ":" +
               (IsWindowVisible(c) ? "v" : "h") + (IsWindowEnabled(c) ? "e" : "d") + ":" + quoted(utf8(textOf(c)));
    }
    return ok(out);
}

Answer state(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    // Being minimized or in front is a property of the top-level window, so a child's answer
    // reports those two for the window that contains it.
    HWND top = topLevelOf(t.h);
    // Stays "-" for a window that is not of class Button, and for a button that does not answer in
    // time.
    std::string checked = "-";
    if (_wcsicmp(classOf(t.h).c_str(), L"Button") == 0) {
        DWORD_PTR r = 0;
        // A plain SendMessage to a hung program would block the driver for good; this gives up
        // after 2 seconds. The result is 0 for unchecked, 1 for checked and 2 for the
        // indeterminate state.
        if (SendMessageTimeoutW(t.h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &r)) checked = std::to_string(r);
    }
    auto flag = [](bool b) { return b ? "1" : "0"; };
    return ok(std::string("enabled=") + flag(IsWindowEnabled(t.h)) + " visible=" + flag(IsWindowVisible(t.h)) +
              " checked=" + checked + " focused=" + flag(focusIn(top) == t.h) + " iconic=" + flag(IsIconic(top)) +
              " foreground=" + flag(GetForegroundWindow() == top));
}

Answer items(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    std::vector<std::wstring> list;
    int selected = -1;
    if (!itemsOf(t.h, list, selected)) return fail("la ventana " + describe(t.h) + " no es una lista ni un combo");
    std::string out = "selected=" + std::to_string(selected);
    for (const std::wstring& s : list) out += " " + quoted(utf8(s));
    return ok(out);
}

Answer windows(const Command&) {
    std::string out;
    // GetTopWindow(nullptr) starts at the top of the Z order and GW_HWNDNEXT steps down it, so the
    // list runs from front to back.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h)) out += (out.empty() ? "" : " ") + handleText(h) + ":" + utf8(classOf(h)) + ":" + quoted(utf8(textOf(h)));
    return ok(out);
}

Answer foreground(const Command&) {
    // Windows may have no foreground window for a moment, for example while activation passes from
    // one window to another.
    HWND h = GetForegroundWindow();
    if (!h) return fail("no hay ventana en primer plano");
    return ok(describe(h));
}

Answer keys(const Command& cmd) {
    if (cmd.words.size() != 1) return fail("keys lleva un texto de teclas");
    std::vector<KeyStroke> strokes;
    std::string error;
    // The whole text is parsed before a window is chosen, so an unknown key name fails the command
    // with nothing posted.
    if (!parseKeys(wide(cmd.words[0]), strokes, error)) return fail(error);
    HWND to = nullptr;
    // With no option at all there is no selector, and the keys go wherever the focus is in the
    // foreground window.
    if (cmd.options.empty()) {
        HWND fg = GetForegroundWindow();
        if (!fg) return fail("no hay ventana en primer plano que reciba las teclas");
        to = focusIn(fg);
    } else {
        Target t = target(cmd, false);
        if (!t.h) return fail(t.error);
        // A selector that names a child means that very control; otherwise the keys go to the
        // focused window, as typing would.
        to = t.sel.child ? t.h : focusIn(t.h);
    }
    postKeys(to, strokes);
    return ok(describe(to));
}

Answer click(const Command& cmd, bool twice) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    // Posted mouse messages reach a disabled window, which real mouse input does not, so the check
    // has to be made here.
    if (!IsWindowEnabled(t.h)) return fail("la ventana " + describe(t.h) + " está deshabilitada");
    POINT pt{};
    std::string error;
    if (!pointOf(cmd, t.h, pt, error)) return fail(error);
    postClick(t.h, pt, twice);
    return ok(describe(t.h));
}

Answer menu(const Command& cmd) {
    if (cmd.words.size() != 1) return fail("menu lleva la ruta de títulos, \"&Menú/&Opción\"");
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    std::vector<std::wstring> path;
    std::wstring all = wide(cmd.words[0]);
    // Cuts the path at each slash: "&File/&Open" gives "&File" and "&Open". When no slash is left,
    // the length passed to substr runs past the end, so it takes the rest of the text and the loop
    // stops.
    for (size_t start = 0;;) {
        size_t slash = all.find(L'/', start);
        path.push_back(all.substr(start, slash - start));
        if (slash == std::wstring::npos) break;
        start = slash + 1;
    }
    std::string error;
    // The menu bar belongs to the top-level window, so a selector that names a child still works.
    // The 5000 ms limit applies to each popup separately, not to the whole path.
    if (!chooseMenu(topLevelOf(t.h), path, 5000, error)) return fail(error);
    return ok();
}

// The screen rectangle of the window the command names (painted first: its owner repaints
// what is pending, bounded), or the whole screen when it names none. `own` lists the command's
// keys that are not part of a selector.
bool areaOf(const Command& cmd, std::initializer_list<const char*> own, RECT& r, std::string& error) {
    // Works on a copy without the command's own keys: "shot file=a.png" is left with no options
    // and means the whole screen, where "file" would otherwise count as part of a selector.
    Command rest = cmd;
    for (const char* key : own) rest.options.erase(key);
    if (rest.options.empty()) {
        r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return true;
    }
    Target t = target(rest, false);
    if (!t.h) {
        error = t.error;
        return false;
    }
    GetWindowRect(t.h, &r);
    // This only marks the window and its children as needing paint; the owner does the painting in
    // its own message loop.
    RedrawWindow(t.h, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    DWORD_PTR ignored = 0;
    // Returns once the owner's thread has handled the message, or after at most 2 seconds. The
    // result is ignored, so a hung window is still captured as it stands.
    SendMessageTimeoutW(t.h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    // Paint messages come after other queued work, so a reply to WM_NULL does not prove that the
    // painting is done; the pause gives it time.
    Sleep(100);
    return true;
}

Answer shot(const Command& cmd) {
    auto file = cmd.option("file");
    // Five characters are the shortest name with an extension, such as "a.png"; the check also
    // keeps size() - 4 below from wrapping round.
    if (!file || file->size() < 5) return fail("shot lleva file=<nombre>.png o .bmp");
    RECT r{};
    std::string error;
    if (!areaOf(cmd, {"file"}, r, error)) return fail(error);
    win::ScreenImage image = win::captureScreen(win::onScreen(r));
    if (image.empty()) return fail("la ventana no se ve en la pantalla");
    std::string ext = file->substr(file->size() - 4);
    // tolower needs a value in the unsigned char range, which a UTF-8 byte held in a signed char
    // may not be. Lowering the copy lets "A.PNG" pass while the file keeps the name as given.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any other extension gives false without writing anything and ends in the failure message
    // below.
    bool saved = ext == ".png" ? win::savePng(image, *file) : ext == ".bmp" ? win::saveBmp(image, *file) : false;
    if (!saved) return fail("no se pudo guardar " + quoted(*file) + " (extensión .png o .bmp)");
    return ok(std::to_string(image.width) + "x" + std::to_string(image.height) +
              " colours=" + std::to_string(image.distinctColours()));
}

Answer pixel(const Command& cmd) {
    if (cmd.words.size() != 2) return fail("pixel lleva x e y");
    RECT r{};
    std::string error;
    if (!areaOf(cmd, {}, r, error)) return fail(error);
    long x = std::strtol(cmd.words[0].c_str(), nullptr, 10), y = std::strtol(cmd.words[1].c_str(), nullptr, 10);
    // Captures a rectangle of one pixel, moved by the window's corner: point 5,7 of a window at
    // 100,50 is {105, 57, 106, 58}.
    win::ScreenImage image = win::captureScreen({r.left + x, r.top + y, r.left + x + 1, r.top + y + 1});
    // The right and bottom edges are exclusive, so in a window 200 wide the last valid x is 199.
    if (image.empty() || x < 0 || y < 0 || r.left + x >= r.right || r.top + y >= r.bottom)
        return fail("el punto " + std::to_string(x) + "," + std::to_string(y) + " cae fuera de la ventana");
    return ok(std::to_string(image.colourAt(0, 0)));
}

Answer colour(const Command& cmd) {
    // The fallback of -1 sends a missing colour down the same failure path as a negative one. A
    // COLORREF holds red in its low byte, so pure red is 255 and pure blue 16711680.
    auto wanted = cmd.number("colour", -1);
    if (!wanted || *wanted < 0) return fail("colour lleva colour=<número RGB como COLORREF>");
    RECT r{};
    std::string error;
    if (!areaOf(cmd, {"colour"}, r, error)) return fail(error);
    int n = win::captureScreen(win::onScreen(r)).countOf(static_cast<COLORREF>(*wanted));
    // Finding no pixel is a failure, so a script can use the command as a check without reading
    // the count.
    if (n == 0) return fail("ningún punto de color " + std::to_string(*wanted));
    return ok("pixels=" + std::to_string(n));
}

// The X window that shows the top-level window of the selector, for input through the X server
// (the client's XTest keys): the display driver keeps its number in a window property.
Answer xwindow(const Command& cmd) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    HANDLE x = GetPropW(topLevelOf(t.h), L"__wine_x11_whole_window");
    if (!x) return fail("la ventana " + describe(t.h) + " no tiene ventana X (¿corre bajo wine con X11?)");
    // Printed in decimal, unlike the hexadecimal window handles of the other answers.
    return ok(std::to_string(reinterpret_cast<uintptr_t>(x)));
}

// The message is only queued: ok means it was sent on its way to the window found, not that the
// window has closed or shrunk. A script that needs the window closed follows with "gone".
Answer post(const Command& cmd, UINT msg, WPARAM w) {
    Target t = target(cmd, false);
    if (!t.h) return fail(t.error);
    PostMessageW(t.h, msg, w, 0);
    return ok(describe(t.h));
}

Answer sleep(const Command& cmd) {
    // A missing word becomes -1 and so fails the range check instead of sleeping for 0 ms.
    long ms = cmd.words.empty() ? -1 : std::strtol(cmd.words[0].c_str(), nullptr, 10);
    if (ms < 0 || ms > kLongestWaitS * 1000) return fail("sleep lleva milisegundos");
    Sleep(static_cast<DWORD>(ms));
    return ok();
}

using Handler = std::function<Answer(const Command&)>;

// Built on the first call and shared by run() and verbs(). The map sorts by name, so the verb list
// comes out in alphabetical order, whatever the order here.
const std::map<std::string, Handler>& table() {
    static const std::map<std::string, Handler> t = {
        {"wait", waitFor},
        {"find", find},
        {"gone", gone},
        {"text", text},
        {"texts", texts},
        {"children", children},
        {"state", state},
        {"items", items},
        {"windows", windows},
        {"foreground", foreground},
        {"keys", keys},
        {"click", [](const Command& c) { return click(c, false); }},
        {"dblclick", [](const Command& c) { return click(c, true); }},
        {"menu", menu},
        {"shot", shot},
        {"pixel", pixel},
        {"colour", colour},
        // As the close box and Alt+F4 ask it: through the system menu's command, which the
        // window may refuse (a question first), never a bare WM_CLOSE that skips it.
        {"close", [](const Command& c) { return post(c, WM_SYSCOMMAND, SC_CLOSE); }},
        {"minimize", [](const Command& c) { return post(c, WM_SYSCOMMAND, SC_MINIMIZE); }},
        {"sleep", sleep},
        {"xwindow", xwindow},
        {"hold", hold},
        {"release", release},
    };
    return t;
}

}  // namespace

// Rejects an unknown verb first, then an unknown option key, and only then calls the handler, so
// neither mistake touches a window. The set of keys is shared by all verbs: a new option must be
// added to it, or its command is refused before the handler sees it.
Answer run(const Command& cmd) {
    auto it = table().find(cmd.verb);
    if (it == table().end()) return fail("orden desconocida " + quoted(cmd.verb) + "; las órdenes son: " + verbs());
    // A misspelt key would leave a selector that any window matches.
    static const std::set<std::string> known = {"title", "wholetitle", "class", "in", "id", "child", "text", "wholetext",
                                                "nth", "hidden", "handle", "timeout", "x", "y", "file", "colour",
                                                "record"};
    for (const auto& [key, value] : cmd.options)
        if (!known.count(key)) return fail("clave desconocida " + quoted(key) + "=");
    return it->second(cmd);
}

std::string verbs() {
    std::string out;
    for (const auto& [name, handler] : table()) out += (out.empty() ? "" : " ") + name;
    return out;
}

}  // namespace guidriver
