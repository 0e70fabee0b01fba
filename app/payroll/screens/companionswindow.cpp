// The window side of the screens around the employee record, over the dialog kit: "Fich_Fam",
// the entity and department lists ("Tabl_Aux", "Actu_Aux"), "DlgNew_Camps", "New_Camp" and
// "Dlg_Exped". A refused save leaves the dialog open with what was typed and the focus on the
// field the logic names. The one-line fields are edit fields as wide as their columns, under
// their pictures (the birth date under the date picture, names upper-cased where they are
// kept so).
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/payroll/companions.h"
#include "app/reports/browseprint.h"
#include "app/shell/calendar.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/screengrid.h"
#include "app/shell/table.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace app::payroll {

namespace {
namespace companionswindow_local {

namespace kit = win::kit;
using rt::Value;
using screens::GridColumn;

// The ids these dialogs share for their buttons and the list grid; the ids of the entry fields
// stand as literals where each dialog binds them. kEnter is the hidden default button that
// ListGrid listens to.
enum Id { kAccept = 400, kCancel = 401, kExit = 402, kEnter = 404, kNew = 410, kChange = 411, kDelete = 412, kPrint = 413,
          kUpdate = 415, kList = 101 };

constexpr COLORREF kEntityPane = RGB(225, 225, 225);
// The extra-field list paints its first records, up to l.fixedRows, in kFixedRow and the rest in
// kOwnRow.
constexpr COLORREF kFixedRow = RGB(255, 235, 215), kOwnRow = RGB(245, 245, 245);
constexpr COLORREF kNameColour = RGB(0, 0, 120);

std::vector<std::string> wordsOf(const char* const* words, size_t n) { return std::vector<std::string>(words, words + n); }

// Adds the words in the order of `items`, because comboWord turns the selected position back into
// a word through the same vector. A combo that sorted its entries would break that link. The
// comparison with `current` is exact, so case and trailing blanks count.
void fillCombo(const kit::Control& c, const std::vector<std::string>& items, const std::string& current) {
    int chosen = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        c.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(items[i]).c_str()));
        if (items[i] == current) chosen = static_cast<int>(i);
    }
    // With no match `chosen` is still -1, which leaves the combo with nothing selected; comboWord
    // then answers an empty string.
    c.send(CB_SETCURSEL, static_cast<WPARAM>(chosen));
}

// The reverse of fillCombo, and it needs the same `items`. With {"Si", "No"}, position 1 gives
// "No"; CB_GETCURSEL answers -1 when nothing is selected, and that gives an empty string.
std::string comboWord(const kit::Control& c, const std::vector<std::string>& items) {
    LRESULT i = c.send(CB_GETCURSEL);
    return i >= 0 && i < static_cast<LRESULT>(items.size()) ? items[static_cast<size_t>(i)] : std::string();
}

// A text a field edits, as wide as its column.
Value fieldText(const std::string& text, size_t width) { return screens::paddedText(rt::lib::rightTrimmed(text), width); }
// Takes off the blanks fieldText padded the value with; leading blanks stay as typed.
std::string typedText(const Value& v) { return rt::lib::rightTrimmed(v.str()); }

// An id without a control in the dialog leaves the focus where it is.
void focusItem(kit::Dialog& d, int id) {
    if (HWND h = d.itemHandle(id)) SetFocus(h);
}

void setTitle(const kit::Dialog& d, const std::string& title) { SetWindowTextW(d.handle(), win::wideFromAnsi(title).c_str()); }

// The dialog's "&Cancelar", an owner-drawn button marked Cancel: it leaves without asking the
// field being typed to validate (the focus moving to it included), so a name refused by its
// check can still be given up.
void cancelButton(kit::Dialog& d, int id) { d.item(id).cancel().onAction([&d] { d.end(2); }); }

