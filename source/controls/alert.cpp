// ALERT and DECIS: the application's message and question dialogs with Spanish buttons, kit
// dialogs built in memory. The layout is computed in pixels from the dialog font before the
// dialog runs, and applied when it starts.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "source/controls/alert.h"

#include "runtime/lib/argcheck.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/resources.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Literal texts in code page 850, as the application keeps them.
constexpr const char* kDefaultMessage = rt::oemText<u8"Diálogo de Alerta">;
// The OEM constants here stay in code page 850 because fnAlert converts message and title with
// oemToAnsi; a literal already in code page 1252 would be converted wrongly.
constexpr const char* kDefaultTitle = rt::oemText<u8"Atención...">;
constexpr const char* kDecisTitle = rt::oemText<u8"Seleccione su opción">;
constexpr const char* kYes = "   &Si   ";
constexpr const char* kNo = "   &No   ";
constexpr int kTextId = 100, kFirstButtonId = 101;
constexpr size_t kMaxLine = 254;

// Measures text with the dialog's font before any window of the dialog exists. The font member
// must stay declared after dc: it is selected into that context, so it has to be built later and
// destroyed earlier.
struct Measure {
    gdi::WindowContext dc{nullptr};
    gdi::Selection font;
    explicit Measure(HFONT f) : font(dc, f) {}
    int width(const std::string& ansi) {
        std::wstring w = wideFromAnsi(ansi);
        SIZE s{};
        GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &s);
        return s.cx;
    }
    int charHeight() {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        return tm.tmHeight;
    }
};

// The brace lists fill this by position, top before left: {25, 70, w, h} is 25 pixels down and 70
// across, the reverse of the order MoveWindow takes.
struct Rect {
    int top, left, width, height;
};

struct AlertLayout {
    std::string text;        // the lines, each followed by a line break (monospaced: between lines)
    bool edit = false;
    int64_t textStyle = 0;
    Rect textRect{}, dialog{};
    std::vector<Rect> buttons;
};

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Splits the message at "\n", dropping a "\r" only when it stands right before one. Pieces hold at
// most kMaxLine characters: a line of 600 becomes 254, 254 and 92. Empty lines are kept, so an
// empty message still gives one line, and a final "\n" adds an empty one.
std::vector<std::string> alertLines(const std::string& message) {
    std::vector<std::string> lines;
    std::string current;
    auto flush = [&] {
        for (size_t at = 0; at < current.size() || (at == 0 && current.empty()); at += kMaxLine) {
            // Trimming comes after the cut, so blanks that end a 254-character piece are lost too.
            lines.push_back(rtrim(current.substr(at, kMaxLine)));
            if (current.empty()) break;
        }
        current.clear();
    };
    for (size_t i = 0; i < message.size(); ++i) {
        char c = message[i];
        if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') continue;
        if (c == '\n') flush();
        else current.push_back(c);
    }
    flush();
    return lines;
}

AlertLayout layoutAlert(const AlertRequest& r, HFONT font) {
    const std::string& title = r.title;
    const std::vector<std::string>& options = r.options;
    Measure m(font);
    AlertLayout L;
    int ch = m.charHeight();
    std::vector<std::string> lines = alertLines(r.message);
    int widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The monospaced variant trims both sides and breaks only between lines.
        std::string line = r.monospaced ? rt::lib::trimmed(lines[i]) : lines[i];
        L.text += r.monospaced ? (i ? "\r\n" : "") + line : line + "\r\n";
        widest = std::max(widest, m.width(line));
    }
    const int maxW = r.monospaced ? 700 : 500, maxH = r.monospaced ? 500 : 400;
    int textH = static_cast<int>(lines.size()) * ch, textW = widest + (r.monospaced ? 20 : 10);
    // Both tests must come before the clamping below, which would hide that the text did not fit.
    bool tooWide = textW > maxW, tooHigh = textH > maxH;
    textW = std::min(textW, maxW);
    textH = std::min(textH, maxH);
    // Clipped text gets at least 100 pixels of height, so a single line that is only too wide
    // still leaves room for its scroll bars.
    if (tooWide || tooHigh) textH = std::max(textH, 100);
    L.edit = tooWide || tooHigh || r.monospaced;
    L.textStyle = WS_CHILD | WS_VISIBLE;
    if (L.edit) L.textStyle |= ES_MULTILINE | ES_READONLY;
    if (tooWide || tooHigh) L.textStyle |= WS_VSCROLL | (tooWide ? WS_HSCROLL : 0);
    else L.textStyle |= SS_LEFT | SS_NOPREFIX;
    L.textRect = {25, 70, textW, textH};
    int n = static_cast<int>(options.size());
    // The dialog is wide enough for the text or the title, whichever is wider; the button row may
    // widen it further below.
    int width = std::max(textW + 80, m.width(title) + 80);
    int bw = 0;
    for (const std::string& o : options) bw = std::max(bw, m.width(o));
    bw += 30;
    // Two buttons of 90 need 2 * 90 + 4 * 7 = 208 pixels; a dialog of 200 therefore grows to 218.
    if (n * bw + (n + 2) * 7 > width) width = n * bw + (n + 2) * 7 + 10;
    // The text starts at 25, so the buttons begin 25 pixels below it: a text 32 high ends at 57
    // and the row is at 82.
    int row = std::max(textH, 20) + 50, bh = static_cast<int>(1.7 * ch);
    // With width 218 and two buttons of 90, left is (218 - 180 - 16) / 2 = 11, and the buttons
    // stand at 11 and 111.
    int left = (width - n * bw - (n + 14)) / 2;
    for (int i = 0; i < n; ++i) L.buttons.push_back({row, left + i * (bw + 10), bw, bh});
    L.dialog = {0, 0, width, bh + row + 40};
    return L;
}

