// The ready-made dialogs that line scripts drive with arrays and variable names (NMDIALOG,
// NMDIALGET, LEER_DATOS, MENUTO2, LON) and the runners of compiled modules and script sources
// (XQVPCMDO, XQVPCMPPRUN). The layout and the variables are kept here; the windows only show
// them. A dialog cancelled stops the calling script through _EXIT.
#pragma once

#include <string>
#include <vector>

#include "runtime/value.h"

namespace app::reports {

// A field text of LEER_DATOS: the variable's name, then after the first "," an edit picture
// running to the next ";", and after a ";" a condition ("VALOR,@E 999,999.99;VALOR>0").
struct FieldText {
    std::string name, picture, condition;
};
FieldText splitFieldText(const std::string& text);

// LON: a value's display length.
int displayLength(const rt::Value& v);

// One field of an entry dialog: the variable it edits directly, its picture and validation,
// and its place in pixels.
struct EntryField {
    std::string variable, picture, condition;
    int x = 0, y = 0, width = 0;
};
struct EntryPrompt {
    std::string text;
    int x = 0, y = 0;
};
struct EntryForm {
    std::string title;
    int width = 0, height = 0;            // pixels of the client area
    int x = -1, y = -1;                   // its place on the screen; -1: centred
    std::vector<EntryPrompt> prompts;
    std::vector<EntryField> fields;
    bool buttons = true;                  // "&Aceptar"/"&Cancelar" (NMDIALGET); LEER_DATOS ends by keys
    std::string dialogVariable;           // the private that names the dialog ("ODLGLEERD"), or none
};

// MENUTO2's dialog: the items as a framed radio menu and "&OK".
struct MenuForm {
    std::string title;
    std::vector<std::string> items;
    int chosen = 1;                       // the default on entry; 0 when left with Esc
    int x = 0, y = 0, width = 0, height = 0;
};

// NMDIALOG's browse: the current work area with the given columns.
struct BrowseColumn {
    std::string title, expression;
    int width = 0;
};
struct BrowseForm {
    std::string title;
    int width = 0, height = 0;
    std::vector<BrowseColumn> columns;
};

struct ScriptDialogsScreen {
    virtual ~ScriptDialogsScreen() = default;
    // True when accepted; the fields write their variables as they are left.
    virtual bool entry(EntryForm& form) = 0;
    virtual void menu(MenuForm& form) = 0;
    virtual void browse(BrowseForm& form) = 0;
};

// LEER_DATOS's form from its rows {prompt, field text or array of them}: prompts padded to the
// longest one, fields after them, the last row's conditions ended by the leave-downward rule.
EntryForm leerDatosForm(const rt::Value& rows, const std::string& title, const rt::Value& row, const rt::Value& column,
                        const rt::Value& width);

// NMDIALOG, NMDIALGET, LEER_DATOS, LON, MENUTO2, XQVPCMDO, XQVPCMPPRUN.
void registerScriptDialogFunctions();

}  // namespace app::reports
