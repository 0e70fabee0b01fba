// The extended browse's typed characters: Enter edits or moves on, Ctrl+R pages up, Ctrl+V
// pastes, Space toggles a check-box cell, fast edit starts an edit with the key, any other
// printable character grows the seek text and Backspace shortens it. Ctrl+C (character 3) only
// copies, which its key press did already: it moves nothing. What needs the window (the cell
// editors, the clipboard, column moves) is sent to the browse when it answers it; a browse
// without a window edits no cell, so there Enter moves on and a typed key seeks.
#include "runtime/lib/argcheck.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

constexpr int64_t kTreeSource = 32;   // nDataType's tree bit

constexpr int64_t kBackspace = 8, kEnter = 13, kCtrlC = 3, kCtrlR = 18, kCtrlV = 22, kSpace = 32;
constexpr int64_t kLastCellStyle = 3;   // marquee styles 0..3 highlight a cell, above a row

Value sendIfAnswered(const Value& obj, const rt::Selector& msg, std::initializer_list<Value> args = {}) {
    return msg.sendIf(obj, args);
}

bool editable(const Value& col) { return col.isObject() && nget(col, xsel::nEditType) != 0; }

// Without a window no cell editor can open.
Value brwKeyChar(Frame& f) { return keyChar(f, nullptr); }

}  // namespace

Value keyChar(Frame& f, CellEditor edit) {
    const Value brw = f.self();
    const int64_t key = f.arg(1).asInt64();
    const Value col = xsel::SelectedCol(brw);
    // By the column's edit type, where a window can hold its editor.
    const bool editsInPlace = edit && editable(col);
    if (xsel::bKeyChar.answeredBy(brw)) {
        const Value block = dget(brw, xsel::bKeyChar);
        const Value answer = evalIf(block, {f.arg(1), f.arg(2), brw, col});
        if (answer.isNumber() && answer.asInt64() == 0) return Value();
    }
    switch (key) {
    case kCtrlC: return Value();
    case kCtrlR: return xsel::PageUp(brw);
    case kCtrlV: return lget(brw, xsel::lCanPaste) ? sendIfAnswered(brw, xsel::Paste) : Value();
    case kEnter:
        if (editsInPlace && lget(brw, xsel::lEnterKey2Edit)) {
            edit(col, 0);
            return Value();
        }
        if ((nget(brw, xsel::nDataType) & kTreeSource) && dget(brw, srcsel::oTreeItem).isObject()) {
            // A tree row opens or closes its branch.
            srcsel::Toggle(dget(brw, srcsel::oTreeItem));
            return sendIfAnswered(brw, xsel::Refresh);
        }
        return sendIfAnswered(brw, xsel::GoRight);
    case kBackspace: {
        std::string seek = dget(brw, xsel::cSeek).str();
        if (!seek.empty()) {
            seek.pop_back();
            if (seek.empty()) dset(brw, xsel::set_cSeek, Value::string(""));
            else xsel::Seek(brw, {Value::string(seek)});
        }
        return Value();
    }
    default: break;
    }
    if (key == kSpace && col.isObject() && lget(col, xsel::hChecked) && nget(brw, xsel::nMarqueeStyle) <= kLastCellStyle &&
        editable(col))
        return xsel::CheckToggle(col);
    if ((lget(brw, xsel::lFastEdit) || key == '=') && editsInPlace && xsel::IsEditKey(col, {f.arg(1)}).asLogical())
        edit(col, key);
    else if (key >= kSpace && key < 256)
        xsel::Seek(brw, {Value::string(dget(brw, xsel::cSeek).str() + static_cast<char>(key))});
    return Value();
}

void declareBrowseKeys(rt::ClassBuilder& b) {
    b.data("lEnterKey2Edit", "", Value::logical(true));
    b.method("KeyChar", brwKeyChar);
}

}  // namespace data::xbrw