// "&Aceptar" reads the typed values into a copy of the form and saves through it; a refusal
// puts the focus on the field the logic names (else `fallback`) and leaves the dialog open
// with what was typed. True when saved.
template <class Form>
bool runEntry(kit::Dialog& d, Form& f, const std::function<void(Form&)>& read, int fallback) {
    // The handler below holds references to this flag, to the form and to `read`. That holds
    // because it runs inside runModal, which returns before any of them goes away.
    bool saved = false;
    d.item(kAccept).onAction([&] {
        // The copy starts with everything in `f`, so what `read` does not set, such as titles and
        // callbacks, is carried along. `f` itself keeps its old values when the save is refused.
        Form typed = f;
        read(typed);
        // The save gets the copy and can name the field to return to in typed.focus; 0 there means
        // `fallback`.
        if (!f.save(typed)) {
            focusItem(d, typed.focus ? typed.focus : fallback);
            return;
        }
        saved = true;
        // The caller's form takes the typed values only here, after the save went through, so a
        // false result comes with the form as it was passed in.
        f = typed;
        d.end(1);
    });
    cancelButton(d, kCancel);
    d.runModal();
    return saved;
}

// Every column of the grid painted by `back` (a colour for the row the grid paints).
void paintRows(const Value& grid, size_t columns, std::function<COLORREF()> back) {
    // One block serves all the columns. It keeps its own copy of `back`, since the grid calls it
    // long after this function has returned.
    Value block = rt::nativeBlock([back](rt::Frame&) { return Value::integer(back()); }, "nClrBack");
    // Grid columns count from 1, and a position that gives no column object is passed over.
    for (size_t i = 1; i <= columns; ++i) {
        Value col = win::sbrowse::column(grid, static_cast<int64_t>(i));
        if (col.isObject()) win::sbrowse::setColumnBackground(col, block);
    }
}

// A list screen's grid: double click and Enter (the hidden default button) run `change`;
// `act` runs an action and shows the table again.
class ListGrid {
public:
    // Has to be declared after its dialog, as the screens below do, so that it is destroyed first
    // and its destructor still finds the grid's dialog alive.
    ListGrid(kit::Dialog& d, const std::string& alias, const std::vector<GridColumn>& columns)
        : d_(d), grid_(screens::redefineGrid(d, kList, alias, columns)), browse_(d.adopt(grid_)) {}
    // The double-click block holds `this`, so it is taken off the grid before the object goes.
    ~ListGrid() {
        screens::releaseGridHooks(grid_);
        win::window::onDoubleClick(grid_, Value());
    }
    // A copy would leave the handlers pointing at the first object and would release the grid's
    // hooks twice.
    ListGrid(const ListGrid&) = delete;
    ListGrid& operator=(const ListGrid&) = delete;

    const Value& grid() const { return grid_; }
    // The refresh comes after the action because it may have added, changed or deleted rows, and
    // the focus goes back to the grid so the keyboard works on the list again.
    void act(const std::function<void()>& fn) {
        fn();
        screens::refreshGrid(grid_);
        browse_.focus();
    }
    // The handlers keep their own copy of `change` but only a pointer to this object, so the
    // ListGrid must outlive the modal run.
    void onChange(std::function<void()> change) {
        win::window::onDoubleClick(grid_, rt::nativeBlock([this, change](rt::Frame&) {
                                       act(change);
                                       return Value();
                                   }));
        // As the default button it gets Enter from other controls too. Only with the focus on the
        // grid does Enter mean "change this row"; elsewhere WM_NEXTDLGCTL with 0 and FALSE moves
        // on to the next control, as Tab would.
        d_.item(kEnter).onAction([this, change] {
            if (GetFocus() == browse_.handle()) act(change);
            else SendMessage(d_.handle(), WM_NEXTDLGCTL, 0, FALSE);
        });
    }

private:
    kit::Dialog& d_;
    // Declared before browse_ on purpose: members are built in this order, and browse_ is made
    // from grid_.
    Value grid_;
    kit::Control browse_;
};

