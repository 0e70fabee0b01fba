// The rights editor DLG_USUARIOS over a RightsSession: the operators' grid, the choice of the
// items listed, the items' grid whose Enter or double click toggles a right; and the
// operator's form "Datos del Usuario" with its fields in capitals.
#include <windows.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/rights.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/placedfields.h"
#include "grid/sbrowseface.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/controlfaces.h"
#include "source/core/controlface.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"

namespace {
namespace rightswindow_local {

namespace kit = win::kit;
using rt::Value;

// The radio ids must stay consecutive: the loops, CheckRadioButton and the option number (id - 101
// + 1, so 103 is option 3) all count on it.
constexpr int kOperatorsGrid = 150, kItemsGrid = 151, kFirstRadio = 101, kLastRadio = 105, kCombo = 110;
constexpr int kNew = 200, kModify = 201, kDelete = 202, kLeave = 203;
constexpr int64_t kAllowedBack = 16112346, kDeniedBack = 11053224;
// Indexed by id - kFirstRadio, so the order is that of the buttons and options, not of the digits
// in the texts: option 2 is the one labelled 3, and option 5 the one labelled 2.
constexpr const char* kRadioTexts[] = {rt::uiText<u8"Menú &1">, rt::uiText<u8"Menú &3">, rt::uiText<u8"Menú &4">,
                                       rt::uiText<u8"Menú &5">, rt::uiText<u8"Menú &2, área:">};
constexpr const char* kAreas[] = {"Trabajadores", "Movimientos", "Definiciones"};

// The grid's highlighted row counted from 1; users subtract 1 before indexing an array.
int64_t at(const Value& grid) { return win::sbrowse::at(grid); }

// A read-only column over element i of the grid's current array row; `back` colours its cells.
Value column(const Value& grid, const char* heading, size_t i, int width, Value back = Value()) {
    // The block looks the row up each time it is called, so new rows given by fill show without
    // remaking the column. Element i is read unchecked: each row must have a cell for every
    // column, the blank one included.
    Value data = rt::nativeBlock([grid, i](rt::Frame&) {
        const rt::ArrayData* rows = win::sbrowse::rows(grid);
        int64_t n = at(grid);
        if (!rows || n < 1 || n > static_cast<int64_t>(rows->size())) return Value::string("");
        return rows->items[static_cast<size_t>(n - 1)].arr()->items[i];
    });
    return win::makeSColumn({.heading = heading, .data = data, .background = back, .width = width, .grid = grid});
}

// An array grid on template item `id`: double click and Enter run `pick`, a row change `moved`.
Value arrayGrid(kit::Dialog& d, int id, std::function<void()> pick, std::function<void()> moved = {}) {
    // The change block is nil when no `moved` is given; an empty function wrapped in a block would
    // throw when called.
    Value grid = win::redefineSBrowse(
        {.id = id,
         .dialog = d.object(),
         .change = moved ? rt::nativeBlock([moved](rt::Frame&) { moved(); return Value(); }) : Value(),
         .doubleClick = rt::nativeBlock([pick](rt::Frame&) { pick(); return Value(); })});
    win::window::onKeyDown(grid, rt::nativeBlock([pick](rt::Frame& f) {
        if (f.arg(1).asInt64() == VK_RETURN) pick();
        return Value();
    }));
    d.adopt(grid);
    return grid;
}

// Replaces the whole array. The first fill comes before the dialog runs, when there may be no
// window to refresh.
void fill(const Value& grid, std::vector<Value> rows) {
    win::sbrowse::setRows(grid, Value::array(std::move(rows)));
    if (win::windowOf(grid)) win::sbrowse::refresh(grid);
}

// Drives the editor from locals of run: the session holds the data, the grids show array copies of
// it, and each action changes the session first and then fills the grids again. The handlers
// capture those locals by reference, which holds because runModal returns only when the dialog has
// ended.
class RightsWindow : public app::RightsScreen {
public:
    void run(app::RightsSession& s) override {
        kit::Dialog d = kit::Dialog::fromResource("DLG_USUARIOS");
        // Runs parallel to the operators' grid: row n shows the record in records[n - 1]. Only
        // showOperators changes either, and it changes both.
        std::vector<int64_t> records;
        Value operators, items, combo;
        // Matches the radio button checked in onInit. view is not called on opening, so the first
        // items listed are those of the session's own starting view.
        int option = 5;
        Value chosenArea = Value::integer(1);
        auto showItems = [&] {
            std::vector<Value> rows;
            for (const app::RightsItem& i : s.items()) rows.push_back(Value::array({Value::string(i.caption), Value::string(i.right)}));
            fill(items, std::move(rows));
        };
        // Reads the operators again by walking the buffer table, and puts the table back on the
        // record it had, since other code depends on its position.
        auto showOperators = [&] {
            records = s.operators();
            std::vector<Value> rows;
            app::Table b = s.buffer();
            int64_t current = b.recNo();
            for (int64_t rec : records) {
                b.goTo(rec);
                std::string folder = b.text("CAMINO");
                // Only the first part of the path is shown: "DATA\X" gives "DATA". Without a
                // backslash find answers npos and substr returns the whole text.
                rows.push_back(Value::array({Value::string(b.text("NOMBRE")), Value::string(folder.substr(0, folder.find('\\')))}));
            }
            b.goTo(current);
            // An empty list still gets one blank row. records stays empty, which is how
            // followOperator knows that row is no operator.
            if (rows.empty()) rows.push_back(Value::array({Value::string(""), Value::string("")}));
            fill(operators, std::move(rows));
        };
        // Brings the session to the highlighted operator and lists that operator's items. Moving
        // the highlight does not by itself move the session, so this runs on each row change and
        // before modifying or deleting.
        auto followOperator = [&] {
            int64_t n = at(operators);
            // Checked against records and not against the grid's rows: on the blank row n is 1 but
            // records has 0 entries, so the session is left where it is.
            if (n >= 1 && n <= static_cast<int64_t>(records.size())) s.goOperator(records[static_cast<size_t>(n - 1)]);
            showItems();
        };
        auto view = [&] {
            s.setView(option, static_cast<int>(chosenArea.asInt64()));
            showItems();
        };
        // A new operator needs no highlighted row, so only a change syncs first. When the session
        // answers false the grids are left as they are; otherwise the list is read again and the
        // items follow whatever row is then highlighted.
        auto editOperator = [&](bool isNew) {
            if (!isNew) followOperator();
            if (!s.editOperator(isNew)) return;
            showOperators();
            followOperator();
        };
        operators = arrayGrid(d, kOperatorsGrid, [&] { editOperator(false); }, followOperator);
        // The handler sees `items` by reference, so it finds the grid although the variable is
        // assigned only when this call returns.
        items = arrayGrid(d, kItemsGrid, [&] {
            int64_t n = at(items);
            // toggle takes the item's index from 0. The list is filled again only when it answers
            // true, so a refused change leaves the screen alone.
            if (n >= 1 && s.toggle(static_cast<size_t>(n - 1))) showItems();
        });
        win::sbrowse::addColumn(operators, column(operators, "Usuario", 0, 190));
        win::sbrowse::addColumn(operators, column(operators, "Path", 1, 70));
        // A row is drawn on the colour of its right; a row without one on the grid's own.
        Value rowBack = rt::nativeBlock([&](rt::Frame&) {
            const rt::ArrayData* rows = win::sbrowse::rows(items);
            int64_t n = at(items);
            const std::string right = rows && n >= 1 && n <= static_cast<int64_t>(rows->size())
                                          ? rows->items[static_cast<size_t>(n - 1)].arr()->items[1].str()
                                          : std::string();
            // Compared exactly with the text showItems put in the second cell; any other text
            // counts as no right.
            if (right == "Si") return Value::integer(kAllowedBack);
            if (right == "No") return Value::integer(kDeniedBack);
            return win::window::paneColour(items);
        });
        // Both columns share the same colour block, so the whole row is drawn as one band.
        win::sbrowse::addColumn(items, column(items, "Actividad", 0, 216, rowBack));
        win::sbrowse::addColumn(items, column(items, "Perm", 1, 40, rowBack));
        // The operators come first: followOperator needs records filled to put the session on the
        // highlighted one before the items are listed.
        showOperators();
        followOperator();
        // id is captured by value, as each button needs its own number; option is shared by
        // reference.
        for (int id = kFirstRadio; id <= kLastRadio; ++id)
            d.item(id).onAction([&, id] {
                option = id - kFirstRadio + 1;
                view();
            });
        combo = win::redefineComboBox({.id = kCombo,
                                       .value = rt::nativeBlock([&](rt::Frame& f) {
                                           // The combo reads its value with no argument and writes
                                           // it with one. A nil is ignored so that chosenArea
                                           // stays a number, which view needs.
                                           if (f.count() >= 1 && !f.arg(1).isNil()) chosenArea = f.arg(1);
                                           return chosenArea;
                                       }),
                                       .items = {std::begin(kAreas), std::end(kAreas)},
                                       .dialog = d.object(),
                                       .change = rt::nativeBlock([&](rt::Frame&) { view(); return Value(); })});
        d.adopt(combo);
        d.item(kNew).onAction([&] { editOperator(true); });
        d.item(kModify).onAction([&] { editOperator(false); });
        d.item(kDelete).onAction([&] {
            // The session is put on the highlighted row first, so that the operator deleted is the
            // one the user sees selected.
            followOperator();
            if (!s.deleteOperator()) return;
            showOperators();
            followOperator();
        });
        d.item(kLeave).onAction([&] { d.end(1); });
        d.onInit([&] {
            for (int id = kFirstRadio; id <= kLastRadio; ++id) SetDlgItemTextA(d.handle(), id, kRadioTexts[id - kFirstRadio]);
            // The last button is option 5, the value `option` starts with; change both together.
            CheckRadioButton(d.handle(), kFirstRadio, kLastRadio, kLastRadio);
            HINSTANCE library = win::resourceModule();
            if (HANDLE icon = LoadImageA(library, "LLAVES", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED))
                SendMessageW(d.handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            return true;
        });
        d.runModal();
    }
};

// "Datos del Usuario": code (new rows only), name and company, library edit fields in capitals
// on a pale blue while focused; leaving the company opens the company picker.
class OperatorWindow : public app::OperatorScreen {
public:
    // The fields edit padded copies of the form's texts, and only "&Grabar" writes them back;
    // after a cancel the form is as the caller gave it.
    bool edit(app::OperatorForm& form) override {
        constexpr int kCode = 101, kName = 102, kCompany = 103, kSave = 201, kCancel = 202;
        constexpr size_t kCodeWidth = 10, kNameWidth = 40, kCompanyWidth = 30;
        constexpr const char* kCapitals = "@!";
        constexpr int64_t kFocusColour = 16768200;   // the fields' background while focused
        kit::Dialog d = kit::Dialog::inMemory("Datos del Usuario", 367, 144);
        const DWORD label = WS_CHILD | WS_VISIBLE, button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        // The padding gives the field its length: a code "AB" is edited as 10 characters, and
        // `text` cuts it back to "AB" on saving. These values are declared before the dialog runs
        // because the fields keep pointers to them.
        Value codeV = app::screens::paddedText(form.code, kCodeWidth), nameV = app::screens::paddedText(form.name, kNameWidth),
              companyV = app::screens::paddedText(form.company, kCompanyWidth);
        auto text = [](const Value& v) { return rt::lib::rightTrimmed(v.str()); };
        // Kept outside onInit because the handlers set there use them by reference after it has
        // returned.
        kit::Control code, name, company;
        // Made once the dialog is up, in the order the tab key walks them.
        d.onInit([&] {
            d.add("STATIC", rt::uiText<u8"Código:">, label, {10, 14, 70, 16}, 91);
            d.add("STATIC", "Nombre:", label, {10, 40, 70, 16}, 92);
            d.add("STATIC", "Empresa:", label, {10, 66, 70, 16}, 93);
            code = app::screens::placedField(d, kCode, {84, 12, 100, 20}, &codeV, kCapitals);
            name = app::screens::placedField(d, kName, {84, 38, 270, 20}, &nameV, kCapitals);
            company = app::screens::placedField(d, kCompany, {84, 64, 220, 20}, &companyV, kCapitals);
            for (const kit::Control* field : {&code, &name, &company}) win::control::focusColour(field->object(), kFocusColour);
            // The picker starts from the trimmed text, and its answer is padded again to keep the
            // field's 30 characters. The value changes behind the control, hence the refresh.
            company.valid([&] {
                companyV = app::screens::paddedText(app::pickCompanyFolder(text(companyV), "Empresa"), kCompanyWidth);
                win::window::refresh(company.object());
                return true;
            });
            d.add("BUTTON", "&Grabar", button | BS_DEFPUSHBUTTON, {90, 104, 80, 26}, kSave).onAction([&] {
                // Must come first: Enter on the default button can act while a field still has the
                // focus, and without this its last typed text would not yet be in codeV, nameV or
                // companyV.
                app::screens::assignAll({&code, &name, &company});
                form.code = text(codeV);
                form.name = text(nameV);
                form.company = text(companyV);
                d.end(1);
            });
            d.add("BUTTON", "&Cancelar", button, {196, 104, 80, 26}, kCancel).cancel().onAction([&] { d.end(2); });
            d.setDefaultButton(kSave);
            // An existing operator's code cannot be edited, and since a disabled window cannot
            // take the keyboard, the focus then goes to the name.
            code.enable(form.isNew);
            (form.isNew ? code : name).focus();
            return false;
        });
        // Only "&Grabar" ends the dialog with 1, so true means the form was filled in.
        return d.runModal() == 1;
    }
};

// The list and the operator's form are installed separately, each under its own interface, so
// either can be shown without the other.
const app::ui::ScreenMaker kRights([] {
    app::ui::installScreen<app::RightsScreen>(std::make_unique<RightsWindow>());
    app::ui::installScreen<app::OperatorScreen>(std::make_unique<OperatorWindow>());
});

}  // namespace rightswindow_local
}  // namespace
