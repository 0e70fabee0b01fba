// ALERT and DECIS: the application's message and question dialogs with Spanish buttons,
// built in memory. The layout is computed in pixels from the dialog font before the template
// is built, and applied when the dialog initialises.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "source/function/alert.h"

#include "runtime/runtime.h"
#include "source/classes/dlgtemplate.h"
#include "source/classes/objdata.h"
#include "source/function/resources.h"
#include "source/winapi/handles.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Literal texts in code page 850, as the application keeps them.
constexpr const char* kDefaultMessage = "Di\xa0logo de Alerta";
// A hex escape swallows every hex digit after it. It ends here because n is not one; before a
// letter from a to f the literal would have to be split.
constexpr const char* kDefaultTitle = "Atenci\xa2n...";
constexpr const char* kDecisTitle = "Seleccione su opci\xa2n";
// The blanks are part of the caption and so of its measured width, which makes the buttons wider.
constexpr const char* kYes = "   &Si   ";
constexpr const char* kNo = "   &No   ";
// Button ids run upwards from kFirstButtonId in option order; the template, Redefine and btnClick
// all count on this.
constexpr int kTextId = 100, kFirstButtonId = 101;
constexpr size_t kMaxLine = 254;

// Owns the font handle. Copying is disabled so that two objects cannot delete the same handle.
class Font {
public:
    // A negative height asks for the character height, without internal leading, instead of the
    // cell height.
    explicit Font(const wchar_t* face) : h_(CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face)) {}
    ~Font() { DeleteObject(h_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return h_; }
private:
    HFONT h_;
};

