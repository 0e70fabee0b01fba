// TFGet's keys, mouse, clipboard, undo, formats, find and context menu: each turns into a step
// of the editor's model, then the window follows (tfget.h).
#include <windows.h>

#include <algorithm>
#include <string>

#include "runtime/runtime.h"
#include "source/controls/listitems.h"
#include "source/core/tcontroldata.h"
#include "source/base/msgbox.h"
#include "source/core/commondialogs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/richtext/richtext.h"
#include "source/richtext/tfget.h"
#include "source/richtext/tfgetdata.h"
#include "source/richtext/formattedclip.h"
#include "source/winapi/popupmenu.h"

namespace win {

namespace {
namespace tfget_keys_local {

HWND hwnd(const Value& s) { return windowOf(s); }
gtf::Editor& editorOf(const Value& s) { return fgetModel(s).editor; }
bool readOnly(const Value& s) { return getData(s, FGetData::lReadOnly).asLogical(); }

void beep() {
    if (callIfDefined("MSGBEEP", {}).isNil()) MessageBeep(0);
}

// After an edit: an overflow beeps (the model has undone it); what changed is redrawn.
Value edited(const Value& s, gtf::Outcome o) {
    if (o == gtf::Outcome::Refused) beep();
    repaintEditor(s);
    locateEditor(s);
    return num(0);
}

// A caret move: the selection dropped unless Shift or the mouse extends it, the move, the
// selection extended, the typing format taken, the caret into view. A move that cannot go runs
// bBof or bEof instead.
template <class Move>
bool moveCaret(const Value& s, Move move, FGetData atEnd) {
    FGetModel& m = fgetModel(s);
    gtf::Editor& e = m.editor;
    bool extend = m.shift || m.selecting;
    if (!extend) e.dropSelection();
    bool moved = move(e);
    if (!moved) evalIfBlock(s, atEnd);
    if (extend) e.extendToCaret();
    e.selectFormat();
    const gtf::EditorState& st = e.state();
    evalIfBlock(s, FGetData::bFormat, {num(st.font), num(st.colour), num(st.align)});
    e.visibleCurLine();
    e.clearPending();
    repaintEditor(s);
    locateEditor(s);
    return moved;
}

Value moved(const Value& s, bool (gtf::Editor::*step)(), FGetData atEnd) {
    return flag(moveCaret(s, [&](gtf::Editor& e) { return (e.*step)(); }, atEnd));
}

Value always(const Value& s, void (gtf::Editor::*step)()) {
    moveCaret(s, [&](gtf::Editor& e) { return (e.*step)(), true; }, FGetData::bEof);
    return Value();
}

// --- clipboard ---

std::string currentFormatGtf(gtf::Editor& e, const std::string& text) {
    const gtf::FontSlot* slot = e.fontSlot(e.state().font);
    return gtf::fromText(text, e.state().align, slot ? slot->entry : gtf::FontEntry(), e.state().colour);
}

// The three forms of a GTF text on the clipboard: plain, GTF and RTF.
void putOnClipboard(const Value& s, const std::string& g) {
    auto doc = gtf::read(g);
    if (!doc) return;
    putFormattedClipTexts(hwnd(s), gtf::plainText(*doc), g, gtf::toRtf(*doc));
}

Value mCopy(Frame& f) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    if (e.hasSelection()) putOnClipboard(s, e.getBlock());
    return Value();
}

Value mDel(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) return Value();
    edited(s, editorOf(s).deleteSelection());
    evalIfBlock(s, ControlData::bChange, {Value(), Value(), s});
    return Value();
}

Value mCut(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s) || !editorOf(s).hasSelection()) return Value();
    mCopy(f);
    return mDel(f);
}

