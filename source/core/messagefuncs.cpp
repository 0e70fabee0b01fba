// Window texts, messages, coordinates and the small system wrappers: GETWINDOWTEXT,
// SETWINDOWTEXT, SENDMESSAGE, POSTMESSAGE, CLIENTTOSCREEN, GETSYSMETRICS, SNDPLAYSOUND, ...
#include <windows.h>
#include <mmsystem.h>

#include <memory>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/corestate.h"
#include "source/base/gdiargs.h"
#include "source/base/restrack.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"
#include "source/core/windowfuncs.h"
#include "source/graphics/textmeasure.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;
using rt::lib::textOr;

namespace {

using args::arg;

Value fnGetDesktopWindow(Frame&) { return handleValue(GetDesktopWindow()); }
Value fnGetWindow(Frame& f) { return handleValue(GetWindow(hwndArg(f), static_cast<UINT>(arg(f, 2)))); }
Value fnGetWindowThreadProcessId(Frame& f) { return Value::integer(GetWindowThreadProcessId(hwndArg(f), nullptr)); }

// GETWINDOWTEXT(hWnd): "" for no window or no text.
Value fnGetWindowText(Frame& f) { return Value::string(textOfWindow(hwndArg(f))); }

Value fnGetWinTxtLenght(Frame& f) { return Value::integer(GetWindowTextLengthW(hwndArg(f))); }

// SETWINDOWTEXT(hWnd, cText): a cText that is not text sets "".
Value fnSetWindowText(Frame& f) {
    HWND h = hwndArg(f);
    if (IsWindow(h)) SetWindowTextW(h, wideFromAnsi(textOr(f, 2)).c_str());
    return Value();
}

// MGETCREATE(cClass, cText, nStyle, nX, nY, nWidth, nHeight, hWndParent, nId, cParam, nExStyle)
Value fnMGetCreate(Frame& f) {
    std::wstring cls = wideFromAnsi(textOr(f, 1)), text = wideFromAnsi(textOr(f, 2));
    std::string param = textOr(f, 10);
    HWND h = CreateWindowExW(static_cast<DWORD>(intOr(f, 11, 0)), cls.c_str(), text.c_str(), static_cast<DWORD>(intOr(f, 3, 0)),
                             arg(f, 4), arg(f, 5), arg(f, 6), arg(f, 7), hwndArg(f, 8),
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(intOr(f, 9, 0))), programInstance(),
                             f.arg(10).isString() ? param.data() : nullptr);
    return handleValue(h);
}

// MGETLINE(hWnd, nLine): the 1-based line, at most 255 characters.
Value fnMGetLine(Frame& f) { return Value::string(editLine(hwndArg(f), intOr(f, 2, 1))); }

Value fnMGetReplace(Frame& f) {
    std::wstring text = wideFromAnsi(textOr(f, 2));
    SendMessageW(hwndArg(f), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    return Value();
}

// GETTEXTHEIGHT(hWnd, hDC): the character height of the font in hDC, or in the window's own
// context (the active window's when hWnd is 0).
Value fnGetTextHeight(Frame& f) { return Value::integer(screenTextHeight(hwndArg(f), toHandle<HDC>(f.arg(2)))); }

// A text lParam travels as a private zero-ended copy; other values as numbers.
std::unique_ptr<std::string> textCopy(const Value& v) {
    return v.isString() ? std::make_unique<std::string>(v.str()) : nullptr;
}

LPARAM lparamOf(const Value& v, const std::string* copy) {
    return copy ? reinterpret_cast<LPARAM>(copy->c_str()) : static_cast<LPARAM>(v.asHandle());
}

constexpr UINT kMsgReleaseText = WM_APP + 0x3F1;

LRESULT CALLBACK releaseProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == kMsgReleaseText) {
        delete reinterpret_cast<std::string*>(w);
        return 0;
    }
    return DefWindowProcW(h, msg, w, l);
}

