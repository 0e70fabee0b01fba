// The rich edit functions callable by name over the documented messages of "RichEdit20A":
// character and paragraph formats, selection, find, RTF streams, links, zoom, the library's
// version. Every one takes the control's window handle first. The control is an ANSI window:
// texts travel as code page 1252 bytes in the ANSI structures.
#include <windows.h>
#include <richedit.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/gdiargs.h"
#include "source/richtext/richeditstate.h"
#include "source/handles.h"
#include "source/richtext/richtext.h"
#include "source/richtext/richedit.h"

namespace win::richedit {

using rt::Frame;
using rt::Value;

namespace {

constexpr WPARAM kSelectionWord = SCF_SELECTION | SCF_WORD;   // 3

HWND hwndArg(const Frame& f) { return toHwnd(f.arg(1)); }
LRESULT send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(h, msg, w, l); }
using rt::lib::num;
// A logical counts by its value and a number when its integer value is not 0. Anything else, such
// as nil or text, is false, so a flag left out means off.
bool truthy(const Value& v) { return v.isLogical() ? v.asLogical() : v.isNumber() && v.asInt64() != 0; }

// EM_SETCHARFORMAT on the selection (or the word at the caret). With no selection this
// platform's control marks the word's paragraph for layout and leaves it so, and the next caret
// it is asked for (the focus, a typed key) stops the program on an assertion of its own. A
// paragraph format that changes nothing (empty mask) makes it lay out the marked paragraphs.
LRESULT sendCharFormat(HWND h, LPARAM cf) {
    // The answer is kept before the paragraph message goes out, so callers learn whether the
    // character format was taken, not how the second message fared.
    LRESULT answer = send(h, EM_SETCHARFORMAT, kSelectionWord, cf);
    PARAFORMAT unchanged{};
    unchanged.cbSize = sizeof unchanged;
    send(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&unchanged));
    return answer;
}

// Callers fill in the mask and the fields it names. The size is that of CHARFORMATA, so a
// CHARFORMAT2A must not come this way: the control would not look at its extra fields.
Value setChar(HWND h, CHARFORMATA& cf) {
    cf.cbSize = sizeof cf;
    return Value::logical(sendCharFormat(h, reinterpret_cast<LPARAM>(&cf)) != 0);
}

// The control tells PARAFORMAT from PARAFORMAT2 by cbSize, so the size is taken from the type
// passed in. Fields outside the caller's dwMask leave the paragraphs as they are.
template <class Para>
Value setPara(HWND h, Para& pf) {
    pf.cbSize = sizeof pf;
    return Value::logical(send(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)) != 0);
}

