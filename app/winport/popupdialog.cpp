// The modal runner of the code-built dialogs.
#include "app/winport/popupdialog.h"

#include <vector>

#include "source/winapi/wintext.h"

namespace app::winport {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// A template with no controls, no menu, the default class and no title: the title and the
// controls are set when the dialog initialises. DWORD-aligned, as the system requires.
std::vector<DWORD> emptyTemplate() {
    std::vector<DWORD> block(16, 0);
    auto* t = reinterpret_cast<DLGTEMPLATE*>(block.data());
    t->style = kDialogStyle;
    t->cdit = 0;
    t->cx = 10;
    t->cy = 10;
    return block;   // the three zero words for menu, class and title follow the header
}

}  // namespace

PopupDialog::PopupDialog(std::string title, int clientWidth, int clientHeight)
    : title_(std::move(title)), width_(clientWidth), height_(clientHeight) {}

int PopupDialog::run(int closed) {
    closed_ = closed;
    std::vector<DWORD> block = emptyTemplate();
    INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(block.data()),
                                        GetActiveWindow(), proc, reinterpret_cast<LPARAM>(this));
    if (font_) DeleteObject(font_);
    font_ = nullptr;
    hwnd_ = nullptr;
    return r == -1 ? closed : static_cast<int>(r);
}

HWND PopupDialog::add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExW(0, cls, win::wideFromAnsi(text).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return c;
}

void PopupDialog::finish(int result) { EndDialog(hwnd_, result); }

INT_PTR CALLBACK PopupDialog::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<PopupDialog*>(GetWindowLongPtrW(h, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            self = reinterpret_cast<PopupDialog*>(lp);
            SetWindowLongPtrW(h, DWLP_USER, lp);
            self->hwnd_ = h;
            self->font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
            SetWindowTextW(h, win::wideFromAnsi(self->title_).c_str());
            RECT r{0, 0, self->width_, self->height_};
            AdjustWindowRectEx(&r, kDialogStyle, FALSE, 0);
            int w = r.right - r.left, hh = r.bottom - r.top;
            RECT work{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            SetWindowPos(h, nullptr, work.left + (work.right - work.left - w) / 2, work.top + (work.bottom - work.top - hh) / 2,
                         w, hh, SWP_NOZORDER);
            self->build();
            return FALSE;   // build() gave the focus

        }
        case WM_COMMAND:
            if (!self) return FALSE;
            if (LOWORD(wp) == IDCANCEL) {   // Escape (no control carries that id)
                EndDialog(h, self->closed_);
                return TRUE;
            }
            self->command(LOWORD(wp), HIWORD(wp));
            return TRUE;
        case WM_CLOSE:
            if (self) EndDialog(h, self->closed_);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace app::winport
