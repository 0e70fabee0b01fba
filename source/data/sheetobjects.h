// The spreadsheet application's object tree (officeauto.h), shared by its files: the
// application with its books (sheetapp.cpp), sheets (sheetsheet.cpp), ranges and their font,
// fill and borders (sheetrange.cpp). Not for use outside them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "source/data/officeauto.h"
#include "source/data/workbook.h"

namespace office::sheet {

struct Application;

// Where a range lies: the book and one of its sheets (by pointer, checked before use: a sheet
// deleted meanwhile makes the call fail) and the cells.
struct Place {
    std::shared_ptr<Workbook> book;
    Sheet* sheet = nullptr;
    Rect cells;
    bool alive() const;
    std::string sheetPath() const { return book->name + "!" + sheet->name; }
};

// What the application keeps between calls.
struct Application {
    std::vector<std::shared_ptr<Workbook>> books;
    int activeBook = -1;
    bool visible = false, screenUpdating = true, displayAlerts = true, quit = false;
    int windowState = -4143;   // normal
    int bookCounter = 0;
    std::string userName;   // UserName: who signs the comments added
    // Per sheet: the selection and the active cell.
    std::map<const Sheet*, Rect> selection;
    std::map<const Sheet*, std::pair<int, int>> activeCell;
    // The cells last copied (Range.Copy), for Insert and Paste.
    std::vector<std::vector<Cell>> copied;
    std::string copiedText;
    // Find's criteria, for FindNext.
    std::string findWhat;
    bool findWhole = false;

    Workbook* book() { return activeBook >= 0 && activeBook < static_cast<int>(books.size()) ? books[activeBook].get() : nullptr; }
    std::shared_ptr<Workbook> bookShared() { return book() ? books[activeBook] : nullptr; }
    Sheet* sheet() {
        Workbook* b = book();
        return b && b->activeSheet < static_cast<int>(b->sheets.size()) ? b->sheets[b->activeSheet].get() : nullptr;
    }
    std::pair<int, int> active(const Sheet* s) {
        auto it = activeCell.find(s);
        return it == activeCell.end() ? std::pair{1, 1} : it->second;
    }
    std::shared_ptr<Workbook> newBook(const std::string& name);
};

using AppPtr = std::shared_ptr<Application>;

// Objects answering anything: gets give a child object named after the member unless a
// value was put under that name; methods give a child too. Charts, pivot tables, dialogs,
// shapes and the like: the log keeps what they were told.
std::shared_ptr<AutoObject> makeGeneric(std::shared_ptr<Session> s, std::string path);

std::shared_ptr<AutoObject> makeBook(std::shared_ptr<Session> s, AppPtr app, std::shared_ptr<Workbook> book);
std::shared_ptr<AutoObject> makeSheet(std::shared_ptr<Session> s, AppPtr app, std::shared_ptr<Workbook> book, Sheet* sheet);
std::shared_ptr<AutoObject> makeRange(std::shared_ptr<Session> s, AppPtr app, Place place);

// The range object a member of an application, sheet or range answers for "Range", "Cells",
// "Rows", "Columns" with these arguments, relative to `within` (a sheet's whole area for a
// sheet); fails for bad addresses.
CallResult rangeMember(const std::shared_ptr<Session>& s, const AppPtr& app, const Place& within,
                       const std::string& member, std::vector<AutoValue>& args);

// Pastes at (row, col): the cells last copied when the clipboard still holds their text, else
// the clipboard's text split into rows (CR LF or LF) and cells (tabs), numbers as numbers; a
// clipboard holding a picture and no text gives a picture with its corner on the cell.
void paste(Application& app, const Session& session, Sheet& sheet, int row, int col);

// Range.CopyFromRecordset(Data, MaxRows, MaxColumns) at (row, col) (sheetrecordset.cpp): the
// rows of any recordset object, from its current record on, read through its own members.
CallResult copyFromRecordset(Sheet& sheet, int row, int col, const std::vector<AutoValue>& args);

// A value for a cell from an automation value, and back.
CellValue cellValueOf(const AutoValue& v);
AutoValue autoValueOf(const CellValue& v);

// A value stored by a put on a generic object, or the child object a get answers.
inline bool isSheetMember(const std::string& m) { return m == "RANGE" || m == "CELLS" || m == "ROWS" || m == "COLUMNS"; }

}  // namespace office::sheet