// On return dwMask tells which attributes are the same throughout the selected paragraphs; the
// bullet and numbering getters rely on it.
template <class Para>
Para getPara(HWND h) {
    Para pf{};
    pf.cbSize = sizeof pf;
    send(h, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
}

CHARFORMAT2A getChar(HWND h) {
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    send(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
}

CHARRANGE selection(HWND h) {
    CHARRANGE r{};
    send(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

// --- character formats ---

Value fnReSetAttribute(Frame& f) {
    CHARFORMATA cf{};
    cf.dwMask = static_cast<DWORD>(f.arg(2).asInt64());
    // The mask names the attributes to change and the effects give their new state. With mask
    // CFM_BOLD and effects CFE_BOLD, a true fourth argument sets bold; a false one sends effects 0
    // under the same mask, which clears bold.
    cf.dwEffects = truthy(f.arg(4)) ? static_cast<DWORD>(f.arg(3).asInt64()) : 0;
    return setChar(hwndArg(f), cf);
}

// RESETCHARFORMAT(hWnd, cFace, nSize, nColor, nCharSet, nPitchFamily, lBold, lItalic, lUnderline, lStrikeOut)
Value fnReSetCharFormat(Frame& f) {
    CHARFORMATA cf{};
    // All four effect bits are in the mask, so a style whose flag is false is removed from the
    // text, not left as it was.
    cf.dwMask = CFM_FACE | CFM_COLOR | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    // Copies at most 31 characters and a terminating zero, so a longer face name is cut to fit the
    // structure.
    lstrcpynA(cf.szFaceName, f.arg(2).str().c_str(), LF_FACESIZE);
    // The control takes heights in twips, a twentieth of a point: 12 points is 240. Nothing is
    // converted here, while charFormat answers in points.
    cf.yHeight = args::arg(f, 3);
    cf.crTextColor = static_cast<COLORREF>(args::arg(f, 4));
    cf.bCharSet = static_cast<BYTE>(args::arg(f, 5));
    cf.bPitchAndFamily = static_cast<BYTE>(args::arg(f, 6));
    const DWORD bits[] = {CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_STRIKEOUT};
    for (int i = 0; i < 4; ++i)
        if (truthy(f.arg(7 + i))) cf.dwEffects |= bits[i];
    return setChar(hwndArg(f), cf);
}

Value fnReSetFontName(Frame& f) {
    CHARFORMATA cf{};
    cf.dwMask = CFM_FACE;
    lstrcpynA(cf.szFaceName, f.arg(2).str().c_str(), LF_FACESIZE);
    return setChar(hwndArg(f), cf);
}

Value fnReSetFontSize(Frame& f) {
    CHARFORMATA cf{};
    cf.dwMask = CFM_SIZE;
    cf.yHeight = args::arg(f, 2);
    return setChar(hwndArg(f), cf);
}

Value fnReSetTextColor(Frame& f) {
    CHARFORMATA cf{};
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = static_cast<COLORREF>(args::arg(f, 2));
    return setChar(hwndArg(f), cf);
}

Value fnReSetHighlight(Frame& f) {
    // The background colour exists only in the larger CHARFORMAT2A, so this sets its own size and
    // calls sendCharFormat directly instead of going through setChar.
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_BACKCOLOR;
    cf.crBackColor = static_cast<COLORREF>(args::arg(f, 2));
    return Value::logical(sendCharFormat(hwndArg(f), reinterpret_cast<LPARAM>(&cf)) != 0);
}

Value fnReGetHighlight(Frame& f) { return num(getChar(hwndArg(f)).crBackColor); }

// REGETCHARFORMAT(hWnd, @nColor): the selection's font as a 14-element font array.
Value fnReGetCharFormat(Frame& f) {
    COLORREF colour = 0;
    Value font = charFormat(hwndArg(f), &colour);
    // The colour is written back when the call has exactly two arguments; the font array is
    // returned either way.
    if (f.count() == 2) f.setRef(2, num(colour));
    return font;
}

// --- paragraph formats ---

Value fnReSetParaFormat(Frame& f) {
    PARAFORMAT pf{};
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = static_cast<WORD>(args::arg(f, 2));
    return setPara(hwndArg(f), pf);
}

Value fnReGetParaFormat(Frame& f) { return num(getPara<PARAFORMAT>(hwndArg(f)).wAlignment); }

Value fnReSetIndent(Frame& f) {
    PARAFORMAT pf{};
    pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
    pf.dxStartIndent = args::arg(f, 2);
    pf.dxRightIndent = args::arg(f, 3);
    pf.dxOffset = args::arg(f, 4);
    return setPara(hwndArg(f), pf);
}

Value fnReGetIndent(Frame& f) {
    PARAFORMAT pf = getPara<PARAFORMAT>(hwndArg(f));
    // The control keeps the first line's indent and the offset of the later lines from it. The
    // answer turns this round: the later lines' indent, the right indent, and the first line's
    // offset from the later ones. A start of 720 with an offset of 360 gives 1080 and -360.
    // RESETINDENT takes the control's own fields instead.
    return Value::array({num(pf.dxStartIndent + pf.dxOffset), num(pf.dxRightIndent), num(-pf.dxOffset)});
}

Value fnReSetParagraph(Frame& f) {
    PARAFORMAT2 pf{};
    pf.dwMask = PFM_SPACEBEFORE | PFM_SPACEAFTER;
    pf.dySpaceBefore = args::arg(f, 2);
    pf.dySpaceAfter = args::arg(f, 3);
    return setPara(hwndArg(f), pf);
}

Value fnReGetParagraph(Frame& f) {
    PARAFORMAT2 pf = getPara<PARAFORMAT2>(hwndArg(f));
    return Value::array({num(pf.dySpaceBefore), num(pf.dySpaceAfter)});
}

Value fnReSetBullet(Frame& f) {
    PARAFORMAT pf{};
    pf.dwMask = PFM_NUMBERING | PFM_OFFSET;
    bool on = truthy(f.arg(2));
    pf.wNumbering = on ? PFN_BULLET : 0;
    // 360 twips, a quarter inch, hang the text clear of the bullet. Turning bullets off sends 0
    // for both fields under the same mask, so the hanging indent goes with the bullet.
    pf.dxOffset = on ? 360 : 0;
    return setPara(hwndArg(f), pf);
}

Value fnReGetBullet(Frame& f) {
    PARAFORMAT pf = getPara<PARAFORMAT>(hwndArg(f));
    // The mask bit is missing when the selected paragraphs differ in numbering, so a mix of
    // bulleted and plain paragraphs answers false.
    return Value::logical((pf.dwMask & PFM_NUMBERING) && (pf.wNumbering & 1));
}

Value fnReSetNumbering(Frame& f) {
    PARAFORMAT2 pf{};
    if (truthy(f.arg(2))) {
        pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB | PFM_NUMBERINGSTART;   // 0xE024
        pf.wNumbering = 2;
        pf.wNumberingStart = 1;
        pf.wNumberingStyle = 1;
        pf.wNumberingTab = 360;
        pf.dxOffset = 360;
    } else {
        // wNumbering and dxOffset are still 0 from the initialiser; naming them in the mask is
        // what removes the numbers and their indent.
        pf.dwMask = PFM_NUMBERING | PFM_OFFSET;
    }
    return setPara(hwndArg(f), pf);
}

Value fnReGetNumbering(Frame& f) {
    PARAFORMAT2 pf = getPara<PARAFORMAT2>(hwndArg(f));
    return Value::logical((pf.dwMask & PFM_NUMBERING) && (pf.wNumbering & 2));
}

// --- selection, find, zoom ---

Value fnReGetSelection(Frame& f) {
    CHARRANGE r = selection(hwndArg(f));
    if (f.count() >= 2) f.setRef(2, num(r.cpMin));
    if (f.count() == 3) f.setRef(3, num(r.cpMax));
    return Value();
}

Value fnReSetPos(Frame& f) {
    // Both ends get the same position, which leaves a caret and no selected text.
    CHARRANGE r{args::arg(f, 2), args::arg(f, 2)};
    send(hwndArg(f), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return Value();
}

Value fnReSetSelection(Frame& f) {
    CHARRANGE r{args::arg(f, 2), args::arg(f, 3)};
    send(hwndArg(f), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    // Sent after the selection has moved, so that the view follows the new place; RESETPOS does
    // not send it.
    send(hwndArg(f), EM_SCROLLCARET);
    return Value();
}

// REFINDTEXT(hWnd, cText, lDown, lMatchCase, lWholeWord): from the selection's end (down) or
// start, to the end of the text; the position found or -1.
Value fnReFindText(Frame& f) {
    HWND h = hwndArg(f);
    std::string text = f.arg(2).str();
    CHARRANGE sel = selection(h);
    FINDTEXTEXA ft{};
    bool down = truthy(f.arg(3));
    // With 5 to 8 selected, a search down starts at 8 and so passes over the match just selected,
    // and a search up starts at 5. The selection is not moved here: the caller must select the
    // match before searching for the next one.
    ft.chrg.cpMin = down ? sel.cpMax : sel.cpMin;
    ft.chrg.cpMax = -1;
    ft.lpstrText = text.c_str();
    WPARAM flags = (down ? FR_DOWN : 0) | (truthy(f.arg(4)) ? FR_MATCHCASE : 0) | (truthy(f.arg(5)) ? FR_WHOLEWORD : 0);
    return num(send(h, EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&ft)));
}

Value fnReGetZoom(Frame& f) {
    int n = 0, d = 0;
    send(hwndArg(f), EM_GETZOOM, reinterpret_cast<WPARAM>(&n), reinterpret_cast<LPARAM>(&d));
    return Value::array({num(n), num(d)});
}

Value fnReSetZoom(Frame& f) {
    int64_t n = f.arg(2).asInt64(), d = f.arg(3).asInt64();
    // The control wants a ratio strictly between 1/64 and 64, which these limits keep for both
    // numbers. 0/0, the message's way of switching zoom off, is refused too; 1/1 gives the normal
    // size.
    if (n < 1 || n > 63 || d < 1 || d > 63) return Value::logical(false);
    return Value::logical(send(hwndArg(f), EM_SETZOOM, static_cast<WPARAM>(n), static_cast<LPARAM>(d)) != 0);
}

// --- links and options ---

Value fnReSetAutoUrlDetect(Frame& f) {
    HWND h = hwndArg(f);
    bool on = truthy(f.arg(2));
    send(h, EM_AUTOURLDETECT, on, 0);
    // The present mask is read first and just the link bit changed, so other notifications already
    // asked for go on arriving. Without ENM_LINK the control would mark links but not report
    // clicks on them.
    LRESULT mask = send(h, EM_GETEVENTMASK);
    send(h, EM_SETEVENTMASK, 0, on ? (mask | ENM_LINK) : (mask & ~static_cast<LRESULT>(ENM_LINK)));
    return Value();
}

// REGETNMHDRLINK(hWnd, nAddress): a link clicked with the left button is selected, read and
// opened, when its scheme is http, https or mailto.
Value fnReGetNmhdrLink(Frame& f) {
    HWND h = hwndArg(f);
    // The number is the address of the ENLINK that came with the notification, so the call has to
    // be made while that notification is being handled.
    const ENLINK* link = reinterpret_cast<const ENLINK*>(static_cast<uintptr_t>(f.arg(2).asInt64()));
    if (!link || link->msg != WM_LBUTTONDOWN) return Value();
    CHARRANGE r = link->chrg;
    if (r.cpMax <= r.cpMin) return Value();
    send(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    // One byte more than the range, for the zero the control writes at the end: a link from 10 to
    // 28 needs 19 bytes. The check above keeps the difference positive.
    std::vector<char> buf(static_cast<size_t>(r.cpMax - r.cpMin) + 1);
    TEXTRANGEA tr{r, buf.data()};
    LRESULT n = send(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
    // The control's count is held between 0 and the buffer's length less its zero, so the string
    // cannot read outside the buffer.
    std::string url(buf.data(), static_cast<size_t>(std::clamp<LRESULT>(n, 0, static_cast<LRESULT>(buf.size() - 1))));
    if (openableLink(url)) linkOpener()(h, url);
    return Value();
}

// Windows keeps one window locked at a time, and a call with a null handle unlocks it.
Value fnLockWindowUpdate(Frame& f) { return Value::logical(LockWindowUpdate(hwndArg(f)) != 0); }

// REDLLVERSION(): the minor file version of the control library, read once; -1 when unknown.
Value fnReDllVersion(Frame&) { return num(dllVersion()); }

}  // namespace

int dllVersion() {
    State& s = state();
    // -1 stands for not yet read. The failure paths below leave it so, and the next call tries
    // again.
    if (s.version != -1) return s.version;
    // Loading takes a reference that FreeLibrary gives back; the path is fetched in between, while
    // the module handle is sure to be valid.
    HMODULE lib = LoadLibraryW(L"RICHED20.DLL");
    if (!lib) return -1;
    wchar_t path[MAX_PATH] = {};
    DWORD len = GetModuleFileNameW(lib, path, MAX_PATH);
    FreeLibrary(lib);
    DWORD ignored = 0, size = len ? GetFileVersionInfoSizeW(path, &ignored) : 0;
    if (!size) return -1;
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoLen = 0;
    // info points into data, so the version is taken out before data is destroyed. The minor
    // version is the low word: 5.31 is stored as 0x0005001F and gives 31.
    if (GetFileVersionInfoW(path, 0, size, data.data()) &&
        VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &infoLen) && info)
        s.version = LOWORD(info->dwFileVersionMS);
    return s.version;
}

namespace {

Value fnReLen(Frame& f) {
    // Asks for an exact count, not an estimate. A paragraph break counts as one character, since
    // GTL_USECRLF is not given.
    GETTEXTLENGTHEX req{GTL_PRECISE, CP_ACP};
    return num(send(hwndArg(f), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&req), 0));
}

// --- streams ---

// Hands out a text to a stream-in, once; the terminating zero is not part of it.
struct TextSource {
    // A view, not a copy: the text must outlive the stream-in.
    std::string_view text;
    size_t pos = 0;
};

// The control calls this until it is given 0 bytes. A text of 10 bytes asked for 4 at a time goes
// out as 4, 4, 2 and 0; pos carries the place between calls. Returning 0 means no error.
DWORD CALLBACK readSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* src = reinterpret_cast<TextSource*>(cookie);
    size_t n = std::min(static_cast<size_t>(std::max<LONG>(wanted, 0)), src->text.size() - src->pos);
    std::copy_n(src->text.data() + src->pos, n, buffer);
    src->pos += n;
    *given = static_cast<LONG>(n);
    return 0;
}

// Appends each block to the string behind the cookie, so the result grows in the order the control
// writes it.
DWORD CALLBACK collect(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::max<LONG>(count, 0)));
    *taken = count;
    return 0;
}

// src may live on the stack because SendMessageA returns after the whole stream has been read. The
// answer is the number of characters read.
LRESULT streamIn(HWND h, WPARAM format, std::string_view text) {
    TextSource src{text};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&src), 0, readSource};
    return send(h, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
}

Value fnReLoadAsRtf(Frame& f) {
    // A number as third argument replaces SF_RTF as the stream format. Unless it includes
    // SFF_SELECTION, the whole content of the control is replaced.
    streamIn(hwndArg(f), f.arg(3).isNumber() ? static_cast<WPARAM>(f.arg(3).asInt64()) : SF_RTF, f.arg(2).str());
    return Value();
}

Value fnReSaveAsRtf(Frame& f) {
    std::string out;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, collect};
    send(hwndArg(f), EM_STREAMOUT, f.arg(2).isNumber() ? static_cast<WPARAM>(f.arg(2).asInt64()) : SF_RTF,
         reinterpret_cast<LPARAM>(&es));
    return Value::string(std::move(out));
}

