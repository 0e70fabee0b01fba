// TRichEdit: the control over the Windows rich edit control "RichEdit20A" (riched20.dll), bound
// to a text through its value block. The text lives in the native control; every format, find,
// stream and OLE step goes through the rich edit functions callable by name (function/richedit*).
// Each control has its own OLE record, released with the control.
#include "source/richtext/trichedit.h"

#include <windows.h>
#include <richedit.h>

#include <cmath>
#include <vector>

#include "runtime/lib/fileio.h"
#include "runtime/lib/files.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/msgbox.h"
#include "source/base/winmsg.h"
#include "source/base/windowtable.h"
#include "source/controls/listitems.h"
#include "source/controls/picturecontrol.h"
#include "source/core/tcontroldata.h"
#include "source/core/sysdisplay.h"
#include "source/core/windowfuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/richtext/richedit.h"
#include "source/richtext/richtext.h"
#include "source/richtext/tricheditdata.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/controls/timage.h"

namespace win::richeditclass {

namespace {
namespace trichedit_local {

// Both are limits for EM_EXLIMITTEXT: storeCommon takes the first when the caller gives no number
// and raises any smaller request to the second.
constexpr int64_t kDefaultSize = 1048576, kMinimumSize = 32768;
// Private window messages that the control sends to itself. mKeyChar and mKeyDown post the first,
// and mHandleEvent turns each into its highlighting method, so the colouring runs after the
// keystroke has been handled.
constexpr unsigned kColourLine = 2068, kColourAll = 2069;
// An inch is 1440 twips and 2.54 cm, which gives 566.9 twips to the centimetre, rounded here to a
// whole number.
constexpr double kTwipsPerCm = 567;

HWND hwnd(const Value& s) { return windowOf(s); }
const rt::Selector kHighLightLine("HighLightLine"), kHighLightAllText("HighLightAllText");

Value strings(std::initializer_list<const char*> items) {
    std::vector<Value> v;
    for (const char* i : items) v.push_back(Value::string(i));
    return Value::array(std::move(v));
}

// The lists and colours of the syntax colouring.
void colouringDefaults(const Value& s) {
    setData(s, RichEditData::aKeywords1, strings({"CLASS", "FROM", "ENDCLASS", "DATA", "AS", "METHOD", "CONSTRUCTOR", "function",
                                                  "return", "OBJECT", "ENDOBJECT"}));
    setData(s, RichEditData::aKeywords2, strings({"#include", "Self", "nil", "public", "local", "Super"}));
    setData(s, RichEditData::cSeparators, Value::string(" +-()[]:*/{},="));
    // Colours have red in the low byte, as in a COLORREF, so 0xFF0000 is blue, 0x00FFFF yellow and
    // 0xFFFF00 cyan.
    setData(s, RichEditData::nClrNumber, num(0xFF00FF));
    setData(s, RichEditData::nClrString, num(0x00FFFF));
    setData(s, RichEditData::nClrComment, num(0xFF0000));
    setData(s, RichEditData::nClrSeparator, num(0xFFFFFF));
    setData(s, WindowData::nClrText, num(0));
    setData(s, RichEditData::nClrKey1, num(0x00FF00));
    setData(s, RichEditData::nClrKey2, num(0xFFFF00));
}

// The default font: Arial, height -11 on large-font displays, else -13.
Value defaultFont() {
    int64_t height = largeFonts() ? -11 : -13;
    return font::make({Value::string("Arial"), num(0), num(height)});
}

// Loading the library registers the "RichEdit20A" window class, so New and ReDefine call this
// before any window is made. The handle check keeps each further control from adding another
// reference to the library.
void loadLibrary() {
    if (!GetModuleHandleW(L"riched20.dll")) LoadLibraryW(L"riched20.dll");
}

// The value block's text, trimmed on the right, as the caption the control starts with.
void takeCaption(const Value& s, const Value& block) {
    // Evaluating the block without arguments reads the bound value. A missing block or a value
    // that is no string gives an empty caption.
    Value v = block.isBlock() ? evalBlock(block, {}) : Value();
    std::string caption = v.isString() ? v.str() : std::string();
    // For a text of spaces alone find_last_not_of answers npos, and npos + 1 wraps to 0, so the
    // whole string is erased. Only spaces go; tabs and line ends stay.
    caption.erase(caption.find_last_not_of(' ') + 1);
    setData(s, WindowData::cCaption, Value::string(caption));
}

// What New and ReDefine both keep, in the order of their arguments, and the control's OLE record.
struct Common {
    // mNew and mReDefine fill this by position from argument numbers that differ between them. The
    // order of the fields is therefore a contract: swapping two of the same type still compiles
    // but stores the wrong values.
    Value msg, when, valid, change, fileName, size;
    bool noLinks, readOnly, highlight;
};

// Runs before the window is created, because mDefault later reads the size, the link flag, the
// read-only flag and the file name from these slots.
void storeCommon(const Value& s, const Common& c) {
    setData(s, WindowData::cMsg, c.msg);
    setData(s, WindowData::bWhen, c.when);
    setData(s, WindowData::bValid, c.valid);
    setData(s, ControlData::bChange, c.change);
    const Value& fileName = c.fileName;
    const Value& size = c.size;
    bool noLinks = c.noLinks, readOnlyFlag = c.readOnly, highlight = c.highlight;
    setData(s, RichEditData::cFileName, Value::string(fileName.isString() ? fileName.str() : std::string()));
    int64_t limit = size.isNumber() ? size.asInt64() : kDefaultSize;
    // Without a number the limit is 1048576. A request of 1000, zero or a negative number becomes
    // 32768, while 2000000 is kept.
    setData(s, RichEditData::nRTFSize, num(std::max(limit, kMinimumSize)));
    // The argument says "no links" but the slot says "links wanted", hence the negation; mDefault
    // passes the slot on to SetAutoUrlDetect unchanged.
    setData(s, RichEditData::lURL, flag(!noLinks));
    setData(s, RichEditData::lReadOnly, flag(readOnlyFlag));
    setData(s, RichEditData::lHighlight, flag(highlight));
    colouringDefaults(s);
    richedit::startOleRecord();
}

// Answers 13 when the font gives no numeric height, which mSetFont2Rtf turns into 10 points.
Value fontHeight(const Value& font) {
    static const rt::Selector kHeight("nHeight");
    Value h = kHeight.sendIf(font);
    return h.isNumber() ? h : num(13);
}

// New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, oFont, lPixel, cMsg, lHScroll, lReadOnly,
// bWhen, bValid, bChange, lDesign, lHighlight, cFileName, nRTFSize, lNoURL, lNoScroll, lNoBorder)
Value mNew(Frame& f) {
    const Value& s = f.self();
    loadLibrary();
    Value parent = f.arg(4).isObject() ? f.arg(4) : defaultWindow();
    // Zeroed first, so that if the parent has no window the default width and height come out as 0
    // and not as stray values.
    RECT client{};
    GetClientRect(windowOf(parent), &client);
    bool design = f.arg(15).asLogical();
    setData(s, WindowData::oWnd, parent);
    setData(s, ControlData::bSetGet, f.arg(3));
    takeCaption(s, f.arg(3));
    int64_t top = rt::lib::intOr(f, 1, 0), left = rt::lib::intOr(f, 2, 0);
    // Without lPixel the position counts in rows of 15 pixels and columns of 6: row 2, column 10
    // becomes top 30, left 60. The width and height are in pixels either way.
    if (!f.arg(8).asLogical()) top *= 15, left *= 6;
    int64_t width = rt::lib::intOr(f, 5, client.right), height = rt::lib::intOr(f, 6, client.bottom);
    // The stored rectangle includes its last row and column, hence the - 1: top 30 with height 100
    // ends at 129.
    setRectData(s, top, left, top + height - 1, left + width - 1);
    int64_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE;
    if (design) style |= WS_CLIPSIBLINGS;
    if (!f.arg(21).asLogical()) style |= WS_BORDER;
    // The control gets either a horizontal scroll bar or ES_WANTRETURN, not both.
    style |= f.arg(10).asLogical() ? WS_HSCROLL : ES_WANTRETURN;
    // ES_DISABLENOSCROLL keeps the scroll bar visible but disabled while the text fits; lNoScroll
    // leaves the style out, so the bar disappears instead.
    if (!f.arg(20).asLogical()) style |= ES_DISABLENOSCROLL;
    setData(s, WindowData::nStyle, num(style));
    setData(s, WindowData::nId, sel::GetNewId(s));
    setData(s, ControlData::lDrag, flag(design));
    setData(s, ControlData::lCaptured, flag(false));
    Value font = f.arg(7).isObject() ? f.arg(7) : defaultFont();
    storeCommon(s, {f.arg(9), f.arg(12), f.arg(13), f.arg(14), f.arg(17), f.arg(18), f.arg(19).asLogical(),
                    f.arg(11).asLogical(), f.arg(16).asLogical()});
    createOrDefer(s, parent);
    listitems::takeFont(s, font, parent);
    // Without a handle there is nothing to send messages to yet. In that case mInitiate runs
    // Default once the window exists.
    if (!hwnd(s)) return s;
    sel::Default(s);
    static const rt::Selector kSetFont2Rtf("SetFont2RTF");
    kSetFont2Rtf(s, {fontHeight(font)});
    if (getData(s, RichEditData::lHighlight).asLogical()) kHighLightAllText(s);
    return s;
}

// ReDefine(nId, bSetGet, oWnd, nHelpId, oFont, cMsg, lReadOnly, lHighlight, cFileName, nRTFSize,
// lNoURL, bWhen, bValid, bChange)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    loadLibrary();
    setData(s, ControlData::bSetGet, f.arg(2));
    takeCaption(s, f.arg(2));
    setData(s, WindowData::nHelpId, f.arg(4));
    // Only the slot is set here, since the window does not exist yet; mNew, by contrast, hands its
    // font over after createOrDefer.
    setData(s, WindowData::oFont, f.arg(5).isObject() ? f.arg(5) : defaultFont());
    storeCommon(s, {f.arg(6), f.arg(12), f.arg(13), f.arg(14), f.arg(9), f.arg(10), f.arg(11).asLogical(),
                    f.arg(7).asLogical(), f.arg(8).asLogical()});
    Value parent = f.arg(3).isObject() ? f.arg(3) : defaultWindow();
    Value args[] = {f.arg(1), parent};
    // Passing f.methodClass, the class this method belongs to, makes the search start above it;
    // starting from the object's own class would bring a derived control back here.
    return sel::Redefine.sendSuper(s, f.methodClass, args);
}

// Default(): limits, options, OLE callback and interface, then the contents.
Value mDefault(Frame& f) {
    const Value& s = f.self();
    sel::Default.sendSuper(s, f.methodClass, allArgs(f));
    static const rt::Selector kDllVersion("DLLVersion"), kLimitText("LimitText"), kLimitUnDo("LimitUnDo"),
        kSetReadOnly("SetReadOnly"), kSetAutoUrlDetect("SetAutoUrlDetect"), kSetTypography("SetTypographyOptions"),
        kSetOleCallback("SetOleCallback"), kGetOleInterface("GetOleInterface"), kLoadRtf("LoadRTF"), kSetText("SetText");
    // DLLVersion comes first because SetTypographyOptions tests the lRE30 flag that it sets. The
    // contents come last: by then the limits are in force, and the OLE callback is there for the
    // control to ask for storage when RTF brings embedded objects.
    kDllVersion(s);
    kLimitText(s);
    kLimitUnDo(s);
    if (readOnly(s)) kSetReadOnly(s, {flag(true)});
    kSetAutoUrlDetect(s, {getData(s, RichEditData::lURL)});
    kSetTypography(s);
    kSetOleCallback(s);
    kGetOleInterface(s);
    std::string file = getData(s, RichEditData::cFileName).str();
    // A file name wins over the caption taken from the value block, which is used only when no
    // file was named.
    if (!file.empty()) kLoadRtf(s, {Value::string(rt::lib::memoRead(file))});
    else kSetText(s, {getData(s, WindowData::cCaption)});
    return Value();
}

// The base's Initiate goes first, as it may be what gives the control its handle. Default sends
// messages to that handle, so it is skipped while there is none.
Value mInitiate(Frame& f) {
    Value r = sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    if (hwnd(f.self())) sel::Default(f.self());
    return r;
}

// The ANSI variant of the class matters: mGetSel reads the selection into a buffer of single
// bytes, which a Unicode rich edit window would fill with wide characters.
Value mCreate(Frame& f) { return listitems::createAs(f, "RichEdit20A"); }
Value mCToChar(Frame& f) { return listitems::recordAs(f, "RichEdit20A"); }

// Destroy(): the control base's, then the control's OLE record released.
Value mDestroy(Frame& f) {
    // Read before the base's Destroy, which ends the window, because releaseControl needs the
    // handle to find this control's OLE record.
    HWND h = hwnd(f.self());
    Value r = sel::Destroy.sendSuper(f.self(), f.methodClass, allArgs(f));
    richedit::releaseControl(h);
    return r;
}

Value mDllVersion(Frame& f) {
    // This flag is what re30() reads. While it is false, zoom, numbering and the typography
    // options are refused without a message being sent.
    setData(f.self(), RichEditData::lRE30, flag(richedit::dllVersion() >= 30));
    return Value();
}

// --- queries ---

CHARRANGE selection(const Value& s) {
    // Zeroed first, so a control without a window reports position 0 and no selection. EM_EXGETSEL
    // fills 32-bit positions, which the packed 16-bit result of EM_GETSEL could not hold for long
    // texts.
    CHARRANGE r{};
    send(s, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

bool hasSelection(const Value& s) {
    CHARRANGE r = selection(s);
    return r.cpMin != r.cpMax;
}

Value mIsSelection(Frame& f) { return flag(hasSelection(f.self())); }
Value mCanCopy(Frame& f) { return flag(hasSelection(f.self())); }
// Also registered as CanDel, since deleting needs the same two things: a selection and a control
// that may be changed.
Value mCanCut(Frame& f) { return flag(hasSelection(f.self()) && !readOnly(f.self())); }
Value mCanPaste(Frame& f) {
    // Clipboard format 0, the default, asks whether any format on the clipboard can be pasted.
    return flag(send(f.self(), EM_CANPASTE, static_cast<WPARAM>(rt::lib::intOr(f, 1, 0))) != 0 && !readOnly(f.self()));
}
Value mCanUndo(Frame& f) { return flag(send(f.self(), EM_CANUNDO) != 0 && !readOnly(f.self())); }
Value mCanRedo(Frame& f) { return flag(send(f.self(), EM_CANREDO) != 0 && !readOnly(f.self())); }
Value mIsModify(Frame& f) { return flag(send(f.self(), EM_GETMODIFY) != 0); }

// --- text and positions ---

Value mCText(Frame& f) {
    const Value& s = f.self();
    // Serves both reading and assignment (cText and _cText). A string sets the window text and
    // writes it through the value block; with no argument, or one that is no string, the current
    // text is returned. mSetText differs: it leaves the block alone and recolours the text.
    if (f.count() >= 1 && f.arg(1).isString()) {
        SetWindowTextW(hwnd(s), wideFromAnsi(f.arg(1).str()).c_str());
        evalIfBlock(s, ControlData::bSetGet, {f.arg(1)});
        return f.arg(1);
    }
    return Value::string(windowText(hwnd(s)));
}

Value mLen(Frame& f) { return re(f.self(), "RELEN"); }
Value mGetLineCount(Frame& f) { return num(send(f.self(), EM_GETLINECOUNT)); }
// The answer counts lines from 0, as the native message does, whereas mGetRow adds 1.
Value mGetLineFromChar(Frame& f) { return num(send(f.self(), EM_EXLINEFROMCHAR, 0, static_cast<LPARAM>(f.arg(1).asInt64()))); }
Value mLineIndex(Frame& f) { return num(send(f.self(), EM_LINEINDEX, static_cast<WPARAM>(f.arg(1).asInt64()))); }
// Row and column are taken from the end of the selection, while mGetPos answers its start; the two
// agree only when nothing is selected.
Value mGetRow(Frame& f) { return num(send(f.self(), EM_EXLINEFROMCHAR, 0, selection(f.self()).cpMax) + 1); }
Value mGetCol(Frame& f) {
    CHARRANGE r = selection(f.self());
    LRESULT line = send(f.self(), EM_EXLINEFROMCHAR, 0, r.cpMax);
    // The column is the distance from the first character of the line, counted from 1: position 25
    // in a line that starts at 20 is column 6.
    return num(r.cpMax - send(f.self(), EM_LINEINDEX, static_cast<WPARAM>(line)) + 1);
}
Value mGetPos(Frame& f) { return num(selection(f.self()).cpMin); }
Value mGetLine(Frame& f) {
    // Without a number the caret's line is used. mGetRow reads only f's object, so it can share
    // this frame, and its result shows that line numbers count from 1 here.
    int64_t line = f.arg(1).isNumber() ? f.arg(1).asInt64() : mGetRow(f).asInt64();
    return Value::string(editLine(hwnd(f.self()), line));
}
Value mGetPosFromChar(Frame& f) {
    LRESULT p = send(f.self(), EM_POSFROMCHAR, static_cast<WPARAM>(f.arg(1).asInt64()));
    // The cast to a signed 16-bit value matters for characters scrolled out of view, whose
    // coordinates are negative: a low word of 0xFFF6 is -10, not 65526.
    return Value::array({num(static_cast<int16_t>(LOWORD(p))), num(static_cast<int16_t>(HIWORD(p)))});
}
Value mGetSel(Frame& f) {
    CHARRANGE r = selection(f.self());
    if (r.cpMax <= r.cpMin) return Value::string("");
    std::vector<char> buf(static_cast<size_t>(r.cpMax - r.cpMin) + 1);
    LRESULT n = send(f.self(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf.data()));
    // The returned count is held between 0 and the buffer size less the terminator: a selection of
    // 5 positions gets a buffer of 6 bytes, and at most 5 are kept.
    return Value::string(std::string(buf.data(), static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(n, static_cast<LRESULT>(buf.size()) - 1)))));
}
Value mGetSelection(Frame& f) {
    const CHARRANGE r = selection(f.self());
    return Value::array({num(r.cpMin), num(r.cpMax)});
}
Value mSetPos(Frame& f) { return re(f.self(), "RESETPOS", {f.arg(1)}); }
Value mSetSel(Frame& f) {
    // With only a start given, the end equals it, so SetSel(5) sends 5 and 5 and leaves an empty
    // selection.
    int64_t a = rt::lib::intOr(f, 1, 1), b = rt::lib::intOr(f, 2, a);
    return re(f.self(), "RESETSELECTION", {num(a), num(b)});
}
// A range of 0 to -1 is the rich edit convention for the whole text, so the length need not be
// known.
Value mSelectAll(Frame& f) { return re(f.self(), "RESETSELECTION", {num(0), num(-1)}); }
Value mHideSel(Frame& f) { return re(f.self(), "RESETSELECTION", {num(-1), num(0)}); }
Value mGoToLine(Frame& f) {
    // The argument goes to EM_LINEINDEX as it is, so lines count from 0 here, unlike in mGetRow. A
    // line past the end answers -1 and the caret stays where it is.
    LRESULT at = send(f.self(), EM_LINEINDEX, static_cast<WPARAM>(f.arg(1).asInt64()));
    if (at >= 0) re(f.self(), "RESETPOS", {num(at)});
    return Value();
}
Value mScrollCaret(Frame& f) { return send(f.self(), WM_USER + 49), Value(); }
Value mSetText(Frame& f) {
    const Value& s = f.self();
    SetWindowTextW(hwnd(s), wideFromAnsi(f.arg(1).str()).c_str());
    if (getData(s, RichEditData::lHighlight).asLogical()) kHighLightAllText(s);
    return Value();
}
Value mReplaceSel(Frame& f) {
    // The undo flag defaults to true, so the replacement can be undone unless the caller passes
    // false. With nothing selected the text is inserted at the caret.
    bool undo = f.arg(1).isLogical() ? f.arg(1).asLogical() : true;
    std::string t = f.arg(2).str();
    send(f.self(), EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(t.c_str()));
    return Value();
}

// --- editing ---

Value mCopy(Frame& f) { return send(f.self(), WM_COPY), Value(); }
Value mCut(Frame& f) {
    // The check uses the object's own flag, so a read-only control never sees WM_CUT.
    if (!readOnly(f.self())) send(f.self(), WM_CUT);
    return Value();
}
Value mPaste(Frame& f) {
    if (readOnly(f.self())) return Value();
    send(f.self(), WM_PASTE);
    // Posted rather than called, so the change notice is handled after the code that asked for the
    // paste has returned to the message loop.
    postChange(f.self());
    return Value();
}
Value mDel(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) return Value();
    send(s, WM_CLEAR);
    // The bound value is updated before bChange runs, so a change block that reads the variable
    // sees the text after the deletion. Unlike mPaste, both happen before this method returns.
    evalIfBlock(s, ControlData::bSetGet, {Value::string(windowText(hwnd(s)))});
    return evalIfBlock(s, ControlData::bChange, {Value(), Value(), s});
}
Value mUnDo(Frame& f) {
    send(f.self(), EM_UNDO);
    storeAndChange(f.self());
    return Value();
}
Value mReDo(Frame& f) {
    send(f.self(), EM_REDO);
    storeAndChange(f.self());
    return Value();
}
Value mPasteSpecial(Frame& f) {
    if (readOnly(f.self())) return Value();
    // Fetches the OLE interface of this very control again before the paste, since another control
    // may have been the last to use the OLE functions.
    re(f.self(), "REGETOLEINTERFACE");
    re(f.self(), "REPASTESPECIAL");
    return Value();
}

// --- limits and options ---

Value mLimitText(Frame& f) { return send(f.self(), EM_EXLIMITTEXT, 0, getData(f.self(), RichEditData::nRTFSize).asInt64()), Value(); }
// Keeps at most ten undo steps.
Value mLimitUnDo(Frame& f) { return send(f.self(), EM_SETUNDOLIMIT, 10), Value(); }
Value mSetReadOnly(Frame& f) {
    bool on = f.arg(1).isLogical() ? f.arg(1).asLogical() : true;
    setData(f.self(), RichEditData::lReadOnly, flag(on));
    // ECOOP_OR adds the read-only bit, and ECOOP_AND with its complement clears that bit alone, so
    // the control's other options survive in both directions. The slot above must change with it,
    // because the key and edit methods test the slot and not the native option.
    send(f.self(), EM_SETOPTIONS, on ? ECOOP_OR : ECOOP_AND, on ? ECO_READONLY : ~static_cast<LPARAM>(ECO_READONLY));
    return Value();
}
Value mSetAutoUrlDetect(Frame& f) { return re(f.self(), "RESETAUTOURLDETECT", {flag(f.arg(1).isLogical() ? f.arg(1).asLogical() : true)}); }
Value mGetAutoUrlDetect(Frame& f) { return flag(send(f.self(), EM_GETAUTOURLDETECT) == 1); }
Value mSetTypographyOptions(Frame& f) {
    if (!re30(f.self())) return flag(false);
    // The second parameter is the mask of options to change; repeating the same bit there leaves
    // the other typography options as they are.
    return flag(send(f.self(), EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY) != 0);
}
Value mGetTypographyOptions(Frame& f) { return num(send(f.self(), EM_GETTYPOGRAPHYOPTIONS)); }
Value mSetZoom(Frame& f) { return re30(f.self()) ? re(f.self(), "RESETZOOM", {f.arg(1), f.arg(2)}) : flag(false); }
Value mGetZoom(Frame& f) { return re30(f.self()) ? re(f.self(), "REGETZOOM") : Value::array({num(0), num(0)}); }
Value mSetModify(Frame& f) { return send(f.self(), EM_SETMODIFY, 1), Value(); }
Value mSetClear(Frame& f) { return send(f.self(), EM_SETMODIFY, 0), Value(); }
Value mSetBkGndColor(Frame& f) { return send(f.self(), EM_SETBKGNDCOLOR, 0, rt::lib::intOr(f, 1, 0)), Value(); }

// --- character format ---

// SetAttribute(lBold, lItalic, lUnderline, lStrikeOut, lOn = true)
Value mSetAttribute(Frame& f) {
    int64_t mask = 0;
    // Argument i + 1 sets bit i: bold 1, italic 2, underline 4, strikeout 8. Bold with underline
    // gives 1 + 4 = 5. The fifth argument decides whether the chosen effects go on or off.
    for (int i = 0; i < 4; ++i)
        if (f.arg(i + 1).asLogical()) mask |= int64_t(1) << i;
    re(f.self(), "RESETATTRIBUTE", {num(mask), num(mask), flag(f.arg(5).isLogical() ? f.arg(5).asLogical() : true)});
    sel::Change(f.self());
    return Value();
}
// Bit is the zero-based place of the effect among SetAttribute's arguments. SetItalic uses 1 and
// so sends {false, true, false, false, on}; the effects passed as false are left out of the mask
// and stay untouched.
template <int Bit>
Value mSetEffect(Frame& f) {
    Value args[5] = {flag(false), flag(false), flag(false), flag(false), flag(f.arg(1).isLogical() ? f.arg(1).asLogical() : true)};
    args[Bit] = flag(true);
    static const rt::Selector kSetAttribute("SetAttribute");
    return kSetAttribute(f.self(), std::span<const Value>(args));
}
Value mSetFontName(Frame& f) { return re(f.self(), "RESETFONTNAME", {f.arg(1)}); }
// Points to twips, 20 to the point: 12 points are 240.
Value mSetFontSize(Frame& f) { return re(f.self(), "RESETFONTSIZE", {num(f.arg(1).asInt64() * 20)}); }
// SetFont2RTF(nHeight): the size of a font height, |h| x 10 / 13 points.
Value mSetFont2Rtf(Frame& f) {
    // The sign is dropped because font heights are often negative. The division truncates before
    // the step to twips, so sizes are whole points: 13 gives 10 points (200), 11 gives 8 (160) and
    // 15 gives 11 (220).
    int64_t h = std::llabs(f.arg(1).asInt64());
    return re(f.self(), "RESETFONTSIZE", {num(h * 10 / 13 * 20)});
}
Value mSetTextColor(Frame& f) { return re(f.self(), "RESETTEXTCOLOR", {num(rt::lib::intOr(f, 1, 0))}); }
Value mSetHighLight(Frame& f) { return re(f.self(), "RESETHIGHLIGHT", {f.arg(1)}); }
Value mGetHighLight(Frame& f) { return re(f.self(), "REGETHIGHLIGHT"); }
Value mGetCharFormat(Frame& f) {
    COLORREF colour = 0;
    Value font = richedit::charFormat(hwnd(f.self()), &colour);
    // The colour goes back through the first argument, and only if the caller passed one; the font
    // is the result either way.
    if (f.count() >= 1) f.setRef(1, num(colour));
    return font;
}

// --- paragraph format ---

Value mSetAlign(Frame& f) {
    re(f.self(), "RESETPARAFORMAT", {num(rt::lib::intOr(f, 1, PFA_LEFT))});
    sel::Change(f.self());
    return Value();
}
Value mGetAlign(Frame& f) { return re(f.self(), "REGETPARAFORMAT"); }
Value mSetBullet(Frame& f) { return re(f.self(), "RESETBULLET", {flag(f.arg(1).isLogical() ? f.arg(1).asLogical() : true)}); }
Value mGetBullet(Frame& f) { return re(f.self(), "REGETBULLET"); }
Value mSetNumbering(Frame& f) {
    if (!re30(f.self())) return flag(false);
    return re(f.self(), "RESETNUMBERING", {flag(f.arg(1).isLogical() ? f.arg(1).asLogical() : true)});
}
Value mGetNumbering(Frame& f) { return re30(f.self()) ? re(f.self(), "REGETNUMBERING") : flag(false); }

// Rounds to the nearest twip: 2.5 cm is 1417.5 and becomes 1418. cm() below turns 1418 back into
// 2.50, as it rounds to two decimals.
int64_t twips(double cm) { return std::llround(cm * kTwipsPerCm); }
Value cm(const Value& twipsValue) { return Value::number(std::round(twipsValue.asDouble() / kTwipsPerCm * 100) / 100, 2); }

// SetIndent(nLeft, nRight, nFirst) in cm.
Value mSetIndent(Frame& f) {
    double left = rt::lib::numberOr(f, 1, 0), right = rt::lib::numberOr(f, 2, 0), first = rt::lib::numberOr(f, 3, 0);
    // The first line starts at left + first, and the negative offset brings the following lines
    // back to left. With left 1 and first 0.5 the values are 851 and -284, and 851 - 284 = 567,
    // which is 1 cm.
    return re(f.self(), "RESETINDENT", {num(twips(left + first)), num(twips(right)), num(-twips(first))});
}
Value mGetIndent(Frame& f) {
    Value v = re(f.self(), "REGETINDENT");
    const rt::ArrayData* a = v.arr();
    // A reply that is no array or is too short becomes three zeros, so callers can index the
    // result without checking it.
    if (!a || a->size() < 3) return Value::array({cm(num(0)), cm(num(0)), cm(num(0))});
    return Value::array({cm(a->items[0]), cm(a->items[1]), cm(a->items[2])});
}
Value mSetParagraph(Frame& f) {
    return re(f.self(), "RESETPARAGRAPH", {num(twips(rt::lib::numberOr(f, 1, 0))), num(twips(rt::lib::numberOr(f, 2, 0)))});
}
Value mGetParagraph(Frame& f) {
    Value v = re(f.self(), "REGETPARAGRAPH");
    const rt::ArrayData* a = v.arr();
    if (!a || a->size() < 2) return Value::array({cm(num(0)), cm(num(0))});
    return Value::array({cm(a->items[0]), cm(a->items[1])});
}
Value mPageBreak(Frame& f) { return re(f.self(), "REPAGEBREAK"); }

// --- files and RTF ---

Value mLoadRtf(Frame& f) {
    re(f.self(), "RELOADASRTF", {f.arg(1).isString() ? f.arg(1) : Value::string("")});
    // Cleared after loading, because streaming text in may itself mark the control as modified;
    // freshly loaded contents should count as unchanged.
    send(f.self(), EM_SETMODIFY, 0);
    sel::Change(f.self());
    return Value();
}
Value mLoadFromRtfFile(Frame& f) {
    // Remembered so that SaveToFile without a name has a target. This happens before the file is
    // read, so the name is kept whatever the read gives.
    setData(f.self(), RichEditData::cFileName, f.arg(1));
    static const rt::Selector kLoadRtf("LoadRTF");
    return kLoadRtf(f.self(), {Value::string(rt::lib::memoRead(f.arg(1).str()))});
}
Value mInsertRtf(Frame& f) {
    std::string t = f.arg(1).str();
    // SFF_SELECTION replaces the selection instead of the whole contents. The format follows from
    // the first characters: text starting with {\rtf is read as RTF, anything else, even RTF after
    // a leading space, goes in as plain text.
    re(f.self(), "RELOADASRTF", {Value::string(t), num(SFF_SELECTION | (t.starts_with("{\\rtf") ? SF_RTF : SF_TEXT))});
    send(f.self(), WM_USER + 49);
    return Value();
}
Value mSaveAsRtf(Frame& f) { return re(f.self(), "RESAVEASRTF", {num(SF_RTF)}); }

// Writes `text` beside `file` and renames it into place: a failure leaves the old file as it was.
bool writeBeside(const std::string& file, const std::string& text) {
    // replaceFile answers 0 for success, hence the comparison.
    return rt::fileio::replaceFile(rt::paths::resolve(file), text) == 0;
}

void failedWrite(const std::string& file) {
    rt::runtime().call("MSGSTOP", {Value::string(std::string(rt::uiText<u8"No se pudo escribir el archivo ">) + file)});
}

Value mSaveToRtfFile(Frame& f) {
    std::string file = f.arg(1).str();
    // An empty name stops the test before any RTF is produced, yet still ends in the failure
    // message. mSaveAsRtf ignores the arguments, so it can share this frame although argument 1 is
    // the file name.
    bool ok = !file.empty() && writeBeside(file, mSaveAsRtf(f).str());
    if (!ok) failedWrite(file);
    return flag(ok);
}

// SaveToFile(cFile = cFileName): the plain text; asks before overwriting.
Value mSaveToFile(Frame& f) {
    const Value& s = f.self();
    // An empty string counts as no name and falls back to cFileName.
    std::string file = f.arg(1).isString() && !f.arg(1).str().empty() ? f.arg(1).str() : getData(s, RichEditData::cFileName).str();
    if (file.empty()) {
        rt::runtime().call("MSGALERT", {Value::string("No filename provided to save the richedit text")});
        return flag(false);
    }
    // The question comes up only if something with that name exists. A refusal answers false
    // without the failure message, so false means "not written", not necessarily "failed".
    if (GetFileAttributesW(wideFromAnsi(file).c_str()) != INVALID_FILE_ATTRIBUTES &&
        !askYesNo(file + " already exists\r\nDo you want to overwrite it ?"))
        return flag(false);
    bool ok = writeBeside(file, windowText(hwnd(s)));
    if (!ok) failedWrite(file);
    return flag(ok);
}

// --- pictures and OLE ---

Value mSetOleInit(Frame&) {
    richedit::startOleRecord();
    return Value();
}
Value mSetOleCallback(Frame& f) { return re(f.self(), "RESETOLECALLBACK"); }
Value mGetOleInterface(Frame& f) { return re(f.self(), "REGETOLEINTERFACE"); }
Value mInsertPicture(Frame& f) {
    // insertPicture is given no window, so the interface fetched here is what ties the picture to
    // this control. The call must stay directly before it.
    re(f.self(), "REGETOLEINTERFACE");
    richedit::insertPicture(f.arg(1), f.arg(2), f.arg(3));
    sel::Change(f.self());
    return Value();
}
// InsertPictureFile(cFile): the file's picture through an image object; the bitmap passes to
// the control (which deletes it), so the image object ends without it.
Value mInsertPictureFile(Frame& f) {
    std::string file = f.arg(1).str();
    // An empty name or a missing file ends the method quietly, before an image object is created.
    if (file.empty() || GetFileAttributesW(wideFromAnsi(file).c_str()) == INVALID_FILE_ATTRIBUTES) return Value();
    static const rt::Selector kDefine("Define"), kHBitmap("hBitmap"), kSetHBitmap("_hBitmap"), kEnd("End");
    Value image = timage::make({});
    kDefine.sendIf(image, {Value(), Value::string(file)});
    Value bitmap = kHBitmap.sendIf(image);
    // A zero handle means that no picture was loaded; the image object is still ended below.
    if (bitmap.asInt64()) {
        Value args[] = {bitmap, f.arg(2), f.arg(3)};
        static const rt::Selector kInsertPicture("InsertPicture");
        kInsertPicture(f.self(), std::span<const Value>(args));
        kSetHBitmap.sendIf(image, {num(0)});
    }
    kEnd.sendIf(image);
    return Value();
}

// --- events ---

Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (msg) {
        case kColourLine: kHighLightLine(s); return Value();
        case kColourAll: kHighLightAllText(s); return Value();
        case WM_KEYDOWN: {
            int64_t key = f.arg(2).asInt64();
            // Ctrl+E, L, J and R are the rich edit control's own alignment shortcuts. They would
            // reformat the paragraph, so a read-only control answers 0 and does not let them
            // through.
            if (readOnly(s) && ctrl && (key == 'E' || key == 'L' || key == 'J' || key == 'R')) return num(0);
            return sel::KeyDown(s, {f.arg(2), f.arg(3)});
        }
        case WM_MOUSEWHEEL:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: {
            // Ctrl with the wheel is the built-in zoom, which is held back here. The wheel message
            // carries the key state in its low word, and the keyboard is asked as well; for the
            // middle button only the keyboard counts.
            bool held = msg == WM_MOUSEWHEEL ? (LOWORD(f.arg(2).asInt64()) & MK_CONTROL) || ctrl : ctrl;
            return held ? num(0) : Value();
        }
        default: sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f)); return Value();
    }
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    // GetKeyState is negative while a key is down, so in a read-only control every character is
    // swallowed except while Esc is held, which still reaches the base class.
    if (readOnly(s) && GetKeyState(VK_ESCAPE) >= 0) return num(0);
    sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    postChange(s);
    // Posted after the change message, so the change is handled first and the line is coloured
    // once the new character is in the text.
    if (getData(s, RichEditData::lHighlight).asLogical()) PostMessageW(hwnd(s), kColourLine, 0, 0);
    return Value();
}

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    // Both paste shortcuts are carried out here through mPaste, and the answer 0 keeps the control
    // from pasting a second time. A read-only control gets the same answer without the paste.
    if ((key == VK_INSERT && shift) || (ctrl && key == 'V')) {
        if (!readOnly(s)) {
            mPaste(f);
            postChange(s);
        }
        return num(0);
    }
    // Keys that would alter the text are stopped here; arrows, Home, End and the like go on to the
    // base class, so reading and selecting still work.
    if (readOnly(s) && (key == VK_BACK || key == VK_DELETE || key == VK_RETURN)) return num(0);
    sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
    postChange(s);
    // Delete produces no character message, so mKeyChar would never recolour the line after it.
    if (getData(s, RichEditData::lHighlight).asLogical() && (key == VK_DELETE || key == VK_BACK))
        PostMessageW(hwnd(s), kColourLine, 0, 0);
    return Value();
}

