// TRichEdit's context menu, font dialog, find and syntax colouring.
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "runtime/lib/codepage.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/richtext/trichedit.h"
#include "source/richtext/tricheditdata.h"
#include "source/richtext/richedit.h"
#include "source/winapi/popupmenu.h"
#include "source/winapi/wintext.h"
#include "source/core/messageloop.h"
#include "source/graphics/fontdialog.h"

namespace win::richeditclass {

namespace {
namespace trichedit_menu_local {

// Runs the control's context menu, its font dialog and text search, and colours source text token
// by token. Actions travel as methods called on the control by name: the menu's font entry sends
// SetCharFormat, HighLightAllText calls HighLightLine for each line, and that calls Colorize for
// each token. The selection is the state they share, because a range is formatted by selecting it
// first, so HighLightLine saves the user's selection and puts it back. SetCharFormat and Find call
// Change once they have acted; the colouring methods do not.
HWND hwnd(const Value& s) { return windowOf(s); }

// Numbering starts at 1 because TrackPopupMenu returns 0 when the menu is closed without a choice.
enum Command : UINT { kUndo = 1, kRedo, kCut, kCopy, kPaste, kDelete, kFont, kLeft, kCenter, kRight, kJustify, kPrint, kSelectAll };

bool ask(const Value& s, const char* message) { return rt::Selector(message).sendIf(s).asLogical(); }

}  // namespace trichedit_menu_local
}  // namespace

// RButtonDown(nRow, nCol, nFlags): the focus first; bRClicked when set; otherwise the menu.
Value mRButtonDown(Frame& f) {
    using namespace trichedit_menu_local;
    const Value& s = f.self();
    HWND h = hwnd(s);
    if (GetFocus() != h) {
        // Taking the focus can set off handlers in other windows. Their messages run in
        // sysRefresh, and if the focus has not stayed here by then, neither the block nor the menu
        // is started.
        SetFocus(h);
        sysRefresh();
        if (GetFocus() != h) return Value();
    }
    if (isBlockData(s, WindowData::bRClicked)) return evalIfBlock(s, WindowData::bRClicked, {f.arg(1), f.arg(2), f.arg(3)});
    bool editable = !readOnly(s);
    PopupMenu menu, align;
    menu.add(kUndo, "&Undo", ask(s, "CanUndo"));
    menu.add(kRedo, "&Redo", ask(s, "CanRedo"));
    menu.separator();
    menu.add(kCut, "Cu&t", ask(s, "CanCut"));
    menu.add(kCopy, "&Copy", ask(s, "CanCopy"));
    menu.add(kPaste, "&Paste", ask(s, "CanPaste"));
    menu.add(kDelete, "&Delete", ask(s, "CanDel"));
    menu.separator();
    menu.add(kFont, "&Font...", editable);
    align.add(kLeft, "&Left", editable);
    align.add(kCenter, "&Center", editable);
    align.add(kRight, "&Right", editable);
    if (re30(s)) align.add(kJustify, "&Justify", editable);
    menu.addSub(align, "A&lign", editable);
    menu.separator();
    menu.add(kPrint, "P&rint", true);
    menu.separator();
    menu.add(kSelectAll, "Select &All", true);
    // The row is the vertical and the column the horizontal position, so the arguments swap
    // places: (nRow 40, nCol 15) gives x = 15, y = 40. TrackPopupMenu wants screen coordinates,
    // hence the conversion that follows.
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64())};
    ClientToScreen(h, &at);
    // TPM_RETURNCMD hands the chosen identifier back here, so the switch below does the
    // dispatching instead of a WM_COMMAND handler.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.h, TPM_RETURNCMD | TPM_LEFTALIGN, at.x, at.y, 0, h, nullptr));
    const char* command = nullptr;
    // Zero stands for no alignment chosen, which works because the PFA_ values start at 1. A
    // dismissed menu leaves both this and command unset, and nothing is sent.
    int64_t alignment = 0;
    switch (chosen) {
        case kUndo: command = "UnDo"; break;
        case kRedo: command = "ReDo"; break;
        case kCut: command = "Cut"; break;
        case kCopy: command = "Copy"; break;
        case kPaste: command = "Paste"; break;
        case kDelete: command = "Del"; break;
        case kFont: command = "SetCharFormat"; break;
        case kLeft: alignment = PFA_LEFT; break;
        case kCenter: alignment = PFA_CENTER; break;
        case kRight: alignment = PFA_RIGHT; break;
        case kJustify: alignment = PFA_JUSTIFY; break;
        case kPrint: command = "Print"; break;
        case kSelectAll: command = "SelectAll"; break;
        default: break;
    }
    if (alignment) rt::Selector("SetAlign")(s, {num(alignment)});
    else if (command) {
        const rt::Selector chosenCommand(command);
        chosenCommand(s);
    }
    return num(0);
}