// REPAGEBREAK(hWnd): one page break at the selection's start (its text handed out once).
Value fnRePageBreak(Frame& f) {
    HWND h = hwndArg(f);
    CHARRANGE r = selection(h);
    // The selection is shrunk to its start first: SFF_SELECTION replaces what is selected, so the
    // break would otherwise overwrite the user's text.
    r.cpMax = r.cpMin;
    send(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    return Value::logical(streamIn(h, SFF_SELECTION | SF_RTF, "{\\rtf\\page \\par}") > 0);
}

}  // namespace

Value charFormat(HWND control, COLORREF* colour) {
    CHARFORMAT2A cf = getChar(control);
    // The height is divided from twips in whole numbers: 240 gives 12, and 210 gives 10, not 10.5.
    // Zeros hold elements 2 to 4 and 10 to 12, so that the face name stays at 14.
    std::vector<Value> a = {num(cf.yHeight / 20), num(0), num(0), num(0), num(cf.dwEffects & CFE_BOLD ? 700 : 400),
                            Value::logical(cf.dwEffects & CFE_ITALIC), Value::logical(cf.dwEffects & CFE_UNDERLINE),
                            Value::logical(cf.dwEffects & CFE_STRIKEOUT), num(cf.bCharSet), num(0), num(0), num(0),
                            num(cf.bPitchAndFamily), Value::string(cf.szFaceName)};
    if (colour) *colour = cf.crTextColor;
    return Value::array(std::move(a));
}

