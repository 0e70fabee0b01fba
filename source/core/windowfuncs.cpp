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

namespace win {

using rt::lib::textOr;

namespace {

// REGISTERCLASS(cClass, nStyle, nClsExtra, nWndExtra, hInstance, hCursor, hBrush, cMenuName, nWndProc, hIcon)
rt::Value fnRegisterClass(rt::Frame& f) {
    std::wstring name = wideFromAnsi(textOr(f, 1)), menu = wideFromAnsi(textOr(f, 8));
    WNDCLASSW wc{};
    wc.lpszClassName = name.c_str();
    wc.style = static_cast<UINT>(f.arg(2).asInt64());
    wc.cbClsExtra = static_cast<int>(f.arg(3).asInt64());
    wc.cbWndExtra = static_cast<int>(f.arg(4).asInt64());
    wc.hInstance = f.arg(5).asInt64() ? toHandle<HINSTANCE>(f.arg(5)) : programInstance();
    wc.hCursor = toHandle<HCURSOR>(f.arg(6));
    wc.hbrBackground = f.arg(7).asInt64() ? toHandle<HBRUSH>(f.arg(7)) : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = menu.empty() ? nullptr : menu.c_str();
    wc.lpfnWndProc = f.arg(9).asInt64() ? reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(f.arg(9).asHandle())) : DefWindowProcW;
    wc.hIcon = toHandle<HICON>(f.arg(10));
    return rt::Value::logical(RegisterClassW(&wc) != 0);
}

// CREATEWINDOW(cClass, cTitle, nStyle, nLeft, nTop, nWidth, nHeight, hWndParent, nId, cParam)
rt::Value fnCreateWindow(rt::Frame& f) {
    std::wstring cls = wideFromAnsi(textOr(f, 1)), title = wideFromAnsi(textOr(f, 2));
    std::string param = textOr(f, 10);
    void* create = f.count() >= 10 ? static_cast<void*>(param.data()) : nullptr;
    HWND h = CreateWindowExW(0, cls.c_str(), title.c_str(), static_cast<DWORD>(f.arg(3).asInt64()),
                             static_cast<int>(f.arg(4).asInt64()), static_cast<int>(f.arg(5).asInt64()),
                             static_cast<int>(f.arg(6).asInt64()), static_cast<int>(f.arg(7).asInt64()),
                             toHwnd(f.arg(8)), reinterpret_cast<HMENU>(static_cast<uintptr_t>(f.arg(9).asInt64())),
                             programInstance(), create);
    return handleValue(h);
}

rt::Value fnGetErrMsg(rt::Frame&) { return rt::Value::string(systemErrorText(GetLastError())); }

rt::Value fnGetInstance(rt::Frame&) { return handleValue(programInstance()); }

// GETCLASSINFO(hInstance, cClass): {style, procedure, class extra, window extra, instance,
// icon, cursor, brush, menu name, class name}; nil when the class is not registered.
rt::Value fnGetClassInfo(rt::Frame& f) {
    std::wstring cls = wideFromAnsi(textOr(f, 2));
    WNDCLASSW wc{};
    if (!GetClassInfoW(toHandle<HINSTANCE>(f.arg(1)), cls.c_str(), &wc)) return rt::Value();
    bool menuIsName = wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName);
    return rt::Value::array({rt::Value::integer(wc.style), handleValue(wc.lpfnWndProc), rt::Value::integer(wc.cbClsExtra),
                             rt::Value::integer(wc.cbWndExtra), handleValue(wc.hInstance), handleValue(wc.hIcon),
                             handleValue(wc.hCursor), handleValue(wc.hbrBackground),
                             rt::Value::string(menuIsName ? ansiFromWide(wc.lpszMenuName) : std::string()), f.arg(2)});
}

rt::Value fnWndCenter(rt::Frame& f) {
    centerWindow(toHwnd(f.arg(1)), toHwnd(f.arg(2)));
    return rt::Value();
}

rt::Value fnGetActiveWindow(rt::Frame&) { return handleValue(GetActiveWindow()); }

rt::Value fnGetFocus(rt::Frame&) { return handleValue(GetFocus()); }

rt::Value fnSetFocus(rt::Frame& f) {
    HWND h = toHwnd(f.arg(1));
    return handleValue(IsWindow(h) ? SetFocus(h) : nullptr);
}

rt::Value fnIsWindow(rt::Frame& f) { return rt::Value::logical(IsWindow(toHwnd(f.arg(1))) != 0); }

}  // namespace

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