void place(HWND h, const Rect& r) { MoveWindow(h, r.left, r.top, r.width, r.height, FALSE); }

}  // namespace

int runAlert(const AlertRequest& r) {
    const std::vector<std::string>& options = r.options;
    // Sized and placed when it starts, from the layout measured with its font.
    kit::Dialog dlg = kit::Dialog::inMemory(r.title, 0, 0);
    // The font must be set before layoutAlert, which measures with its handle, and the layout must
    // precede the first add, since it decides between EDIT and STATIC.
    dlg.font(r.monospaced ? "COURIER NEW" : "MS Sans Serif", 12);
    AlertLayout L = layoutAlert(r, dlg.fontHandle());
    kit::Control text = dlg.add(L.edit ? "EDIT" : "STATIC", "", static_cast<DWORD>(L.textStyle), {}, kTextId);
    int chosen = 0;   // 0: closed without a button
    std::vector<kit::Control> buttons;
    for (size_t i = 0; i < options.size(); ++i) {
        int option = static_cast<int>(i) + 1;
        // The default option is the dialog's default button: Enter on it chooses it.
        DWORD kind = option == r.defaultOption ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        buttons.push_back(dlg.add("BUTTON", options[i], WS_TABSTOP | kind, {}, kFirstButtonId + static_cast<int>(i)));
        // The option number is captured by value because it changes with each turn of the loop;
        // dlg and chosen are locals that outlive the modal run.
        buttons.back().onAction([&dlg, &chosen, option] {
            chosen = option;
            dlg.end(option);
        });
    }
    HICON fileIcon = nullptr;   // an icon read from a file belongs to this call
    // Holds a reference, not a copy, because fileIcon is only filled in when the dialog starts.
    // The icon is destroyed on return, after runModal has ended.
    struct IconRelease {
        HICON& icon;
        ~IconRelease() {
            if (icon) DestroyIcon(icon);
        }
    } releaseIcon{fileIcon};
    dlg.onInit([&] {
        HWND h = dlg.handle();
        // The size is set first because the centring below reads it back with GetWindowRect.
        SetWindowPos(h, nullptr, 0, 0, L.dialog.width, L.dialog.height, SWP_NOMOVE | SWP_NOZORDER);
        place(text.handle(), L.textRect);
        text.setText(L.text);
        for (size_t i = 0; i < buttons.size(); ++i) place(buttons[i].handle(), L.buttons[i]);
        RECT box{}, work{};
        GetWindowRect(h, &box);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Centred in the work area, which leaves out the taskbar: a box 400 wide in an area from 0
        // to 1920 goes to 760.
        SetWindowPos(h, nullptr, work.left + (work.right - work.left - (box.right - box.left)) / 2,
                     work.top + (work.bottom - work.top - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (GetFileAttributesW(L"Kestrnsf.ico") != INVALID_FILE_ATTRIBUTES)
            fileIcon = static_cast<HICON>(LoadImageW(nullptr, L"Kestrnsf.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        // The resource icon is shared by the system and must not be destroyed, so it is kept out
        // of fileIcon.
        HICON icon = fileIcon ? fileIcon : LoadIconW(resourceModule(), L"Kestrnsf");
        if (icon) SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        // A default outside 1 to the number of buttons, such as 0, sets no focus here and matches
        // no button above.
        if (r.defaultOption >= 1 && static_cast<size_t>(r.defaultOption) <= buttons.size())
            buttons[static_cast<size_t>(r.defaultOption - 1)].focus();
        return false;
    });
    dlg.runModal();
    return chosen;
}

namespace {

std::string oemToAnsi(const Value& v) { return v.isString() ? rt::codepage::oemTextToAnsi(v.str()) : std::string(); }

// ALERT(cMessage, aOptions, cTitle, nDefault, icon)
Value fnAlert(Frame& f) {
    std::string message = oemToAnsi(f.arg(1).isString() ? f.arg(1) : Value::string(kDefaultMessage));
    // A semicolon in the message is a line break: "A;B" shows two lines.
    std::replace(message.begin(), message.end(), ';', '\n');
    std::vector<std::string> options;
    // An option that is not a string becomes an empty caption instead of being skipped, so the
    // number returned still matches its place in the caller's array.
    if (const rt::ArrayData* a = f.arg(2).arr())
        for (const Value& o : a->items) options.push_back(o.isString() ? o.str() : std::string());
    if (options.empty()) options.push_back("&Aceptar");
    std::string title = oemToAnsi(f.arg(3).isString() ? f.arg(3) : Value::string(kDefaultTitle));
    int64_t def = rt::lib::intOr(f, 4, 1);
    return Value::integer(runAlert({message, options, title, static_cast<int>(def), false}));
}

// DECIS(cQuestion) -> "S" or "N"
Value fnDecis(Frame& f) {
    // The texts go on in code page 850, since ALERT does the conversion; converting them here as
    // well would do it twice.
    Value args[] = {f.arg(1).isString() ? f.arg(1) : Value::string(kDefaultMessage),
                    Value::array({Value::string(kYes), Value::string(kNo)}), Value::string(kDecisTitle)};
    // Only the first button gives "S"; the second one, or closing the dialog (0), gives "N".
    return Value::string(rt::runtime().call("ALERT", args).asInt64() == 1 ? "S" : "N");
}

}  // namespace

void registerAlertFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"ALERT", fnAlert}, {"DECIS", fnDecis}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