// Borrows the screen's device context with the font selected. dc must stay declared before old,
// because members are initialised in that order and SelectObject needs dc. The font has to outlive
// this object, whose destructor selects the old one back before releasing the context.
struct Measure {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old;
    explicit Measure(HFONT f) : old(SelectObject(dc, f)) {}
    ~Measure() {
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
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

// Top comes before left, unlike the Windows RECT, and the brace initialisers in layoutAlert depend
// on that order.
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

// Splits at line feeds, then cuts long lines into pieces of kMaxLine bytes: 600 bytes become 254,
// 254 and 92. Empty lines are kept, and an empty message still gives one line, so the text height
// is never computed from zero lines.
std::vector<std::string> alertLines(const std::string& message) {
    std::vector<std::string> lines;
    std::string current;
    auto flush = [&] {
        // The second condition lets an empty line through once, and the break below ends the loop
        // after it.
        for (size_t at = 0; at < current.size() || (at == 0 && current.empty()); at += kMaxLine) {
            lines.push_back(rtrim(current.substr(at, kMaxLine)));
            if (current.empty()) break;
        }
        current.clear();
    };
    for (size_t i = 0; i < message.size(); ++i) {
        char c = message[i];
        // Only a carriage return directly before a line feed is dropped; a lone one stays in the
        // text.
        if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') continue;
        if (c == '\n') flush();
        else current.push_back(c);
    }
    // The last line has no line feed after it, so it is added here.
    flush();
    return lines;
}

std::string trimBoth(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Works in pixels throughout, from the text outwards: the text's size decides between a plain
// label and a scrolling box, then the width grows to fit title and buttons, and the button row
// goes below the text.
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
        std::string line = r.monospaced ? trimBoth(lines[i]) : lines[i];
        L.text += r.monospaced ? (i ? "\r\n" : "") + line : line + "\r\n";
        widest = std::max(widest, m.width(line));
    }
    const int maxW = r.monospaced ? 700 : 500, maxH = r.monospaced ? 500 : 400;
    int textH = static_cast<int>(lines.size()) * ch, textW = widest + (r.monospaced ? 20 : 10);
    bool tooWide = textW > maxW, tooHigh = textH > maxH;
    textW = std::min(textW, maxW);
    textH = std::min(textH, maxH);
    // A text cut in either direction gets at least 100 pixels of height, so a single line that is
    // too wide still leaves room for the scroll bars.
    if (tooWide || tooHigh) textH = std::max(textH, 100);
    L.edit = tooWide || tooHigh || r.monospaced;
    L.textStyle = WS_CHILD | WS_VISIBLE;
    if (L.edit) L.textStyle |= ES_MULTILINE | ES_READONLY;
    if (tooWide || tooHigh) L.textStyle |= WS_VSCROLL | (tooWide ? WS_HSCROLL : 0);
    else L.textStyle |= SS_LEFT | SS_NOPREFIX;
    L.textRect = {25, 70, textW, textH};
    int n = static_cast<int>(options.size());
    // The text starts 70 pixels from the left, so adding 80 leaves 10 on its right.
    int width = std::max(textW + 80, m.width(title) + 80);
    int bw = 0;
    for (const std::string& o : options) bw = std::max(bw, m.width(o));
    bw += 30;
    // All buttons share the widest one's width. Three of 150 need 450 + 35 = 485; in a narrower
    // dialog the width becomes 495.
    if (n * bw + (n + 2) * 7 > width) width = n * bw + (n + 2) * 7 + 10;
    // The text begins at 25, so the buttons start 25 pixels below it: a text height of 100 ends at
    // 125 and gives row 150.
    int row = std::max(textH, 20) + 50, bh = static_cast<int>(1.7 * ch);
    int left = (width - n * bw - (n + 14)) / 2;
    for (int i = 0; i < n; ++i) L.buttons.push_back({row, left + i * (bw + 10), bw, bh});
    L.dialog = {0, 0, width, bh + row + 40};
    return L;
}

// The sizes written here are placeholders, replaced by the layout when the dialog initialises. The
// item count in the header must equal the number of control records that follow it: the text and
// one per option.
std::string alertTemplate(const AlertLayout& L, const std::vector<std::string>& options) {
    DialogHeader h;
    h.items = 1 + static_cast<int>(options.size());
    h.right = 10;
    h.bottom = 10;
    h.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::string out = dialogHeaderBytes(h);
    ControlRecord text;
    text.id = kTextId;
    text.style = L.textStyle;
    // The class has to agree with textStyle, as layoutAlert picks edit or static style bits by the
    // same flag.
    text.className = L.edit ? "EDIT" : "STATIC";
    text.right = text.bottom = 1;
    out += controlRecordBytes(text);
    for (size_t i = 0; i < options.size(); ++i) {
        ControlRecord b;
        b.id = kFirstButtonId + static_cast<int>(i);
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        b.className = "BUTTON";
        b.caption = options[i];
        b.right = b.bottom = 1;
        out += controlRecordBytes(b);
    }
    return out;
}

// The buttons: a click stores the option's number in the dialog's Cargo and ends it.
Value btnClick(Frame& f) {
    const Value& s = f.self();
    Value dlg = getData(s, WindowData::oWnd);
    // Turns the id back into an option number from 1: id 102 gives 102 - 101 + 1 = 2.
    int64_t option = getData(s, WindowData::nId).asInt64() - kFirstButtonId + 1;
    // Stored before the dialog ends, because runAlert reads Cargo once Activate has returned.
    setData(dlg, WindowData::Cargo, Value::integer(option));
    return sel::End(dlg, {Value::integer(option)});
}

// The class is built on the first call and shared by later alerts.
const rt::ClassDef* alertButtonClass() {
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder b("TAlertButton", {"TControl"});
        b.method("Click", btnClick);
        return b.build();
    }();
    return c;
}

void place(HWND h, const Rect& r) { MoveWindow(h, r.left, r.top, r.width, r.height, FALSE); }

}  // namespace

