// The user tables' window side: "List_Tabl", "New_Tabl", "Actu_Tabl" and the cell editor
// "Edit_Tabl". A table's code, a field's name and its width are library edit fields under
// their pictures (capitals, letters and digits; two digits).
#include <windows.h>

#include "app/reports/browseprint.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/screengrid.h"
#include "app/shell/table.h"
#include "app/shell/usertables.h"
#include "grid/sbrowseface.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "source/core/controlface.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::screens {

namespace {
namespace usertableswindow_local {

using rt::Value;
namespace kit = win::kit;

// Pixels for each column of the row editor, whatever the field's own width.
constexpr int kCellWidth = 100;
// The five N places match the five characters the code is padded to in define and the filter key
// is sized to in list.
constexpr const char* kCodePicture = "@K! NNNNN";
// Ten places, matching the padding of the name in editField.
constexpr const char* kNamePicture = "@! NNNNNNNNNN";
constexpr const char* kWidthPicture = "@K 99";
// The order is the combo box's order: editField fills the list from this array and turns the
// chosen index back into a letter with it, so index 1 must stay "N" and index 2 "F".
const char* const kFieldTypes[] = {"C", "N", "F"};

void setText(const kit::Dialog& d, int id, const std::string& text) {
    SetDlgItemTextW(d.handle(), id, win::wideFromAnsi(text).c_str());
}

// The comparison is case-sensitive, so fieldColumns puts the stored letter through upperName
// first. Any letter other than "N" or "F", or none at all, counts as alphanumeric.
std::string fieldTypeWord(const std::string& letter) {
    if (letter == "N") return rt::uiText<u8"Numérico">;
    if (letter == "F") return "Fecha";
    return rt::uiText<u8"Alfanumérico">;
}

// The columns of a field list (or of the buffer): name, type word, width.
std::vector<GridColumn> fieldColumns(const std::string& alias) {
    return {{"Campo", fieldOf(alias, "CAMPO"), 90},
            {"Tipo", [alias] { return Value::string(fieldTypeWord(rt::upperName(Table::byAlias(alias).text("TIPO")))); }, 90},
            {"Longitud", fieldOf(alias, "LONG"), 60}};
}

// Each method runs one modal dialog and reaches the data through the form's callbacks and table
// aliases. The two forms, define and editField, finish through runForm, so the caller's form is
// replaced only after a successful save. The two browsing dialogs, list and editRows, give their
// grids blocks that refer to locals and must release them after the modal loop.
class UserTablesWindow : public UserTablesScreen {
public:
    void list(UserTablesList& l) override {
        kit::Dialog d = kit::Dialog::fromResource("List_Tabl");
        std::string catalogue = l.catalogueAlias;
        Value codes = redefineGrid(d, 101, catalogue, {{rt::uiText<u8"Código">, fieldOf(catalogue, "CODTABLA"), 80}});
        Value fields = redefineGrid(d, 102, l.fieldsAlias, fieldColumns(l.fieldsAlias));
        kit::Control browse = d.adopt(codes);
        d.adopt(fields);
        // A row change shows the table's file and description and its fields only.
        auto show = [&] {
            Table t = Table::byAlias(catalogue);
            // With the catalogue closed or past its end the code is empty, so the description is
            // cleared and the filter key becomes five blanks.
            std::string code = t.isOpen() && !t.eof() ? t.text("CODTABLA") : std::string();
            setText(d, 301, l.fileLabel(code));
            setText(d, 302, t.isOpen() && !t.eof() ? t.text("DESCRIP") : std::string());
            std::string key = code;
            // The key is brought to exactly five characters: "AB" becomes "AB" and three blanks.
            // It serves as both the lower and the upper bound, which narrows the fields to that
            // one code.
            key.resize(5, ' ');
            win::sbrowse::setFilter(fields, "CODTABLA", Value::string(key), Value::string(key));
            refreshGrid(fields);
        };
        win::control::onChange(codes, rt::nativeBlock([&](rt::Frame&) { show(); return Value(); }, "bChange"));
        // The action may have added, changed or removed a table, so the codes are counted again
        // first; show then reads the row the cursor ended on, and the focus goes back from the
        // button to the list.
        auto act = [&](char mode) {
            l.act(mode);
            refreshGrid(codes);
            show();
            browse.focus();
        };
        // The first row causes no row change, so its texts and fields are filled in here, when the
        // dialog's items exist.
        d.onInit([&] {
            show();
            return true;
        });
        listButtons(d, act);
        d.runModal();
        // The row-change block calls `show` by reference, so it has to go before this method
        // returns.
        releaseGridHooks(codes);
    }