// Paste(cText): a GTF text as it is, any other text in the typing format; without a text, the
// clipboard's (GTF, else RTF, else plain text).
Value mPaste(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) return Value();
    gtf::Editor& e = editorOf(s);
    std::string g;
    if (f.arg(1).isString() && !f.arg(1).str().empty()) {
        const std::string& t = f.arg(1).str();
        g = gtf::isGtf(t) ? t : currentFormatGtf(e, t);
        putOnClipboard(s, g);
    } else {
        const std::optional<std::string> clip = formattedClipText(hwnd(s));
        if (!clip || clip->empty()) return Value();
        const std::string& t = *clip;
        if (gtf::isGtf(t)) g = t;
        else if (gtf::isRtf(t)) g = gtf::fromRtf(t).value_or(std::string());
        else g = currentFormatGtf(e, t);
    }
    if (g.empty()) return Value();
    edited(s, e.paste(g));
    evalIfBlock(s, ControlData::bChange, {Value(), Value(), s});
    return Value();
}

Value mUnDo(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s) || !editorOf(s).canUndo()) return Value();
    editorOf(s).undo();
    return edited(s, gtf::Outcome::Done);
}

Value mBakUp(Frame& f) {
    editorOf(f.self()).bakUp();
    syncEditor(f.self());
    return Value();
}

// --- editing ---

Value mChar(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s) || !f.arg(1).isNumber()) return Value();
    return edited(s, editorOf(s).typeChar(static_cast<char>(f.arg(1).asInt64())));
}

Value mString(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s) || !f.arg(1).isString()) return Value();
    return edited(s, editorOf(s).typeString(f.arg(1).str()));
}

template <gtf::Outcome (gtf::Editor::*Step)()>
Value edit(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) return Value();
    return edited(s, (editorOf(s).*Step)());
}

Value mToggleInsert(Frame& f) {
    bool& insert = rt::runtime().settings.insert;
    insert = !insert;
    editorOf(f.self()).insert = insert;
    showEditorCaret(f.self());
    return Value();
}

// --- formats ---

// SetFormat(oFont, nColor): an equal font of the editor is used (the caller's is left to the
// caller), another is added; the selection takes them, else only what is typed next.
Value mSetFormat(Frame& f) {
    const Value& s = f.self();
    std::optional<gtf::FontEntry> font;
    std::optional<int64_t> colour;
    if (f.arg(1).isObject()) font = fontEntryOf(f.arg(1));
    if (f.arg(2).isNumber()) colour = f.arg(2).asInt64();
    return edited(s, editorOf(s).setFormat(font, colour));
}

Value mSetAlign(Frame& f) {
    const Value& s = f.self();
    if (readOnly(s)) return Value();
    return edited(s, editorOf(s).setAlign(static_cast<int>(rt::lib::intOr(f, 1, 0))));
}

Value mGetCurFont(Frame& f) {
    FGetModel& m = fgetModel(f.self());
    return m.device.fontObject(m.editor.state().font);
}

Value mGetCurColor(Frame& f) { return num(editorOf(f.self()).state().colour); }

// --- selection and find ---

Value mSelectAll(Frame& f) {
    editorOf(f.self()).selectAll();
    return edited(f.self(), gtf::Outcome::Nothing);
}

Value mBlockWord(Frame& f) {
    editorOf(f.self()).selectWord();
    return edited(f.self(), gtf::Outcome::Nothing);
}

Value mGetBlock(Frame& f) { return Value::string(editorOf(f.self()).getBlock()); }

Value mPutBlock(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(1).isString()) return Value();
    editorOf(s).bakUp();
    return edited(s, editorOf(s).putBlock(f.arg(1).str()));
}

// Find(cText, lNext): case-sensitive, across soft line ends; found text selected with the caret
// at its start.
Value mFind(Frame& f) {
    const Value& s = f.self();
    if (!f.arg(1).isString()) return flag(false);
    bool found = editorOf(s).find(f.arg(1).str(), f.arg(2).asLogical());
    if (found) edited(s, gtf::Outcome::Nothing);
    return flag(found);
}

Value mFindNext(Frame& f) {
    const Value& s = f.self();
    bool found = f.arg(1).isString() && editorOf(s).find(f.arg(1).str(), true);
    if (found) edited(s, gtf::Outcome::Nothing);
    return flag(found);
}

