// TMultiGet: the plain multi-line text control, a multi-line "EDIT" bound to a text through its
// value block. The text lives in the native control; the variable receives it after every
// change made through the class and when the focus leaves.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/lib/files.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/keyboard.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/clipboard.h"
#include "source/base/windowtable.h"
#include "source/controls/controls.h"
#include "source/controls/listitems.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/tget.h"
#include "source/controls/tmultigetdata.h"
#include "source/controls/tdlgfind.h"
#include "source/core/notesjob.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"
#include "source/graphics/gdifuncs.h"
#include "source/controls/tmultiget.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tmultiget_local {

// Wraps a native multi-line EDIT window whose text is kept in step with a variable through the
// block in bSetGet. New or ReDefine fills the object's data. New can have the window at once,
// while Initiate finishes one that a dialog made. Typed characters come in through HandleEvent, go
// to KeyChar, are edited by the native control and are then read back into the variable. Commands
// such as Cut, Paste and DelLine act on the native control first and call storeAndNotify
// afterwards, so the block sees the finished text. Row and line arguments are 1-based in some
// methods and 0-based in others, so check each one before chaining them.
HWND hwnd(const Value& s) { return windowOf(s); }
// Asks the object's own flag, not the window's ES_READONLY style, so it also answers before a
// window exists.
bool readOnly(const Value& s) { return getData(s, MultiGetData::lReadOnly).asLogical(); }
std::string text(const Value& s) { return windowText(hwnd(s)); }
void setText(const Value& s, const std::string& t) { SetWindowTextW(hwnd(s), wideFromAnsi(t).c_str()); }

using rt::lib::rightTrimmed;

// The window's text into the variable.
void store(const Value& s) { evalIfBlock(s, ControlData::bSetGet, {Value::string(text(s))}); }

// The change block normally gets key, flags and control. A command has no key, so the first two
// are nil. The store comes first, so the block finds the variable already updated.
Value storeAndNotify(const Value& s) {
    store(s);
    return evalIfBlock(s, ControlData::bChange, {Value(), Value(), s});
}

LRESULT send(const Value& s, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(hwnd(s), msg, w, l); }

void alert(const char* text, const char* title) {
    rt::runtime().call("MSGALERT", {Value::string(text), Value::string(title)});
}