int runAlert(const AlertRequest& r) {
    const std::vector<std::string>& options = r.options;
    const std::string& title = r.title;
    const int64_t defaultOption = r.defaultOption;
    // The same font measures the layout and is later sent to the controls. WM_SETFONT does not
    // hand over ownership, so it must live until the dialog is gone.
    Font font(r.monospaced ? L"COURIER NEW" : L"MS Sans Serif");
    AlertLayout L = layoutAlert(r, font.get());
    Value dlg = rt::runtime().call("TDIALOG");
    sel::New(dlg, {Value(), Value(), Value(), Value(), Value::string(title)});
    setData(dlg, DialogData::cResData, Value::string(alertTemplate(L, options)));
    std::vector<Value> buttons;
    for (size_t i = 0; i < options.size(); ++i) {
        Value b = rt::newObject(alertButtonClass());
        sel::Redefine(b, {Value::integer(kFirstButtonId + static_cast<int64_t>(i)), dlg});
        buttons.push_back(b);
    }
    HICON fileIcon = nullptr;   // an icon read from a file belongs to this call
    // Holds a reference, so it sees the handle that the init block stores later. An icon from
    // LoadIconW is shared and must not be destroyed, which is why only fileIcon is released.
    struct IconRelease {
        HICON& icon;
        ~IconRelease() {
            if (icon) DestroyIcon(icon);
        }
    } releaseIcon{fileIcon};
    // Captures this call's locals by reference, so the block must not run after runAlert has
    // returned.
    Value init = rt::nativeBlock([&](Frame&) -> Value {
        HWND h = windowOf(dlg);
        SetWindowPos(h, nullptr, 0, 0, L.dialog.width, L.dialog.height, SWP_NOMOVE | SWP_NOZORDER);
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        HWND text = GetDlgItem(h, kTextId);
        place(text, L.textRect);
        SetWindowTextW(text, wideFromAnsi(L.text).c_str());
        for (size_t i = 0; i < buttons.size(); ++i) place(windowOf(buttons[i]), L.buttons[i]);
        // Centring uses the window's actual size and so follows the resize above. With a work area
        // 1920 wide from 0, a dialog of 400 goes to 760.
        RECT r{}, work{};
        GetWindowRect(h, &r);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(h, nullptr, work.left + (work.right - work.left - (r.right - r.left)) / 2,
                     work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (GetFileAttributesW(L"Kestrnsf.ico") != INVALID_FILE_ATTRIBUTES)
            fileIcon = static_cast<HICON>(LoadImageW(nullptr, L"Kestrnsf.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        HICON icon = fileIcon ? fileIcon : LoadIconW(resourceModule(), L"Kestrnsf");
        if (icon) SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        // A default outside 1 to the number of buttons sets no focus here.
        if (defaultOption >= 1 && static_cast<size_t>(defaultOption) <= buttons.size())
            SetFocus(windowOf(buttons[static_cast<size_t>(defaultOption - 1)]));
        return Value::logical(false);
    });
    sel::Activate(dlg, {Value(), Value(), Value(), Value(), Value(), Value::logical(true), init});
    Value chosen = getData(dlg, WindowData::Cargo);
    // Without a click that stored a number the result is 0, which no button can give.
    return chosen.isNumber() ? static_cast<int>(chosen.asInt64()) : 0;
}

namespace {

std::string oemToAnsi(const Value& v) { return rt::runtime().call("OEMTOANSI", {v}).str(); }

// ALERT(cMessage, aOptions, cTitle, nDefault, icon)
Value fnAlert(Frame& f) {
    std::string message = oemToAnsi(f.arg(1).isString() ? f.arg(1) : Value::string(kDefaultMessage));
    // A semicolon is the caller's line break: "One;Two" shows two lines.
    std::replace(message.begin(), message.end(), ';', '\n');
    std::vector<std::string> options;
    // An element that is not text still gets a button, with an empty caption, so the returned
    // number matches the position in the caller's array.
    if (const rt::ArrayData* a = f.arg(2).arr())
        for (const Value& o : a->items) options.push_back(o.isString() ? o.str() : std::string());
    if (options.empty()) options.push_back("&Aceptar");
    std::string title = oemToAnsi(f.arg(3).isString() ? f.arg(3) : Value::string(kDefaultTitle));
    int64_t def = f.arg(4).isNumber() ? f.arg(4).asInt64() : 1;
    return Value::integer(runAlert({message, options, title, static_cast<int>(def), false}));
}

// DECIS(cQuestion) -> "S" or "N"
Value fnDecis(Frame& f) {
    Value args[] = {f.arg(1).isString() ? f.arg(1) : Value::string(kDefaultMessage),
                    Value::array({Value::string(kYes), Value::string(kNo)}), Value::string(kDecisTitle)};
    // Only the first button gives "S"; the second one and a result of 0 both count as "N".
    return Value::string(rt::runtime().call("ALERT", args).asInt64() == 1 ? "S" : "N");
}

}  // namespace

void registerAlertFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    s.defineLibrary("ALERT", fnAlert);
    s.defineLibrary("DECIS", fnDecis);
}

}  // namespace win