// --- keys ---

// KeyChar(nKey, nFlags): control characters as commands, printable ones typed.
Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (m.selecting) return Value();
    if (readOnly(s)) return sel::KeyChar.sendSuper(s, f.methodClass, allArgs(f));
    int64_t key = f.arg(1).asInt64();
    gtf::Editor& e = m.editor;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case 3: if (e.hasSelection()) mCopy(f); break;
        case 22: {
            Value none[] = {Value()};
            rt::Selector("Paste")(s, none);
            break;
        }
        case 24: if (e.hasSelection()) mCut(f); break;
        case 26: if (e.canUndo()) mUnDo(f); break;
        case VK_BACK: edited(s, ctrl ? e.deleteInit() : e.backSpace()); break;
        case 127: edited(s, e.deleteInit()); break;   // Ctrl+Backspace as typed
        case VK_RETURN: edited(s, e.newLine()); break;
        case VK_TAB:
        case VK_ESCAPE: break;
        default:
            if (key > 31 && key < 256) edited(s, e.typeChar(static_cast<char>(key)));
            break;
    }
    evalIfBlock(s, ControlData::bChange, {f.arg(1), f.arg(2), s});
    return num(0);
}

// KeyDown(nKey, nFlags): moves, Delete, Insert; then the control base.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (m.selecting) return Value();
    gtf::Editor& e = m.editor;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (f.arg(1).asInt64()) {
        case VK_SHIFT:
            if (!e.hasSelection() && !m.shift) e.anchorHere();
            m.shift = true;
            break;
        case VK_UP: if (!ctrl) moved(s, &gtf::Editor::prevLine, FGetData::bBof); break;
        case VK_DOWN: if (!ctrl) moved(s, &gtf::Editor::nextLine, FGetData::bEof); break;
        case VK_LEFT: moved(s, ctrl ? &gtf::Editor::prevWord : &gtf::Editor::prevChar, FGetData::bBof); break;
        case VK_RIGHT: moved(s, ctrl ? &gtf::Editor::nextWord : &gtf::Editor::nextChar, FGetData::bEof); break;
        case VK_HOME:
            if (ctrl) moved(s, &gtf::Editor::top, FGetData::bBof);
            else always(s, &gtf::Editor::beginLine);
            break;
        case VK_END:
            if (ctrl) moved(s, &gtf::Editor::bottom, FGetData::bEof);
            else always(s, &gtf::Editor::endLine);
            break;
        case VK_PRIOR:
            if (!ctrl) moved(s, &gtf::Editor::goPrevPage, FGetData::bBof);
            break;
        case VK_NEXT:
            if (!ctrl) moved(s, &gtf::Editor::goNextPage, FGetData::bEof);
            break;
        case VK_DELETE:
            if (!readOnly(s)) {
                edited(s, ctrl ? e.deleteEnd() : e.del());
                evalIfBlock(s, ControlData::bChange, {f.arg(1), f.arg(2), s});
            }
            break;
        case VK_INSERT: mToggleInsert(f); break;
        default: break;
    }
    return sel::KeyDown.sendSuper(s, f.methodClass, allArgs(f));
}

// KeyUp(nKey, nFlags) of Shift: an empty one-line selection goes; Shift released.
Value mKeyUp(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (f.arg(1).asInt64() == VK_SHIFT) {
        gtf::Editor& e = m.editor;
        if (!e.hasSelection()) e.dropSelection();
        m.shift = false;
        syncEditor(s);
    }
    return num(0);
}

// HandleEvent: typed characters as code page 1252 bytes.
Value mHandleEvent(Frame& f) {
    const Value& s = f.self();
    int64_t msg = f.arg(1).asInt64();
    if (msg == WM_CHAR) {
        int64_t ch = listitems::ansiKey(static_cast<int64_t>(f.arg(2).asHandle()));
        Value args[] = {num(ch < 0 ? '?' : ch), f.arg(3)};
        return sel::KeyChar(s, args);
    }
    return sel::HandleEvent.sendSuper(s, f.methodClass, allArgs(f));
}