// SetCharFormat(): the font dialog on the selection's format; applied only when a face was chosen.
Value mSetCharFormat(Frame& f) {
    const Value& s = f.self();
    COLORREF colour = 0;
    Value font = richedit::charFormat(windowOf(s), &colour);
    rt::ArrayData* a = font.arr();
    // Elements up to index 13 are used below, so a shorter array ends the method before the dialog
    // opens.
    if (!a || a->size() < 14) return Value();
    int64_t points = a->items[0].asInt64();
    // Points to pixels at 96 dpi, rounded to the nearest: 10 points give 13 (13.33), while 11 give
    // 44 / 3 = 14 plus 1, as 12 divides by 3, so 15 (14.67). The height goes in negated, which in
    // a LOGFONT means character height and not cell height.
    int64_t height = points * 4 / 3 + ((points + 1) % 3 == 0 ? 1 : 0);
    a->items[0] = num(-height);
    a->items[12] = num(255);   // marks a dialog left without a choice
    FontChoice choice{.font = font, .colour = colour};
    const std::optional<Value> picked = chooseFont(choice);
    const Value chosen = picked ? *picked : Value();
    const rt::ArrayData* c = chosen.arr();
    // No array, no face name or the 255 mark still in place all count as no choice, and the text
    // keeps its format without a call to Change.
    if (!c || c->size() < 14 || !c->items[13].isString() || c->items[13].str().empty() || c->items[12].asInt64() == 255)
        return Value();
    // Back from pixels to points, whatever the sign: -15 gives -11.25, rounded to -11, so 11
    // points, passed on as 220 twips.
    int64_t size = std::llabs(std::llround(c->items[0].asDouble() * 3 / 4));
    // The indexes follow the LOGFONT field order: 4 weight, 5 italic, 6 underline, 7 strikeout, 8
    // character set, 12 pitch and family, 13 face name.
    re(s, "RESETCHARFORMAT", {c->items[13], num(size * 20), num(*choice.colour), c->items[8], c->items[12], flag(c->items[4].asInt64() == 700),
                              c->items[5], c->items[6], c->items[7]});
    rt::Selector("Change")(s);
    return Value();
}

// Find(cText, lDown, lMatchCase, lWholeWord): the text found selected (caret at its start).
Value mFind(Frame& f) {
    const Value& s = f.self();
    int64_t at = re(s, "REFINDTEXT", {f.arg(1), f.arg(2), f.arg(3), f.arg(4)}).asInt64();
    if (at < 0) return flag(false);
    // The end is given before the start: a three-character text found at 10 is selected from 13
    // back to 10.
    re(s, "RESETSELECTION", {num(at + static_cast<int64_t>(f.arg(1).str().size())), num(at)});
    rt::Selector("Change")(s);
    return flag(true);
}

// Search(cText): the 0-based line of the text found downwards, 0 when not found; both told.
Value mSearch(Frame& f) {
    const Value& s = f.self();
    int64_t at = re(s, "REFINDTEXT", {f.arg(1), flag(true), flag(false), flag(false)}).asInt64();
    // A match in the first line also returns 0, so the result alone does not tell it from a failed
    // search; the first message box appears just for a match.
    int64_t line = 0;
    if (at >= 0) {
        rt::runtime().call("MSGINFO", {Value::string("something found")});
        line = send(s, EM_EXLINEFROMCHAR, 0, static_cast<LPARAM>(at));
    }
    rt::runtime().call("MSGINFO", {num(line)});
    return num(line);
}

namespace {
namespace trichedit_menu_local {

// A list that is not an array matches nothing, so an unset keyword list simply colours no words.
// Case is ignored.
bool inKeywords(const Value& list, const std::string& word) {
    if (const rt::ArrayData* a = list.arr())
        for (const Value& k : a->items)
            if (rt::codepage::ansiEqualNoCase(k.str(), word)) return true;
    return false;
}

// Colours characters [from, to) of the text with a colour, in the control's font.
void colourRange(const Value& s, int64_t from, int64_t to, int64_t colour) {
    static const rt::Selector kColorize("Colorize");
    kColorize(s, {num(from), num(to), num(colour)});
}

}  // namespace trichedit_menu_local
}  // namespace

// Colorize(nStart, nEnd, nColor): the range in the control's font and that colour.
Value mColorize(Frame& f) {
    const Value& s = f.self();
    static const rt::Selector kFace("cFaceName"), kHeight("nHeight"), kWeight("nWeight"), kItalic("lItalic"),
        kUnderline("lUnderline"), kStrikeOut("lStrikeOut"), kCharSet("nCharSet"), kPitch("nPitchFamily");
    Value font = getData(s, WindowData::oFont);
    // This replaces whatever selection the user had; a caller that wants it kept must save and
    // restore it, as HighLightLine does.
    re(s, "RESETSELECTION", {f.arg(1), f.arg(2)});
    // The font's height in pixels becomes points, its sign dropped: -16 gives 12 points, or 240
    // twips.
    int64_t points = std::llabs(std::llround(kHeight.sendIf(font).asDouble() * 3 / 4));
    re(s, "RESETCHARFORMAT", {kFace.sendIf(font), num(points * 20), f.arg(3), kCharSet.sendIf(font), kPitch.sendIf(font),
                              flag(kWeight.sendIf(font).asInt64() != 0 && kWeight.sendIf(font).asInt64() >= 700),
                              kItalic.sendIf(font), kUnderline.sendIf(font), kStrikeOut.sendIf(font)});
    re(s, "RESETSELECTION", {num(-1), num(0)});
    return Value();
}

