// The program's instance, the system's error texts, window centring and the Windows version.
#include "source/winapi/winfuncs.h"

#include "runtime/lib/winversion.h"
#include "source/winapi/wintext.h"

namespace win {

HINSTANCE programInstance() {
    static HINSTANCE own = GetModuleHandleW(nullptr);
    return own;
}

std::string systemErrorText(DWORD code) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return ansiFromWide(text);
}

POINT centredCorner(SIZE size, HWND over) {
    RECT o{};
    // Over the whole desktop, not its work area, when there is no window to centre over.
    GetWindowRect(over && IsWindow(over) ? over : GetDesktopWindow(), &o);
    // Each half truncated on its own, so odd sizes land where the library always put them.
    return {o.left + (o.right - o.left) / 2 - size.cx / 2, o.top + (o.bottom - o.top) / 2 - size.cy / 2};
}

void centerWindow(HWND h, HWND over) {
    RECT r{};
    GetWindowRect(h, &r);
    auto [x, y] = centredCorner({r.right - r.left, r.bottom - r.top}, over);
    // A child is placed in its parent's client coordinates.
    if (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) {
        POINT p{x, y};
        ScreenToClient(GetParent(h), &p);
        x = p.x;
        y = p.y;
    }
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string windowsVersionText() {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    if (!GetVersionExA(&v)) return "";
    return rt::windowsVersionName(v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion);
}

}  // namespace win
