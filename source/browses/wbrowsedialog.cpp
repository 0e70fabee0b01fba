// The small modal browse of the current work area (WBROWSE) and its companions: editing one
// cell (EDITCELL) or a whole record (RECMODIFY), deleting (RECDELETE) and printing (REPORT).
// Every write holds a record lock taken for it and released after it; a refused lock says so
// and writes nothing. A deleted record is packed away only on a table opened exclusive.
#include <windows.h>

#include <string>
#include <vector>

#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/workarea.h"
#include "source/base/msgbox.h"
#include "source/base/selectors.h"
#include "source/browses/browses.h"
#include "source/browses/twbrowse.h"
#include "source/core/tdialogdata.h"
#include "source/core/messageloop.h"
#include "source/base/twindowdata.h"
#include "source/kit/dialog.h"
#include "source/controls/memoedit.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

using rt::Frame;
using rt::Value;

namespace {

using namespace wbrowse;

const rt::Selector kNAtCol("nAtCol"), kSetFocus("SetFocus"), kRefresh("Refresh"), kUpStable("UpStable"),
    kRecAdd("RecAdd"), kGoBottom("GoBottom"), kGoTop("GoTop");

const char* const kNotAvailable = "DataBase non available";

// Writes `value` into field `col` of the browse's current record under a record lock taken
// for it; false (after the message) when the lock is refused.
bool writeLocked(const Value& brw, int64_t col, const Value& value) {
    InArea area(brw);
    const Value record = Value::integer(db::recNo());
    if (!db::lockRecord(record.asInt64())) {
        call("MSGSTOP", {Value::string(kNotAvailable)});
        return false;
    }
    db::fieldPut(col, value);
    db::commit();
    db::unlockRecord(record.asInt64());
    return true;
}

Value fieldOf(const Value& brw, int64_t col) {
    InArea area(brw);
    return db::fieldGet(col);
}

std::string fieldType(const Value& brw, int64_t col) {
    InArea area(brw);
    return db::fieldType(col);
}

// The field under the mouse column `x`, edited and written.
bool editCell(const Value& brw, const Value& x) {
    const int64_t col = kNAtCol(brw, {x}).asInt64();
    Value value = fieldOf(brw, col);
    bool accepted = false;
    if (fieldType(brw, col) == "M") {
        accepted = memoEdit(value);
    } else {
        accepted = popupEdit(brw, col, value, Value(), Value(), Value(), Value(), Value(), Value());
    }
    if (accepted && writeLocked(brw, col, value)) drawSelect(brw);
    return accepted;
}

// Every field in turn, until one is cancelled or cannot be written.
void recModify(const Value& brw) {
    int64_t fields = 0;
    {
        InArea area(brw);
        fields = db::fieldCount();
    }
    for (int64_t col = 1; col <= fields; ++col) {
        Value value = fieldOf(brw, col);
        if (!popupEdit(brw, col, value, Value(), Value(), Value(), Value(), Value(), Value())) break;
        if (!writeLocked(brw, col, value)) break;
        repaint(brw);
        sysRefresh();
    }
}

// After the question, the record is deleted under its lock; the table is packed only when
// this terminal holds it exclusive.
bool recDelete(const Value& brw) {
    if (!askYesNo("Delete this record ?", "Please, confirm")) return false;
    {
        InArea area(brw);
        const Value record = Value::integer(db::recNo());
        if (!db::lockRecord(record.asInt64())) {
            call("MSGSTOP", {Value::string(kNotAvailable)});
            return false;
        }
        db::deleteRecord();
        db::commit();
        db::unlockRecord(record.asInt64());
        rt::tables::WorkArea* wa = rt::tables::currentArea();
        if (wa && !wa->shared()) db::pack();
        db::skip(0);
        if (db::eof()) db::goBottom();
    }
    kUpStable(brw);
    repaint(brw);
    return true;
}

// EDITCELL(oBrw, nY, nX), RECMODIFY(oBrw), RECDELETE(oBrw). The application defines its own
// row editor under the same names (its definitions win by name), so the dialog below calls
// these directly: its browse keeps the argument shapes and messages it was built with.
Value fnEditCell(Frame& f) { return flag(editCell(f.arg(1), f.arg(3))); }
Value fnRecModify(Frame& f) {
    recModify(f.arg(1));
    return Value();
}
Value fnRecDelete(Frame& f) { return flag(recDelete(f.arg(1))); }

// Every field of the browse's alias, titled with the field names, in preview (REPORT).
void printBrowse(const Value& brw) {
    const std::string alias = isAliasBrowse(brw) ? aliasOf(brw) : db::alias();
    std::vector<ReportColumn> columns;
    {
        InArea area(brw);
        const int64_t fields = db::fieldCount(), b = widthOfB(brw);
        for (int64_t i = 1; i <= fields; ++i) {
            Value data = rt::nativeBlock([brw, i](Frame&) {
                InArea inside(brw);
                return Value::string(textOf(db::fieldGet(i)));
            }, "bData");
            const int64_t size = std::max<int64_t>(db::fieldLen(i), 1);
            columns.push_back({db::fieldName(i), data, std::max<int64_t>(size, 80 / b), false});
        }
    }
    printRows(brw, "Report: " + alias, true, columns);
    InArea area(brw);
    db::goTop();
}

// REPORT(oBrw): every field of the browse's alias, titled with the field names, in preview.
Value fnReport(Frame& f) {
    printBrowse(f.arg(1));
    return Value();
}

// A button's block: the given one with the dialog, else the default; then the browse is
// repainted and focused.
void runButton(const Value& given, const Value& dialog, const Value& brw, const std::function<void()>& fallback) {
    if (given.deref().isBlock()) evalBlock(given, {dialog});
    else if (fallback) fallback();
    repaint(brw);
    kSetFocus.sendIf(brw);
}

// WBROWSE(cTitle = "Browse", cListName = "Fields", bNew, bModify, bDelete, bSearch, bPrint, aColSizes)
Value fnWBrowse(Frame& f) {
    namespace kit = win::kit;
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : "Browse";
    const std::string list = f.arg(2).isString() ? f.arg(2).str() : "Fields";
    const Value bNew = f.arg(3), bModify = f.arg(4), bDelete = f.arg(5), bSearch = f.arg(6), bPrint = f.arg(7);
    const Value sizes = f.arg(8);
    // 3,3 to 26,79 in rows of 14 and columns of 8 pixels.
    constexpr int kWidth = (79 - 3) * 8, kHeight = (26 - 3) * 14, kBrowseWidth = 284 * 3 / 2, kBrowseHeight = 137 * 3 / 2;
    kit::Dialog d = kit::Dialog::inMemory(title, kWidth, kHeight);
    d.add("STATIC", list, 0, kit::PixelRect{8, 6, 200, 14}, 0);
    Value brw;
    struct ButtonDef {
        const char* text;
        int id;
    };
    static constexpr ButtonDef kButtons[] = {{"&New", 201}, {"&Modify", 202}, {"&Delete", 203},
                                             {"&Search", 204}, {"&Print", 205}, {"E&xit", 206}};
    std::vector<kit::Control> buttons;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        buttons.push_back(d.add("BUTTON", kButtons[i].text, BS_PUSHBUTTON | WS_TABSTOP,
                                kit::PixelRect{kBrowseWidth + 24, 24 + static_cast<int>(i) * 30, 90, 24}, kButtons[i].id));
    const Value dialog = d.object();
    buttons[0].onAction([&] {
        runButton(bNew, dialog, brw, [&] {
            kRecAdd(brw);
            repaint(brw);
        });
        kGoBottom(brw);
        kSetFocus(brw);
    });
    buttons[1].onAction([&] { runButton(bModify, dialog, brw, [&] { recModify(brw); }); });
    buttons[2].onAction([&] { runButton(bDelete, dialog, brw, [&] { recDelete(brw); }); });
    buttons[3].onAction([&] { runButton(bSearch, dialog, brw, nullptr); });
    buttons[4].onAction([&] { runButton(bPrint, dialog, brw, [&] { printBrowse(brw); }); });
    buttons[5].onAction([&] { d.end(2); });
    d.onInit([&] {
        std::vector<Value> args(27);
        args[0] = num(24), args[1] = num(8), args[2] = num(kBrowseWidth), args[3] = num(kBrowseHeight);
        args[6] = sizes, args[7] = dialog, args[21] = flag(true);
        brw = win::sel::New(newTWBrowse(), std::span<const Value>(args));
        // Each header shows that it has an action; Delete and Enter act on the record.
        std::vector<Value> actions(static_cast<size_t>(std::max<int64_t>(cellCount(brw), 0)),
                                   rt::nativeBlock([](Frame&) { return call("MSGINFO", {Value::string("Column action")}); }, "bAction"));
        put(brw, W::aActions, Value::array(std::move(actions)));
        setData(brw, WindowData::bLDblClick, rt::nativeBlock([brw](Frame& b) {
            return flag(editCell(brw, b.arg(2)));
        }, "bLDblClick"));
        setData(brw, WindowData::bKeyDown, rt::nativeBlock([brw](Frame& b) {
            const int64_t key = b.arg(1).asInt64();
            if (key == VK_DELETE) recDelete(brw);
            else if (key == VK_RETURN) recModify(brw);
            return Value();
        }, "bKeyDown"));
        kSetFocus(brw);
        return false;
    });
    setData(d.object(), DialogData::lCentered, flag(true));
    d.runModal();
    if (brw.isObject()) {
        setData(brw, WindowData::bKeyDown, Value());
        setData(brw, WindowData::bLDblClick, Value());
    }
    return Value();
}

}  // namespace

void registerBrowseDialogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"WBROWSE", fnWBrowse},   {"EDITCELL", fnEditCell}, {"RECMODIFY", fnRecModify},
        {"RECDELETE", fnRecDelete}, {"REPORT", fnReport},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
