// The maintenance screens' grid over the kit.
#include "app/shell/screens/screengrid.h"

#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "grid/griddata.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "source/core/tcontroldata.h"
#include "grid/gridlib.h"

namespace app::screens {

namespace {
namespace screengrid_local {

using rt::Value;

constexpr int kLineStyle = 3;

const rt::Selector kFocusText("_nClrFocuFore"), kFocusBack("_nClrFocuBack"), kSelectedText("_nClrSeleFore"),
    kSelectedBack("_nClrSeleBack"), kHeaderText("_nClrHeadFore"), kHeaderBack("_nClrHeadBack");

// The screen's looks over the house style, before the columns take the grid's colours.
void applyLooks(const Value& grid, const GridLooks& looks) {
    auto both = [&](const std::optional<ColourPair>& p, const rt::Selector& text, const rt::Selector& back) {
        if (!p) return;
        text(grid, {Value::integer(p->text)});
        back(grid, {Value::integer(p->back)});
    };
    if (looks.rows) win::sel::SetColor(grid, {Value::integer(looks.rows->text), Value::integer(looks.rows->back)});
    both(looks.focused, kFocusText, kFocusBack);
    both(looks.selected, kSelectedText, kSelectedBack);
    both(looks.header, kHeaderText, kHeaderBack);
}

}  // namespace screengrid_local
}  // namespace

std::function<rt::Value()> fieldOf(const std::string& alias, const std::string& field) {
    using namespace screengrid_local;
    return [alias, field] {
        Table t = Table::byAlias(alias);
        return t.isOpen() && !t.eof() ? t.get(field) : Value();
    };
}

std::function<rt::Value()> trimmedFieldOf(const std::string& alias, const std::string& field) {
    using namespace screengrid_local;
    return [alias, field] { return Value::string(rt::lib::trimmed(Table::byAlias(alias).text(field))); };
}

rt::Value redefineGrid(win::kit::Dialog& d, int id, const std::string& alias, const std::vector<GridColumn>& columns,
                       bool cells, const GridLooks& looks) {
    using namespace screengrid_local;
    std::vector<Value> args(23);
    args[0] = Value::integer(id);
    args[2] = d.object();
    args[16] = Value::string(alias);
    args[19] = Value::logical(cells);
    args[22] = Value::integer(kLineStyle);
    Value grid = app::sel::ReDefine(win::newTSBrowse(), std::span<const Value>(args));
    // The house style first: each column takes the grid's colours when it is made.
    callIfDefined("PICTLISTB", {grid});
    applyLooks(grid, looks);
    for (const GridColumn& c : columns) {
        auto value = c.value;
        auto write = c.write;
        Value block = rt::nativeBlock(
            [value, write](rt::Frame& f) {
                if (write && f.count() > 0 && !f.arg(1).isNil()) write(f.arg(1));
                return value();
            },
            "bData");
        std::vector<Value> colArgs(19);
        colArgs[0] = Value::string(c.heading);
        colArgs[1] = block;
        colArgs[7] = Value::logical(static_cast<bool>(write));
        colArgs[18] = grid;
        Value column = win::sel::New(win::newTSColumn(), std::span<const Value>(colArgs));
        if (c.width > 0) win::setData(column, win::SColumnData::nWidth, Value::integer(c.width));
        app::sel::AddColumn(grid, {column});
    }
    return grid;
}

void onGridKeys(const rt::Value& grid, std::function<bool(int64_t key)> keys) {
    using namespace screengrid_local;
    win::setData(grid, win::SBrowseData::bUserKeys, rt::nativeBlock([keys](rt::Frame& f) { return Value::logical(keys(f.arg(1).asInt64())); },
                                                    "bUserKeys"));
}

void releaseGridHooks(const rt::Value& grid) {
    using namespace screengrid_local;
    win::setData(grid, win::SBrowseData::bUserKeys, Value());
    win::setData(grid, win::ControlData::bChange, Value());
}

void listButtons(win::kit::Dialog& d, const std::function<void(char mode)>& act) {
    d.item(410).onAction([act] { act('I'); });
    d.item(411).onAction([act] { act('M'); });
    d.item(412).onAction([act] { act('B'); });
    d.item(402).cancel().onAction([&d] { d.end(2); });
}

void refreshGrid(const rt::Value& grid) {
    win::sel::Reset(grid);
    win::sel::Refresh(grid);
}

}  // namespace app::screens