HWND releaseWindow() {
    HWND& h = coreState().textReleaseWindow;
    if (h && IsWindow(h)) return h;
    WNDCLASSW wc{};
    wc.lpfnWndProc = releaseProc;
    wc.hInstance = programInstance();
    wc.lpszClassName = L"NominaTextRelease";
    WNDCLASSW existing{};
    if (!GetClassInfoW(wc.hInstance, wc.lpszClassName, &existing)) RegisterClassW(&wc);
    h = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return h;
}

// SENDMESSAGE(hWnd, nMsg, nWParam, nLParam or cLParam): 0 without sending when hWnd is neither a
// window nor -1; the broadcast waits on no hung program. A text goes as its bytes, which the
// system converts for the messages it knows to carry text.
Value fnSendMessage(Frame& f) {
    HWND h = hwndArg(f);
    bool broadcast = f.arg(1).isNumber() && f.arg(1).asInt64() == -1;
    if (!broadcast && !IsWindow(h)) return Value::integer(0);
    UINT msg = static_cast<UINT>(intOr(f, 2, 0));
    WPARAM w = static_cast<WPARAM>(f.arg(3).asHandle());
    std::unique_ptr<std::string> copy = textCopy(f.arg(4));
    LPARAM l = lparamOf(f.arg(4), copy.get());
    if (broadcast) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(HWND_BROADCAST, msg, w, l, SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &result);
        return Value::integer(static_cast<int64_t>(result));
    }
    return Value::integer(copy ? SendMessageA(h, msg, w, l) : SendMessageW(h, msg, w, l));
}

// POSTMESSAGE(hWnd, nMsg, nWParam, nLParam or cLParam): 0 for a non-window. A posted text copy
// lives until the message is handled: its release is posted right behind it on this thread.
Value fnPostMessage(Frame& f) {
    HWND h = hwndArg(f);
    if (!IsWindow(h)) return Value::integer(0);
    std::unique_ptr<std::string> copy = textCopy(f.arg(4));
    LPARAM l = lparamOf(f.arg(4), copy.get());
    UINT msg = static_cast<UINT>(intOr(f, 2, 0));
    BOOL ok = copy ? PostMessageA(h, msg, static_cast<WPARAM>(f.arg(3).asHandle()), l)
                   : PostMessageW(h, msg, static_cast<WPARAM>(f.arg(3).asHandle()), l);
    if (ok && copy) {
        HWND release = releaseWindow();
        if (release && PostMessageW(release, kMsgReleaseText, reinterpret_cast<WPARAM>(copy.get()), 0)) copy.release();
    }
    return Value::integer(ok ? 1 : 0);
}

// SENDWIDESTRINGMESSAGE(hWnd, nMsg, lWParam, cText): the text as UTF-16.
Value fnSendWideStringMessage(Frame& f) {
    std::wstring text = wideFromAnsi(textOr(f, 4));
    const Value& w = f.arg(3);
    WPARAM wp = w.isLogical() ? (w.asLogical() ? 1 : 0) : static_cast<WPARAM>(w.asHandle());
    return Value::integer(
        SendMessageW(hwndArg(f), static_cast<UINT>(intOr(f, 2, 0)), wp, reinterpret_cast<LPARAM>(text.c_str())));
}

// CLIENTTOSCREEN / SCREENTOCLIENT(hWnd, aPoint): {nRow, nCol} converted, also written back
// into the array passed.
template <BOOL(WINAPI* Convert)(HWND, LPPOINT)>
Value convertPoint(Frame& f) {
    rt::ArrayData* a = f.arg(2).arr();
    if (!a || a->size() < 2) return Value();
    POINT p{static_cast<LONG>(a->items[1].deref().asInt64()), static_cast<LONG>(a->items[0].deref().asInt64())};
    Convert(hwndArg(f), &p);
    a->items[0] = Value::integer(p.y);
    a->items[1] = Value::integer(p.x);
    return Value::array({Value::integer(p.y), Value::integer(p.x)});
}

