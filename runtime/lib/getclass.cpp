// The run-time's get object (class Get): a variable reached through a block, edited in a
// buffer under a picture. This file holds its data, entering and leaving edit mode, the
// variable and conversions, GETNEW and __GET; getedit.cpp holds the cursor and the edits.
//
// Without focus Buffer shows the variable under the picture and Pos is 0. SetFocus takes the
// variable's value as Original, builds the edit buffer and puts the cursor on the first
// editable position; Assign writes the buffer back; KillFocus leaves edit mode. Display draws
// the buffer on the character screen (textscreen.h); the window core's get classes override it.
#include "runtime/lib/getobject.h"

#include <algorithm>

#include "runtime/classes.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/gets.h"
#include "runtime/lib/ioargs.h"
#include "runtime/lib/output.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/varblocks.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

const char* const kDefaultColors = "W/N,N/W";

// A new get's colours: the unselected and enhanced pairs of the SETCOLOR in force.
std::string getColorsInForce() {
    const std::string& colors = runtime().settings.color;
    return colorPairText(colors, 4) + "," + colorPairText(colors, 1);
}

// One subscript step into an array or hash; nil when it leads nowhere.
Value* element(const Value& container, const Value& key) {
    const Value& c = container.deref();
    if (ArrayData* a = c.arr()) return key.isNumber() ? a->at(key.asInt64()) : nullptr;
    if (HashData* h = c.hsh()) return h->find(key.deref());
    return nullptr;
}

Value typeText(char type) { return Value::string(std::string(1, type)); }

bool isNumeric(GetRef& g) { return g.slot("Type").str() == "N"; }

// Focus-time state from a value: buffer, cursor, and the flags that depend on the value.
void loadBuffer(GetRef& g, const Value& v) {
    getmask::Mask m = g.mask();
    g.setBuffer(getmask::toBuffer(m, v));
    g.setCursor(m.first());
    g.setFlag("Clear", m.type == 'N' || m.has('K'));
    g.setFlag("Minus", m.type == 'N' && v.asDouble() < 0);
    g.setFlag("Rejected", false);
    g.setFlag("TypeOut", m.first() < 0);
    g.setFlag("Changed", false);
}

// --- creation ---

bool validNewArgs(const Frame& f) {
    return ioargs::optNumber(f, 1) && ioargs::optNumber(f, 2) && ioargs::optBlock(f, 3) &&
           ioargs::optString(f, 4) && ioargs::optString(f, 5) && ioargs::optString(f, 6);
}

// New(row, col, block, name, picture, colours): row and column default to the cursor's.
Value getNew(Frame& f) {
    GetRef g(f);
    if (!validNewArgs(f)) return ioargs::argumentError(f);
    const ConsoleOutput& out = consoleOutput();
    g.slot("Row") = f.arg(1).isNil() ? Value::integer(out.row) : f.arg(1);
    g.slot("Col") = f.arg(2).isNil() ? Value::integer(out.col) : f.arg(2);
    g.slot("Block") = f.arg(3);
    g.slot("Name") = f.arg(4).isNil() ? Value::string(std::string_view()) : f.arg(4);
    g.slot("Picture") = f.arg(5);
    g.slot("ColorSpec") = f.arg(6).isNil() ? Value::string(getColorsInForce()) : f.arg(6);
    g.slot("Type") = typeText(getmask::editType(g.varGet()));
    g.setBuffer(g.displayBuffer());
    return g.self();
}

// --- edit mode ---

Value getSetFocus(Frame& f) {
    GetRef g(f);
    if (g.hasFocus()) return g.self();
    Value v = g.varGet();
    g.slot("Original") = v;
    g.slot("Type") = typeText(getmask::editType(v));
    g.setFlag("HasFocus", true);
    loadBuffer(g, v);
    g.display();
    return g.self();
}

Value getKillFocus(Frame& f) {
    GetRef g(f);
    g.setFlag("HasFocus", false);
    g.setBuffer(g.displayBuffer());
    g.slot("Pos") = Value::integer(0);
    g.setFlag("Clear", false);
    g.setFlag("Minus", false);
    g.display();
    return g.self();
}

// Reset: the buffer again from the variable, the cursor on the first editable position.
Value getReset(Frame& f) {
    GetRef g(f);
    if (g.hasFocus()) loadBuffer(g, g.varGet());
    g.display();
    return g.self();
}

// Undo: the variable gets back the value the edit began with.
Value getUndo(Frame& f) {
    GetRef g(f);
    if (g.hasFocus()) {
        g.varPut(g.slot("Original"));
        loadBuffer(g, g.varGet());
    }
    g.display();
    return g.self();
}