// The style's border follows the edit field's rule: a border unless the program is themed, where
// only controls of a dialog keep one, with the client edge.
int64_t borderStyle(const Value& s, const Value& parent, bool noBorder) {
    // Leaves before the extended style is touched, so a borderless control gets no client edge
    // either.
    if (noBorder) return 0;
    bool themed = programThemed();
    if (themed) setData(s, WindowData::nExStyle, num(WS_EX_CLIENTEDGE));
    // In a themed program a control outside a dialog gets 0 here but keeps the client edge set
    // above. Without themes the result is WS_BORDER for any parent.
    return !themed || rt::isKindOf(parent, "TDIALOG") ? WS_BORDER : 0;
}

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, oFont, lHScroll, nClrFore, nClrBack, oCursor,
// lPixel, cMsg, lUpdate, bWhen, lCenter, lRight, lReadOnly, bValid, bChange, lDesign, lNoBorder,
// lNoVScroll)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // Optional arguments may be nil, but a wrong kind ends the call here, before any data of the
    // object has changed.
    if (!rt::lib::optNumber(f, 1) || !rt::lib::optNumber(f, 2) || !rt::lib::optBlock(f, 3) || !rt::lib::optBlock(f, 15) ||
        !rt::lib::optBlock(f, 19) || !rt::lib::optBlock(f, 20) || (!f.arg(4).isNil() && !f.arg(4).isObject()))
        return listitems::argumentError(f);
    Value parent = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    bool design = f.arg(21).asLogical(), ro = f.arg(18).asLogical();
    setData(s, WindowData::oWnd, parent);
    setData(s, ControlData::bSetGet, f.arg(3));
    // The block is called without arguments, which reads the variable. A value that is no string
    // gives an empty caption, and trailing blanks are cut so that they don't widen the default
    // width below.
    Value v = evalBlock(f.arg(3), {});
    std::string caption = rightTrimmed(v.isString() ? v.str() : std::string());
    setData(s, WindowData::cCaption, Value::string(caption));
    setData(s, WindowData::nClrText, num(rt::lib::intOr(f, 9, GetSysColor(COLOR_WINDOWTEXT))));
    setData(s, WindowData::nClrPane, num(rt::lib::intOr(f, 10, GetSysColor(COLOR_WINDOW))));
    setData(s, WindowData::oCursor, f.arg(11));
    setData(s, WindowData::cMsg, f.arg(13));
    setData(s, ControlData::lUpdate, flag(f.arg(14).asLogical()));
    setData(s, WindowData::bWhen, f.arg(15));
    setData(s, MultiGetData::lReadOnly, flag(ro));
    setData(s, WindowData::bValid, f.arg(19));
    setData(s, ControlData::bChange, f.arg(20));
    setData(s, ControlData::lDrag, flag(design));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Without the pixel flag a row is 13 pixels and a column 8, so row 2, column 5 becomes top 26,
    // left 40. Width and height are not scaled.
    if (!f.arg(12).asLogical()) top *= 13, left *= 8;
    // The default width is 3.5 pixels per caption character with the fraction dropped: 20
    // characters give 70, 3 give 10.
    int64_t width = f.arg(5).isNumber() ? f.arg(5).asInt64() : static_cast<int64_t>(3.5 * static_cast<double>(caption.size()));
    setRectData(s, top, left, top + rt::lib::intOr(f, 6, 11), left + width);
    int64_t style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    // Centring wins when both alignment flags are given.
    if (f.arg(16).asLogical()) style |= ES_CENTER;
    else if (f.arg(17).asLogical()) style |= ES_RIGHT;
    // A read-only text is no tab stop, so the Tab key passes over it.
    if (!ro) style |= WS_TABSTOP;
    if (ro) style |= ES_READONLY;
    // The vertical scroll bar is the default and its argument switches it off. The horizontal one
    // has to be asked for, and its ES_AUTOHSCROLL also ends word wrapping.
    if (!f.arg(23).asLogical()) style |= WS_VSCROLL;
    if (f.arg(8).asLogical()) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    if (design) style |= WS_CLIPSIBLINGS;
    style |= borderStyle(s, parent, f.arg(22).asLogical());
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    createOrDefer(s, parent);
    listitems::takeFont(s, f.arg(7), parent);
    // There may be no window yet at this point, and then Initiate lifts the limit instead. A limit
    // of 0 tells a multi-line edit to take the largest size it supports in place of its default of
    // about 30,000 characters.
    if (hwnd(s)) {
        send(s, EM_LIMITTEXT, 0, 0);
    }
    return s;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, nClrFore, nClrBack, oFont, oCursor, cMsg, lUpdate, bWhen,
// lReadOnly, bValid, bChange)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optNumber(f, 1) || !rt::lib::optBlock(f, 2) || !rt::lib::optBlock(f, 11) || !rt::lib::optBlock(f, 13) ||
        !rt::lib::optBlock(f, 14) || (!f.arg(3).isNil() && !f.arg(3).isObject()))
        return listitems::argumentError(f);
    // The shared editor arguments are put into the data by the helper, and only the read-only flag
    // is this class's own. The inherited Redefine then needs no more than id and owner.
    listitems::keepEditorRedefine(f);
    setData(s, MultiGetData::lReadOnly, flag(f.arg(12).asLogical()));
    Value args[] = {f.arg(1), f.arg(3)};
    return sel::Redefine.sendSuper(s, f.methodClass, args);
}

// Initiate(hDlg): no length limit, the value as text.
Value mInitiate(Frame& f) {
    const Value& s = f.self();
    // The inherited method runs first because everything after it needs the window handle. Without
    // one its result is returned and the text stays unset.
    Value r = sel::Initiate.sendSuper(s, f.methodClass, allArgs(f));
    if (!hwnd(s)) return r;
    send(s, EM_LIMITTEXT, 0, 0);
    // The control already exists here, so its read-only state has to be switched by message. A
    // style stored in the data would come too late.
    if (readOnly(s)) send(s, EM_SETREADONLY, TRUE, 0);
    Value v = evalIfBlock(s, ControlData::bSetGet);
    setText(s, v.isString() ? v.str() : std::string());
    return r;
}

// "EDIT" is a class Windows itself registers, so there is nothing to do but report success.
Value mRegister(Frame&) { return flag(true); }

Value mCreate(Frame& f) { return listitems::createAs(f, "EDIT"); }

