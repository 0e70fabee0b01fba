// TSBrowse's data sources: the blocks that go top, go bottom, skip and count for a work area
// (the plain skipper; the key-range blocks are in tsbrowse_orders.cpp), an array, a text file,
// a table object and a tree.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "grid/gridbase.h"
#include "grid/sources.h"
#include "grid/tsbrowse.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/files.h"
#include "runtime/tables/tablefuncs.h"
#include "source/controls/ttreeitemdata.h"
#include "source/base/twindowdata.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace grid {

namespace {
namespace tsbrowse_sources_local {

using rt::tables::WorkArea;

// Sent to the bar object in makeVerticalBar: WinNew first, then SetPage.
const rt::Selector kWinNew("WinNew"), kSetPage("SetPage");

// A value in aArray that is not an array counts as 0 rows. The blocks ask again on each run, so
// they follow the array the grid holds at that moment and not the one given to SetArray.
int64_t arrayRows(const Value& s) {
    const rt::ArrayData* a = get(s, D::aArray).arr();
    return a ? static_cast<int64_t>(a->size()) : 0;
}

}  // namespace tsbrowse_sources_local
}  // namespace

const rt::Selector kHiliteCell("HiliteCell"), kAddColumn("AddColumn"), kGoTopSel("GoTop"), kGoBottomSel("GoBottom"),
    kSkipperSel("Skipper"), kRecNo("RecNo"), kLastRec("LastRec"), kReadLine("ReadLine"), kRecCount("RecCount");

// Turns a C++ function into a block the grid can hold and hands it the grid as its own parameter.
// The frame still has the other arguments at their places: evaluated with (3, grid), f.arg(1) is
// the step 3 and f.arg(2) is the grid. Run with no arguments, the function gets a nil grid.
Value blockOf(std::function<Value(const Value& grid, Frame& f)> fn, const char* name) {
    return rt::nativeBlock(
        [fn = std::move(fn)](Frame& f) {
            // The grid is the last argument the grid passes.
            Value grid = f.count() > 0 ? f.arg(f.count()) : Value();
            return fn(grid, f);
        },
        name);
}

// Skips record by record and answers the signed number of rows really passed, which can be less
// than n. From record 9 of 10 with n = 5 it reaches record 10, meets the end, steps back and
// answers 1; in append mode it stays at the end and answers 2. A work area that is not open
// answers 0 and leaves nAt alone.
int64_t dbSkipper(const Value& s, int64_t n) {
    using namespace tsbrowse_sources_local;
    // The current area is asked for only after InArea has been built, and InArea lives until the
    // function returns, so every skip below runs while it is in force.
    InArea area(s);
    WorkArea* wa = rt::tables::currentArea();
    if (!area.open() || !wa) return 0;
    int64_t moved = 0;
    bool appending = isOn(s, D::lAppendMode);
    // An area without records comes here whatever n is, so the loops below always have at least
    // one record to stand on.
    if (n == 0 || wa->recCount() == 0) {
        wa->skip(0);
    } else if (n > 0) {
        // A pointer already at the end moves nothing and gives 0.
        while (moved < n && !wa->eof()) {
            wa->skip(1);
            if (wa->eof()) {
                // In append mode the position past the last record counts as one more row, the one
                // being added. Otherwise the skip is taken back, so that the pointer rests on a
                // real record.
                if (appending) ++moved;
                else wa->skip(-1);
                break;
            }
            ++moved;
        }
    } else {
        while (moved > n) {
            wa->skip(-1);
            // The skip that hits the beginning is not counted and needs no step back, because an
            // xBase skip before the first record leaves the pointer on that record. From record 3
            // with n = -5 the answer is -2.
            if (wa->bof()) break;
            --moved;
        }
    }
    // nAt moves by the rows passed, not by the rows asked for, so a skip cut short at either end
    // does not push it out of step.
    setNum(s, D::nAt, count(s, D::nAt) + moved);
    return moved;
}

// Each block opens its own InArea, since it runs long after this function has returned. The top
// and bottom blocks move only the record pointer; nAt is changed by the skip block alone, through
// dbSkipper.
void setPlainTableBlocks(const Value& s) {
    put(s, D::bGoTop, blockOf([](const Value& g, Frame&) {
            InArea area(g);
            if (area.open()) db::goTop();
            return Value();
        }, "bGoTop"));
    put(s, D::bGoBottom, blockOf([](const Value& g, Frame&) {
            InArea area(g);
            if (area.open()) db::goBottom();
            return Value();
        }, "bGoBottom"));
    put(s, D::bSkip, blockOf([](const Value& g, Frame& f) { return num(dbSkipper(g, f.arg(1).asInt64())); }, "bSkip"));
}