// The record number right-aligned in three places: 7 gives two blanks and "7", 1234 simply takes
// four. The table is looked up by alias on each call, so the text follows the record it stands on.
std::string recordText(const std::string& alias) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3lld", static_cast<long long>(Table::byAlias(alias).recNo()));
    return buf;
}

// Holds no state of its own. Every method builds its dialog from a resource, binds the controls to
// local values and runs it modally, so the locals the handlers refer to live until the dialog has
// closed. The three entry forms go through runEntry; the two lists go through ListGrid.
class CompanionsWindow : public CompanionsScreen {
public:
    bool family(FamilyForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("Fich_Fam");
        const auto relations = wordsOf(kRelations, std::size(kRelations)), states = wordsOf(kLifeStates, std::size(kLifeStates));
        Value nameV = fieldText(f.name, 40), bornV = Value::date(payDateFromText(rt::lib::trimmed(f.birthDate))),
              occupationV = fieldText(f.occupation, 20), addressV = fieldText(f.address, 40), phoneV = fieldText(f.phone, 15);
        // The fields are bound to the addresses of the values above, which therefore must stay in
        // place while the dialog runs.
        kit::Control relation = d.item(101), name = screens::getField(d, 102, &nameV, "@!"),
                     born = screens::dateField(d, 103, &bornV), state = d.item(104),
                     occupation = screens::getField(d, 105, &occupationV, "@!"),
                     address = screens::getField(d, 106, &addressV, "@!"), phone = screens::getField(d, 107, &phoneV, "@!");
        d.onInit([&] {
            fillCombo(relation, relations, f.relation);
            fillCombo(state, states, f.state);
            name.focus();
            // False goes with the focus having been set here; the list screens, which set none,
            // return true.
            return false;
        });
        return runEntry<FamilyForm>(d, f, [&](FamilyForm& typed) {
            // Has to come before the values are read below: they are what the fields were bound
            // to, and this brings them up to what is typed.
            screens::assignAll({&name, &born, &occupation, &address, &phone});
            typed.relation = comboWord(relation, relations);
            typed.state = comboWord(state, states);
            typed.name = typedText(nameV);
            // A date not in the calendar that the field let go of goes as typed: the save refuses it.
            std::string shown = rt::lib::trimmed(born.text());
            // Three cases in this order: a date such as 31 February goes as the text shown, a real
            // day goes through payDateText, and an empty date (day 0) goes as an empty string. The
            // impossible date is tested first, or it could pass for an empty one.
            typed.birthDate = screens::isImpossibleDate(shown) ? shown
                              : screens::dayOf(bornV)        ? payDateText(screens::dayOf(bornV))
                                                             : std::string();
            typed.occupation = typedText(occupationV);
            typed.address = typedText(addressV);
            typed.phone = typedText(phoneV);
        }, 102);
    }

    void entities(EntityList& l) override {
        kit::Dialog d = kit::Dialog::fromResource("Tabl_Aux");
        std::vector<GridColumn> columns;
        for (const ListColumn& c : l.columns)
            columns.push_back({c.heading, screens::fieldOf(l.alias, c.field), c.field == "CODIGO" ? 70 : 330});
        ListGrid list(d, l.alias, columns);
        paintRows(list.grid(), columns.size(), [] { return kEntityPane; });
        // Double click and Enter do what the kChange button does. The letter tells the list's
        // logic which action to run: 'M' from kChange, 'I' from kNew, 'B' from kDelete.
        list.onChange([&] { l.act('M'); });
        d.onInit([&] {
            setTitle(d, l.title);
            return true;
        });
        d.item(kNew).onAction([&] { list.act([&] { l.act('I'); }); });
        d.item(kChange).onAction([&] { list.act([&] { l.act('M'); }); });
        d.item(kDelete).onAction([&] { list.act([&] { l.act('B'); }); });
        // Printing does not go through list.act, as it changes no row that would need showing
        // again.
        d.item(kPrint).onAction([&] { app::reports::printBrowse(list.grid(), browsePrintTitled(l.printTitle)); });
        d.item(kExit).cancel().onAction([&] { d.end(2); });
        d.runModal();
    }

