// REGISTERCLASS, CREATEWINDOW, GETERRMSG, GETINSTANCE, GETCLASSINFO, WNDCENTER, the focus and the
// active window. Window texts and messages are in messagefuncs.cpp.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/core/core.h"
#include "source/core/windowfuncs.h"

namespace win {

using rt::lib::textOr;

namespace {

// REGISTERCLASS(cClass, nStyle, nClsExtra, nWndExtra, hInstance, hCursor, hBrush, cMenuName, nWndProc, hIcon)
rt::Value fnRegisterClass(rt::Frame& f) {
    // Only unpacks the arguments. The defaults for a null instance, brush or procedure are applied
    // in registerWindowClass, so scripts and C++ callers get the same ones.
    WindowClass wc;
    wc.name = textOr(f, 1);
    wc.style = static_cast<UINT>(f.arg(2).asInt64());
    wc.classExtra = static_cast<int>(f.arg(3).asInt64());
    wc.windowExtra = static_cast<int>(f.arg(4).asInt64());
    wc.instance = toHandle<HINSTANCE>(f.arg(5));
    wc.cursor = toHandle<HCURSOR>(f.arg(6));
    wc.background = toHandle<HBRUSH>(f.arg(7));
    wc.menuName = textOr(f, 8);
    // The script carries the procedure's address as a handle; uintptr_t keeps the full pointer
    // width on the way to WNDPROC.
    wc.procedure = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(f.arg(9).asHandle()));
    wc.icon = toHandle<HICON>(f.arg(10));
    return rt::Value::logical(registerWindowClass(wc));
}

// CREATEWINDOW(cClass, cTitle, nStyle, nLeft, nTop, nWidth, nHeight, hWndParent, nId, cParam)
rt::Value fnCreateWindow(rt::Frame& f) {
    // Must be a named local: place keeps a pointer to it until createWindow returns.
    const std::string param = textOr(f, 10);
    // The creation data depends on the number of arguments, not on their content: ten arguments
    // give a pointer even for an empty text, nine give null.
    WindowPlace place{.style = static_cast<DWORD>(f.arg(3).asInt64()),
                      .left = static_cast<int>(f.arg(4).asInt64()),
                      .top = static_cast<int>(f.arg(5).asInt64()),
                      .width = static_cast<int>(f.arg(6).asInt64()),
                      .height = static_cast<int>(f.arg(7).asInt64()),
                      .parent = toHwnd(f.arg(8)),
                      .id = f.arg(9).asInt64(),
                      .createParam = f.count() >= 10 ? &param : nullptr};
    return handleValue(createWindow(textOr(f, 1), textOr(f, 2), place));
}

// Reads the calling thread's last error, so call it straight after the failure; another system
// call in between can replace the code.
rt::Value fnGetErrMsg(rt::Frame&) { return rt::Value::string(systemErrorText(GetLastError())); }

rt::Value fnGetInstance(rt::Frame&) { return handleValue(programInstance()); }

// GETCLASSINFO(hInstance, cClass): {style, procedure, class extra, window extra, instance,
// icon, cursor, brush, menu name, class name}; nil when the class is not registered.
rt::Value fnGetClassInfo(rt::Frame& f) {
    std::wstring cls = wideFromAnsi(textOr(f, 2));
    WNDCLASSW wc{};
    if (!GetClassInfoW(toHandle<HINSTANCE>(f.arg(1)), cls.c_str(), &wc)) return rt::Value();
    // A class may name its menu by a resource number packed into the pointer. Reading that as text
    // would be an invalid access, so a number, such as MAKEINTRESOURCE(101), answers an empty
    // name.
    bool menuIsName = wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName);
    // The last element is the caller's own second argument handed back, not a name read from wc.
    return rt::Value::array({rt::Value::integer(wc.style), handleValue(wc.lpfnWndProc), rt::Value::integer(wc.cbClsExtra),
                             rt::Value::integer(wc.cbWndExtra), handleValue(wc.hInstance), handleValue(wc.hIcon),
                             handleValue(wc.hCursor), handleValue(wc.hbrBackground),
                             rt::Value::string(menuIsName ? ansiFromWide(wc.lpszMenuName) : std::string()), f.arg(2)});
}

rt::Value fnWndCenter(rt::Frame& f) {
    centerWindow(toHwnd(f.arg(1)), toHwnd(f.arg(2)));
    return rt::Value();
}

// The system answers for the calling thread only: a window of another thread gives null, here and
// in fnGetFocus.
rt::Value fnGetActiveWindow(rt::Frame&) { return handleValue(GetActiveWindow()); }

rt::Value fnGetFocus(rt::Frame&) { return handleValue(GetFocus()); }

// Answers the window that had the focus before. SetFocus(nullptr) would take the focus away
// altogether, so a null or dead handle is stopped by IsWindow and leaves the focus where it was.
rt::Value fnSetFocus(rt::Frame& f) {
    HWND h = toHwnd(f.arg(1));
    return handleValue(IsWindow(h) ? SetFocus(h) : nullptr);
}

rt::Value fnIsWindow(rt::Frame& f) { return rt::Value::logical(IsWindow(toHwnd(f.arg(1))) != 0); }

}  // namespace

bool registerWindowClass(const WindowClass& c) {
    // wc holds bare pointers into these two strings, so they must live until RegisterClassW has
    // returned.
    std::wstring name = wideFromAnsi(c.name), menu = wideFromAnsi(c.menuName);
    WNDCLASSW wc{};
    wc.lpszClassName = name.c_str();
    wc.style = c.style;
    wc.cbClsExtra = c.classExtra;
    wc.cbWndExtra = c.windowExtra;
    // createWindow passes programInstance() when it makes a window, so a class registered with the
    // default is found there.
    wc.hInstance = c.instance ? c.instance : programInstance();
    wc.hCursor = c.cursor;
    // A system colour may stand in for a brush as its index plus one, which keeps index 0 apart
    // from null; COLOR_WINDOW is 5, so the value is 6.
    wc.hbrBackground = c.background ? c.background : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = menu.empty() ? nullptr : menu.c_str();
    wc.lpfnWndProc = c.procedure ? c.procedure : DefWindowProcW;
    wc.hIcon = c.icon;
    // Also false when this instance has already registered a class of that name; the earlier class
    // stays as it was.
    return RegisterClassW(&wc) != 0;
}

HWND createWindow(std::string_view className, std::string_view title, const WindowPlace& p) {
    std::wstring cls = wideFromAnsi(className), caption = wideFromAnsi(title);
    // The creation data is the text's bytes, as the caller holds them for the call.
    std::string param = p.createParam ? *p.createParam : std::string();
    // WM_CREATE arrives inside CreateWindowExW, while the local copy is alive. A window procedure
    // that needs the text later must copy it, as the pointer dies on return.
    void* create = p.createParam ? static_cast<void*>(param.data()) : nullptr;
    return CreateWindowExW(0, cls.c_str(), caption.c_str(), p.style, p.left, p.top, p.width, p.height, p.parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(p.id)), programInstance(), create);
}

void registerWindowFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"REGISTERCLASS", fnRegisterClass}, {"CREATEWINDOW", fnCreateWindow}, {"GETERRMSG", fnGetErrMsg},
        {"GETINSTANCE", fnGetInstance}, {"GETCLASSINFO", fnGetClassInfo}, {"WNDCENTER", fnWndCenter},
        {"GETACTIVEWINDOW", fnGetActiveWindow}, {"GETFOCUS", fnGetFocus}, {"SETFOCUS", fnSetFocus},
        {"ISWINDOW", fnIsWindow},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