Value mCToChar(Frame& f) { return listitems::recordAs(f, "EDIT"); }

// --- text ---

Value mCText(Frame& f) { return Value::string(text(f.self())); }

// Assigning a value that is no string empties the control and stores an empty string. The argument
// itself is returned, and the change block does not run.
Value mSetCText(Frame& f) {
    const Value& s = f.self();
    std::string t = f.arg(1).isString() ? f.arg(1).str() : std::string();
    setText(s, t);
    evalIfBlock(s, ControlData::bSetGet, {Value::string(t)});
    return f.arg(1);
}

// Line breaks count as two characters: "ab", a break and "c" give 5.
Value mLen(Frame& f) { return num(send(f.self(), WM_GETTEXTLENGTH)); }
Value mGetLineCount(Frame& f) { return num(send(f.self(), EM_GETLINECOUNT)); }
// Takes the native 0-based line, unlike GetLine. The result is the position of the line's first
// character, or -1 past the last line.
Value mLineIndex(Frame& f) { return num(send(f.self(), EM_LINEINDEX, static_cast<WPARAM>(f.arg(1).asInt64()))); }

// GetLine(n): line n (1-based), at most 255 characters.
Value mGetLine(Frame& f) {
    wchar_t buf[256] = {};
    // EM_GETLINE reads the buffer's capacity from its first element before overwriting it, so this
    // must be set before each send.
    buf[0] = 255;
    LRESULT n = send(f.self(), EM_GETLINE, static_cast<WPARAM>(f.arg(1).asInt64() - 1), reinterpret_cast<LPARAM>(buf));
    // The control adds no terminating null, so the returned count alone marks the end. A line that
    // does not exist gives 0 and so an empty string.
    return Value::string(ansiFromWide(std::wstring_view(buf, static_cast<size_t>(std::clamp<LRESULT>(n, 0, 255)))));
}

// The positions come back through pointers because the message's return value packs each into 16
// bits and fails for texts beyond 65,535 characters.
void selection(const Value& s, int64_t& a, int64_t& b) {
    DWORD x = 0, y = 0;
    send(s, EM_GETSEL, reinterpret_cast<WPARAM>(&x), reinterpret_cast<LPARAM>(&y));
    a = x;
    b = y;
}

// Counts from 1 and uses the end of the selection, which is the caret's place when nothing is
// selected.
Value mGetRow(Frame& f) {
    int64_t a = 0, b = 0;
    selection(f.self(), a, b);
    return num(send(f.self(), EM_LINEFROMCHAR, static_cast<WPARAM>(b)) + 1);
}

// The column is the distance from the start of the line, counted from 1. In "ab", a break and
// "cde", position 6 lies on the line starting at 4, so the column is 3.
Value mGetCol(Frame& f) {
    int64_t a = 0, b = 0;
    selection(f.self(), a, b);
    LRESULT line = send(f.self(), EM_LINEFROMCHAR, static_cast<WPARAM>(b));
    return num(b - send(f.self(), EM_LINEINDEX, static_cast<WPARAM>(line)) + 1);
}

Value mGetSel(Frame& f) { return listitems::selectedText(hwnd(f.self())); }
Value mGetSelPos(Frame& f) { return listitems::selectionInto(f, hwnd(f.self())); }

