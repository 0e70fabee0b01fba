// BROWSAUX1's window: a grid over the current work area itself (its rows are never copied; its
// length is the key count of the area's order, filters ignored), styled by PICTLISTB, with
// "&Seleccionar", "&Buscar" and "&Cancelar". Enter or a double click take the row, Escape or
// the close box leave. "&Buscar" opens "Buscar texto" over the columns' titles, whose text to
// look for is a library edit field of 20 characters in capitals.
#include <windows.h>

#include <algorithm>

#include "app/shell/publics.h"
#include "app/shell/globals.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/placedfields.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/trim.h"
#include "runtime/tables/workarea.h"
#include "runtime/runtime.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app {

namespace {
namespace recordpickwindow_local {

using rt::Value;
namespace kit = win::kit;

enum Id { kGrid = 101, kSelect = 201, kSearch, kCancel };
enum SearchId { kByLabel = 101, kBy, kDataLabel, kData, kFind = 201 };

constexpr int64_t kGridText = 0, kGridPane = 15790320;
constexpr size_t kSearchLength = 20;

// The dialog's measures: the template's units as this dialog's pixels.
int px(int units) { return units * 2; }
int py(int units) { return units * 7 / 4; }

// "Buscar texto": the column to search and the text; true with the hit current.
bool runSearch(const RecordPickForm& form) {
    kit::Dialog d = kit::Dialog::inMemory("Buscar texto", 274, 72);
    d.font("MS Sans Serif", 13);
    kit::Control by, data;
    Value typed = screens::paddedText("", kSearchLength);   // the text to look for, in capitals
    bool found = false;
    d.onInit([&] {
        d.add("STATIC", "Buscar por", SS_LEFT, {8, 6, 90, 16}, kByLabel);
        by = d.add("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {100, 3, 166, 160}, kBy);
        for (const std::string& title : form.titles) by.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(title).c_str()));
        by.send(CB_SETCURSEL, 0);
        d.add("STATIC", "Dato a buscar", SS_LEFT, {8, 30, 90, 16}, kDataLabel);
        data = screens::placedField(d, kData, {100, 27, 166, 20}, &typed, "@!");
        d.add("BUTTON", "       &Buscar", BS_DEFPUSHBUTTON | WS_TABSTOP, {100, 50, 110, 20}, kFind)
            .onAction([&] {
                LRESULT column = by.send(CB_GETCURSEL);
                size_t at = column < 0 ? 0 : static_cast<size_t>(column);
                screens::assignAll({&data});
                if (at < form.expressions.size()) found = searchRecords(form.expressions[at], rt::lib::trimmed(typed.str()));
                d.end(1);
            });
        d.setDefaultButton(kFind);
        data.focus();
        return false;
    });
    d.runModal();
    return found;
}

class RecordPickWindow : public RecordPickScreen {
public:
    bool pick(const RecordPickForm& form) override {
        const int width = 509 + form.extraWidth, height = 218 + form.extraHeight;
        kit::Dialog d = kit::Dialog::inMemory(form.title, width, height);
        d.font("MS Sans Serif", 13);
        bool taken = false;
        Value grid;
        auto take = [&] {
            taken = true;
            d.end(1);
        };
        d.onInit([&] {
            grid = makeGrid(d, form);
            win::window::onKeyDown(grid, rt::nativeBlock([take](rt::Frame& f) -> Value {
                if (f.arg(1).isNumber() && f.arg(1).asInt64() == VK_RETURN) take();
                return Value();
            }));
            win::window::onDoubleClick(grid, rt::nativeBlock([take](rt::Frame&) -> Value {
                take();
                return Value();
            }));
            const int column = px(205) + form.extraWidth / 2, row = form.extraHeight / 3;
            d.add("BUTTON", "&Seleccionar", BS_PUSHBUTTON | WS_TABSTOP, {column - px(3), py(38) + row, px(42), py(13)}, kSelect)
                .onAction(take);
            d.add("BUTTON", "&Buscar", BS_PUSHBUTTON | WS_TABSTOP, {column, py(63) + row, px(37), py(13)}, kSearch)
                .onAction([&] {
                    runSearch(form);
                    win::sbrowse::upStable(grid);
                    win::sbrowse::refresh(grid);
                    win::window::focus(grid);
                });
            d.add("BUTTON", "&Cancelar", BS_PUSHBUTTON | WS_TABSTOP, {column, py(88) + row, px(37), py(13)}, kCancel)
                .cancel()
                .onAction([&] { d.end(2); });
            win::window::focus(grid);
            return false;
        });
        d.runModal();
        return taken;
    }

private:
    // The grid over the area at 3,3, one column per expression, in the pick-lists' style.
    static Value makeGrid(kit::Dialog& d, const RecordPickForm& form) {
        if (!pub::OFONTLBX.get().isObject()) styleAsPickList();
        Value grid = win::makeSBrowse({.top = py(3),
                                       .left = px(3),
                                       .width = px(195) + form.extraWidth / 2,
                                       .height = py(118) + form.extraHeight / 2,
                                       .window = d.object(),
                                       .font = pub::OFONTLBX.get(),
                                       .alias = rt::tables::current::alias()});
        // The colours first: each column takes the grid's when it is made.
        win::sbrowse::setColours(grid, kGridText, kGridPane);
        styleAsPickList(grid);
        // The grid made its own columns of the fields: the pick's replace them.
        const int64_t own = win::sbrowse::columnCount(grid);
        for (size_t i = 0; i < form.expressions.size(); ++i)
            win::sbrowse::addColumn(grid, win::makeSColumn({.heading = form.titles[i],
                                                            .data = rt::compileBlock(form.expressions[i]),
                                                            .grid = grid}));   // the column takes the grid's colours
        for (int64_t i = 0; i < own; ++i) win::sbrowse::deleteColumn(grid, 1);
        // The length is the order's key count whatever filter the area has.
        win::sbrowse::onLogicLength(grid, rt::nativeBlock([](rt::Frame&) {
            return Value::integer(rt::tables::current::orderKeyCount(rt::tables::current::KeyFilter::ScopesOnly));
        }));
        win::sbrowse::resetBar(grid);
        win::sbrowse::refresh(grid);
        return grid;
    }
};

const ui::ScreenMaker kRecordPick([] { ui::installScreen<RecordPickScreen>(std::make_unique<RecordPickWindow>()); });

}  // namespace recordpickwindow_local
}  // namespace

}  // namespace app
