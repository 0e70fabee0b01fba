// The visual-styles library, bound at run time so the program also runs where it is missing.
// The binding is tried once and kept (the library is never freed); an entry point that is not
// found stays null and whatever needs it draws nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace win::theme {

using HTHEME_ = HANDLE;

struct Binding {
    HMODULE library = nullptr;
    BOOL(WINAPI* isAppThemed)() = nullptr;
    HTHEME_(WINAPI* openThemeData)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* drawThemeBackground)(HTHEME_, HDC, int, int, const RECT*, const RECT*) = nullptr;
    HRESULT(WINAPI* drawThemeParentBackground)(HWND, HDC, const RECT*) = nullptr;
    HRESULT(WINAPI* closeThemeData)(HTHEME_) = nullptr;
    HRESULT(WINAPI* drawThemeText)(HTHEME_, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) = nullptr;
    HRESULT(WINAPI* getThemeBackgroundContentRect)(HTHEME_, HDC, int, int, const RECT*, RECT*) = nullptr;
    HRESULT(WINAPI* setWindowTheme)(HWND, LPCWSTR, LPCWSTR) = nullptr;
    HRESULT(WINAPI* enableThemeDialogTexture)(HWND, DWORD) = nullptr;
};

// Binds on the first call.
const Binding& binding();

// IsThemeActive of a library loaded and freed for this one question; false when missing.
bool isThemeActive();

// A theme class opened on a window for a scope; empty when the entry points are missing or
// the class has no theme.
class Theme {
public:
    Theme(HWND w, const wchar_t* cls);
    ~Theme();
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }

    // Each does nothing (false) when its entry point is missing.
    bool background(HDC dc, int part, int state, const RECT& r) const;
    bool text(HDC dc, int part, int state, const wchar_t* s, const RECT& r, DWORD format) const;

private:
    HTHEME_ handle_ = nullptr;
};

// DrawThemeParentBackground over r; false when missing.
bool drawParentBackground(HWND w, HDC dc, const RECT& r);

// Whether the program is themed, asking in this order: is IsAppThemed bound (when not, no
// answer: the caller asks again next time), a manifest resource in the resource module, one
// in the program's module, IsAppThemed itself, and last a "<program>.Manifest" file.
struct ThemeProbes {
    std::function<bool()> bound, manifestInResources, manifestInProgram, appThemed, manifestFile;
};
std::optional<bool> decideThemed(const ThemeProbes& probes);

// A manifest resource (type 24, id 1) in the module.
bool hasManifestResource(HMODULE module);

}  // namespace win::theme