// Also registered as SetPos. Positions go to the control unchanged, so 3 means after the third
// character. With one argument both ends are equal, which only moves the caret, and with none it
// goes to 1.
Value mSetSel(Frame& f) {
    int64_t a = rt::lib::intOr(f, 1, 1), b = rt::lib::intOr(f, 2, a);
    send(f.self(), EM_SETSEL, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
    setData(f.self(), MultiGetData::nPos, num(a));
    return Value();
}

Value mSelectAll(Frame& f) { return send(f.self(), EM_SETSEL, 0, -1), Value(); }
// A start of -1 makes the control drop its selection, and the text stays as it is.
Value mHideSel(Frame& f) { return send(f.self(), EM_SETSEL, static_cast<WPARAM>(-1), 0), Value(); }

void goToLine(const Value& s, int64_t line) {
    LRESULT at = send(s, EM_LINEINDEX, static_cast<WPARAM>(line));
    // A line past the end gives -1, and then the caret stays where it was. The view is still
    // scrolled to the caret.
    if (at >= 0) send(s, EM_SETSEL, static_cast<WPARAM>(at), at);
    send(s, EM_SCROLLCARET);
}

// GoTo(nLine): the caret at the start of that 0-based line.
Value mGoTo(Frame& f) {
    // A caller holding a row from GetRow must subtract 1 first, as DlgGoLine does.
    goToLine(f.self(), f.arg(1).asInt64());
    return Value();
}

Value mGoBottom(Frame& f) {
    const Value& s = f.self();
    std::string t = text(s);
    // Puts the caret behind the last visible character: "ab" followed by a blank and a line break
    // gives 2. When the text is blank throughout, the search returns npos, and adding 1 wraps it
    // to 0.
    size_t end = t.find_last_not_of(" \r\n") + 1;
    send(s, EM_SETSEL, end, static_cast<LPARAM>(end));
    // Asks for more lines than can remain, since the control stops by itself at the last one.
    send(s, EM_LINESCROLL, 0, send(s, EM_GETLINECOUNT));
    return Value();
}

Value mLimitText(Frame& f) { return send(f.self(), EM_LIMITTEXT, static_cast<WPARAM>(rt::lib::intOr(f, 1, 0))), Value(); }

// Replace(cText): the selection replaced (undoable), then the value stored.
Value mReplace(Frame& f) {
    const Value& s = f.self();
    // The temporary wide string lives until the end of this statement, which is long enough
    // because the send returns only after the control has used it.
    send(s, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wideFromAnsi(rt::lib::textOr(f, 1)).c_str()));
    store(s);
    return Value();
}

Value mAppend(Frame& f) {
    const Value& s = f.self();
    LRESULT n = send(s, WM_GETTEXTLENGTH);
    // An empty selection at the very end turns Replace into an insertion there. The same frame is
    // handed on, so its first argument is the text to add.
    send(s, EM_SETSEL, static_cast<WPARAM>(n), n);
    return mReplace(f);
}

// SaveToFile(cFile): written beside the file, then renamed over it, so a failed write leaves
// the old file as it was.
Value mSaveToFile(Frame& f) {
    std::string name = rt::lib::textOr(f, 1);
    if (name.empty()) return flag(false);
    // The temporary file lies in the same folder as the target, so the move stays a rename:
    // "a.txt" is first written as "a.txt.$$$".
    std::string temp = name + ".$$$";
    std::string t = text(f.self());
    bool ok = rt::lib::memoWrite(temp, t);
    // Without the replace flag the move would fail whenever the target already exists.
    if (ok) ok = MoveFileExW(wideFromAnsi(temp).c_str(), wideFromAnsi(name).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    // Covers a failed write as well as a failed move, so no temporary file stays behind.
    if (!ok) DeleteFileW(wideFromAnsi(temp).c_str());
    return flag(ok);
}

// Refresh(): the value again, the selection kept.
Value mRefresh(Frame& f) {
    const Value& s = f.self();
    int64_t a = 0, b = 0;
    // Setting the window text puts the caret back to the start, so the selection has to be read
    // before and set again afterwards.
    selection(s, a, b);
    Value v = evalIfBlock(s, ControlData::bSetGet);
    setText(s, v.isString() ? v.str() : std::string());
    send(s, EM_SETSEL, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
    return Value();
}

// The variable follows the undone text, but the change block is not run.
Value mUnDo(Frame& f) {
    send(f.self(), EM_UNDO);
    store(f.self());
    return Value();
}

// --- commands ---

Value mCopy(Frame& f) {
    const Value& s = f.self();
    // The text is fetched before the clipboard is opened, so other programs are locked out only
    // for the few calls below.
    std::string t = mGetSel(f).str();
    if (!OpenClipboard(hwnd(s))) {
        alert("The clipboard is not available now!", "Alert");
        return Value();
    }
    // Emptying also makes this window the clipboard's owner, which Windows expects before new data
    // is put in.
    EmptyClipboard();
    clipboard::putText(t);
    CloseClipboard();
    return Value();
}

Value mCut(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) {
        alert("The get is read only!", "Can't cut");
        return Value();
    }
    // Works on the native selection. With nothing selected no text changes, yet the value is still
    // stored and the change block still runs.
    send(s, WM_CUT);
    return storeAndNotify(s);
}

Value mDel(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) {
        alert("The get is read only!", "Can't delete");
        return Value();
    }
    // Removes the selection without putting it on the clipboard, which is the difference from Cut.
    send(s, WM_CLEAR);
    return storeAndNotify(s);
}