    bool entity(EntityForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("Actu_Aux");
        Value nameV = fieldText(f.name, static_cast<size_t>(f.nameWidth)), codeV = fieldText(f.code, 6);
        kit::Control name = screens::getField(d, 101, &nameV, "@!"), code = screens::getField(d, 102, &codeV, "@!");
        d.onInit([&] {
            setTitle(d, f.title);
            SetDlgItemTextW(d.handle(), 201, win::wideFromAnsi(f.nameLabel).c_str());
            // Without a code the field and its companion control 202 are only hidden. The field
            // stays bound and is read back with the name on saving.
            if (!f.withCode) {
                ShowWindow(code.handle(), SW_HIDE);
                ShowWindow(d.itemHandle(202), SW_HIDE);
            }
            name.focus();
            return false;
        });
        return runEntry<EntityForm>(d, f, [&](EntityForm& typed) {
            screens::assignAll({&name, &code});
            typed.name = typedText(nameV);
            typed.code = typedText(codeV);
        }, 101);
    }

    void extraFields(ExtraFieldList& l) override {
        kit::Dialog d = kit::Dialog::fromResource("DlgNew_Camps");
        // The "Reg" column and the row colours keep their own copies of the alias, since they are
        // called while the grid paints.
        const std::string a = l.alias;
        auto field = [&a](const char* name) { return screens::fieldOf(a, name); };
        std::vector<GridColumn> columns{
            {"Reg", [a] { return Value::string(recordText(a)); }, 28},
            {"Campo", field("CAMPO"), 79},
            {rt::uiText<u8"Descripción">, field("DESCRIP"), 235},
            {"Tipo", field("TIPO"), 35},
            {"Long", field("LONGITUD"), 35},
            {"Decim", field("DEC"), 36},
            {"Picture", field("PICTU"), 135},
            {rt::uiText<u8"Condición">, field("CONDIACC"), 520},
            {"Editar", field("E"), 35},
        };
        ListGrid list(d, a, columns);
        // The fixed rows are known by record number alone, so they have to be the table's first
        // records: with fixedRows at 5, records 1 to 5 get kFixedRow and record 6 gets kOwnRow.
        const int fixed = l.fixedRows;
        paintRows(list.grid(), columns.size(), [a, fixed] { return Table::byAlias(a).recNo() <= fixed ? kFixedRow : kOwnRow; });
        list.onChange([&] { l.act('M'); });
        d.item(kNew).onAction([&] { list.act([&] { l.act('I'); }); });
        d.item(kChange).onAction([&] { list.act([&] { l.act('M'); }); });
        d.item(kDelete).onAction([&] { list.act([&] { l.act('B'); }); });
        d.item(kPrint).onAction([&] {
            app::reports::printBrowse(list.grid(), browsePrintTitled("LISTADO DE CAMPOS ADICIONALES FICHA DE TRABAJADORES"));
        });
        // Unlike the other buttons this one closes the dialog after its work, so the grid is not
        // refreshed.
        d.item(kUpdate).onAction([&] {
            l.update();
            d.end(1);
        });
        // Leaves without calling l.update; what l.act did before is not undone here.
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.runModal();
    }

