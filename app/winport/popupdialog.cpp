// The modal runner of the code-built dialogs.
#include "app/winport/popupdialog.h"

#include "app/winport/controls.h"
#include "source/winapi/wintext.h"

namespace app::winport {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

PopupDialog::PopupDialog(std::string title, int clientWidth, int clientHeight)
    : title_(std::move(title)), width_(clientWidth), height_(clientHeight) {}

int PopupDialog::run(int closed) {
    closed_ = closed;
    std::vector<DWORD> block = emptyDialogTemplate(kDialogStyle);
    INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), templateOf(block),
                                        GetActiveWindow(), proc, reinterpret_cast<LPARAM>(this));
    if (font_) DeleteObject(font_);
    font_ = nullptr;
    hwnd_ = nullptr;
    return r == -1 ? closed : static_cast<int>(r);
}

HWND PopupDialog::add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id) {
    return addControl(hwnd_, font_, cls, text, style, x, y, w, h, id);
}

void PopupDialog::finish(int result) { EndDialog(hwnd_, result); }

INT_PTR CALLBACK PopupDialog::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<PopupDialog*>(GetWindowLongPtrW(h, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            self = reinterpret_cast<PopupDialog*>(lp);
            SetWindowLongPtrW(h, DWLP_USER, lp);
            self->hwnd_ = h;
            self->font_ = sansSerifFont(13);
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