// HighLightLine(nLine = GetRow): the line's tokens coloured: strings, comments, numbers,
// keywords, separators and plain words.
Value mHighLightLine(Frame& f) {
    using namespace trichedit_menu_local;
    const Value& s = f.self();
    HWND h = hwnd(s);
    DWORD a = 0, b = 0;
    // Saved because each coloured token moves the selection; restored at the end.
    send(s, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    int64_t line = f.arg(1).isNumber() ? f.arg(1).asInt64() : rt::Selector("GetRow")(s).asInt64();
    // Lines count from 1 here but from 0 in EM_LINEINDEX, which answers -1 for a line past the
    // end. That return comes before redrawing is switched off, so nothing is left to undo.
    int64_t start = send(s, EM_LINEINDEX, static_cast<WPARAM>(line - 1));
    if (start < 0) return Value();
    std::string text = rt::Selector("GetLine")(s, {num(line)}).str();
    // Without its line end, the text's last character is the last one to colour, which the
    // end-of-line test in the loop relies on.
    std::erase(text, '\r');
    std::erase(text, '\n');
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    const std::string separators = getData(s, RichEditData::cSeparators).str();
    // The first match wins: a leading digit, then the first keyword list, then the second, then
    // the plain text colour. The word must not be empty, since its first character is read.
    auto colourOf = [&](const std::string& word) {
        if (std::isdigit(static_cast<unsigned char>(word[0]))) return getData(s, RichEditData::nClrNumber).asInt64();
        if (inKeywords(getData(s, RichEditData::aKeywords1), word)) return getData(s, RichEditData::nClrKey1).asInt64();
        if (inKeywords(getData(s, RichEditData::aKeywords2), word)) return getData(s, RichEditData::nClrKey2).asInt64();
        return getData(s, WindowData::nClrText).asInt64();
    };
    size_t wordStart = 0, quoteStart = 0, firstSlash = std::string::npos;
    char quote = 0;
    std::string word;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            // Only the mark that opened the string closes it, so an apostrophe inside double
            // quotes is ordinary text. The coloured range includes both marks.
            if (c == quote) {
                colourRange(s, start + static_cast<int64_t>(quoteStart), start + static_cast<int64_t>(i) + 1,
                            getData(s, RichEditData::nClrString).asInt64());
                quote = 0;
                wordStart = i + 1;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            quoteStart = i;
            word.clear();
            continue;
        }
        if (c == '/') {
            if (firstSlash != std::string::npos && firstSlash + 1 == i) {
                colourRange(s, start + static_cast<int64_t>(firstSlash), start + static_cast<int64_t>(text.size()),
                            getData(s, RichEditData::nClrComment).asInt64());
                word.clear();
                break;
            }
            if (firstSlash == std::string::npos) firstSlash = i;
        }
        if (separators.find(c) == std::string::npos) {
            if (word.empty()) wordStart = i;
            word += c;
            // The last word has no separator after it to trigger its colouring, so it is done
            // here. With the line starting at 100 and the space and = as separators, "x = 10"
            // colours x as [100, 101) and 10 as [104, 106).
            if (i + 1 == text.size()) colourRange(s, start + static_cast<int64_t>(wordStart), start + static_cast<int64_t>(i) + 1, colourOf(word));
            continue;
        }
        // Adjacent separators leave no word between them, and colourOf needs at least one
        // character.
        if (!word.empty()) colourRange(s, start + static_cast<int64_t>(wordStart), start + static_cast<int64_t>(i), colourOf(word));
        word.clear();
        colourRange(s, start + static_cast<int64_t>(i), start + static_cast<int64_t>(i) + 1, getData(s, RichEditData::nClrSeparator).asInt64());
        wordStart = i + 1;
    }
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    // Switching redrawing on again does not repaint what changed meanwhile, so the whole control
    // is invalidated.
    InvalidateRect(h, nullptr, TRUE);
    send(s, EM_SETSEL, a, static_cast<LPARAM>(b));
    return Value();
}

// HighLightAllText(): every line coloured with the window's updating locked.
Value mHighLightAllText(Frame& f) {
    const Value& s = f.self();
    static const rt::Selector kHighLightLine("HighLightLine");
    // HighLightLine switches redrawing on and repaints after every line; the lock keeps those
    // steps off the screen. It must be released by the call with nullptr after the loop.
    LockWindowUpdate(windowOf(s));
    int64_t lines = send(s, EM_GETLINECOUNT);
    for (int64_t i = 1; i <= lines; ++i) {
        kHighLightLine(s, {num(i)});
        sysRefresh();
    }
    LockWindowUpdate(nullptr);
    return Value();
}

}  // namespace win::richeditclass