// --- mouse ---

int coordinate(const Value& v) {
    int64_t n = v.asInt64();
    return static_cast<int>(n >= 32768 ? n - 65536 : n);
}

// LButtonDown(nRow, nCol, nFlags): the caret to the click; with Shift the selection grows.
Value mLButtonDown(Frame& f) {
    const Value& s = f.self();
    if (getData(s, WindowData::lDesign).asLogical()) return sel::LButtonDown.sendSuper(s, f.methodClass, allArgs(f));
    FGetModel& m = fgetModel(s);
    gtf::Editor& e = m.editor;
    SetFocus(hwnd(s));
    bool shift = (f.arg(3).asInt64() & MK_SHIFT) != 0;
    if (!shift) e.dropSelection();
    else if (!e.state().block) e.anchorHere();
    e.moveTo(e.hit(coordinate(f.arg(1)), coordinate(f.arg(2))));
    if (shift) e.extendToCaret();
    else e.anchorHere();
    e.selectFormat();
    e.clearPending();
    m.selecting = true;
    SetCapture(hwnd(s));
    repaintEditor(s);
    locateEditor(s);
    return num(0);
}

// One step of a mouse selection: past the top or bottom the view scrolls a line; the caret to
// the point, the selection extended. True while the point is above (below) the window and lines
// are left above (below) the caret.
bool dragStep(const Value& s, int y, int x) {
    gtf::Editor& e = fgetModel(s).editor;
    bool above = y < 0, below = y > e.state().height;
    if (above) e.lineUp();
    else if (below) e.lineDown();
    e.moveTo(e.hit(y, x));
    e.extendToCaret();
    repaintEditor(s);
    const gtf::EditorState& st = e.state();
    return (above && st.caret.line > 0) || (below && st.caret.line + 1 < st.lines.size());
}

// MouseMove while selecting: the caret follows the pointer; held above or below the window the
// selection keeps growing a line each 0.03 seconds, the pointer read again each time, until the
// button is released, the pointer comes back in, or the text's end is reached (so the wait is
// bounded by the lines left).
Value mMouseMove(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (!m.selecting) return sel::MouseMove.sendSuper(s, f.methodClass, allArgs(f));
    if (!dragStep(s, coordinate(f.arg(1)), coordinate(f.arg(2)))) return num(0);
    for (size_t left = m.editor.lines().size(); left > 0 && m.selecting; --left) {
        Sleep(30);
        std::optional<POINT> at = m.dragPointer(hwnd(s));
        if (!at || !dragStep(s, at->y, at->x)) break;
    }
    return num(0);
}

Value mLButtonUp(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    if (!m.selecting) return sel::LButtonUp.sendSuper(s, f.methodClass, allArgs(f));
    m.selecting = false;
    if (!m.editor.hasSelection()) m.editor.dropSelection();
    ReleaseCapture();
    repaintEditor(s);
    locateEditor(s);
    return num(0);
}

// MoveCaret(nRow, nCol): the caret to the nearest character boundary at a point of the window.
Value mMoveCaret(Frame& f) {
    const Value& s = f.self();
    SetFocus(hwnd(s));
    int y = coordinate(f.arg(1)), x = coordinate(f.arg(2));
    moveCaret(s, [&](gtf::Editor& e) { return e.moveTo(e.hit(y, x)), true; }, FGetData::bEof);
    return Value();
}

Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    gtf::Editor& e = editorOf(s);
    e.moveTo(e.hit(coordinate(f.arg(1)), coordinate(f.arg(2))));
    e.selectWord();
    return edited(s, gtf::Outcome::Nothing);
}

// --- context menu ---

enum Command : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kFont, kLeft, kCenter, kRight, kPrint, kSelectAll };

bool clipboardHasText() {
    return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(RegisterClipboardFormatW(L"Get Text Format")) ||
           IsClipboardFormatAvailable(RegisterClipboardFormatW(L"Rich Text Format"));
}