// Wraps a base class handler for events that can move the caret, the focus or the size: the base
// runs first, its result is kept, and the change message is posted behind it.
template <const rt::Selector& Base>
Value withChange(Frame& f) {
    Value r = Base.sendSuper(f.self(), f.methodClass, allArgs(f));
    postChange(f.self());
    return r;
}

Value mGetDlgCode(Frame& f) {
    Value owner = getData(f.self(), WindowData::oWnd);
    if (owner.isObject()) setData(owner, WindowData::nLastKey, f.arg(1));
    // DLGC_WANTALLKEYS makes the dialog manager leave Tab, Enter and the arrows to the control
    // instead of using them for navigation.
    return num(DLGC_WANTALLKEYS);
}

Value mNotify(Frame& f) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(static_cast<intptr_t>(f.arg(2).asInt64()));
    // The second argument is the address of the notification header, valid only while the message
    // is being handled, so the link is dealt with at once. Other notification codes are ignored.
    if (hdr && hdr->code == EN_LINK) re(f.self(), "REGETNMHDRLINK", {f.arg(2)});
    return Value();
}

Value mChange(Frame& f) {
    const Value& s = f.self();
    // The block gets the control as its third argument, after two nils; mDel calls it in the same
    // form.
    return isBlockData(s, ControlData::bChange) ? evalIfBlock(s, ControlData::bChange, {Value(), Value(), s}) : Value();
}

}  // namespace trichedit_local
}  // namespace

