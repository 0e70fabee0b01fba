/*
 * Draws with the system's visual styles through entry points looked up at run time, and works out
 * whether the program counts as themed. The first call to binding() fills one table that later
 * calls share; the drawing functions test the pointer they need before using it. isThemeActive
 * loads the library for itself, outside that table, and decideThemed relies wholly on the probes
 * its caller supplies.
 */
#include "source/winapi/theme.h"

namespace win::theme {

namespace {

template <class F>
void bind(HMODULE lib, F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
}

Binding bindOnce() {
    Binding b;
    b.library = LoadLibraryW(L"UXTHEME.DLL");
    if (!b.library) return b;
    bind(b.library, b.isAppThemed, "IsAppThemed");
    bind(b.library, b.openThemeData, "OpenThemeData");
    bind(b.library, b.drawThemeBackground, "DrawThemeBackground");
    bind(b.library, b.drawThemeParentBackground, "DrawThemeParentBackground");
    bind(b.library, b.closeThemeData, "CloseThemeData");
    bind(b.library, b.drawThemeText, "DrawThemeText");
    bind(b.library, b.getThemeBackgroundContentRect, "GetThemeBackgroundContentRect");
    bind(b.library, b.setWindowTheme, "SetWindowTheme");
    bind(b.library, b.enableThemeDialogTexture, "EnableThemeDialogTexture");
    return b;
}

}  // namespace

const Binding& binding() {
    static const Binding b = bindOnce();
    return b;
}

bool isThemeActive() {
    HMODULE lib = LoadLibraryW(L"UxTheme.dll");
    if (!lib) return false;
    BOOL(WINAPI * active)() = nullptr;
    bind(lib, active, "IsThemeActive");
    // Asked before FreeLibrary, since `active` points into the library; the free gives back only
    // this function's own load.
    bool result = active && active();
    FreeLibrary(lib);
    return result;
}

Theme::Theme(HWND w, const wchar_t* cls) {
    const Binding& b = binding();
    // Opened only if it can also be closed, so the destructor needs to test nothing but the
    // handle.
    if (b.openThemeData && b.closeThemeData) handle_ = b.openThemeData(w, cls);
}

Theme::~Theme() {
    if (handle_) binding().closeThemeData(handle_);
}

bool Theme::background(HDC dc, int part, int state, const RECT& r) const {
    const Binding& b = binding();
    return handle_ && b.drawThemeBackground && SUCCEEDED(b.drawThemeBackground(handle_, dc, part, state, &r, nullptr));
}

bool Theme::text(HDC dc, int part, int state, const wchar_t* s, const RECT& r, DWORD format) const {
    const Binding& b = binding();
    // The length -1 means `s` must end in a zero.
    return handle_ && b.drawThemeText && SUCCEEDED(b.drawThemeText(handle_, dc, part, state, s, -1, format, 0, &r));
}

bool drawParentBackground(HWND w, HDC dc, const RECT& r) {
    const Binding& b = binding();
    return b.drawThemeParentBackground && SUCCEEDED(b.drawThemeParentBackground(w, dc, &r));
}

std::optional<bool> decideThemed(const ThemeProbes& probes) {
    // No answer differs from false here: the later probes have not run.
    if (!probes.bound()) return std::nullopt;
    return probes.manifestInResources() || probes.manifestInProgram() || probes.appThemed() || probes.manifestFile();
}

bool hasManifestResource(HMODULE module) {
    // The null test matters: FindResourceW would take a null module as the program's own file.
    return module && FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr;
}

}  // namespace win::theme