Value fnSelectObject(Frame& f) { return handleValue(gdi::selectObject(toHandle<HDC>(f.arg(1)), toHandle<HGDIOBJ>(f.arg(2)))); }
Value fnSetMapMode(Frame& f) { return Value::integer(SetMapMode(toHandle<HDC>(f.arg(1)), arg(f, 2))); }
Value fnSetHandleCount(Frame& f) { return Value::integer(arg(f, 1)); }   // every handle count is enough here
Value fnGetSysMetrics(Frame& f) { return Value::integer(GetSystemMetrics(arg(f, 1))); }

// CREATEELLIPTICRGNINDIRECT({nTop, nLeft, nBottom, nRight}): tracked as "REGION".
Value fnCreateEllipticRgnIndirect(Frame& f) {
    const rt::ArrayData* a = f.arg(1).arr();
    auto at = [&](size_t i) { return a && i < a->size() ? static_cast<LONG>(a->items[i].deref().asInt64()) : 0; };
    RECT r{at(1), at(0), at(3), at(2)};
    HRGN rgn = CreateEllipticRgnIndirect(&r);
    if (rgn) trackResource(reinterpret_cast<uintptr_t>(rgn), "REGION");
    return handleValue(rgn);
}

// SNDPLAYSOUND(cSound or nSound, nFlags = 1): a name or file, asynchronous by default; a number
// is a sound image in memory, so it is played only with SND_MEMORY.
Value fnSndPlaySound(Frame& f) {
    UINT flags = static_cast<UINT>(intOr(f, 2, SND_ASYNC));
    if (f.arg(1).isString()) {
        std::wstring sound = wideFromAnsi(f.arg(1).str());
        return Value::logical(sndPlaySoundW(sound.c_str(), flags) != 0);
    }
    if (!(flags & SND_MEMORY) || !f.arg(1).asHandle()) return Value::logical(false);
    return Value::logical(sndPlaySoundW(toHandle<LPCWSTR>(f.arg(1)), flags) != 0);
}

Value fnGlobalFree(Frame& f) {
    HGLOBAL h = toHandle<HGLOBAL>(f.arg(1));
    return Value::logical(h && GlobalFree(h) == nullptr);
}

}  // namespace

std::string textOfWindow(HWND h) { return IsWindow(h) ? windowText(h) : std::string(); }

std::string editLine(HWND edit, int64_t number) {
    wchar_t line[256] = {};
    line[0] = 255;   // EM_GETLINE reads the buffer's size from its first word
    LRESULT n = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(number - 1), reinterpret_cast<LPARAM>(line));
    return ansiFromWide(std::wstring_view(line, n > 0 && n <= 255 ? static_cast<size_t>(n) : 0));
}

void registerMessageFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETDESKTOPWINDOW", fnGetDesktopWindow}, {"GETWINDOW", fnGetWindow},
        {"GETWINDOWTHREADPROCESSID", fnGetWindowThreadProcessId}, {"GETWINDOWTEXT", fnGetWindowText},
        {"GETWINTXTLENGHT", fnGetWinTxtLenght}, {"SETWINDOWTEXT", fnSetWindowText}, {"MGETCREATE", fnMGetCreate},
        {"MGETLINE", fnMGetLine}, {"MGETREPLACE", fnMGetReplace}, {"GETTEXTHEIGHT", fnGetTextHeight},
        {"SENDMESSAGE", fnSendMessage}, {"POSTMESSAGE", fnPostMessage},
        {"SENDWIDESTRINGMESSAGE", fnSendWideStringMessage}, {"CLIENTTOSCREEN", convertPoint<ClientToScreen>},
        {"SCREENTOCLIENT", convertPoint<ScreenToClient>}, {"SELECTOBJECT", fnSelectObject},
        {"SETMAPMODE", fnSetMapMode}, {"SETHANDLECOUNT", fnSetHandleCount}, {"GETSYSMETRICS", fnGetSysMetrics},
        {"CREATEELLIPTICRGNINDIRECT", fnCreateEllipticRgnIndirect}, {"SNDPLAYSOUND", fnSndPlaySound},
        {"GLOBALFREE", fnGlobalFree},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
