// The code-built dialogs over the kit: controls made when the dialog starts, buttons and lists
// answering through command().
#include "app/winport/popupdialog.h"

#include <algorithm>

#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace app::winport {

namespace {

// The client width the caption needs to show `title` whole: its text in the caption font, the
// close button, a small icon's place and a margin.
int widthForTitle(const std::string& title) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
    win::gdi::Font font(CreateFontIndirectW(&metrics.lfCaptionFont));
    win::gdi::WindowContext dc(nullptr);
    win::gdi::Selection selected(dc, font.get());
    std::wstring wide = win::wideFromAnsi(title);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx + GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXSMICON) + 16;
}

}  // namespace

PopupDialog::PopupDialog(std::string title, int clientWidth, int clientHeight)
    : title_(std::move(title)), width_(std::max(clientWidth, widthForTitle(title_))), height_(clientHeight) {}

int PopupDialog::run(int closed) {
    win::kit::Dialog d = win::kit::Dialog::inMemory(title_, width_, height_);
    d.font("MS Sans Serif", 13);
    d.onInit([this] {
        build();
        return false;   // build() gave the focus
    });
    dialog_ = &d;
    finished_ = false;
    d.runModal();
    dialog_ = nullptr;
    return finished_ ? result_ : closed;
}

win::kit::Control PopupDialog::add(const char* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id) {
    win::kit::Control c = dialog_->add(cls, text, style, {x, y, w, h}, id);
    // Buttons answer their clicks, lists their double clicks; the rest only show or take text.
    std::string_view kind(cls);
    if (kind == "BUTTON") c.onAction([this, id] { command(id, BN_CLICKED); });
    else if (kind == "LISTBOX") c.onDoubleClick([this, id] { command(id, LBN_DBLCLK); });
    return c;
}

void PopupDialog::finish(int result) {
    result_ = result;
    finished_ = true;
    dialog_->end(1);
}

void PopupDialog::setClientSize(int w, int h) {
    width_ = std::max(w, widthForTitle(title_));
    w = width_;
    height_ = h;
    dialog_->setClientSize(w, h);
}

int PopupDialog::addAnswerButtons(const std::string& accept, const std::string& cancel, int y) {
    constexpr int w = 90, h = 26, gap = 12;
    int count = cancel.empty() ? 1 : 2;
    int x = (width_ - (count * w + (count - 1) * gap)) / 2;
    add("BUTTON", accept, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, x, y, w, h, kAcceptId);
    if (!cancel.empty()) add("BUTTON", cancel, WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, x + w + gap, y, w, h, kCancelId);
    dialog_->setDefaultButton(kAcceptId);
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
    win::gdi::WindowContext dc(handle());
    win::gdi::Selection font(dc, dialog_->fontHandle());
    // Measured with the breaking rules the static control paints with.
    DrawTextW(dc, wide.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int h = r.bottom - r.top;
    add("STATIC", lines, SS_LEFT | SS_NOPREFIX, x, y, w, h, id);
    return y + h;
}

int PopupDialog::addRadioGroup(const std::vector<std::string>& labels, int choice, int x, int y, int w, int firstId) {
    constexpr int line = 20, top = 18;
    int h = top + line * static_cast<int>(labels.size()) + 6;
    add("BUTTON", "", WS_GROUP | BS_GROUPBOX, x, y, w, h, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        // The first button opens the group the arrow keys move in and takes the Tab stop.
        DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        int id = firstId + static_cast<int>(i);
        win::kit::Control b = add("BUTTON", labels[i], style, x + 12, y + top + line * static_cast<int>(i), w - 24, line - 2, id);
        if (static_cast<int>(i) + 1 == choice) b.send(BM_SETCHECK, BST_CHECKED);
    }
    return y + h;
}

int PopupDialog::checkedRadio(int firstId, size_t count) const {
    for (size_t i = 0; i < count; ++i)
        if (control(firstId + static_cast<int>(i)).send(BM_GETCHECK) == BST_CHECKED) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace app::winport