// Makes a new bar object for the grid and puts it in oVScroll in place of the one there. With 50
// rows of which 12 are visible the minimum is 1 and the page 12; with 5 rows the page is 5; with
// none the minimum and the page are both 0.
void makeVerticalBar(const Value& s, int64_t rows) {
    using namespace tsbrowse_sources_local;
    // Leaves oVScroll as it was.
    if (isOn(s, D::lNoVScroll)) return;
    int64_t vis = visibleRows(s);
    Value bar = rt::newObject(rt::runtime().classes.find("TSBSCRLBAR"));
    kWinNew(bar, {num(rows == 0 ? 0 : std::min<int64_t>(1, rows)), num(gridmodel::barMaximum(rows)),
                  num(std::min(vis, rows)), flag(true), s});
    // WinNew only stores the page step and sends the range and the position, so the page size
    // reaches the system's bar through this call.
    kSetPage(bar, {num(std::min(vis, rows)), flag(true)});
    setData(s, WindowData::oVScroll, bar);
}

}  // namespace grid

namespace {
namespace tsbrowse_sources_local {

using grid::tsbrowse_sources_local::arrayRows;
using namespace grid::access;

// The value each type starts an empty row with.
Value emptyLike(const Value& v) {
    // A text keeps its width: "Smith" gives five blanks.
    if (v.isString()) return Value::string(std::string(v.str().size(), ' '));
    if (v.isNumber()) return num(0);
    if (v.isDate()) return Value::date(rt::lib::dateFromText(""));
    if (v.isLogical()) return flag(false);
    // Whatever is left, nil and nested arrays included, starts with this text.
    return Value::string("???");
}

// SetArray(aArray)
Value mSetArray(Frame& f) {
    using namespace tsbrowse_sources_local;
    const Value& s = f.self();
    // An argument that is not an array gives the grid an empty one, so the blocks below have
    // something to count.
    Value arr = f.arg(1).isArray() ? f.arg(1) : Value::array();
    put(s, D::aArray, arr);
    // Only the first row is looked at: {"Ann", 42, .T.} gives three blanks, 0 and .F. An empty
    // array, or one whose first item is not itself an array, leaves the list of defaults empty.
    std::vector<Value> defaults;
    if (const rt::ArrayData* a = arr.arr(); a && !a->items.empty())
        if (const rt::ArrayData* row = a->items[0].arr())
            for (const Value& v : row->items) defaults.push_back(emptyLike(v));
    put(s, D::aDefValue, Value::array(defaults));
    setNum(s, D::nAt, 1);
    put(s, D::cAlias, Value::string("ARRAY"));
    put(s, D::bGoTop, grid::blockOf([](const Value& g, Frame&) { setNum(g, D::nAt, 1); return Value(); }, "bGoTop"));
    put(s, D::bGoBottom, grid::blockOf([](const Value& g, Frame&) {
            setNum(g, D::nAt, arrayRows(g));
            return Value();
        }, "bGoBottom"));
    // The target row is held between 1 and the last row, and the answer is the distance really
    // covered. With 10 rows and nAt 8, a step of 5 ends on row 10 and answers 2; in append mode
    // there is an eleventh row and the answer is 3.
    put(s, D::bSkip, grid::blockOf([](const Value& g, Frame& fr) {
            int64_t at = grid::count(g, D::nAt), rows = arrayRows(g) + (isOn(g, D::lAppendMode) ? 1 : 0);
            // The upper limit is at least 1 because std::clamp needs a low bound that is not above
            // the high one; an empty array therefore keeps nAt at 1.
            int64_t to = std::clamp<int64_t>(at + fr.arg(1).asInt64(), 1, std::max<int64_t>(rows, 1));
            setNum(g, D::nAt, to);
            return num(to - at);
        }, "bSkip"));
    put(s, D::bLogicLen, grid::blockOf([](const Value& g, Frame&) {
            return num(arrayRows(g) + (isOn(g, D::lAppendMode) ? 1 : 0));
        }, "bLogicLen"));
    put(s, D::bKeyNo, grid::blockOf([](const Value& g, Frame&) { return get(g, D::nAt); }, "bKeyNo"));
    // The extra row of append mode is not in this count; bLogicLen adds it when it is asked.
    int64_t rows = arrayRows(s);
    setNum(s, D::nLen, rows);
    setFlag(s, D::lHitTop, false);
    setFlag(s, D::lHitBottom, false);
    setNum(s, D::nRowPos, 1);
    setNum(s, D::nCell, 1);
    grid::kHiliteCell.sendIf(s, {num(1)});
    // The bar's WinNew sends the range through the grid's window handle at once, so a grid without
    // a window gets no bar here.
    if (windowOf(s)) grid::makeVerticalBar(s, rows);
    return Value();
}

// SetTxtFile(cFile | oTxtFile, cHeading, lOem)
Value mSetTxtFile(Frame& f) {
    const Value& s = f.self();
    Value file = f.arg(1);
    if (file.isString()) {
        // A name that leads to no file is reported, and the method ends before it has changed the
        // grid. It then answers nil, where a success answers the grid.
        if (!rt::lib::fileExists(file.str())) {
            grid::call("MSGSTOP", {Value::string(grid::message(s, 29) + " " + file.str() + " " + grid::message(s, 30)), Value::string(grid::message(s, 28))});
            return Value();
        }
        Value txt = rt::newObject(rt::runtime().classes.find("TTXTFILE"));
        // From here a file name and a ready file object go the same way.
        file = sel::New(txt, {file, num(0)});
    }
    put(s, D::oTxtFile, file);
    int64_t lines = grid::kLastRec(file).asInt64() + 1;
    setNum(s, D::nLen, lines);
    setNum(s, D::nOffset, 1);
    bool oem = f.arg(3).asLogical();
    // The block takes nothing from its arguments, so it captures the grid. The file object is
    // fetched from oTxtFile at each run, and the line is the one that object stands on.
    Value data = rt::nativeBlock([s, oem](Frame&) {
        Value txt = get(s, D::oTxtFile);
        std::string line = grid::kReadLine(txt).str();
        int64_t from = std::max<int64_t>(grid::count(s, D::nOffset), 1);
        // nOffset is the first character shown, counted from 1: with 3, "abcdef" is shown as
        // "cdef". A line shorter than the offset gives an empty text; without the test substr
        // would throw.
        line = from - 1 < static_cast<int64_t>(line.size()) ? line.substr(static_cast<size_t>(from - 1)) : std::string();
        Value text = Value::string(line);
        return oem ? Value::string(rt::codepage::oemTextToAnsi(line)) : text;
    }, "bData");
    Value col = rt::newObject(rt::runtime().classes.find("TSCOLUMN"));
    // The arguments go by position and the grid is the last, so the nils between must keep their
    // number.
    sel::New(col, {rt::lib::valueOr(f, 2, Value::string("")), data, Value(),
                   Value::array({getData(s, WindowData::nClrText), getData(s, WindowData::nClrPane)}), Value(), num(1024),
                   Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                   Value(), s});
    grid::kAddColumn(s, {col});
    setFlag(s, D::lGridLine, false);
    put(s, D::cAlias, Value::string("TEXT_"));
    put(s, D::bGoTop, grid::blockOf([](const Value& g, Frame&) {
            grid::kGoTopSel(get(g, D::oTxtFile));
            setNum(g, D::nAt, 1);
            return Value();
        }, "bGoTop"));
    // The line number comes from the file object, which must therefore have moved before RecNo is
    // asked.
    put(s, D::bGoBottom, grid::blockOf([](const Value& g, Frame&) {
            Value txt = get(g, D::oTxtFile);
            grid::kGoBottomSel(txt);
            setNum(g, D::nAt, grid::kRecNo(txt).asInt64());
            return Value();
        }, "bGoBottom"));
    // nAt is read back from the file object after the move and not added up, so the two cannot
    // drift apart. The answer is the file object's own count of lines moved.
    put(s, D::bSkip, grid::blockOf([](const Value& g, Frame& fr) {
            Value txt = get(g, D::oTxtFile);
            Value done = grid::kSkipperSel(txt, {fr.arg(1)});
            setNum(g, D::nAt, grid::kRecNo(txt).asInt64());
            return done;
        }, "bSkip"));
    put(s, D::bLogicLen, grid::blockOf([](const Value& g, Frame&) { return grid::kLastRec(get(g, D::oTxtFile)); }, "bLogicLen"));
    put(s, D::bKeyNo, grid::blockOf([](const Value& g, Frame&) { return get(g, D::nAt); }, "bKeyNo"));
    setNum(s, D::nAt, 1);
    setNum(s, D::nRowPos, 1);
    setNum(s, D::nCell, 1);
    return s;
}

// SetoDBF(oDbf): a table object; its own top, bottom, skipper and count.
Value mSetoDbf(Frame& f) {
    const Value& s = f.self();
    Value db = f.arg(1);
    put(s, D::oDbf, db);
    // The leading underscore marks the assigning form of a message, so these three set bBoF, bEoF
    // and bNetError.
    static const rt::Selector kCtx("oCtx"), kParent("oParent"), kSkipper("Skipper"), kAssignBof("_bBoF"),
        kAssignEof("_bEoF"), kAssignNet("_bNetError");
    // The object whose three handlers are set to nil is the table object itself, but for a
    // TMULTIDBF it is that object's oParent.
    Value silenced = db;
    if (rt::className(db) == "TMULTIDBF") {
        put(s, D::oCtx, kCtx.sendIf(db));
        silenced = kParent.sendIf(db);
    }
    for (const rt::Selector* assign : {&kAssignBof, &kAssignEof, &kAssignNet}) assign->sendIf(silenced, {Value()});
    grid::kGoTopSel.sendIf(db);
    setFlag(s, D::lDbfObj, true);
    put(s, D::cAlias, grid::areaAlias(s));
    put(s, D::bGoTop, grid::blockOf([](const Value& g, Frame&) { return grid::kGoTopSel(get(g, D::oDbf)); }, "bGoTop"));
    put(s, D::bGoBottom, grid::blockOf([](const Value& g, Frame&) { return grid::kGoBottomSel(get(g, D::oDbf)); }, "bGoBottom"));
    // The object's answer goes back unchanged, and unlike the array and text blocks this one does
    // not touch nAt. kSkipper is static, so the lambda can use it without a capture.
    put(s, D::bSkip, grid::blockOf([](const Value& g, Frame& fr) { return kSkipper(get(g, D::oDbf), {fr.arg(1)}); }, "bSkip"));
    put(s, D::bLogicLen, grid::blockOf([](const Value& g, Frame&) { return grid::kRecCount(get(g, D::oDbf)); }, "bLogicLen"));
    return s;
}

const rt::Selector kOFirst("oFirst"), kGetLast("GetLast"), kNCount("nCount"), kGetLabel("GetLabel"), kLevels("Levels"),
    kDrawTree("Draw"), kItemSkip("Skip");

// The tree's current item, shared by the tree blocks (the row block is read without the grid).
using ItemHolder = std::shared_ptr<Value>;

// The item is kept twice and both must change together: bLine draws from the shared holder because
// it gets no grid, and toggleTreeItem reads oItem. If only one were set, the item toggled would
// not be the item drawn.
void setItem(const Value& g, const ItemHolder& current, const Value& item) {
    *current = item;
    put(g, D::oItem, item);
}

// The current item's label as long as the deepest item's: its connectors and picture from the
// left, its prompt always in the last column.
Value treeRow(const Value& tree, const Value& item) {
    // A tree without a current item gives a row with no cells.
    if (!item.isObject()) return Value::array({});
    Value label = kGetLabel(item);
    rt::ArrayData* a = label.arr();
    // The same number of cells as aColSizes has entries in mSetTree: Levels + 1 narrow ones and
    // one for the prompt.
    const int64_t width = kLevels(tree).asInt64() + 2;
    // With 3 levels the width is 5, so a label of two cells and a prompt gets two zeros put in
    // just before the prompt. An empty label is left alone, since it has no last cell to insert
    // before.
    if (a && !a->items.empty() && static_cast<int64_t>(a->size()) < width)
        a->items.insert(a->items.end() - 1, static_cast<size_t>(width - static_cast<int64_t>(a->size())), num(0));
    return label;
}

// SetTree(oTree): the rows are the tree's open items; the columns its connectors, pictures and
// prompts, of the deepest item's widths; headers not dragged, no horizontal bar.
Value mSetTree(Frame& f) {
    const Value& s = f.self();
    const Value tree = f.arg(1);
    // Without a tree object the grid stays as it was and the answer is nil.
    if (!tree.isObject()) return Value();
    // Each block below copies the pointer, not the item, so a move made by one is seen by the
    // others. The holder lives as long as the last of these blocks; another SetTree starts with a
    // new one.
    auto current = std::make_shared<Value>();
    put(s, D::oTree, tree);
    setItem(s, current, kOFirst(tree));
    setFlag(s, D::lNoMoveCols, true);
    setFlag(s, D::lNoHScroll, true);
    put(s, D::bLine, rt::nativeBlock([tree, current](Frame&) { return treeRow(tree, *current); }, "bLine"));
    // For 3 levels this gives four widths of 16 and, with the next line, one of 300: five columns,
    // as treeRow fills them.
    std::vector<Value> widths(static_cast<size_t>(kLevels(tree).asInt64() + 1), num(16));
    widths.push_back(num(300));
    put(s, D::aColSizes, Value::array(widths));
    put(s, D::bGoTop, grid::blockOf([current](const Value& g, Frame&) {
            setItem(g, current, kOFirst(get(g, D::oTree)));
            setNum(g, D::nAt, 1);
            return Value();
        }, "bGoTop"));
    put(s, D::bGoBottom, grid::blockOf([current](const Value& g, Frame&) {
            setItem(g, current, kGetLast(get(g, D::oTree)));
            setNum(g, D::nAt, kNCount(get(g, D::oTree)).asInt64());
            return Value();
        }, "bGoBottom"));
    put(s, D::bSkip, grid::blockOf([current](const Value& g, Frame& fr) {
            // The step goes to the item's Skip by reference, and what Skip leaves in the cell is
            // taken below as the number of rows moved.
            rt::Cell wanted(num(fr.arg(1).asInt64()));
            const Value item = current->isObject() ? kItemSkip(*current, {Value::byRef(&wanted)}) : Value();
            // When Skip answers no object, the current item stays and the move counts as 0.
            if (item.isObject()) setItem(g, current, item);
            const int64_t moved = item.isObject() ? wanted.value.asInt64() : 0;
            setNum(g, D::nAt, grid::count(g, D::nAt) + moved);
            return num(moved);
        }, "bSkip"));
    // Asking for the length also brings nLen up to date, since the number of rows changes as items
    // are opened and closed.
    put(s, D::bLogicLen, grid::blockOf([](const Value& g, Frame&) {
            const int64_t n = kNCount(get(g, D::oTree)).asInt64();
            setNum(g, D::nLen, n);
            return num(n);
        }, "bLogicLen"));
    put(s, D::bKeyNo, grid::blockOf([](const Value& g, Frame&) { return get(g, D::nAt); }, "bKeyNo"));
    kDrawTree(tree);
    setNum(s, D::nAt, 1);
    setNum(s, D::nRowPos, 1);
    setNum(s, D::nCell, 1);
    // A grid already started with only its placeholder column takes the tree's columns now.
    const Value first = grid::column(s, 1);
    const Value heading = first.isObject() ? getData(first, SColumnData::cHeading) : Value();
    // Applies only to a grid that has a window and holds no column, or one column headed "_Dummy".
    // A grid that already has columns of its own keeps them.
    if (windowOf(s) && grid::columnCount(s) <= 1 && (!first.isObject() || (heading.isString() && heading.str() == "_Dummy"))) {
        // Emptied first, so that Default does not find the placeholder.
        put(s, D::aColumns, Value::array());
        static const rt::Selector kDefault("Default");
        kDefault(s);
    }
    return s;
}

}  // namespace tsbrowse_sources_local
}  // namespace

namespace grid {

// Opens or closes the current item and answers whether it did. A grid that is not a tree, a grid
// with no current item and an item whose oTree is no object give false, with nothing changed.
bool toggleTreeItem(const Value& s) {
    using namespace win::tsbrowse_sources_local;
    static const rt::Selector kToggle("Toggle");
    if (!isTreeGrid(s)) return false;
    const Value item = get(s, D::oItem);
    if (!item.isObject() || !getData(item, TreeItemData::oTree).isObject()) return false;
    kToggle(item);
    kDrawTree(get(s, D::oTree));
    // The rows are counted only after Toggle and Draw, because the toggle changes how many there
    // are; the bar is made anew from that count before the grid is refreshed.
    makeVerticalBar(s, countRows(s));
    refresh(s, true);
    return true;
}

}  // namespace grid

// The methods are entered in the caller's builder; building the class is left to the caller.
void addSBrowseSourceMethods(rt::ClassBuilder& b) {
    using namespace tsbrowse_sources_local;
    b.method("SetArray", mSetArray).method("SetTxtFile", mSetTxtFile).method("SetoDBF", mSetoDbf);
    b.method("SetTree", mSetTree);
}

}  // namespace win
