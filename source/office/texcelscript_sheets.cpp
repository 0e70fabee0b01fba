// TExcelScript (texcelscript.h): sheets and books, positions and ranges, page set-up and
// printing, filters, subtotals, charts, protection, pivot tables, mail, searching and the
// command interpreter Eval.
#include <functional>
#include <string>

#include "runtime/expr/macro.h"
#include "runtime/lib/values.h"
#include "runtime/lib/codepage.h"
#include "source/office/texcelscript.h"
#include "source/office/toleauto.h"

namespace win {

namespace {
namespace texcelscript_sheets_local {

using namespace excel;

using rt::lib::text;
// Replaces nil only; false, zero and empty texts count as given.
Value or_(const Value& v, const Value& fallback) { return v.isNil() ? fallback : v; }
Value app(const Value& self) { return getData(self, X::oExcel); }
// Reads oBook at every call, so the helpers follow at once when TablaFteExt or another method puts
// a different book there.
Value book(const Value& self) { return getData(self, X::oBook); }
Value sheets(const Value& self) { return get(book(self), "Sheets"); }
// Excel takes either a position counted from 1 or a sheet name here, so every method that goes
// through this helper accepts both.
Value bookSheet(const Value& self, const Value& n) { return get(book(self), "Sheets", {n}); }

// --- sheets and books ---

Value mAddSheet(Frame& f) {
    get(sheets(f.self()), "Add");
    // Excel makes the added sheet the active one. It is stored so that later cell methods, which
    // work on oSheet, write to it.
    setData(f.self(), X::oSheet, get(app(f.self()), "ActiveSheet"));
    return Value();
}

Value mCopySheet(Frame& f) {
    // The sheet is passed as its own "before" position, so the copy lands just in front of the
    // original. oSheet still refers to the original, although Excel activates the copy.
    const Value sheet = getData(f.self(), X::oSheet);
    get(sheet, "Copy", {sheet});
    return Value();
}

Value mDelSheet(Frame& f) {
    get(bookSheet(f.self(), f.arg(1)), "Delete");
    // oSheet is not read again after a deletion, and Excel may ask the user to confirm it first.
    return Value();
}

// MoveSheet(n, nBefore, nAfter)
Value mMoveSheet(Frame& f) {
    const Value& self = f.self();
    // A nil position goes out as a left-out argument. Excel accepts one of the two, not both, and
    // moves the sheet to a new workbook when neither is given.
    const Value before = f.arg(2).isNil() ? Value() : bookSheet(self, f.arg(2));
    const Value after = f.arg(3).isNil() ? Value() : bookSheet(self, f.arg(3));
    get(bookSheet(self, f.arg(1)), "Move", {before, after});
    return Value();
}

Value mSetSheet(Frame& f) {
    const Value sheet = bookSheet(f.self(), f.arg(1));
    get(sheet, "Select");
    // Stored only after the Select has gone through, so that Excel's active sheet and the one the
    // cell methods use change together.
    setData(f.self(), X::oSheet, sheet);
    return Value();
}

Value mNameSheet(Frame& f) {
    put(bookSheet(f.self(), f.arg(1)), "Name", f.arg(2));
    return Value();
}

Value mCountSheets(Frame& f) {
    const Value n = get(sheets(f.self()), "Count");
    // The count is both stored and returned, so scripts can read nSheets later without another
    // automation call.
    setData(f.self(), X::nSheets, n);
    return n;
}

// The names of a collection's items (1 .. Count) into an array.
Value names(const Value& collection) {
    // Automation collections count from 1, hence the inclusive loop. An empty collection gives an
    // empty array, never nil, which lets callers use the result's items directly.
    const int64_t n = get(collection, "Count").asInt64();
    std::vector<Value> out;
    for (int64_t i = 1; i <= n; ++i) out.push_back(get(get(collection, "Item", {num(i)}), "Name"));
    return Value::array(std::move(out));
}

Value mHowSheet(Frame& f) {
    // Each call asks the application again and overwrites aSheets and nSheets, which otherwise go
    // stale when sheets are added, renamed or deleted.
    const Value list = names(sheets(f.self()));
    setData(f.self(), X::aSheets, list);
    setData(f.self(), X::nSheets, num(static_cast<int64_t>(list.arr()->items.size())));
    return list;
}

Value mHowBook(Frame& f) {
    // These are all the workbooks open in the application, not only the one this object made or
    // opened.
    const Value list = names(get(app(f.self()), "Workbooks"));
    setData(f.self(), X::aBooks, list);
    setData(f.self(), X::nBooks, num(static_cast<int64_t>(list.arr()->items.size())));
    return list;
}

// True when `name` is among the list's names (without regard to case or surrounding blanks).
bool among(const Value& list, const Value& name) {
    // The wanted name is normalised once, outside the loop; " hoja1 " finds "Hoja1".
    const std::string wanted = callFunction("UPPER", {callFunction("ALLTRIM", {name})}).str();
    for (const Value& v : list.arr()->items)
        if (callFunction("UPPER", {callFunction("ALLTRIM", {v})}).str() == wanted) return true;
    return false;
}

// HowSheet reads nothing from the frame but the object, so it can be given this one, whose first
// argument is the name sought. The call also refreshes aSheets and nSheets.
Value mSeekSheet(Frame& f) { return flag(among(mHowSheet(f), f.arg(1))); }
Value mSeekBook(Frame& f) { return flag(among(mHowBook(f), f.arg(1))); }

// --- positions and ranges ---

Value mSetPos(Frame& f) {
    get(range(f.self(), f.arg(1)), "Select");
    // After selecting a block such as B2:D5, Excel's active cell is its first cell, so oCell
    // becomes B2. Say, Get and the insert methods start from oCell, which is why it is read again
    // here.
    readActiveCell(f.self());
    return Value();
}

Value mGetCell(Frame& f) {
    // Picks up a cell the user or a macro has moved to since oCell was last read.
    readActiveCell(f.self());
    return getData(f.self(), X::oCell);
}

// Serves both InsertRow and InsertCol. A text argument is an address to move to first, using the
// same frame; with anything else the insertion happens at the stored cell.
template <bool Row>
Value mInsert(Frame& f) {
    if (f.arg(1).isString()) mSetPos(f);
    get(get(getData(f.self(), X::oCell), Row ? "EntireRow" : "EntireColumn"), "Insert");
    return Value();
}

// Duplicate(nRow = the active row): the row selected, copied and inserted above itself.
Value mDuplicate(Frame& f) {
    const Value& self = f.self();
    // The order of the three calls below matters: Insert puts in cells only because Copy has just
    // filled the clipboard with the row. Duplicating row 5 leaves the copy in row 5 and pushes the
    // original down to row 6.
    const Value row = f.arg(1).isNil() ? get(getData(self, X::oCell), "Row") : f.arg(1);
    get(sheetGet(self, "Rows", {row}), "Select");
    get(get(app(self), "Selection"), "Copy");
    get(get(app(self), "Selection"), "Insert");
    return Value();
}

// Only values and formulas are removed; the formatting of the range stays.
Value mClear(Frame& f) {
    get(range(f.self(), f.arg(1)), "ClearContents");
    return Value();
}

Value mCopy(Frame& f) {
    get(range(f.self(), f.arg(1)), "Copy");
    return Value();
}

Value mPaste(Frame& f) {
    // No destination is given, so Excel pastes at the current selection. Select the target with
    // SetPos after Copy and before this.
    sheetGet(f.self(), "Paste");
    return Value();
}

Value mPicture(Frame& f) {
    // Excel places an inserted picture at the active cell, so the optional address is selected
    // first.
    if (f.arg(2).isString()) {
        get(range(f.self(), f.arg(2)), "Select");
        readActiveCell(f.self());
    }
    get(sheetGet(f.self(), "Pictures"), "Insert", {f.arg(1)});
    return Value();
}

// AddPicture(cFile, nLeft = 1, nTop = 1, nWidth = 100, nHeight = 100): linked and embedded.
Value mAddPicture(Frame& f) {
    get(getData(f.self(), X::oShape), "AddPicture",
        {f.arg(1), flag(true), flag(true), or_(f.arg(2), num(1)), or_(f.arg(3), num(1)), or_(f.arg(4), num(100)),
         or_(f.arg(5), num(100))});
    return Value();
}

// The five arguments go through as they are; unlike AddPicture, this has no default position or
// size.
Value mAddShape(Frame& f) {
    get(getData(f.self(), X::oShape), "AddShape", {f.arg(1), f.arg(2), f.arg(3), f.arg(4), f.arg(5)});
    return Value();
}

// The argument is handed to Excel unchanged. Its Add expects a range object, not an address text,
// and puts the break above it.
Value mHPageBreaks(Frame& f) {
    get(sheetGet(f.self(), "HPageBreaks"), "Add", {f.arg(1)});
    return Value();
}

// Counts the rows or columns of the used range, which need not start at A1. With data in B3:D7 the
// answers are 5 rows and 3 columns, though the last used row is 7.
template <bool Rows>
Value mUsedCount(Frame& f) {
    return get(get(sheetGet(f.self(), "UsedRange"), Rows ? "Rows" : "Columns"), "Count");
}

// --- page set-up and printing ---

Value pageSetup(const Value& self) { return sheetGet(self, "PageSetup"); }

// One body for every page property that takes a single value; the property name is a template
// argument, so each message registers its own instance.
template <const char* Member>
Value mPageSetting(Frame& f) {
    put(pageSetup(f.self()), Member, f.arg(1));
    return Value();
}

// C++ does not accept a string literal as a template argument, so the names live in arrays that
// can be passed by address.
constexpr char kPrintArea[] = "PrintArea", kCenterH[] = "CenterHorizontally", kCenterV[] = "CenterVertically",
               kZoom[] = "Zoom", kPaperSize[] = "PaperSize", kTitleRows[] = "PrintTitleRows";

template <int Orientation>
Value mOrientation(Frame& f) {
    put(pageSetup(f.self()), "Orientation", num(Orientation));
    return Value();
}

// Headers / Footers (nWhere, cText): 1 centre, 2 left, 3 right, anything else nothing.
template <bool Header>
Value mHeaderFooter(Frame& f) {
    static const char* const kHeaders[] = {"CenterHeader", "LeftHeader", "RightHeader"};
    static const char* const kFooters[] = {"CenterFooter", "LeftFooter", "RightFooter"};
    const int64_t where = f.arg(1).asInt64();
    // Position 2 reads entry 1, LeftHeader or LeftFooter. The range test keeps the index inside
    // the three-entry tables.
    if (where >= 1 && where <= 3) put(pageSetup(f.self()), (Header ? kHeaders : kFooters)[where - 1], f.arg(2));
    return Value();
}

// Margins(nWhich, nValue): 0 all six, 1..6 right, top, left, bottom, footer, header.
Value mMargins(Frame& f) {
    // The order of the table is the numbering scripts use: 3 is the left margin. Numbers outside 0
    // to 6 match nothing, and no margin is written.
    static const char* const kMargins[] = {"RightMargin", "TopMargin", "LeftMargin", "BottomMargin", "FooterMargin", "HeaderMargin"};
    const int64_t which = f.arg(1).asInt64();
    const Value setup = pageSetup(f.self());
    for (int64_t i = 1; i <= 6; ++i)
        if (which == 0 || which == i) put(setup, kMargins[i - 1], f.arg(2));
    return Value();
}

Value mPrint(Frame& f) {
    // With no arguments Excel prints one copy of the whole sheet, or of its print area when one is
    // set.
    sheetGet(f.self(), "PrintOut");
    return Value();
}

Value mWebPagePreview(Frame& f) {
    get(book(f.self()), "WebPagePreview");
    return Value();
}

Value mDialogs(Frame& f) {
    get(get(app(f.self()), "Dialogs", {f.arg(1)}), "Show");
    // Show waits for the user, so the script continues only after the dialog is closed.
    return Value();
}

// --- filters, subtotals, charts ---

Value mAutoFilter(Frame& f) {
    get(range(f.self(), f.arg(1)), "AutoFilter", {f.arg(2), f.arg(3)});
    return Value();
}

// Subtotal(cRange, nGroupBy, nFunction, aColumns)
Value mSubtotal(Frame& f) {
    static const int64_t kFunctions[] = {-4157, -4106, -4112, -4155, -4156};
    const int64_t n = f.arg(3).asInt64();
    // A number from 1 to 5 picks an entry, so 3 gives -4112; anything else falls back to the first
    // one instead of failing.
    const int64_t function = n >= 1 && n <= 5 ? kFunctions[n - 1] : -4157;
    get(range(f.self(), f.arg(1)), "Subtotal", {f.arg(2), num(function), f.arg(4)});
    return Value();
}

// Chart(cRange, cTitle = "Grafica", nType, nDepth = 20, nGap = 20)
Value mChart(Frame& f) {
    const Value& self = f.self();
    get(range(self, f.arg(1)), "Select");
    // Excel builds a new chart from the current selection, which is why the range is selected
    // first.
    const Value chart = get(get(book(self), "Charts"), "Add");
    if (!f.arg(3).isNil()) put(chart, "ChartType", f.arg(3));
    // The ChartTitle object is available only once HasTitle is true, so this has to come before
    // the text is set.
    put(chart, "HasTitle", flag(true));
    put(get(chart, "ChartTitle"), "Text", or_(f.arg(2), text("Grafica")));
    put(chart, "DepthPercent", or_(f.arg(4), num(20)));
    put(chart, "GapDepth", or_(f.arg(5), num(20)));
    return chart;
}

// --- protection ---

void protectBook(const Value& self, const Value& password) { get(book(self), "Protect", {password, flag(true), flag(true)}); }
void protectSheet(const Value& self, const Value& password) {
    // The four flags cover drawing objects, contents, scenarios and user-interface-only. The last
    // one keeps the sheet open to changes made through automation, so this class can still write
    // to it; Excel does not save that setting with the file.
    sheetGet(self, "Protect", {password, flag(true), flag(true), flag(true), flag(true)});
}

Value mProtectBook(Frame& f) {
    protectBook(f.self(), f.arg(1));
    return Value();
}
Value mProtectSheet(Frame& f) {
    protectSheet(f.self(), f.arg(1));
    return Value();
}
Value mUnProtectBook(Frame& f) {
    get(book(f.self()), "Unprotect", {f.arg(1)});
    return Value();
}
Value mUnProtectSheet(Frame& f) {
    sheetGet(f.self(), "Unprotect", {f.arg(1)});
    return Value();
}
Value mProtect(Frame& f) {
    // Book and sheet get the same password, so UnProtect can undo both with a single argument.
    protectBook(f.self(), f.arg(1));
    protectSheet(f.self(), f.arg(1));
    return Value();
}
Value mUnProtect(Frame& f) {
    // Both calls read the password from the same frame. Only the sheet in oSheet is unprotected,
    // not every sheet of the book.
    mUnProtectBook(f);
    return mUnProtectSheet(f);
}

// --- pivot tables ---

Value mTablaDinamica(Frame& f) {
    const Value& self = f.self();
    // Without a running application there is no sheet to ask, so the method answers false instead
    // of a pivot object.
    if (!getData(self, X::lExcel).asLogical()) return flag(false);
    // The nil in third place goes out as a left-out argument, which leaves the destination to
    // Excel.
    const Value pivot = sheetGet(self, "PivotTableWizard", {num(1), range(self, f.arg(1)), Value(), text("MiTablaDinamica")});
    setData(self, X::oPivot, pivot);
    return pivot;
}

// Puts a field into one area of the table: 1 row, 2 column, 3 page, 4 data, as registered below.
// It works on oPivot, so TablaDinamica or TablaFteExt must have run first.
template <int Orientation>
Value mPivotField(Frame& f) {
    put(get(getData(f.self(), X::oPivot), "PivotFields", {f.arg(1)}), "Orientation", num(Orientation));
    return Value();
}

Value mSetFormatTD(Frame& f) {
    get(getData(f.self(), X::oPivot), "Format", {f.arg(1)});
    return Value();
}

// TablaFteExt(cConnection, cCommand): a new book with a pivot table over an outside source.
Value mTablaFteExt(Frame& f) {
    const Value& self = f.self();
    get(get(app(self), "Workbooks"), "Add");
    // From here on the object works on the new book: every later method uses it, and End closes
    // this one, not the book that was there before. The sheet must be stored before the pivot
    // table is made, because range() looks up "A2" through oSheet.
    setData(self, X::oBook, get(app(self), "ActiveWorkbook"));
    setData(self, X::oSheet, get(app(self), "ActiveSheet"));
    const Value cache = get(get(book(self), "PivotCaches"), "Add", {num(2)});
    // The prefix tells Excel which kind of connection follows, so callers pass the connection text
    // without it.
    put(cache, "Connection", Value::string("OLEDB;" + f.arg(1).str()));
    put(cache, "CommandText", f.arg(2));
    const Value pivot = get(cache, "CreatePivotTable", {range(self, text("A2")), text("PivotTable")});
    setData(self, X::oPivot, pivot);
    return pivot;
}

// --- mail ---

bool noRecipient(const Value& to) { return !to.isString() || callFunction("EMPTY", {to}).asLogical(); }

Value mSendMail(Frame& f) {
    // With no recipient nothing is sent, and the caller gets nil with no message, the same answer
    // as after a sending.
    if (noRecipient(f.arg(1))) return Value();
    get(book(f.self()), "SendMail", {f.arg(1), or_(f.arg(2), text("TExcel Mailer Class")), or_(f.arg(3), flag(true))});
    return Value();
}

Value mSendeMail(Frame& f) {
    // The three optional arguments have no defaults here, unlike SendMail; nil ones go out as left
    // out and Excel decides.
    if (noRecipient(f.arg(1))) return Value();
    get(book(f.self()), "SendForReview", {f.arg(1), f.arg(2), f.arg(3), f.arg(4)});
    return Value();
}

Value mMailSystem(Frame& f) { return get(app(f.self()), "MailSystem"); }

// --- searching ---

// The searches a Find may make before it gives up on cells that do not match.
constexpr int kMaxFindSteps = 10000;

// True when the found cell's text is the text (or holds it, for a partial match).
bool matches(const Value& found, const Value& what, bool part) {
    // The comparison uses the cell's value, not its displayed text: 12.75 shown as 13 is compared
    // as 12.75. Both sides are trimmed and in upper case, so "total" matches a cell holding "Total
    // 2020" when part is true, but not otherwise.
    const Value v = get(found, "Value");
    const std::string have = callFunction("UPPER", {callFunction("ALLTRIM", {callFunction("CVALTOCHAR", {v})})}).str();
    const std::string want = callFunction("UPPER", {callFunction("ALLTRIM", {what})}).str();
    return part ? have.find(want) != std::string::npos : have == want;
}

// FindNext() -> the next cell; one lying before the previous (the search wrapped) is not
// found: the previous cell is selected again and oFind cleared.
bool findNext(const Value& self) {
    const Value previous = getData(self, X::oFind);
    if (!ole::dispatchOf(previous)) return false;
    const Value next = get(sheetGet(self, "Cells"), "FindNext", {previous});
    // Row 0 stands for "no cell returned"; real rows start at 1. It also spares the column call.
    const int64_t row = ole::dispatchOf(next) ? get(next, "Row").asInt64() : 0;
    const int64_t col = row ? get(next, "Column").asInt64() : 0;
    const int64_t prevRow = get(previous, "Row").asInt64(), prevCol = get(previous, "Column").asInt64();
    // Excel's search goes round without end, so a position not beyond the previous one means it
    // has wrapped. After row 7, column 2, a hit at (7,5) is accepted, while (3,4) or (7,2) again
    // ends the search. A single matching cell therefore ends on the second step.
    if (!row || row < prevRow || (row == prevRow && col <= prevCol)) {
        get(previous, "Activate");
        // With oFind cleared, the next FindNext answers false at once, and a Find with lNext
        // starts a new search. oCell is not changed here.
        setData(self, X::oFind, Value());
        return false;
    }
    get(next, "Activate");
    setData(self, X::oFind, next);
    setData(self, X::oCell, next);
    return true;
}

// Find(cText, lNext, lPart) -> true when a matching cell was found and made active.
bool find(const Value& self, const Value& what, bool next, bool part) {
    // Continuing repeats Excel's last search, so the text and the part flag given now are not
    // used. Without a cell from an earlier search, the call falls through to a fresh one.
    if (next && ole::dispatchOf(getData(self, X::oFind))) return findNext(self);
    get(getData(self, X::oCell), "Activate");
    const Value cells = sheetGet(self, "Cells");
    // oCell has just been activated, so the search starts after it; Excel looks at that starting
    // cell last.
    const Value after = get(app(self), "ActiveCell");
    // Only the text and the start are passed. Excel keeps its other search settings from the last
    // use, including the Find dialog, so a hit may be partial when a whole match was wanted; the
    // loop below filters those out.
    const Value found = get(cells, "Find", {what, after});
    if (!ole::dispatchOf(found)) return false;
    get(found, "Activate");
    setData(self, X::oFind, found);
    setData(self, X::oCell, found);
    // findNext replaces oFind, so every pass tests the new cell. The loop ends at a match, when
    // the search wraps, or at the step limit.
    for (int step = 0; !matches(getData(self, X::oFind), what, part); ++step)
        if (step == kMaxFindSteps || !findNext(self)) return false;
    return true;
}

Value mFindNext(Frame& f) { return flag(findNext(f.self())); }
Value mFind(Frame& f) { return flag(find(f.self(), f.arg(1), f.arg(2).asLogical(), f.arg(3).asLogical())); }

// Replace(cText, cNew, lNext, lPart, lAll, lWhole, cFormat): each found cell (all of them with
// lAll) gets the format and the new text; ends when the search comes back to a replaced cell.
Value mReplace(Frame& f) {
    const Value& self = f.self();
    const Value what = f.arg(1), with = f.arg(2);
    const bool all = f.arg(5).asLogical(), whole = f.arg(6).asLogical();
    if (!find(self, what, f.arg(3).asLogical(), f.arg(4).asLogical())) return flag(false);
    for (int step = 0; step < kMaxFindSteps; ++step) {
        const Value found = getData(self, X::oFind);
        if (!f.arg(7).isNil()) put(found, "NumberFormat", f.arg(7));
        // With lWhole the new text takes the place of the entire value. Otherwise only the found
        // part changes: replacing "2020" by "2021" turns "Total 2020" into "Total 2021". The value
        // is turned into text first, so numeric cells can be handled too.
        put(found, "Value", whole ? with : callFunction("STRTRAN", {callFunction("CVALTOCHAR", {get(found, "Value")}), what, with}));
        // Testing lAll first matters: a single replacement leaves oFind on the replaced cell, so a
        // following call with lNext can go on from there.
        if (!all || !findNext(self)) break;
    }
    return flag(true);
}

// --- the command interpreter ---

// Eval(cCommand, lOem, uParam): "*", "/", "#" comment; "!" an expression with oThis and
// uParam; anything else a message to the object. Answers the object.
Value mEval(Frame& f) {
    const Value& self = f.self();
    std::string command = f.arg(1).str();
    // The conversion comes before the trim and the tests on the first character, so they all see
    // the text in its final code page.
    if (f.arg(2).asLogical()) command = rt::codepage::oemToAnsi(command);
    command = callFunction("ALLTRIM", {Value::string(command)}).str();
    // Blank lines and comments do nothing and still answer the object, so a script file can be fed
    // in line by line.
    if (command.empty() || command[0] == '*' || command[0] == '/' || command[0] == '#') return self;
    // The command becomes the source of a block. "!uParam + 1" gives {|oThis, uParam| uParam + 1},
    // and "SetPos('B2')" gives {|oThis, uParam| oThis:SetPos('B2')}.
    const std::string source =
        command[0] == '!' ? "{|oThis, uParam| " + command.substr(1) + "}" : "{|oThis, uParam| oThis:" + command + "}";
    const Value block = rt::evalText(source);
    // The value of the command is dropped. A message the class does not know ends in its handler
    // for unknown messages, which informs the user.
    rt::runtime().evalBlock(block, {self, f.arg(3)});
    return self;
}

}  // namespace texcelscript_sheets_local
}  // namespace

namespace excel {

// Some messages share one body, such as nRows and nRowsCount, and others differ only in a template
// argument. The numbers given to mOrientation and mPivotField go straight to Excel, so they must
// stay the values it defines.
void registerSheetMethods(rt::ClassBuilder& b) {
    using namespace texcelscript_sheets_local;
    b.method("AddSheet", mAddSheet).method("CopySheet", mCopySheet).method("DelSheet", mDelSheet);
    b.method("MoveSheet", mMoveSheet).method("SetSheet", mSetSheet).method("NameSheet", mNameSheet);
    b.method("CountSheets", mCountSheets).method("HowSheet", mHowSheet).method("SeekSheet", mSeekSheet);
    b.method("HowBook", mHowBook).method("SeekBook", mSeekBook);
    b.method("SetPos", mSetPos).method("GetCell", mGetCell).method("InsertRow", mInsert<true>);
    b.method("InsertCol", mInsert<false>).method("Duplicate", mDuplicate).method("Clear", mClear);
    b.method("Copy", mCopy).method("Paste", mPaste).method("Picture", mPicture).method("AddPicture", mAddPicture);
    b.method("AddShape", mAddShape).method("HPageBreaks", mHPageBreaks);
    b.method("nRows", mUsedCount<true>).method("nCols", mUsedCount<false>);
    b.method("nRowsCount", mUsedCount<true>).method("nColsCount", mUsedCount<false>);
    b.method("SetPrintArea", mPageSetting<kPrintArea>).method("lCenterH", mPageSetting<kCenterH>);
    b.method("lCenterV", mPageSetting<kCenterV>).method("Zoom", mPageSetting<kZoom>);
    b.method("SetPage", mPageSetting<kPaperSize>).method("TitleRows", mPageSetting<kTitleRows>);
    b.method("SetLandScape", mOrientation<2>).method("SetPortrait", mOrientation<1>);
    b.method("Headers", mHeaderFooter<true>).method("Footers", mHeaderFooter<false>).method("Margins", mMargins);
    b.method("Print", mPrint).method("WebPagePreview", mWebPagePreview).method("Dialogs", mDialogs);
    b.method("AutoFilter", mAutoFilter).method("Subtotal", mSubtotal).method("Chart", mChart);
    b.method("ProtectBook", mProtectBook).method("ProtectSheet", mProtectSheet).method("UnProtectBook", mUnProtectBook);
    b.method("UnProtectSheet", mUnProtectSheet).method("Protect", mProtect).method("UnProtect", mUnProtect);
    b.method("TablaDinamica", mTablaDinamica).method("SetRowTD", mPivotField<1>).method("SetColumnTD", mPivotField<2>);
    b.method("SetPageTD", mPivotField<3>).method("SetDataTD", mPivotField<4>).method("SetFormatTD", mSetFormatTD);
    b.method("TablaFteExt", mTablaFteExt);
    b.method("SendMail", mSendMail).method("SendeMail", mSendeMail).method("MailSystem", mMailSystem);
    b.method("Find", mFind).method("FindNext", mFindNext).method("Replace", mReplace).method("Eval", mEval);
}

}  // namespace excel

}  // namespace win