    bool extraField(ExtraFieldForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("New_Camp");
        const auto types = wordsOf(kFieldTypes, std::size(kFieldTypes));
        const std::vector<std::string> yesNo{"Si", "No"};
        Value nameV = fieldText(f.name, 9), descriptionV = fieldText(f.description, 40), lengthV = Value::integer(f.length),
              decimalsV = Value::integer(f.decimals), pictureV = fieldText(f.picture, 20),
              conditionV = fieldText(f.condition, 120);
        // The pictures bound the numbers: two digits for the length, one for the decimals.
        kit::Control name = screens::getField(d, 101, &nameV, "@!"), description = screens::getField(d, 102, &descriptionV),
                     type = d.item(103), length = screens::getField(d, 104, &lengthV, "@K 99"),
                     decimals = screens::getField(d, 105, &decimalsV, "@K 9"),
                     picture = screens::getField(d, 106, &pictureV), condition = screens::getField(d, 107, &conditionV),
                     editable = d.item(108);
        // A form without checkName accepts any name. The check gets the field's value untrimmed,
        // while the save gets it without trailing blanks.
        name.valid([&] { return !f.checkName || f.checkName(nameV.str()); });
        d.onInit([&] {
            setTitle(d, f.title);
            fillCombo(type, types, f.type);
            fillCombo(editable, yesNo, f.editable);
            name.focus();
            return false;
        });
        return runEntry<ExtraFieldForm>(d, f, [&](ExtraFieldForm& typed) {
            screens::assignAll({&name, &description, &length, &decimals, &picture, &condition});
            typed.name = typedText(nameV);
            typed.description = typedText(descriptionV);
            typed.type = comboWord(type, types);
            typed.length = static_cast<int>(lengthV.asInt64());
            typed.decimals = static_cast<int>(decimalsV.asInt64());
            typed.picture = typedText(pictureV);
            typed.condition = typedText(conditionV);
            typed.editable = comboWord(editable, yesNo);
        }, 101);
    }

    // Works on the caller's form directly instead of through runEntry, because typing or picking a
    // code loads another employee's data into it while the dialog is open.
    void notes(NotesForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Exped");
        Value codeV = fieldText(f.code, 12);
        kit::Control code = screens::getField(d, 101, &codeV, "@!"), note = d.item(102), name = d.item(301);
        name.colors(kNameColour, GetSysColor(COLOR_BTNFACE));
        // Lives in this method rather than in onInit, because the control goes on using the font
        // handle for as long as it is shown.
        win::gdi::Font bold(CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif"));
        // Copies the form into the controls, replacing the note on screen with f.text. The code
        // goes through its bound value, so the field is refreshed after the value is set.
        auto showAll = [&] {
            codeV = fieldText(f.code, 12);
            win::window::refresh(code.object());
            name.setText(f.name);
            note.setText(f.text);
        };
        code.valid([&] {
            // Only a changed code loads again. Passing through the field with the same code must
            // not call showAll, which would overwrite a note typed but not yet saved.
            if (rt::lib::trimmed(codeV.str()) != f.code) {
                // Set before the call, so that typeCode finds the new code in the form it is
                // given; showAll then displays whatever it left there.
                f.code = rt::lib::trimmed(codeV.str());
                f.typeCode(f);
                showAll();
            }
            return true;
        });
        d.item(201).onAction([&] {
            f.pick(f);
            showAll();
            note.focus();
        });
        d.onInit([&] {
            name.send(WM_SETFONT, reinterpret_cast<WPARAM>(bold.get()), TRUE);
            showAll();
            code.focus();
            return false;
        });
        d.item(kAccept).onAction([&] {
            // The note reaches the form only here, so a refused save keeps the text both in the
            // form and on screen, with the dialog still open.
            f.text = note.text();
            if (!f.save(f)) {
                note.focus();
                return;
            }
            d.end(1);
        });
        cancelButton(d, kCancel);
        d.runModal();
    }
};

// Nothing calls this by name: constructing the object at program start hands over the function
// that installs the window as the CompanionsScreen, and the unique_ptr passes its ownership along.
const ui::ScreenMaker kCompanionsWindow([] { ui::installScreen<CompanionsScreen>(std::make_unique<CompanionsWindow>()); });

}  // namespace companionswindow_local
}  // namespace

}  // namespace app::payroll