// RButtonDown(nRow, nCol, nFlags): the focus first; bRClicked when set; otherwise the menu.
Value mRButtonDown(Frame& f) {
    const Value& s = f.self();
    HWND h = hwnd(s);
    if (GetFocus() != h) {
        SetFocus(h);
        if (GetFocus() != h) return Value();
    }
    if (isBlockData(s, WindowData::bRClicked)) return evalIfBlock(s, WindowData::bRClicked, {f.arg(1), f.arg(2), f.arg(3)});
    gtf::Editor& e = editorOf(s);
    bool editable = !readOnly(s), selected = e.hasSelection(), aligns = editable && !e.hscroll;
    PopupMenu menu, align;
    menu.add(kUndo, "&Undo", e.canUndo() && editable);
    menu.separator();
    menu.add(kCut, "Cu&t", selected && editable);
    menu.add(kCopy, "&Copy", selected);
    menu.add(kPaste, "&Paste", clipboardHasText() && editable);
    menu.add(kDelete, "&Delete", selected && editable);
    menu.separator();
    menu.add(kFont, "&Font...", editable);
    align.add(kLeft, "&Left", editable);
    align.add(kCenter, "&Center", aligns);
    align.add(kRight, "&Right", aligns);
    menu.addSub(align, "A&lign", editable);
    menu.separator();
    menu.add(kPrint, "P&rint", true);
    menu.separator();
    menu.add(kSelectAll, "Select &all", true);
    POINT at{static_cast<LONG>(f.arg(2).asInt64()), static_cast<LONG>(f.arg(1).asInt64() - 60)};
    ClientToScreen(h, &at);
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.h, TPM_RETURNCMD | TPM_LEFTALIGN, at.x, at.y, 0, h, nullptr));
    const char* command = nullptr;
    switch (chosen) {
        case kUndo: command = "UnDo"; break;
        case kCut: command = "Cut"; break;
        case kCopy: command = "Copy"; break;
        case kPaste: command = "Paste"; break;
        case kDelete: command = "Del"; break;
        case kFont: command = "GetFontColor"; break;
        case kLeft:
        case kCenter:
        case kRight: rt::Selector("SetAlign")(s, {num(chosen - kLeft)}); break;
        case kPrint: command = "Print"; break;
        case kSelectAll: command = "SelectAll"; break;
        default: break;
    }
    if (command) {
        const rt::Selector chosenCommand(command);
        chosenCommand(s);
    }
    return num(0);
}

// GetColor(): the colour dialog from the current colour + 1; a different answer becomes the colour.
Value mGetColor(Frame& f) {
    const Value& s = f.self();
    int64_t start = editorOf(s).state().colour + 1;
    const Value chosen = num(chooseColor(static_cast<COLORREF>(start)));
    if (chosen.asInt64() != start) rt::Selector("SetFormat")(s, {Value(), chosen});
    SetFocus(hwnd(s));
    return Value();
}

// GetFontColor(): the font dialog on the typing font and colour; a chosen face becomes the
// format (the editor keeps its own copy of the font); a cancelled dialog says so.
Value mGetFontColor(Frame& f) {
    const Value& s = f.self();
    FGetModel& m = fgetModel(s);
    const gtf::FontSlot* slot = m.editor.fontSlot(m.editor.state().font);
    Value font = newFontObject(slot ? slot->entry : gtf::FontEntry());
    rt::Cell colour(num(m.editor.state().colour));
    static const rt::Selector kChoose("Choose");
    Value chosen = kChoose(font, {Value::byRef(&colour)});
    if (chosen.identical(font)) {
        const Value shown[] = {Value::string("cancelado...")};
        showValues(shown);
        sel::End(font);
    } else {
        rt::Selector("SetFormat")(s, {chosen, colour.value});
        sel::End(chosen);
    }
    SetFocus(hwnd(s));
    return Value();
}

}  // namespace tfget_keys_local
}  // namespace