LinkOpener& linkOpener() {
    State& s = state();
    // The default is put in whenever the opener is empty, so assigning an empty function through
    // the returned reference brings the default back.
    if (!s.opener)
        s.opener = [](HWND control, const std::string& url) { ShellExecuteA(control, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL); };
    return s.opener;
}

PageCalls& pageCalls() { return state().pages; }

bool openableLink(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

}  // namespace win::richedit

namespace win {

void registerRichEditFunctions() {
    using namespace richedit;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"RESETATTRIBUTE", fnReSetAttribute},   {"RESETCHARFORMAT", fnReSetCharFormat}, {"RESETFONTNAME", fnReSetFontName},
        {"RESETFONTSIZE", fnReSetFontSize},     {"RESETTEXTCOLOR", fnReSetTextColor},   {"RESETHIGHLIGHT", fnReSetHighlight},
        {"REGETHIGHLIGHT", fnReGetHighlight},   {"REGETCHARFORMAT", fnReGetCharFormat}, {"RESETPARAFORMAT", fnReSetParaFormat},
        {"REGETPARAFORMAT", fnReGetParaFormat}, {"RESETINDENT", fnReSetIndent},         {"REGETINDENT", fnReGetIndent},
        {"RESETPARAGRAPH", fnReSetParagraph},   {"REGETPARAGRAPH", fnReGetParagraph},   {"RESETBULLET", fnReSetBullet},
        {"REGETBULLET", fnReGetBullet},         {"RESETNUMBERING", fnReSetNumbering},   {"REGETNUMBERING", fnReGetNumbering},
        {"REGETSELECTION", fnReGetSelection},   {"RESETPOS", fnReSetPos},               {"RESETSELECTION", fnReSetSelection},
        {"REFINDTEXT", fnReFindText},           {"REGETZOOM", fnReGetZoom},             {"RESETZOOM", fnReSetZoom},
        {"RESETAUTOURLDETECT", fnReSetAutoUrlDetect}, {"REGETNMHDRLINK", fnReGetNmhdrLink},
        {"LOCKWINDOWUPDATE", fnLockWindowUpdate}, {"REDLLVERSION", fnReDllVersion},     {"RELEN", fnReLen},
        {"RELOADASRTF", fnReLoadAsRtf},         {"RESAVEASRTF", fnReSaveAsRtf},         {"REPAGEBREAK", fnRePageBreak},
    };
    rt::defineLibrary(kFunctions);
    // The OLE record and printing functions are registered from here too, so one call brings in
    // the whole rich edit set.
    registerOleRecordFunctions();
    registerPrintFunctions();
}

}  // namespace win