Value mPaste(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) return Value();
    // A string argument first replaces what the clipboard holds and is then pasted from there.
    // Without one the current clipboard content goes in.
    if (f.arg(1).isString() && OpenClipboard(hwnd(s))) {
        EmptyClipboard();
        clipboard::putText(f.arg(1).str());
        CloseClipboard();
    }
    send(s, WM_PASTE);
    return storeAndNotify(s);
}

// DelLine(n = the caret's row): the line and its line break cut to the clipboard.
Value mDelLine(Frame& f) {
    const Value& s = f.self();
    int64_t n = f.arg(1).isNumber() ? f.arg(1).asInt64() : mGetRow(f).asInt64();
    // Lines are 1-based here and 0-based in the message. With "ab", "cd" and "ef" on three lines,
    // n = 2 selects from 4 to 8, which is "cd" with its break. A line past the end gives -1 and
    // nothing is cut.
    LRESULT from = send(s, EM_LINEINDEX, static_cast<WPARAM>(n - 1));
    if (from < 0) return Value();
    LRESULT to = send(s, EM_LINEINDEX, static_cast<WPARAM>(n));
    // The last line has no following line to give its end, so the text's length serves. In the
    // example above n = 3 cuts from 8 to 10.
    if (to < 0) to = send(s, WM_GETTEXTLENGTH);
    send(s, EM_SETSEL, static_cast<WPARAM>(from), to);
    send(s, WM_CUT);
    return storeAndNotify(s);
}

Value mFind(Frame& f) { return openFindText(Value(), f.self()); }

// Print(): a job "Notes", each line (as GetLine gives it) at the left edge in the application's
// system face, sixty lines to a page; without a device context "Printer not ready!".
Value mPrint(Frame& f) {
    static const rt::Selector kGetLine("GetLine");
    const Value& s = f.self();
    NotesJob job;
    HDC dc = job.dc();
    if (!dc) return Value();
    constexpr int kLinesPerPage = 60;
    Value face = callIfDefined("GETSYSFONT", {});
    int screenDpi = 96;
    {
        gdi::WindowContext screen(nullptr);
        // Keeps the divisor of the scaling below above zero even if the device reports nothing.
        screenDpi = std::max(GetDeviceCaps(screen, LOGPIXELSY), 1);
    }
    // Scales an 11-pixel screen font to the printer's resolution: at 96 dpi on screen and 600 on
    // paper the height is -69. The minus sign asks for character height without internal leading.
    gdi::Font font(CreateFontW(MulDiv(-11, GetDeviceCaps(dc, LOGPIXELSY), screenDpi), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                               DEFAULT_CHARSET, 0, 0, 0, 0, wideFromAnsi(face.isString() ? face.str() : "").c_str()));
    // The page height is shared out evenly, so 6600 printer dots give 110 per line whatever the
    // font's own height is.
    const int step = GetDeviceCaps(dc, VERTRES) / kLinesPerPage;
    // These are the lines as displayed, so a wrapped paragraph counts several times. An empty text
    // still counts as one line and prints one page.
    const int64_t lines = send(s, EM_GETLINECOUNT);
    HDC page = nullptr;
    for (int64_t n = 1; n <= lines; ++n) {
        const int64_t onPage = (n - 1) % kLinesPerPage;
        if (onPage == 0) page = job.beginPage();
        {
            // The inner block ends the font's selection into the page before endPage can run.
            gdi::Selection into(page, font);
            // Sent as a message, so a derived class with its own GetLine also decides what is
            // printed.
            std::wstring line = wideFromAnsi(kGetLine(s, {num(n)}).str());
            SetBkMode(page, TRANSPARENT);
            TextOutW(page, 0, static_cast<int>(onPage) * step, line.c_str(), static_cast<int>(line.size()));
        }
        // A page closes when it is full or the text ends. With exactly 60 lines both hold at once
        // and the page is closed a single time, with no empty one after it.
        if (onPage == kLinesPerPage - 1 || n == lines) job.endPage();
    }
    return Value();
}

