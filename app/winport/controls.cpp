// Templates, fonts and controls of the code-built windows.
#include "app/winport/controls.h"

#include "source/winapi/wintext.h"

namespace app::winport {

std::vector<DWORD> emptyDialogTemplate(DWORD style) {
    std::vector<DWORD> block(16, 0);   // the header, then the zero words of menu, class and title
    auto* t = reinterpret_cast<DLGTEMPLATE*>(block.data());
    t->style = style;
    t->cx = 10;
    t->cy = 10;
    return block;
}

HFONT sansSerifFont(int height) {
    return CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
}

HWND addControl(HWND parent, HFONT font, const wchar_t* cls, const std::string& text, DWORD style, int x, int y,
                int w, int h, int id) {
    HWND c = CreateWindowExW(0, cls, win::wideFromAnsi(text).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

}  // namespace app::winport