// Puts the window handle in front of the arguments and calls the function by name, so callers list
// only what follows the handle.
Value re(const Value& s, const char* name, std::initializer_list<Value> args) {
    std::vector<Value> all = {getData(s, WindowData::hWnd)};
    all.insert(all.end(), args.begin(), args.end());
    return rt::runtime().call(name, all);
}

// Goes through the ANSI entry point, in keeping with the byte strings that mReplaceSel and mGetSel
// pass by pointer.
LRESULT send(const Value& s, UINT msg, WPARAM w, LPARAM l) { return SendMessageA(trichedit_local::hwnd(s), msg, w, l); }
Value byRefCell(Value v) {
    auto* cell = new rt::Cell(std::move(v));
    Value ref = Value::byRef(cell);
    cell->release();   // the reference holds it now
    return ref;
}

bool readOnly(const Value& s) { return getData(s, RichEditData::lReadOnly).asLogical(); }
bool re30(const Value& s) { return getData(s, RichEditData::lRE30).asLogical(); }

// Stores the text in the bound variable and then runs Change at once, in that order, so the change
// block finds the new value. postChange, by contrast, only queues a message.
void storeAndChange(const Value& s) {
    using namespace trichedit_local;
    evalIfBlock(s, ControlData::bSetGet, {Value::string(windowText(hwnd(s)))});
    sel::Change(s);
}