Value getUpdateBuffer(Frame& f) {
    GetRef g(f);
    if (g.hasFocus()) {
        Value v = g.varGet();
        g.setBuffer(getmask::toBuffer(g.mask(), v));
        g.setFlag("Minus", isNumeric(g) && v.asDouble() < 0);
    } else {
        g.setBuffer(g.displayBuffer());
    }
    g.display();
    return g.self();
}

Value getAssign(Frame& f) {
    GetRef g(f);
    if (g.hasFocus()) g.varPut(getmask::fromBuffer(g.mask(), g.buffer(), g.slot("Original")));
    return g.self();
}

// UnTransform([buffer]): the buffer (or the text given) as a value of the get's type.
Value getUnTransform(Frame& f) {
    GetRef g(f);
    if (!ioargs::optString(f, 1)) return ioargs::argumentError(f);
    std::string buffer = f.arg(1).isString() ? f.arg(1).str() : g.buffer();
    Value original = g.hasFocus() ? g.slot("Original") : g.varGet();
    return getmask::fromBuffer(g.mask(), buffer, original);
}

Value getVarGet(Frame& f) {
    GetRef g(f);
    return g.varGet();
}

Value getVarPut(Frame& f) {
    GetRef g(f);
    return g.varPut(f.arg(1));
}

// Display: the buffer at Row, Col on the character screen, in the enhanced pair of ColorSpec
// while editing (the cursor then at the editing position) and the unselected pair otherwise.
Value getDisplay(Frame& f) {
    GetRef g(f);
    Value colors = g.slot("ColorSpec");
    const int row = static_cast<int>(g.slot("Row").asInt64()), col = static_cast<int>(g.slot("Col").asInt64());
    const bool editing = g.hasFocus();
    textScreen().write(row, col, codepage::ansiToOem(g.buffer()),
                       colorAttribute(colors.isString() ? colors.str() : std::string(kDefaultColors), editing ? 1 : 0));
    if (editing) {
        consoleOutput().row = row;
        consoleOutput().col = col + std::max(g.cursor(), 0);
    }
    return g.self();
}

Value getColorDisp(Frame& f) {
    GetRef g(f);
    if (!ioargs::optString(f, 1)) return ioargs::argumentError(f);
    if (f.arg(1).isString()) g.slot("ColorSpec") = f.arg(1);
    g.display();
    return g.self();
}

// --- data with behaviour ---

Value getBadDate(Frame& f) {
    GetRef g(f);
    return Value::logical(g.hasFocus() && getmask::badDate(g.mask(), g.buffer()));
}

// DecPos: 1-based position of the decimal point of a numeric buffer, 0 when there is none.
Value getDecPos(Frame& f) {
    GetRef g(f);
    getmask::Mask m = g.mask();
    return Value::integer(m.type == 'N' && m.decimalAt >= 0 ? m.decimalAt + 1 : 0);
}

Value getSetBuffer(Frame& f) {
    GetRef g(f);
    if (!f.arg(1).isString()) return ioargs::argumentError(f);
    std::string text = f.arg(1).str();
    if (g.hasFocus()) {
        if (text != g.buffer()) g.setFlag("Changed", true);
        g.setFlag("Minus", isNumeric(g) && text.find('-') != std::string::npos);
    }
    g.setBuffer(text);
    return f.arg(1);
}

// A new picture takes effect at once: the buffer is rebuilt under it.
Value getSetPicture(Frame& f) {
    GetRef g(f);
    if (!ioargs::optString(f, 1)) return ioargs::argumentError(f);
    g.slot("Picture") = f.arg(1);
    if (g.hasFocus()) {
        getmask::Mask m = g.mask();
        g.setBuffer(getmask::toBuffer(m, g.varGet()));
        if (!m.editable(g.cursor())) g.setCursor(m.first());
    } else {
        g.setBuffer(g.displayBuffer());
    }
    return f.arg(1);
}

// --- functions callable by name ---

const ClassDef* getClass() { return runtime().classes.find("GET"); }

Value newGet(std::span<const Value> args) {
    Value obj = newObject(getClass());
    send(obj, "NEW", args);
    return obj;
}

// GETNEW(row, col, block, name, picture, colours).
Value fnGetNew(Frame& f) {
    if (!validNewArgs(f)) return ioargs::argumentError(f);
    return newGet(std::span<const Value>(f.slots, static_cast<size_t>(f.count())));
}

// __GET(block, name, picture, valid, when): the get of @ ... GET at the cursor. Without a
// block the name decides: a visible memory variable, else a field of the current area, else
// a memory variable that must exist by the time the block runs.
Value fnGetCommand(Frame& f) {
    if (!ioargs::optBlock(f, 1) || !ioargs::optString(f, 2) || !ioargs::optString(f, 3) ||
        !ioargs::optBlock(f, 4) || !ioargs::optBlock(f, 5))
        return ioargs::argumentError(f);
    Value block = f.arg(1);
    std::string name = f.arg(2).str();
    if (block.isNil() && !name.empty()) {
        if (!runtime().memvars.exists(name) && fieldExists(name, 0)) block = fieldBlock(upperName(name), 0);
        else block = memvarBlock(upperName(name));
    }
    Value obj = newGet(std::vector<Value>{Value(), Value(), block, f.arg(2), f.arg(3)});
    send(obj, "_POSTBLOCK", {f.arg(4)});
    send(obj, "_PREBLOCK", {f.arg(5)});
    return obj;
}

}  // namespace