// DlgGoLine(): asks for a line number (counted from 1, as GetRow) and puts the caret there.
Value mDlgGoLine(Frame& f) {
    namespace kit = win::kit;
    const Value& s = f.self();
    // Shared because the block given to the field keeps its own reference to the number, while
    // this method reads the result after the dialog has ended.
    auto line = std::make_shared<Value>(mGetRow(f));
    kit::Dialog d = kit::Dialog::inMemory("Go To", 192, 80);
    d.add("STATIC", "Line:", 0, {12, 16, 40, 14}, 10);
    // Index i holds argument i + 1 of the field's New, so the pixel flag at index 13 is argument
    // 14. Entries left alone stay nil.
    std::vector<Value> args(33);
    args[0] = num(14);
    args[1] = num(60);
    // The usual form of a value block: called with an argument it stores, and in both cases it
    // returns the current number.
    args[2] = rt::nativeBlock([line](Frame& b) {
        if (b.count() > 0) *line = b.arg(1);
        return *line;
    });
    args[3] = d.object();
    args[4] = num(60);
    args[5] = num(16);
    args[6] = Value::string("99999");
    args[13] = flag(true);   // pixels
    args[31] = Value::string("nLine");
    d.adopt(tget::make(args));
    d.add("BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {30, 48, 60, 20}, IDOK).onAction([&] { d.end(1); });
    d.add("BUTTON", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, {102, 48, 60, 20}, IDCANCEL).cancel().onAction([&] { d.end(2); });
    if (d.runModal() == 1) goToLine(s, std::max<int64_t>(line->asInt64(), 1) - 1);
    return Value();
}

// --- events ---

// KeyChar(nKey, nFlags)
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    // Bit 24 of the key data marks an extended key. Only such keys are looked up among the key
    // actions, and a block found there uses up the key.
    if (f.arg(2).asInt64() & 0x1000000) {
        Value action = rt::keyboard().setKeyAction(static_cast<int>(key));
        if (action.deref().isBlock()) {
            rt::runtime().evalBlock(action, {Value::string(""), num(0), s});
            return num(0);
        }
    }
    Value owner = getData(s, WindowData::oWnd);
    // Nothing typed reaches a read-only text. Enter moves on to the next control, and other
    // characters are swallowed.
    if (readOnly(s)) {
        if (key == VK_RETURN && owner.isObject()) sel::GoNextCtrl(owner, {getData(s, WindowData::hWnd)});
        return num(0);
    }
    // Asks the live window style, so a control whose style changed after creation is respected.
    if (key == VK_RETURN && (GetWindowLongPtrW(hwnd(s), GWL_STYLE) & ES_WANTRETURN)) {
        if (owner.isObject()) setData(owner, WindowData::nLastKey, num(0));
        // Here the block runs before the line break is in the text, so there is nothing new to
        // store yet. The nil result, unlike 0, does not claim the key.
        evalIfBlock(s, ControlData::bChange, {f.arg(1), f.arg(2), s});
        return Value();
    }
    if (key == VK_TAB) return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    // The native control edits; the value follows.
    tget::native(s, WM_CHAR, static_cast<WPARAM>(f.arg(3).isNumber() ? f.arg(3).asInt64() : key), f.arg(2).asInt64());
    // Must follow the native edit, or the variable and the change block would lag one character
    // behind.
    store(s);
    evalIfBlock(s, ControlData::bChange, {f.arg(1), f.arg(2), s});
    return num(0);
}

// KeyDown(nKey, nFlags)
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    // The clipboard keys are carried out here and answered with 0, so the inherited handling does
    // not see them.
    if ((key == VK_INSERT && shift) || (ctrl && (key == 'V' || key == 'X'))) {
        if (readOnly(s)) return num(0);
        send(s, key == 'X' ? WM_CUT : WM_PASTE);
        store(s);
        evalIfBlock(s, ControlData::bChange, {f.arg(1), f.arg(2), s});
        return num(0);
    }
    // The native control does the deleting after this method returns, so the change block runs
    // while the old text is still there.
    if (key == VK_DELETE) {
        if (readOnly(s)) return num(0);
        evalIfBlock(s, ControlData::bChange, {f.arg(1), f.arg(2), s});
        return Value();
    }
    if (key == VK_TAB || key == VK_RETURN) {
        // Handled as characters, but the key block sees them first: 0 takes them (an editor
        // that ends on Enter).
        const Value answer = evalIfBlock(s, WindowData::bKeyDown, {f.arg(1), f.arg(2)});
        return answer.isNumber() && answer.asInt64() == 0 ? num(0) : Value();
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

// HandleEvent: a typed character reaches KeyChar as a code page 1252 byte with its UTF-16
// form for the native control; pastes and cuts store the value.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    if (msg == WM_CHAR) {
        int64_t wide = static_cast<int64_t>(f.arg(2).asHandle());
        int64_t ch = listitems::ansiKey(wide);
        // A character with no code page 1252 form reaches KeyChar as a question mark, but its real
        // UTF-16 value goes along as third argument for the native control.
        if (ch < 0) ch = '?';
        Value args[] = {num(ch), f.arg(3), num(wide)};
        return sel::KeyChar(s, args);
    }
    // Guards the messages themselves, so cut, paste and clear are refused whichever way they
    // arrive.
    if ((msg == WM_PASTE || msg == WM_CUT || msg == WM_CLEAR) && readOnly(s)) return num(0);
    return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
}