void postChange(const Value& s) { PostMessageW(trichedit_local::hwnd(s), kMsgChange, 0, 0); }

}  // namespace win::richeditclass

namespace win {

void registerTRichEdit() {
    using namespace richeditclass;
    using namespace trichedit_local;
    // Handlers not defined above, such as mFind and mPrint, are registered here under the same
    // class. Several names share one function: CanDel with CanCut, GoTo with GoToLine,
    // InsertBitmap with InsertPicture.
    rt::ClassBuilder b("TRichEdit", {"TControl"});
    b.dataList<RichEditData>();
    b.method("New", mNew).method("ReDefine", mReDefine).method("Default", mDefault).method("Initiate", mInitiate);
    b.method("Create", mCreate).method("cToChar", mCToChar).method("Destroy", mDestroy).method("DLLVersion", mDllVersion);
    b.method("IsSelection", mIsSelection).method("CanCopy", mCanCopy).method("CanCut", mCanCut).method("CanDel", mCanCut);
    b.method("CanPaste", mCanPaste).method("CanUndo", mCanUndo).method("CanRedo", mCanRedo).method("IsModify", mIsModify);
    b.method("cText", mCText).method("_cText", mCText).method("Len", mLen).method("GetLine", mGetLine);
    b.method("GetLineCount", mGetLineCount).method("GetLineFromChar", mGetLineFromChar).method("LineIndex", mLineIndex);
    b.method("GetRow", mGetRow).method("GetCol", mGetCol).method("GetPos", mGetPos).method("GetPosFromChar", mGetPosFromChar);
    b.method("GetSel", mGetSel).method("GetSelection", mGetSelection).method("SetPos", mSetPos).method("SetSel", mSetSel);
    b.method("SelectAll", mSelectAll).method("HideSel", mHideSel).method("GoToLine", mGoToLine).method("GoTo", mGoToLine);
    b.method("ScrollCaret", mScrollCaret).method("SetText", mSetText).method("ReplaceSel", mReplaceSel);
    b.method("Copy", mCopy).method("Cut", mCut).method("Paste", mPaste).method("Del", mDel).method("UnDo", mUnDo);
    b.method("ReDo", mReDo).method("PasteSpecial", mPasteSpecial).method("LimitText", mLimitText).method("LimitUnDo", mLimitUnDo);
    b.method("SetReadOnly", mSetReadOnly).method("SetAutoUrlDetect", mSetAutoUrlDetect).method("GetAutoURLDetect", mGetAutoUrlDetect);
    b.method("SetTypographyOptions", mSetTypographyOptions).method("GetTypographyOptions", mGetTypographyOptions);
    b.method("SetZoom", mSetZoom).method("GetZoom", mGetZoom).method("SetModify", mSetModify).method("SetClear", mSetClear);
    b.method("SetBkGndColor", mSetBkGndColor).method("SetAttribute", mSetAttribute).method("SetBold", mSetEffect<0>);
    b.method("SetItalic", mSetEffect<1>).method("SetUnderline", mSetEffect<2>).method("SetStrikeOut", mSetEffect<3>);
    b.method("SetFontName", mSetFontName).method("SetFontSize", mSetFontSize).method("SetFont2RTF", mSetFont2Rtf);
    b.method("SetTextColor", mSetTextColor).method("SetHighLight", mSetHighLight).method("GetHighLight", mGetHighLight);
    b.method("GetCharFormat", mGetCharFormat).method("SetCharFormat", mSetCharFormat).method("Colorize", mColorize);
    b.method("SetAlign", mSetAlign).method("GetAlign", mGetAlign).method("SetBullet", mSetBullet).method("GetBullet", mGetBullet);
    b.method("SetNumbering", mSetNumbering).method("GetNumbering", mGetNumbering).method("SetIndent", mSetIndent);
    b.method("GetIndent", mGetIndent).method("SetParagraph", mSetParagraph).method("GetParagraph", mGetParagraph);
    b.method("PageBreak", mPageBreak).method("LoadRTF", mLoadRtf).method("LoadAsRTF", mLoadRtf);
    b.method("LoadFromRTFFile", mLoadFromRtfFile).method("InsertRTF", mInsertRtf).method("SaveAsRTF", mSaveAsRtf);
    b.method("SaveToRTFFile", mSaveToRtfFile).method("SaveToFile", mSaveToFile).method("InsertPicture", mInsertPicture);
    b.method("InsertBitmap", mInsertPicture).method("InsertPictureFile", mInsertPictureFile).method("SetOleInit", mSetOleInit);
    // SetOleUnInit does nothing, because mDestroy releases the control's OLE record.
    b.method("SetOleCallback", mSetOleCallback).method("GetOleInterface", mGetOleInterface).method("SetOleUnInit", nothing);
    b.method("Find", mFind).method("Search", mSearch).method("Print", mPrint).method("Preview", mPreview);
    b.method("PrintBox", mPrintBox).method("PageSetup", mPageSetup).method("HandleEvent", mHandleEvent);
    b.method("KeyChar", mKeyChar).method("KeyDown", mKeyDown).method("GetDlgCode", mGetDlgCode);
    b.method("GotFocus", withChange<sel::GotFocus>).method("LButtonDown", withChange<sel::LButtonDown>);
    b.method("LButtonUp", withChange<sel::LButtonUp>).method("LDblClick", withChange<sel::LDblClick>);
    b.method("Resize", withChange<sel::ReSize>).method("RButtonDown", mRButtonDown).method("Notify", mNotify);
    b.method("MouseMove", nothing).method("Change", mChange).method("HighLightLine", mHighLightLine);
    b.method("HighLightAllText", mHighLightAllText);
    b.build();
}

}  // namespace win
