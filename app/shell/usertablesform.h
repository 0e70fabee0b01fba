// The user tables' screens: the catalogue with each table's fields ("List_Tabl"), the
// definition of one table over this terminal's buffer of fields ("New_Tabl"), one field
// ("Actu_Tabl") and the rows of a table ("Edit_Tabl"). The logic (usertables.h) fills the
// models with its callables; the window side shows them, natively a scripted fake.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app {

// "List_Tabl": the catalogue (`catalogueAlias`) and the fields of the code that has the
// focus (`fieldsAlias`, shown filtered to `fieldsOf(code)`); `act` runs the definition on
// the catalogue's current record: 'I' new, 'M' change, 'B' delete.
struct UserTablesList {
    std::string catalogueAlias, fieldsAlias;
    std::function<std::string(const std::string& code)> fileLabel;   // label 301
    std::function<void(char mode)> act;
};

// "New_Tabl": the code, the description and the buffer of fields (`bufferAlias`).
struct UserTableDefinition {
    char mode = 'I';                        // 'I' new, 'M' change
    std::string code;                       // 5 wide
    std::string oldCode;                    // the code the table had when 'M' began
    std::string description;                // 80 wide
    std::string bufferAlias;
    std::function<std::string(const std::string& code)> fileLabel;   // label 301 (PUTFILNAM)
    std::function<void(char mode, const std::string& code)> editField;   // 410 'I', 411 'M'
    std::function<void()> deleteField;                                // 412
    // "&Aceptar": checks and writes the table; false keeps the screen with what was entered.
    std::function<bool(const UserTableDefinition&)> save;
};

// "Actu_Tabl": one field of the buffer.
struct UserTableFieldForm {
    char mode = 'I';
    std::string name;                       // 10 wide
    std::string typeWord;                   // "Alfanumérico", "Numérico", "Fecha"
    int width = 10;
    std::function<bool(const std::string& name)> nameValid;   // unique, no leading digit (RPLTA2 asks it)
    std::function<bool(const UserTableFieldForm&)> save;       // RPLTA2; false keeps the form
};

// "Edit_Tabl": the rows of the table open under `alias`, one column per field.
struct UserTableRows {
    std::string title;                      // "Edición de Fichero:  " + file name
    std::string alias;
    std::vector<std::string> fields;
    std::function<void()> append;                                   // Insert, "&Nuevo"
    std::function<bool()> deleteRow;                                // Delete, "&Borrar"
    // A cell's value written on the current row under a record lock; false when refused.
    std::function<bool(int field, const rt::Value& value)> writeCell;
};

class UserTablesScreen {
public:
    virtual ~UserTablesScreen() = default;
    virtual void list(UserTablesList& list) = 0;
    virtual bool define(UserTableDefinition& table) = 0;   // true when saved
    virtual bool editField(UserTableFieldForm& field) = 0;
    virtual void editRows(UserTableRows& rows) = 0;
};

}  // namespace app