std::optional<POINT> FGetModel::pointerWhileButtonDown(HWND window) {
    POINT at{};
    if (GetAsyncKeyState(VK_LBUTTON) >= 0 || !GetCursorPos(&at) || !ScreenToClient(window, &at)) return std::nullopt;
    return at;
}

void addFGetKeyMethods(rt::ClassBuilder& b) {
    using namespace tfget_keys_local;
    b.method("GetFontColor", mGetFontColor).method("Print", [](Frame& f) { return printEditor(f.self()); });
    b.method("KeyChar", mKeyChar).method("KeyDown", mKeyDown).method("KeyUp", mKeyUp).method("HandleEvent", mHandleEvent);
    b.method("LButtonDown", mLButtonDown).method("MouseMove", mMouseMove).method("LButtonUp", mLButtonUp);
    b.method("LDblClick", mLDblClick).method("RButtonDown", mRButtonDown).method("MoveCaret", mMoveCaret);
    b.method("Char", mChar).method("String", mString).method("Return", edit<&gtf::Editor::newLine>);
    b.method("Delete", edit<&gtf::Editor::del>).method("BackSpace", edit<&gtf::Editor::backSpace>);
    b.method("DeleteInit", edit<&gtf::Editor::deleteInit>).method("DeleteEnd", edit<&gtf::Editor::deleteEnd>);
    b.method("ToggleInsert", mToggleInsert).method("BakUp", mBakUp).method("UnDo", mUnDo);
    b.method("Copy", mCopy).method("Cut", mCut).method("Paste", mPaste).method("Del", mDel);
    b.method("SetFormat", mSetFormat).method("SetAlign", mSetAlign).method("GetCurFont", mGetCurFont);
    b.method("GetCurColor", mGetCurColor).method("GetColor", mGetColor);
    b.method("SelectAll", mSelectAll).method("BlockWord", mBlockWord).method("GetBlock", mGetBlock).method("PutBlock", mPutBlock);
    b.method("Find", mFind).method("FindNext", mFindNext);
    b.method("GoPrevChar", [](Frame& f) { return moved(f.self(), &gtf::Editor::prevChar, FGetData::bBof); });
    b.method("GoNextChar", [](Frame& f) { return moved(f.self(), &gtf::Editor::nextChar, FGetData::bEof); });
    b.method("GoPrevWord", [](Frame& f) { return moved(f.self(), &gtf::Editor::prevWord, FGetData::bBof); });
    b.method("GoNextWord", [](Frame& f) { return moved(f.self(), &gtf::Editor::nextWord, FGetData::bEof); });
    b.method("GoPrevLine", [](Frame& f) { return moved(f.self(), &gtf::Editor::prevLine, FGetData::bBof); });
    b.method("GoNextLine", [](Frame& f) { return moved(f.self(), &gtf::Editor::nextLine, FGetData::bEof); });
    b.method("GoPrevPage", [](Frame& f) { return moved(f.self(), &gtf::Editor::goPrevPage, FGetData::bBof); });
    b.method("GoNextPage", [](Frame& f) { return moved(f.self(), &gtf::Editor::goNextPage, FGetData::bEof); });
    b.method("GoTop", [](Frame& f) { return moved(f.self(), &gtf::Editor::top, FGetData::bBof); });
    b.method("GoBottom", [](Frame& f) { return moved(f.self(), &gtf::Editor::bottom, FGetData::bEof); });
    b.method("GoBeginLine", [](Frame& f) { return always(f.self(), &gtf::Editor::beginLine); });
    b.method("GoEndLine", [](Frame& f) { return always(f.self(), &gtf::Editor::endLine); });
    auto goLine = [](Frame& f) {
        size_t n = static_cast<size_t>(std::max<int64_t>(rt::lib::intOr(f, 1, 1), 1));
        moveCaret(f.self(), [n](gtf::Editor& e) { return e.goLine(n), true; }, FGetData::bEof);
        return Value();
    };
    b.method("GoLine", goLine).method("GoTo", goLine);
}

}  // namespace win