// --- GetRef ---

GetRef::GetRef(const Frame& f) : self_(f.self().deref()), obj_(self_.obj()) {}

Value& GetRef::slot(std::string_view name) {
    if (obj_) {
        int i = obj_->cls->dataIndex(name);
        if (i >= 0 && static_cast<size_t>(i) < obj_->slots.size()) return obj_->slots[static_cast<size_t>(i)];
    }
    spare_ = Value();
    return spare_;
}

Value GetRef::varGet() {
    Value block = slot("Block");
    if (!block.isBlock()) return Value();
    Value v = runtime().evalBlock(block);
    Value subs = slot("SubScript");
    if (ArrayData* s = subs.arr()) {
        for (const Value& key : s->items) {
            Value* e = element(v, key);
            v = e ? e->deref() : Value();
        }
    }
    return v;
}

Value GetRef::varPut(const Value& v) {
    Value block = slot("Block");
    if (!block.isBlock()) return v;
    Value subs = slot("SubScript");
    ArrayData* s = subs.arr();
    if (!s || s->size() == 0) {
        runtime().evalBlock(block, {v});
        return v;
    }
    Value container = runtime().evalBlock(block);
    for (size_t i = 0; i + 1 < s->size(); ++i) {
        Value* e = element(container, s->items[i]);
        if (!e) return v;
        container = e->deref();
    }
    const Value& key = s->items.back().deref();
    if (Value* e = element(container, key)) *e = v;
    else if (HashData* h = container.deref().hsh()) h->put(key) = v;
    return v;
}

getmask::Mask GetRef::mask() {
    return getmask::build(picture(), hasFocus() ? slot("Original") : varGet());
}

std::string GetRef::displayBuffer() {
    Value v = varGet();
    return getmask::toBuffer(getmask::build(picture(), v), v);
}

void GetRef::display() {
    if (obj_) send(self_, "DISPLAY");
}

Value lib::newGetAt(int64_t row, int64_t col, const Value& block, std::string_view name, const Value& picture) {
    std::vector<Value> args{Value::integer(row), Value::integer(col), block, Value::string(name), picture};
    if (!(picture.isNil() || picture.isString()) || !(block.isNil() || block.isBlock()))
        return lib::raiseArgError("GETNEW", std::move(args), ioargs::kArgSubCode);
    return newGet(args);
}

void registerGetClass() {
    ClassBuilder b("Get");
    b.data("Block")
        .data("Buffer", "", Value::string(std::string_view()))
        .data("Cargo")
        .data("Changed", "Logical", Value::logical(false))
        .data("Clear", "Logical", Value::logical(false))
        .data("Col", "Numeric", Value::integer(0))
        .data("ColorSpec", "", Value::string(kDefaultColors))
        .data("ExitState", "Numeric", Value::integer(0))
        .data("HasFocus", "Logical", Value::logical(false))
        .data("Minus", "Logical", Value::logical(false))
        .data("Name", "", Value::string(std::string_view()))
        .data("Original")
        .data("Picture")
        .data("Pos", "Numeric", Value::integer(0))
        .data("PostBlock")
        .data("PreBlock")
        .data("Reader")
        .data("Rejected", "Logical", Value::logical(false))
        .data("Row", "Numeric", Value::integer(0))
        .data("SubScript")
        .data("Type", "", Value::string("U"))
        .data("TypeOut", "Logical", Value::logical(false))
        .method("New", getNew)
        .method("SetFocus", getSetFocus)
        .method("KillFocus", getKillFocus)
        .method("Reset", getReset)
        .method("Undo", getUndo)
        .method("UpdateBuffer", getUpdateBuffer)
        .method("Assign", getAssign)
        .method("UnTransform", getUnTransform)
        .method("VarGet", getVarGet)
        .method("VarPut", getVarPut)
        .method("Display", getDisplay)
        .method("ColorDisp", getColorDisp)
        .method("BadDate", getBadDate)
        .method("DecPos", getDecPos)
        .method("_Buffer", getSetBuffer)
        .method("_Picture", getSetPicture);
    addGetEditMethods(b);
    b.build();

    static constexpr rt::NamedFunction kFunctions[] = {{"GETNEW", fnGetNew}, {"__GET", fnGetCommand}};
    rt::defineLibrary(kFunctions);
}

}  // namespace rt
