// Every dialog shows its whole title: the templates of the resource library and the dialogs
// built in code are at least as wide as their title in the caption font, beside the caption's
// buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "tests/gui/harness.h"
#include "source/winapi/gdi.h"

namespace dialogtitles_test {

using namespace guitest;

// The caption's room for its text: the window's width less its frame, the close button and a
// small icon's place.
int captionRoom(HWND dlg) {
    RECT w{};
    GetWindowRect(dlg, &w);
    RECT c{};
    GetClientRect(dlg, &c);
    int frame = (w.right - w.left) - (c.right - c.left);
    return (w.right - w.left) - frame - GetSystemMetrics(SM_CXSIZE) - GetSystemMetrics(SM_CXSMICON) - 4;
}

// The title's width in the caption font.
int titleWidth(HWND dlg) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const win::gdi::Font font(CreateFontIndirectW(&metrics.lfCaptionFont));
    const win::gdi::DeviceContext dc = win::gdi::DeviceContext::ofWindow(dlg);
    const win::gdi::Selection inCaptionFont(dc.get(), font.get());
    wchar_t title[512]{};
    int n = GetWindowTextW(dlg, title, 512);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), title, n, &size);
    return size.cx;
}

// A template's header alone (no controls, hidden), DWORD-aligned: what the title's width
// depends on is the dialog's size and font, not its controls. Empty for a template without a
// caption (the pages of tabs).
std::vector<DWORD> headerOnly(const void* resource, DWORD bytes) {
    const auto* words = static_cast<const WORD*>(resource);
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    DWORD style = 0;
    WORD* count = nullptr;
    std::vector<DWORD> copy(bytes / sizeof(DWORD) + 1);
    std::memcpy(copy.data(), resource, bytes);
    auto* out = reinterpret_cast<WORD*>(copy.data());
    if (extended) {
        std::memcpy(&style, words + 6, sizeof style);
        count = out + 8;
    } else {
        std::memcpy(&style, words, sizeof style);
        count = out + 4;
    }
    if ((style & WS_CAPTION) != WS_CAPTION) return {};
    *count = 0;
    DWORD hidden = style & ~WS_VISIBLE;
    std::memcpy(out + (extended ? 6 : 0), &hidden, sizeof hidden);
    return copy;
}

INT_PTR CALLBACK silentProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) {
    auto* names = reinterpret_cast<std::vector<std::wstring>*>(list);
    names->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

TEST(DialogTitles, EveryTemplateOfTheResourceLibraryIsAsWideAsItsTitle) {
    HMODULE rorer = LoadLibraryExW(L"RORER.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(rorer, nullptr);
    std::vector<std::wstring> names;
    EnumResourceNamesW(rorer, RT_DIALOG, collectName, reinterpret_cast<LONG_PTR>(&names));
    ASSERT_GT(names.size(), 40u);
    int measured = 0;
    for (const std::wstring& name : names) {
        LPCWSTR id = name[0] == L'#' ? MAKEINTRESOURCEW(std::stoi(name.substr(1))) : name.c_str();
        HRSRC found = FindResourceW(rorer, id, RT_DIALOG);
        ASSERT_NE(found, nullptr);
        std::vector<DWORD> header = headerOnly(LockResource(LoadResource(rorer, found)), SizeofResource(rorer, found));
        if (header.empty()) continue;
        HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                              reinterpret_cast<LPCDLGTEMPLATEW>(header.data()), nullptr, silentProc, 0);
        ASSERT_NE(dlg, nullptr) << std::string(name.begin(), name.end());
        EXPECT_LE(titleWidth(dlg), captionRoom(dlg)) << std::string(name.begin(), name.end());
        DestroyWindow(dlg);
        ++measured;
    }
    EXPECT_GT(measured, 30);
    FreeLibrary(rorer);
}

TEST(DialogTitles, TheDateRangeDialogIsAsWideAsItsLongestTitle) {
    auto previous = app::ui::installPort(app::winport::makeWindowPort());
    for (const char* title : {rt::uiText<u8"Rango fechas para Actualización de Nómina">,
                              rt::uiText<u8"Rango fechas para Backup del Histórico">}) {
        int width = 0, room = 0;
        GuiScript script;
        HWND dlg = nullptr;
        script.waitUntil([&] { return (dlg = findWindow(L"#32770", title)) != nullptr; }).then([&] {
            width = titleWidth(dlg);
            room = captionRoom(dlg);
            postKey(GetDlgItem(dlg, 101), VK_ESCAPE);
        });
        int64_t from = 0, to = 0;
        script.run([&] { app::ui::port().askDateRange(title, from, to); });
        ASSERT_FALSE(script.timedOut()) << title;
        EXPECT_GT(width, 0) << title;
        EXPECT_LE(width, room) << title;
    }
    app::ui::installPort(std::move(previous));
}

}  // namespace dialogtitles_test
