// The extended browse's typed characters: Enter edits or moves on, Ctrl+R pages up, Ctrl+V
// pastes, Space toggles a check-box cell, fast edit starts an edit with the key, any other
// printable character grows the seek text and Backspace shortens it. Ctrl+C (character 3) only
// copies, which its key press did already: it moves nothing. What needs the window (the cell
// editors, the clipboard, column moves) is sent to the browse when it answers it.
#include "runtime/lib/argcheck.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {

constexpr int64_t kBackspace = 8, kEnter = 13, kCtrlC = 3, kCtrlR = 18, kCtrlV = 22, kSpace = 32;
constexpr int64_t kLastCellStyle = 3;   // marquee styles 0..3 highlight a cell, above a row

Value sendIfAnswered(const Value& obj, std::string_view msg, std::initializer_list<Value> args = {}) {
    return rt::answers(obj, msg) ? rt::send(obj, msg, args) : Value();
}

bool editable(const Value& col) { return col.isObject() && nget(col, "nEditType") != 0; }

// Without a window the column's own Edit, when it has one, opens the editor.
bool columnEdit(const Value& col, int64_t key) {
    if (!rt::answers(col, "Edit")) return false;
    if (key) rt::send(col, "Edit", {Value::integer(key)});
    else rt::send(col, "Edit");
    return true;
}

Value brwKeyChar(Frame& f) { return keyChar(f, columnEdit); }

}  // namespace

Value keyChar(Frame& f, const CellEditor& edit) {
    const Value brw = f.self();
    const int64_t key = f.arg(1).asInt64();
    const Value col = rt::send(brw, "SelectedCol");
    if (rt::answers(brw, "bKeyChar")) {
        const Value block = dget(brw, "bKeyChar");
        const Value answer = evalIf(block, {f.arg(1), f.arg(2), brw, col});
        if (answer.isNumber() && answer.asInt64() == 0) return Value();
    }
    switch (key) {
    case kCtrlC: return Value();
    case kCtrlR: return rt::send(brw, "PageUp");
    case kCtrlV: return lget(brw, "lCanPaste") ? sendIfAnswered(brw, "Paste") : Value();
    case kEnter:
        if (editable(col) && lget(brw, "lEnterKey2Edit")) {
            edit(col, 0);
            return Value();
        }
        return sendIfAnswered(brw, "GoRight");
    case kBackspace: {
        std::string seek = dget(brw, "cSeek").str();
        if (!seek.empty()) {
            seek.pop_back();
            if (seek.empty()) dset(brw, "cSeek", Value::string(""));
            else rt::send(brw, "Seek", {Value::string(seek)});
        }
        return Value();
    }
    default: break;
    }
    if (key == kSpace && col.isObject() && lget(col, "hChecked") && nget(brw, "nMarqueeStyle") <= kLastCellStyle &&
        editable(col))
        return rt::send(col, "CheckToggle");
    if ((lget(brw, "lFastEdit") || key == '=') && editable(col) && rt::send(col, "IsEditKey", {f.arg(1)}).asLogical())
        edit(col, key);
    else if (key >= kSpace && key < 256)
        rt::send(brw, "Seek", {Value::string(dget(brw, "cSeek").str() + static_cast<char>(key))});
    return Value();
}

void declareBrowseKeys(rt::ClassBuilder& b) {
    b.data("lEnterKey2Edit", "", Value::logical(true));
    b.method("KeyChar", brwKeyChar);
}

}  // namespace data::xbrw
