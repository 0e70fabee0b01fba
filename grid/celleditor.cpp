// The grid's in-cell editor (celleditor.h): an EDIT pop-up whose window procedure is wrapped
// to hand the ending keys to the grid.
#include "grid/celleditor.h"

#include "source/classes/dispatch.h"
#include "source/classes/prelude.h"
#include "source/winapi/wintext.h"

#include <utility>

namespace win::grid {

namespace {

constexpr UINT kCancelLater = WM_APP + 0x51;   // posted on a focus loss: cancel once it is safe

// The one open editor of the program.
struct OpenEditor {
    HWND edit = nullptr;
    WNDPROC previous = nullptr;
    Value grid;
    bool rightLeftExit = false;
    bool closing = false;
};
OpenEditor& current() {
    static OpenEditor e;
    return e;
}

const rt::Selector kEditExit("EditExit");

bool endingKey(WPARAM key) {
    switch (key) {
        case VK_RETURN: case VK_ESCAPE: case VK_UP: case VK_DOWN: case VK_TAB: return true;
        case VK_LEFT: case VK_RIGHT: return current().rightLeftExit;
        default: return false;
    }
}

void sendExit(WPARAM key) {
    Value grid = current().grid;
    guarded([&] { return kEditExit(grid, {num(static_cast<int64_t>(key)), Value(), Value(), Value(), num(0)}); });
}

LRESULT CALLBACK editorProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    OpenEditor& e = current();
    WNDPROC previous = e.previous;
    switch (msg) {
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (endingKey(w)) {
                sendExit(w);
                return 0;
            }
            break;
        case WM_CHAR:
            if (w == VK_RETURN || w == VK_ESCAPE || w == VK_TAB) return 0;
            break;
        case WM_KILLFOCUS:
            if (!e.closing) PostMessageW(h, kCancelLater, 0, 0);
            break;
        case kCancelLater:
            if (!e.closing && GetFocus() != h) sendExit(VK_ESCAPE);
            return 0;
        default: break;
    }
    return CallWindowProcW(previous, h, msg, w, l);
}

}  // namespace

bool openEditor(const EditorRequest& request) {
    closeEditor();
    const RECT& r = request.screen;
    HWND h = CreateWindowExW(WS_EX_TOOLWINDOW, L"EDIT", wideFromAnsi(request.text).c_str(),
                             WS_POPUP | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             request.owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!h) return false;
    OpenEditor& e = current();
    e.edit = h;
    e.grid = request.grid;
    e.rightLeftExit = request.rightLeftExit;
    e.closing = false;
    if (request.font) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(request.font), FALSE);
    e.previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editorProc)));
    ShowWindow(h, SW_SHOW);
    SetFocus(h);
    SendMessageW(h, EM_SETSEL, 0, -1);
    if (request.typed) PostMessageW(h, WM_CHAR, request.typed, 1);
    return true;
}

bool editorOpen() { return current().edit != nullptr; }
bool editorOf(const Value& grid) { return editorOpen() && current().grid.isObject() && current().grid.identical(grid); }

std::string editorText() {
    HWND h = current().edit;
    if (!h) return std::string();
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
    return ansiFromWide(text);
}

bool editorRightLeftExit() { return current().rightLeftExit; }

void closeEditor() {
    OpenEditor& e = current();
    if (!e.edit) return;
    e.closing = true;
    HWND h = std::exchange(e.edit, nullptr);
    ShowWindow(h, SW_HIDE);
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(e.previous));
    DestroyWindow(h);
    e.grid = Value();
}

}  // namespace win::grid
