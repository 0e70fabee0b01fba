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
    font_.reset();
    hwnd_ = nullptr;
    return r == -1 ? closed : static_cast<int>(r);
}

HWND PopupDialog::add(const wchar_t* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id) {
    return addControl(hwnd_, font_, cls, text, style, x, y, w, h, id);
}

void PopupDialog::finish(int result) { EndDialog(hwnd_, result); }

void PopupDialog::setClientSize(int w, int h) {
    width_ = w;
    height_ = h;
    RECT r{0, 0, w, h};
    AdjustWindowRectEx(&r, kDialogStyle, FALSE, 0);
    int outerW = r.right - r.left, outerH = r.bottom - r.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - outerW) / 2,
                 work.top + (work.bottom - work.top - outerH) / 2, outerW, outerH, SWP_NOZORDER);
}

int PopupDialog::addAnswerButtons(const std::string& accept, const std::string& cancel, int y) {
    constexpr int w = 90, h = 26, gap = 12;
    int count = cancel.empty() ? 1 : 2;
    int x = (width_ - (count * w + (count - 1) * gap)) / 2;
    add(L"BUTTON", accept, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, x, y, w, h, kAcceptId);
    if (!cancel.empty()) add(L"BUTTON", cancel, WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, x + w + gap, y, w, h, kCancelId);
    SendMessageW(hwnd_, DM_SETDEFID, kAcceptId, 0);
    return y + h;
}

int PopupDialog::addWrappedText(const std::string& text, int x, int y, int w, int id) {
    // The static control breaks lines only at CR LF; the application separates them with LF.
    std::string lines;
    for (char c : text) {
        if (c == '\n' && (lines.empty() || lines.back() != '\r')) lines += '\r';
        lines += c;
    }
    std::wstring wide = win::wideFromAnsi(lines);
    RECT r{0, 0, w, 0};
    win::gdi::WindowContext dc(hwnd_);
    win::gdi::Selection font(dc, font_);
    // Measured with the breaking rules the static control paints with.
    DrawTextW(dc, wide.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int h = r.bottom - r.top;
    add(L"STATIC", lines, SS_LEFT | SS_NOPREFIX, x, y, w, h, id);
    return y + h;
}

int PopupDialog::addRadioGroup(const std::vector<std::string>& labels, int choice, int x, int y, int w, int firstId) {
    constexpr int line = 20, top = 18;
    int h = top + line * static_cast<int>(labels.size()) + 6;
    add(L"BUTTON", "", WS_GROUP | BS_GROUPBOX, x, y, w, h, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        // The first button opens the group the arrow keys move in and takes the Tab stop.
        DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        int id = firstId + static_cast<int>(i);
        HWND b = add(L"BUTTON", labels[i], style, x + 12, y + top + line * static_cast<int>(i), w - 24, line - 2, id);
        if (static_cast<int>(i) + 1 == choice) SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0);
    }
    return y + h;
}

int PopupDialog::checkedRadio(int firstId, size_t count) const {
    for (size_t i = 0; i < count; ++i)
        if (IsDlgButtonChecked(hwnd_, firstId + static_cast<int>(i)) == BST_CHECKED) return static_cast<int>(i) + 1;
    return 0;
}

INT_PTR CALLBACK PopupDialog::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<PopupDialog*>(GetWindowLongPtrW(h, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            self = reinterpret_cast<PopupDialog*>(lp);
            SetWindowLongPtrW(h, DWLP_USER, lp);
            self->hwnd_ = h;
            self->font_.reset(sansSerifFont(13));
            SetWindowTextW(h, win::wideFromAnsi(self->title_).c_str());
            self->setClientSize(self->width_, self->height_);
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