    bool define(UserTableDefinition& t) override {
        kit::Dialog d = kit::Dialog::fromResource("New_Tabl");
        // Trimming before padding gives the edit field a value of exactly the picture's length,
        // however the code was stored. The field works on this variable through its address, so it
        // must live as long as the dialog.
        Value codeV = screens::paddedText(rt::lib::rightTrimmed(t.code), 5);
        Value descriptionV = Value::string(rt::lib::rightTrimmed(t.description));
        kit::Control code = screens::getField(d, 101, &codeV, kCodePicture),
                     description = d.adopt(win::redefineMultiGet({.id = 102,
                                                                 .value = rt::nativeBlock([&descriptionV](rt::Frame& f) {
                                                                     // Called with an argument the block stores the text,
                                                                     // without one it just returns it.
                                                                     if (f.count() >= 1) descriptionV = f.arg(1);
                                                                     return descriptionV;
                                                                 }),
                                                                 .dialog = d.object()}));
        // The edit is assigned to codeV before it is read, because a button handler can ask for
        // the code while the field has not yet passed on what was typed.
        auto typedCode = [&] {
            screens::assignAll({&code});
            return rt::lib::rightTrimmed(codeV.str());
        };
        Value buffer = redefineGrid(d, 103, t.bufferAlias, fieldColumns(t.bufferAlias));
        kit::Control browse = d.adopt(buffer);
        // The code's file name follows it (PUTFILNAM); the code itself is checked on "&Aceptar".
        code.valid([&] {
            setText(d, 301, t.fileLabel(typedCode()));
            // True in every case: leaving the field updates the label and does not hold the focus
            // back.
            return true;
        });
        auto changed = [&] {
            refreshGrid(buffer);
            browse.focus();
        };
        d.onInit([&] {
            setText(d, 202, rt::uiText<u8"Descripción:">);
            // Limits typing to 80 characters; the limit does not shorten text already in the
            // control.
            description.send(EM_LIMITTEXT, 80);
            setText(d, 301, t.fileLabel(t.code));
            return true;
        });
        // The field buttons work on the buffer at once, without waiting for the form to be saved,
        // and pass the code as typed so far.
        d.item(410).onAction([&] {
            t.editField('I', typedCode());
            changed();
        });
        d.item(411).onAction([&] {
            t.editField('M', typedCode());
            changed();
        });
        d.item(412).onAction([&] {
            t.deleteField();
            changed();
        });
        // The form type is spelled out because a lambda cannot be used to deduce the template's
        // std::function parameter. The typed form starts as a copy of `t`, so the alias and
        // callbacks carry over and only the code and description change.
        return runForm<UserTableDefinition>(d, t, [&] {
            UserTableDefinition typed = t;
            typed.code = typedCode();
            typed.description = description.text();
            return typed;
        }, 402);
    }

    bool editField(UserTableFieldForm& f) override {
        kit::Dialog d = kit::Dialog::fromResource("Actu_Tabl");
        Value nameV = screens::paddedText(rt::lib::rightTrimmed(f.name), 10), widthV = Value::integer(f.width);
        kit::Control name = screens::getField(d, 101, &nameV, kNamePicture), type = d.item(102),
                     width = screens::getField(d, 103, &widthV, kWidthPicture);
        // Name and width are checked on "&Aceptar" (RPLTA2), not on leaving their fields.
        d.onInit([&] {
            // CB_ADDSTRING copies the text, so the temporary wide string need only last for the
            // call.
            for (const char* letter : kFieldTypes)
                type.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(fieldTypeWord(letter)).c_str()));
            // Selects by position in kFieldTypes: the numeric word gives 1, "Fecha" gives 2, and
            // any other word, such as the empty one of a blank form, gives 0.
            type.send(CB_SETCURSEL, f.typeWord == fieldTypeWord("N") ? 1 : f.typeWord == "Fecha" ? 2 : 0);
            return true;
        });
        return runForm<UserTableFieldForm>(d, f, [&] {
            // Both edits are assigned to nameV and widthV before those are read below.
            screens::assignAll({&name, &width});
            UserTableFieldForm typed = f;
            typed.name = rt::lib::rightTrimmed(nameV.str());
            LRESULT i = type.send(CB_GETCURSEL);
            // CB_GETCURSEL gives -1 when nothing is selected; the range check turns that into "C"
            // instead of indexing outside the array.
            typed.typeWord = fieldTypeWord(i >= 0 && i < 3 ? kFieldTypes[i] : "C");
            typed.width = static_cast<int>(widthV.asInt64());
            return typed;
        });
    }

    void editRows(UserTableRows& r) override {
        kit::Dialog d = kit::Dialog::fromResource("Edit_Tabl");
        std::vector<GridColumn> columns;
        for (size_t i = 0; i < r.fields.size(); ++i) {
            // writeCell counts fields from 1, so the first field (i = 0) is written as position 1.
            // The number is captured by value because the loop variable is gone when the cell is
            // stored.
            int pos = static_cast<int>(i) + 1;
            columns.push_back({r.fields[i], fieldOf(r.alias, r.fields[i]), kCellWidth,
                               [&r, pos](const Value& v) { r.writeCell(pos, v); }});
        }
        Value grid = redefineGrid(d, 101, r.alias, columns, true);
        kit::Control browse = d.adopt(grid);
        auto refresh = [&] {
            refreshGrid(grid);
            browse.focus();
        };
        auto append = [&] {
            r.append();
            // The cursor moves to the last row, where the appended one is expected, before the
            // grid is counted and painted again.
            win::sbrowse::goBottom(grid);
            refresh();
        };
        auto remove = [&] {
            if (r.deleteRow()) refresh();
        };
        // Insert and Delete are the editor's; Enter walks the row's fields in the grid itself.
        onGridKeys(grid, [&](int64_t key) {
            // The two keys handled here return false, so the grid does not act on them as well;
            // the rest go through to it.
            if (key == VK_INSERT) append();
            else if (key == VK_DELETE) remove();
            else return true;
            return false;
        });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(r.title).c_str());
            return true;
        });
        d.item(410).onAction(append);
        d.item(411).onAction([&] {
            // Clicking the button took the focus from the grid, so it is given back before the
            // cell editing starts.
            browse.focus();
            modifyRow(grid);
        });
        d.item(412).onAction(remove);
        d.item(413).onAction([&] { app::reports::printBrowsedTable(grid, r.title); });
        d.item(402).cancel().onAction([&] { d.end(2); });
        d.runModal();
        // The key block refers to `append` and `remove`, which are locals of this method.
        releaseGridHooks(grid);
    }
};

const ui::ScreenMaker kUserTablesWindow([] { ui::installScreen<UserTablesScreen>(std::make_unique<UserTablesWindow>()); });

}  // namespace usertableswindow_local
}  // namespace

}  // namespace app::screens
