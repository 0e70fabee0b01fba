// Painting brackets, the caret, mouse capture and tracking, the keyboard (GETKEYSTATE,
// ___KEYBOARD), list-box items and the time picker, by window handle.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/messageloop.h"
#include "source/base/gdiargs.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;
using rt::lib::intOr;

namespace {

using args::arg;

// BEGINPAINT(hWnd, @cPS): the PAINTSTRUCT, at its native size, kept in cPS as text.
Value fnBeginPaint(Frame& f) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwndArg(f), &ps);
    f.setRef(2, Value::string(std::string_view(reinterpret_cast<const char*>(&ps), sizeof ps)));
    return handleValue(dc);
}

// ENDPAINT(hWnd, cPS): only a structure that BEGINPAINT gave.
Value fnEndPaint(Frame& f) {
    const Value& ps = f.arg(2);
    if (!ps.isString() || ps.strLen() != sizeof(PAINTSTRUCT)) return Value::logical(false);
    PAINTSTRUCT p{};
    std::memcpy(&p, ps.str().data(), sizeof p);
    return logicalOf(EndPaint(hwndArg(f), &p));
}

Value fnCreateCaret(Frame& f) {
    return logicalOf(CreateCaret(hwndArg(f), toHandle<HBITMAP>(f.arg(2)), arg(f, 3), arg(f, 4)));
}
Value fnShowCaret(Frame& f) { return logicalOf(ShowCaret(hwndArg(f))); }
Value fnHideCaret(Frame& f) { return logicalOf(HideCaret(hwndArg(f))); }
Value fnDestroyCaret(Frame&) { return logicalOf(DestroyCaret()); }
Value fnSetCapture(Frame& f) { return handleValue(SetCapture(hwndArg(f))); }
Value fnGetCapture(Frame&) { return handleValue(GetCapture()); }
Value fnReleaseCapture(Frame&) { return logicalOf(ReleaseCapture()); }

// TRACKMOUSEEVENT(hWnd, nFlags): leave or hover notification, the record at its native size.
Value fnTrackMouseEvent(Frame& f) {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = static_cast<DWORD>(intOr(f, 2, 0));
    t.hwndTrack = hwndArg(f);
    t.dwHoverTime = 0;
    return logicalOf(TrackMouseEvent(&t));
}

Value fnGetKeyState(Frame& f) { return Value::logical(GetKeyState(arg(f, 1)) < 0); }
Value fnGetAsyncKey(Frame& f) { return Value::logical((GetAsyncKeyState(arg(f, 1)) & 0xFF00) != 0); }
Value fnGetKeyToggle(Frame& f) { return Value::logical(GetKeyState(arg(f, 1)) != 0); }

void keyEvent(BYTE vk, bool up) {
    keybd_event(vk, static_cast<BYTE>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), up ? KEYEVENTF_KEYUP : 0, 0);
}

// A character the keyboard layout has no key for goes as the character itself.
void typeUnicode(wchar_t c) {
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wScan = c;
        in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, in, sizeof(INPUT));
}

// ___KEYBOARD(cText): types the text into the focused window. Each character is pressed on the
// key the keyboard layout gives it, with the shift keys it needs ("." and "-" are their own
// keys, not Delete and Insert); the loop is let through after each one.
Value fnKeyboard(Frame& f) {
    static constexpr struct {
        int bit;
        BYTE vk;
    } kShifts[] = {{1, VK_SHIFT}, {2, VK_CONTROL}, {4, VK_MENU}};
    for (wchar_t c : wideFromAnsi(rt::lib::textOr(f, 1))) {
        SHORT scan = VkKeyScanW(c);
        if (scan == -1) {
            typeUnicode(c);
        } else {
            BYTE vk = LOBYTE(scan), shifts = HIBYTE(scan);
            for (const auto& s : kShifts)
                if (shifts & s.bit) keyEvent(s.vk, false);
            keyEvent(vk, false);
            keyEvent(vk, true);
            for (const auto& s : kShifts)
                if (shifts & s.bit) keyEvent(s.vk, true);
        }
        sysRefresh();
    }
    return Value();
}

// LBXGETITEM(hWnd, nItem): the text of item nItem (1-based); "" when there is none.
Value fnLbxGetItem(Frame& f) {
    WPARAM i = static_cast<WPARAM>(intOr(f, 2, 0) - 1);
    LRESULT len = SendMessageW(hwndArg(f), LB_GETTEXTLEN, i, 0);
    if (len == LB_ERR || len <= 0) return Value::string("");
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    LRESULT got = SendMessageW(hwndArg(f), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
    return Value::string(ansiFromWide(text));
}

// LBXGETSELITEMS(hWnd): the 1-based positions of the selected items (a single-selection list
// answers its one selection).
Value fnLbxGetSelItems(Frame& f) {
    HWND h = hwndArg(f);
    Value result = Value::array();
    LRESULT count = SendMessageW(h, LB_GETSELCOUNT, 0, 0);
    if (count == LB_ERR) {
        LRESULT sel = SendMessageW(h, LB_GETCURSEL, 0, 0);
        if (sel != LB_ERR) result.arr()->items.push_back(Value::integer(sel + 1));
        return result;
    }
    std::vector<int> items(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0) count = SendMessageW(h, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items.data()));
    for (LRESULT i = 0; i < count && i < static_cast<LRESULT>(items.size()); ++i)
        result.arr()->items.push_back(Value::integer(items[static_cast<size_t>(i)] + 1));
    return result;
}

// SETTIMEPICK(hWnd, nYear, nMonth, nDay, nHour, nMinute, nSecond, nFlag)
Value fnSetTimePick(Frame& f) {
    SYSTEMTIME t{};
    WORD* fields[] = {&t.wYear, &t.wMonth, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond};
    for (int i = 0; i < 6; ++i) *fields[i] = static_cast<WORD>(intOr(f, i + 2, 0));
    return Value::integer(SendMessageW(hwndArg(f), DTM_SETSYSTEMTIME, static_cast<WPARAM>(intOr(f, 8, GDT_VALID)),
                                       reinterpret_cast<LPARAM>(&t)));
}

// GETTIMEPICK(hWnd): "hhmmss".
Value fnGetTimePick(Frame& f) {
    SYSTEMTIME t{};
    SendMessageW(hwndArg(f), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
    char text[16];
    std::snprintf(text, sizeof text, "%02i%02i%02i", t.wHour, t.wMinute, t.wSecond);
    return Value::string(text);
}

}  // namespace

void registerInputFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"BEGINPAINT", fnBeginPaint}, {"ENDPAINT", fnEndPaint}, {"CREATECARET", fnCreateCaret},
        {"SHOWCARET", fnShowCaret}, {"HIDECARET", fnHideCaret}, {"DESTROYCARET", fnDestroyCaret},
        {"SETCAPTURE", fnSetCapture}, {"GETCAPTURE", fnGetCapture}, {"RELEASECAPTURE", fnReleaseCapture},
        {"TRACKMOUSEEVENT", fnTrackMouseEvent}, {"GETKEYSTATE", fnGetKeyState}, {"GETASYNCKEY", fnGetAsyncKey},
        {"GETKEYTOGGLE", fnGetKeyToggle}, {"___KEYBOARD", fnKeyboard}, {"LBXGETITEM", fnLbxGetItem},
        {"LBXGETSELITEMS", fnLbxGetSelItems}, {"SETTIMEPICK", fnSetTimePick}, {"GETTIMEPICK", fnGetTimePick},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
