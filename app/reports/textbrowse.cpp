// The list editor's text browse on the character screen, as far as its routines use it:
// STOCKBROWS makes a plain browse (one column per field of the current area, a heading line
// and the rows below), FORCESTABL draws it whole, SKIPPER moves the area as the browse asks,
// APPLYKEY applies a key (moves; Del deletes the row after "¿ Eliminar este registro ?") and
// DOGET edits the current cell with a get. AFUNC, TTFUNC and CONTROL_SE answer the lists'
// key questions.
//
// The browse object (class TxtBrowse) keeps its rectangle, its fields, the row of the cursor
// (RowPos, 1 = first row under the heading) and the current column (ColPos); the cursor row
// is the current record of the area.
#include <algorithm>
#include <string>
#include <vector>

#include "app/reports/listeditor.h"
#include "app/reports/globals.h"
#include "runtime/lib/gets.h"
#include "runtime/lib/keyboard.h"
#include "runtime/lib/output.h"
#include "runtime/lib/values.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "app/shell/tableaccess.h"
#include "runtime/classes.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/textscreen.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/varblocks.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace app::reports {

namespace {

using rt::Value;

enum Key : int { kHome = 1, kPgDn = 3, kRight = 4, kUp = 5, kEnd = 6, kDel = 7, kEnter = 13, kPgUp = 18, kLeft = 19, kDown = 24, kEsc = 27 };

using rt::lib::text;

// The area skipped by up to n records; the number actually moved (SKIPPER's answer).
int64_t skipper(int64_t n) {
    Table t = Table::current();
    int64_t moved = 0;
    if (t.alias().empty()) return 0;
    if (n == 0) {
        t.skip(0);
        return 0;
    }
    while (moved < n) {
        t.skip(1);
        if (t.eof()) {
            t.skip(-1);
            break;
        }
        ++moved;
    }
    while (moved > n) {
        t.skip(-1);
        if (t.bof()) break;
        --moved;
    }
    return moved;
}

struct Browse {
    // The browse object's data, each read and assigned through a selector resolved once.
    static inline const rt::Selector top_{"NTOP"}, setTop_{"_NTOP"}, left_{"NLEFT"}, setLeft_{"_NLEFT"},
        bottom_{"NBOTTOM"}, setBottom_{"_NBOTTOM"}, right_{"NRIGHT"}, setRight_{"_NRIGHT"}, rowPos_{"ROWPOS"},
        setRowPos_{"_ROWPOS"}, colPos_{"COLPOS"}, setColPos_{"_COLPOS"}, fields_{"AFIELDS"}, setFields_{"_AFIELDS"};
    Value obj;
    int top() const { return static_cast<int>(top_(obj).asInt64()); }
    int left() const { return static_cast<int>(left_(obj).asInt64()); }
    int bottom() const { return static_cast<int>(bottom_(obj).asInt64()); }
    int right() const { return static_cast<int>(right_(obj).asInt64()); }
    int rows() const { return std::max(1, bottom() - top()); }   // below the heading line
    int rowPos() const { return static_cast<int>(rowPos_(obj).asInt64()); }
    void setRowPos(int n) const { setRowPos_(obj, {Value::integer(std::clamp(n, 1, rows()))}); }
    int colPos() const { return static_cast<int>(colPos_(obj).asInt64()); }
    void setColPos(int n) const {
        const int last = std::max(1, static_cast<int>(fields().size()));
        setColPos_(obj, {Value::integer(std::clamp(n, 1, last))});
    }
    std::vector<std::string> fields() const {
        std::vector<std::string> out;
        if (rt::ArrayData* a = fields_(obj).arr())
            for (const Value& v : a->items) out.push_back(v.deref().str());
        return out;
    }
};

// The cell text of a field, cut to its column's width.
std::string cellText(const Value& v, size_t width) {
    std::string s = v.isString() ? v.str() : rt::lib::trimmed(rt::valueText(v));
    s.resize(width, ' ');
    return s;
}

size_t columnWidth(const std::string& field) {
    const Value v = Table::current().get(field);
    const size_t data = v.isString() ? v.str().size() : (v.isDate() ? 10 : (v.isLogical() ? 3 : 12));
    return std::max(field.size(), data);
}

// Draws the heading and every row, the cursor row in the enhanced colour.
void forceStable(const Browse& b) {
    rt::TextScreen& screen = rt::textScreen();
    const unsigned char normal = rt::currentColor(0), bar = rt::currentColor(1);
    const std::vector<std::string> fields = b.fields();
    const int width = b.right() - b.left() + 1;
    std::string heading;
    for (const std::string& f : fields) heading += cellText(text(f), columnWidth(f)) + " ";
    heading.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    screen.write(b.top(), b.left(), heading, normal);

    Table t = Table::current();
    const int64_t here = t.recNo();
    bool past = t.eof();   // no row under the cursor: every line blank
    if (!past) b.setRowPos(static_cast<int>(1 - skipper(-(b.rowPos() - 1))));   // back to the first row shown
    for (int r = 1; r <= b.rows(); ++r) {
        if (r > 1 && !past) past = skipper(1) != 1;
        std::string line;
        if (!past)
            for (const std::string& f : fields) line += cellText(t.get(f), columnWidth(f)) + " ";
        line = rt::codepage::ansiToOem(line);
        line.resize(static_cast<size_t>(std::max(width, 0)), ' ');
        screen.write(b.top() + r, b.left(), line, r == b.rowPos() ? bar : normal);
    }
    t.goTo(here);
    rt::consoleOutput().row = b.top() + b.rowPos();
    rt::consoleOutput().col = b.left();
}

// The moves of a browse: the area moved, the cursor row kept inside the rectangle.
void move(const Browse& b, int rowsDown) {
    const int64_t moved = skipper(rowsDown);
    b.setRowPos(b.rowPos() + static_cast<int>(moved));
}

const rt::ClassDef* browseClass() {
    static const rt::ClassDef* c = [] {
        rt::ClassBuilder k("TxtBrowse");
        k.data("nTop").data("nLeft").data("nBottom").data("nRight").data("aFields");
        k.data("RowPos", "Numeric", Value::integer(1)).data("ColPos", "Numeric", Value::integer(1)).data("Cargo");
        k.method("ForceStable", +[](rt::Frame& f) {
            forceStable({f.self()});
            return f.self();
        });
        k.method("Stabilize", +[](rt::Frame& f) {
            forceStable({f.self()});
            return Value::logical(true);
        });
        k.method("RefreshAll", +[](rt::Frame& f) { return f.self(); });
        return k.build();
    }();
    return c;
}

// STOCKBROWS([top], [left], [bottom], [right]): a browse of the current area's fields.
Value fnStockBrows(rt::Frame& f) {
    auto n = [&](int i, int otherwise) { return f.arg(i).isNumber() ? f.arg(i) : Value::integer(otherwise); };
    Value b = rt::newObject(browseClass());
    Browse::setTop_(b, {n(1, 1)});
    Browse::setLeft_(b, {n(2, 0)});
    Browse::setBottom_(b, {n(3, rt::TextScreen::kRows - 2)});
    Browse::setRight_(b, {n(4, rt::TextScreen::kCols - 1)});
    std::vector<Value> fields;
    Table t = Table::current();
    for (int i = 1; i <= t.fieldCount(); ++i) fields.push_back(text(t.fieldName(i)));
    Browse::setFields_(b, {Value::array(std::move(fields))});
    return b;
}

Value fnForceStabl(rt::Frame& f) {
    if (f.arg(1).obj()) forceStable({f.arg(1).deref()});
    return Value::logical(true);
}

Value fnSkipper(rt::Frame& f) { return Value::integer(skipper(f.arg(1).isNumber() ? f.arg(1).asInt64() : 0)); }

// APPLYKEY(browse, key): true while the browse goes on, false on Esc.
Value fnApplyKey(rt::Frame& f) {
    Browse b{f.arg(1).deref()};
    if (!b.obj.obj()) return Value::logical(false);
    const int key = static_cast<int>(f.arg(2).asInt64());
    Table t = Table::current();
    switch (key) {
        case kDown: move(b, 1); break;
        case kUp: move(b, -1); break;
        case kPgDn: move(b, b.rows()); break;
        case kPgUp: move(b, -b.rows()); break;
        case kHome:
            t.goTop();
            b.setRowPos(1);
            break;
        case kEnd:
            t.goBottom();
            b.setRowPos(b.rows());
            break;
        case kLeft: b.setColPos(b.colPos() - 1); break;
        case kRight:
            b.setColPos(b.colPos() + 1);
            break;
        case kDel:
            if (!t.eof() && decis(rt::uiText<u8"¿ Eliminar este registro ?">) && lockRecord(10)) {
                t.remove();
                t.commit();
                t.unlock();
                t.skip(1);
                if (t.eof()) t.goBottom();
            }
            break;
        case kEsc: return Value::logical(false);
        default: break;
    }
    forceStable(b);
    return Value::logical(true);
}

// DOGET(browse): the current cell edited in place and written back under a record lock.
Value fnDoGet(rt::Frame& f) {
    Browse b{f.arg(1).deref()};
    const std::vector<std::string> fields = b.fields();
    Table t = Table::current();
    if (!b.obj.obj() || fields.empty() || t.eof()) return Value::logical(false);
    const size_t col = static_cast<size_t>(std::clamp(b.colPos(), 1, static_cast<int>(fields.size())) - 1);
    int x = b.left();
    for (size_t i = 0; i < col; ++i) x += static_cast<int>(columnWidth(fields[i])) + 1;
    pub::XDOGET.set(t.get(fields[col]));
    Value get = rt::lib::newGetAt(b.top() + b.rowPos(), x, rt::memvarBlockIfVisible("XDOGET"), "XDOGET");
    const bool changed = rt::lib::readModal(Value::array({get}));
    if (changed && rt::keyboard().lastKey() != kEsc && lockRecord(10)) {
        t.put(fields[col], pub::XDOGET.get());
        t.commit();
        t.unlock();
    }
    forceStable(b);
    return Value::logical(changed);
}

// AFUNC(mode): a pick list's answer: Esc leaves (0), Enter takes (1), the rest goes on (2).
Value fnAFunc(rt::Frame&) {
    const int key = rt::keyboard().lastKey();
    return Value::integer(key == kEsc ? 0 : key == kEnter ? 1 : 2);
}
// TTFUNC(): the same for the browse lists, a selection mark toggled by the space bar.
Value fnTtFunc(rt::Frame&) {
    const int key = rt::keyboard().lastKey();
    if (key == ' ') toggleCurrentListed();
    return Value::integer(key == kEsc ? 0 : key == kEnter ? 1 : 2);
}
// CONTROL_SE(): in selection mode the current record toggled in the selection list.
Value fnControlSe(rt::Frame&) {
    if (!pub::EN_SEL.logical()) return Value::logical(false);
    return Value::logical(toggleCurrentListed());
}

}  // namespace

void registerTextBrowseFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"STOCKBROWS", fnStockBrows}, {"FORCESTABL", fnForceStabl}, {"SKIPPER", fnSkipper},
        {"APPLYKEY", fnApplyKey},     {"DOGET", fnDoGet},           {"AFUNC", fnAFunc},
        {"TTFUNC", fnTtFunc},         {"CONTROL_SE", fnControlSe},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
