// The older character-mode list editor's callbacks: what they share. The editor calls them by
// name, built from its three-letter tag (`APL`): DET + tag draws a row at the current line
// `CONTLIN` from the margin `MARGEN`, DEF/ASG + tag fill the edit copies "X" + field name
// (blank, or from the current row), GET + tag edits them, RPL + tag writes them back, ELI + tag
// deletes the row, SEL + tag picks it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace app::reports {

// One field of a family: its name and the column where DET draws it (from the margin), and
// how many characters it draws (0: all).
struct ListField {
    const char* name;
    int column;
    int width = 0;
};

// @ row, col SAY value (the character screen).
void sayAt(int row, int col, const rt::Value& value);
// The editor's current line and margin.
int currentLine();
int leftMargin();

// The edit copy of a field: "X" + name.
std::string editCopyName(std::string_view field);
// Edit copies from the current row, or blank of each field's width.
void copyIn(std::initializer_list<const char*> fields);
void blankCopies(std::initializer_list<const char*> fields);
// The edit copies written to the current row (a new row when LREG is -1), under a record lock
// with bounded retries; false when the row could not be had (nothing written).
bool writeBack(std::initializer_list<const char*> fields);
// Deletes the current row; with `pack` the table is packed when it is open exclusively, the
// position kept on the row that took its place (a shared table keeps the row deleted).
bool deleteRow(bool pack);
// DET: the fields drawn on the current line.
void drawRow(std::initializer_list<ListField> fields);
// Edits the given variables with gets on the current line and reads them; false on Esc.
struct EditSpec {
    const char* variable;
    int column;
    const char* picture = nullptr;
    bool required = false;
};
bool editLine(std::initializer_list<EditSpec> gets);

// INSTOGGLE: the current record in or out of the selection list (II_LISTASI); true when now in.
bool toggleCurrentListed();

void registerListEditorFunctions();
void registerListControlFunctions();
void registerCharacterReportFunctions();
void registerCharacterUtilityFunctions();
void registerTextBrowseFunctions();

}  // namespace app::reports
