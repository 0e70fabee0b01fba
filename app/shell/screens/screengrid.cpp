// The maintenance screens' grid over the kit.
#include "app/shell/screens/screengrid.h"

#include "app/shell/publics.h"
#include "app/shell/recordpick.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "source/core/controlface.h"
#include "source/core/windowface.h"

namespace app::screens {

namespace {
namespace screengrid_local {

using rt::Value;

// Handed to each grid made by redefineGrid; screens have no parameter to change it.
constexpr int kLineStyle = 3;

// The screen's looks over the house style, before the columns take the grid's colours.
void applyLooks(const Value& grid, const GridLooks& looks) {
    using Setter = void (*)(const Value&, int64_t, int64_t);
    // A pair the screen left empty is skipped, so the colours styleAsPickList gave the grid stay
    // in force for it.
    auto both = [&](const std::optional<ColourPair>& p, Setter set) {
        if (p) set(grid, p->text, p->back);
    };
    both(looks.rows, win::sbrowse::setColours);
    both(looks.focused, win::sbrowse::setFocusedColours);
    both(looks.selected, win::sbrowse::setSelectedColours);
    both(looks.header, win::sbrowse::setHeaderColours);
}

}  // namespace screengrid_local
}  // namespace

// The alias and field name are copied into the returned function, which may outlive the caller's
// strings. The table is looked up again at each call, so the value follows the record the alias
// stands on at that moment.
std::function<rt::Value()> fieldOf(const std::string& alias, const std::string& field) {
    using namespace screengrid_local;
    return [alias, field] {
        Table t = Table::byAlias(alias);
        // A closed table or one past its last record gives nil instead of a field read, which is
        // what an empty list shows.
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
    Value grid = win::redefineSBrowse({.id = id, .dialog = d.object(), .alias = alias, .cells = cells, .lineStyle = kLineStyle});
    // The house style first: each column takes the grid's colours when it is made.
    styleAsPickList(grid);
    // This has to follow the house style, because both set the same colours and the later call
    // wins.
    applyLooks(grid, looks);
    for (const GridColumn& c : columns) {
        // The block keeps its own copies of both functions, since callers pass column lists that
        // are temporaries and the grid goes on reading cells after this call returns.
        auto value = c.value;
        auto write = c.write;
        Value block = rt::nativeBlock(
            [value, write](rt::Frame& f) {
                // One block serves both reading and storing. Called with no argument or with nil
                // it just reads; called with a value on an editable column it stores first and
                // then reads back, so the cell shows what the store left there.
                if (write && f.count() > 0 && !f.arg(1).isNil()) write(f.arg(1));
                return value();
            },
            "bData");
        // A column is editable exactly when it came with a write function, so the grid's flag and
        // the block's store branch agree.
        win::sbrowse::addColumn(grid, win::makeSColumn({.heading = c.heading,
                                                        .data = block,
                                                        .width = c.width,
                                                        .editable = static_cast<bool>(write),
                                                        .grid = grid}));
    }
    return grid;
}

void onGridKeys(const rt::Value& grid, std::function<bool(int64_t key)> keys) {
    using namespace screengrid_local;
    win::sbrowse::onUserKeys(grid, rt::nativeBlock([keys](rt::Frame& f) { return Value::logical(keys(f.arg(1).asInt64())); },
                                                   "bUserKeys"));
}

void releaseGridHooks(const rt::Value& grid) {
    using namespace screengrid_local;
    // Nil takes the place of each block. Call this once the modal loop has ended and before the
    // locals those blocks refer to go out of scope.
    win::sbrowse::onUserKeys(grid, Value());
    win::control::onChange(grid, Value());
}

void listButtons(win::kit::Dialog& d, const std::function<void(char mode)>& act) {
    // Each button copies `act`, so the caller may pass a temporary; the leave button holds the
    // dialog by reference, so the dialog must outlive its handlers.
    d.item(410).onAction([act] { act('I'); });
    d.item(411).onAction([act] { act('M'); });
    d.item(412).onAction([act] { act('B'); });
    d.item(402).cancel().onAction([&d] { d.end(2); });
}

void refreshGrid(const rt::Value& grid) {
    // The row count is renewed before painting, so rows just added or deleted are taken into
    // account.
    win::sbrowse::reset(grid);
    win::sbrowse::refresh(grid);
}

}  // namespace app::screens