Value mLostFocus(Frame& f) {
    const Value& s = f.self();
    Value r = sel::LostFocus.sendSuper(s, f.methodClass, allArgs(f));
    // Catches edits that were not stored when they happened. The start of the selection is kept as
    // nPos for later.
    store(s);
    int64_t a = 0, b = 0;
    selection(s, a, b);
    setData(s, MultiGetData::nPos, num(a));
    return r;
}

// Move and the client changes: the formatting rectangle follows the client area.
Value resetRect(Frame& f, const rt::Selector& base) {
    Value r = base.sendSuper(f.self(), f.methodClass, allArgs(f));
    RECT c{};
    GetClientRect(hwnd(f.self()), &c);
    send(f.self(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&c));
    return r;
}

Value mMove(Frame& f) { return resetRect(f, sel::Move); }
Value mAdjClient(Frame& f) { return resetRect(f, sel::AdjClient); }

Value mDestroy(Frame& f) {
    setData(f.self(), MultiGetData::hHeap, num(0));
    return sel::Destroy.sendSuper(f.self(), f.methodClass, allArgs(f));
}

// Painting is left to the native control, so the inherited Display must not run.
Value mDisplay(Frame&) { return Value(); }
// A nonzero answer tells Windows the background is already dealt with, so it is not erased
// separately.
Value mEraseBkGnd(Frame&) { return num(1); }

}  // namespace tmultiget_local
}  // namespace

void registerTMultiGet() {
    using namespace tmultiget_local;
    rt::ClassBuilder b("TMultiGet", {"TControl"});
    b.dataList<MultiGetData>();
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate).method("Register", mRegister);
    // The underscore form is what an assignment to cText calls, so reading and assigning go to
    // different functions.
    b.method("Create", mCreate).method("cToChar", mCToChar).method("cText", mCText).method("_cText", mSetCText);
    b.method("Len", mLen).method("GetLine", mGetLine).method("GetLineCount", mGetLineCount).method("LineIndex", mLineIndex);
    b.method("GetRow", mGetRow).method("GetCol", mGetCol).method("GetSel", mGetSel).method("GetSelPos", mGetSelPos);
    b.method("SetSel", mSetSel).method("SetPos", mSetSel).method("SelectAll", mSelectAll).method("HideSel", mHideSel);
    b.method("GoTo", mGoTo).method("GoBottom", mGoBottom).method("LimitText", mLimitText).method("Replace", mReplace);
    b.method("Append", mAppend).method("SaveToFile", mSaveToFile).method("Refresh", mRefresh).method("UnDo", mUnDo);
    b.method("Copy", mCopy).method("Cut", mCut).method("Del", mDel).method("Paste", mPaste).method("DelLine", mDelLine);
    b.method("Print", mPrint).method("Find", mFind).method("DlgGoLine", mDlgGoLine).method("KeyChar", mKeyChar).method("KeyDown", mKeyDown).method("HandleEvent", mHandleEvent);
    b.method("LostFocus", mLostFocus).method("Move", mMove).method("AdjClient", mAdjClient);
    b.method("Destroy", mDestroy).method("Display", mDisplay).method("EraseBkGnd", mEraseBkGnd);
    // Replaces the inherited Default with one that does nothing.
    b.method("Default", nothing);
    b.build();
}

rt::Value tmultiget::make(NewArgs newArgs) { return newObjectOf("TMultiGet", newArgs); }

}  // namespace win
