// The extended browse's export to a spreadsheet application over automation: ToExcel (the
// Windows spreadsheet, "Excel.Application") and ToCalc (the office suite, reached through
// "com.sun.star.ServiceManager"); the spreadsheet language settings they share with the
// browse's cell texts; CLP2XLNUMPIC and MAKECOLALPHABET.
//
// The applications are TOleAuto objects made by name: their members are called by sending
// their names (TOleAuto turns an unknown message into an automation call, "_" + name a put).
// A recordset source's rows go to the spreadsheet as the recordset object itself, passed to
// the range's CopyFromRecordset; picture cells go as bitmaps through the clipboard.
// Where the run-time has no TOleAuto (POSIX builds) both applications count as missing.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/lib/dates.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/strings.h"
#include "runtime/library.h"
#include "runtime/lib/values.h"
#include "runtime/ops.h"
#include "runtime/selector.h"
#include "runtime/settings.h"
#include "source/data/guarded.h"
#include "source/data/sourcesel.h"
#include "source/data/xbrw.h"
#include "source/data/xbrwsel.h"
#include "source/data/xbrw_export.h"
#include "source/data/xbrw_sources.h"
#include "runtime/lib/valuetext.h"
#include "runtime/lib/trim.h"

namespace data::xbrw {

namespace {

using rt::lib::text;
using rt::lib::num;
using rt::lib::call;


const rt::Selector kNew("New"), kGetActiveObject("GetActiveObject"), kGoTop("GoTop"), kSkip("Skip"), kKeyCount("KeyCount"),
    kBookMark("BookMark"), kVisibleCols("GetVisibleCols"), kCopy("Copy"), kSetText("SetText"), kEnd("End"), kSetMsg("SetMsg"),
    kOWnd("oWnd"), kOMsgBar("oMsgBar"), kLExcelCellWise("lExcelCellWise");

constexpr int64_t kRecordsetSource = 4;   // nDataType of a browse over a recordset

// The running application of a ProgID, else a new one; nil when neither can be had.
Value application(const char* progId) {
    Value app;
    // Absent: automation is the window library's; without it there is no office to drive.
    if (bareObjectIfRegistered("TOleAuto").isNil()) return app;
    if (succeeds([&] { app = kGetActiveObject(bareObjectIfRegistered("TOleAuto"), {text(progId)}); })) return app;
    if (succeeds([&] { app = kNew(bareObjectIfRegistered("TOleAuto"), {text(progId)}); })) return app;
    return Value();
}

// The export switches of the browse family: the language settings, read once, and the
// applications found missing. One holder for the process, as the class data of the family.
struct ExportState {
    bool read = false;
    SpreadsheetLanguage language;
    bool excelMissing = false, calcMissing = false;
    bool calcRunning = false;   // while ToCalc runs, cell texts leave the spreadsheet alone
};
ExportState& state() {
    static ExportState s;
    return s;
}

void readLanguage() {
    ExportState& s = state();
    if (s.read || s.calcRunning) return;
    s.read = true;
    int id = 0;
    const Value app = s.excelMissing ? Value() : application("Excel.Application");
    if (!app.isNil()) succeeds([&] { id = static_cast<int>(ole(ole(app, "LanguageSettings"), "LanguageID", {num(2)}).asInt64()); });
    s.language = spreadsheetLanguage(id);
}

// --- a column's text for the spreadsheet ---

// The column's value from whatever it reads (a value block, an array column, a field):
// pictures, files and negative edit types give nothing, dates "YYYY-MM-DD", logicals the
// language's words, the rest its trimmed text with line breaks as " ; " and tabs as blanks.
std::string cellText(const Value& col) {
    const std::string type = dget(col, xsel::cDataType).str();
    if (type == "P" || type == "F" || nget(col, xsel::nEditType) < 0) return "";
    const Value v = dget(col, xsel::Value);
    if (v.isDate()) {
        const std::string s = rt::lib::dateKey(v.julian());
        return s.size() == 8 && s != "        " ? s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) : "";
    }
    if (v.isLogical()) return v.asLogical() ? state().language.trueWord : state().language.falseWord;
    if (v.isNil()) return "";
    std::string t = rt::lib::trimmed(rt::lib::valueAsChar(v));
    for (char& c : t)
        if (c == '\t') c = ' ';
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        if (t[i] == '\r' || t[i] == '\n') out += " ; ";
        else out += t[i];
    }
    return out;
}

std::string rowText(const std::vector<Value>& cols) {
    std::string out;
    for (const Value& c : cols) out += cellText(c) + "\t";
    return out;
}

// --- what both exports share ---

struct Export {
    Value brw;
    std::vector<Value> cols;
    Value progress;      // block (done, total) -> false stops; nil: the message bar
    std::string label;   // "To Excel : " / "To Calc  : "
    int64_t total = 0;
    Value savedPosition;
};

// The columns to export (given, else the visible ones); false when there is nothing to do.
bool prepare(Export& e, const Value& brw, const Value& given) {
    e.brw = brw;
    const Value cols = given.isArray() ? given : kVisibleCols(brw);
    if (cols.isArray()) e.cols = cols.arr()->items;
    e.total = kKeyCount(brw).asInt64();
    return !e.cols.empty() && e.total > 0;
}

// Reports progress every Max(1, Min(100, Int(total / 100))) rows: the block given (a false
// answer stops), else "<label>" + done + "/" + total on the window's message bar when it has
// one. False when stopped.
bool reportProgress(const Export& e, int64_t done) {
    if (e.progress.isBlock()) {
        const Value go = rt::runtime().evalBlock(e.progress, {num(done), num(e.total)});
        return !go.isLogical() || go.asLogical();
    }
    const Value wnd = kOWnd.sendIf(e.brw);
    const Value bar = kOMsgBar.sendIf(wnd);
    if (bar.isObject()) kSetMsg(bar, {text(e.label + std::to_string(done) + "/" + std::to_string(e.total))});
    return true;
}

// Walks the rows from the top, `row` told each one's number (1 = first), with the progress
// reported every Max(1, Min(100, Int(total / 100))) rows; false when the progress stopped it.
template <typename Row>
bool walkRows(Export& e, Row row) {
    const int64_t every = std::max<int64_t>(1, std::min<int64_t>(100, e.total / 100));
    int64_t done = 0;
    kGoTop(e.brw);
    while (done < e.total) {
        row(++done);
        if (done % every == 0 && !reportProgress(e, done)) return false;
        if (done < e.total && kSkip(e.brw, {num(1)}).asInt64() != 1) break;
    }
    return true;
}

// The rows' texts handed to `flush` in batches of about 16,000 characters with the number of
// the batch's first row; false when the progress stopped it.
template <typename Flush>
bool gatherRows(Export& e, int firstRow, Flush flush) {
    std::string batch;
    int batchRow = firstRow;
    const bool walked = walkRows(e, [&](int64_t done) {
        batch += rowText(e.cols) + "\r\n";
        if (batch.size() <= 16000) return;
        flush(batch, batchRow);
        batchRow = firstRow + static_cast<int>(done);
        batch.clear();
    });
    if (!walked) return false;
    if (!batch.empty()) flush(batch, batchRow);
    return true;
}

// Cell by cell (lExcelCellWise): each column writes its own cell from row 2 down; dates that
// are empty or before 1900 as text, the rest as values; picture and file columns paste their
// picture there.
bool writeCells(Export& e, const Value& sheet) {
    return walkRows(e, [&](int64_t done) {
        for (size_t c = 0; c < e.cols.size(); ++c) {
            const Value& col = e.cols[c];
            const std::string type = dget(col, xsel::cDataType).str();
            if (type == "P" || type == "F") pasteCellPicture(sheet, e.brw, col, 1 + done, static_cast<int64_t>(c) + 1);
            if (type == "P" || type == "F" || nget(col, xsel::nEditType) < 0) continue;
            Value v = dget(col, xsel::Value);
            if (v.isDate()) {
                const std::string d = rt::lib::dateKey(v.julian());
                if (d.find_first_not_of(' ') == std::string::npos) v = text("");
                else if (d.substr(0, 4) < "1900") v = text(rt::dateText(v.julian()));
            }
            olePut(ole(sheet, "Cells", {num(1 + done), num(static_cast<int64_t>(c) + 1)}), "Value", v);
        }
    });
}

void putClipboard(const std::string& t) {
    // Absent: the clipboard object is the window library's; absent where the data layer runs alone.
    const Value made = bareObjectIfRegistered("TClipboard");
    if (made.isNil()) return;
    Value clip = kNew(made);
    kSetText(clip, {text(t)});
    kEnd.sendIf(clip);
}

int64_t alignOf(const Value& col) { return nget(col, xsel::nDataStrAlign); }
std::string typeOf(const Value& col) { return dget(col, xsel::cDataType).str(); }

// A browse over a recordset whose fields are as many as the columns exported: its rows go to
// the sheet straight from the recordset.
bool copiesRecordset(const Export& e) {
    const Value rs = dget(e.brw, srcsel::oRs);
    return nget(e.brw, xsel::nDataType) == kRecordsetSource && rs.isObject() &&
           srcsel::Count(srcsel::Fields(rs)).asInt64() == static_cast<int64_t>(e.cols.size());
}

// --- ToExcel ---

Value toCalc(Frame& f);

Value toExcel(Frame& f) {
    ExportState& s = state();
    const Value& brw = f.self();
    if (s.excelMissing) {
        if (s.calcMissing) return Value();
        std::vector<Value> args{f.arg(1), f.arg(2), Value(), Value(), f.arg(3)};
        return xsel::ToCalc(brw, args);
    }
    Export e;
    if (!prepare(e, brw, f.arg(3))) return Value();
    const Value app = application("Excel.Application");
    if (app.isNil()) {
        s.excelMissing = true;
        if (!s.calcMissing) return xsel::ToCalc(brw, {f.arg(1), f.arg(2), Value(), Value(), f.arg(3)});
        call("MSGINFO", {text("Excel not installed")});
        return Value();
    }
    readLanguage();
    e.progress = f.arg(1);
    e.label = "To Excel : ";
    e.savedPosition = kBookMark(brw);
    olePut(app, "ScreenUpdating", Value::logical(false));
    const Value book = ole(ole(app, "Workbooks"), "Add");
    const Value sheet = ole(book, "ActiveSheet");
    const bool array = (nget(brw, xsel::nDataType) & 2) != 0;
    const int ncols = static_cast<int>(e.cols.size());
    // 1. Headers and column formats (number formats not for arrays); picture, file and memo
    // columns as wide as in the browse, the data rows then as high as the browse's rows.
    bool tallRows = false;
    for (int i = 1; i <= ncols; ++i) {
        const Value& col = e.cols[static_cast<size_t>(i - 1)];
        olePut(ole(sheet, "Cells", {num(1), num(i)}), "Value", dget(col, xsel::cHeader));
        const std::string type = typeOf(col), picture = dget(col, xsel::cEditPicture).str();
        const bool sized = type == "P" || type == "F" || type == "M";
        if (array && !sized) continue;
        const Value column = ole(sheet, "Columns", {num(i)});
        if (sized) {
            olePut(column, "ColumnWidth", Value::number(static_cast<double>(nget(col, xsel::nWidth)) / 7.5, 2));
            if (type == "M") olePut(column, "WrapText", Value::logical(true));
            tallRows = true;
        }
        if (array) continue;
        if (type == "N") {
            olePut(column, "NumberFormat", text(numberFormatOfPicture(picture, s.language.englishNumbers, numberFormat().thousands)));
            olePut(column, "HorizontalAlignment", num(-4152));
        } else if (type == "D" && s.language.englishNumbers) {
            const std::string format = picture.empty() || picture[0] == '@' ? rt::lib::textSetting(rt::setnum::DateFormat) : picture;
            olePut(column, "NumberFormat", text(rt::lib::lowerCased(format)));
            olePut(column, "HorizontalAlignment", num(-4152));
        } else if (type != "L" && type != "P" && type != "F" && type != "M" && type != "D") {
            olePut(column, "NumberFormat", text("@"));
            if (alignOf(col) == 2) olePut(column, "HorizontalAlignment", num(-4108));
            else if (alignOf(col) == 3) olePut(column, "HorizontalAlignment", num(-4152));
        }
    }
    const Value rowHeight = dget(brw, xsel::nRowHeight);
    if (tallRows && rowHeight.isNumber())
        olePut(ole(sheet, "Rows", {text("2:" + std::to_string(1 + e.total))}), "RowHeight", rowHeight);
    const std::string lastLetter = columnLettersOf(ncols);
    const Value header = ole(sheet, "Range", {text("A1:" + lastLetter + "1")});
    const Value headerEdge = ole(header, "Borders", {num(9)});
    olePut(headerEdge, "LineStyle", num(1));
    olePut(headerEdge, "Weight", num(-4138));
    // 2. Rows: the selection's copy at A2; a recordset's rows copied from it at A2; the rows
    // cell by cell, or pasted through the clipboard in batches.
    const Value selected = dget(brw, xsel::aSelected);
    const bool severalSelected = selected.isArray() && selected.arr()->items.size() > 1;
    int lastRow = 1 + static_cast<int>(e.total);
    if (severalSelected) {
        putClipboard(kCopy.sendIf(brw).str());
        ole(ole(sheet, "Range", {text("A2")}), "Select");
        ole(sheet, "Paste");
        lastRow = 1 + static_cast<int>(selected.arr()->items.size());
    } else if (copiesRecordset(e)) {
        kGoTop(brw);
        const Value copied = ole(ole(sheet, "Range", {text("A2")}), "CopyFromRecordset", {dget(brw, srcsel::oRs)});
        if (copied.isNumber()) lastRow = 1 + static_cast<int>(copied.asInt64());
    } else if (lget(brw, kLExcelCellWise) ? !writeCells(e, sheet) : !gatherRows(e, 2, [&](const std::string& batch, int row) {
                   putClipboard(batch);
                   ole(ole(sheet, "Range", {text("A" + std::to_string(row))}), "Select");
                   ole(sheet, "Paste");
               })) {
        kBookMark(brw, {e.savedPosition});
        olePut(app, "ScreenUpdating", Value::logical(true));
        return Value();
    }
    // 3. Bold header and totals row, totals or subtotals.
    ole(ole(sheet, "Range", {text("A1")}), "Select");
    olePut(ole(ole(sheet, "Rows", {num(1)}), "Font"), "Bold", Value::logical(true));
    olePut(ole(ole(sheet, "Rows", {num(lastRow + 1)}), "Font"), "Bold", Value::logical(true));
    std::vector<Value> totalCols;
    for (int i = 1; i <= ncols; ++i)
        if (lget(e.cols[static_cast<size_t>(i - 1)], xsel::lTotal)) totalCols.push_back(num(i));
    const Value groupBy = f.arg(2);
    if (groupBy.isNumber()) {
        ole(ole(sheet, "Range", {text("A1:" + lastLetter + std::to_string(lastRow))}), "Subtotal",
            {groupBy, num(-4157), Value::array(totalCols), Value::logical(true), Value::logical(false), Value::logical(true)});
    } else {
        const Value topEdge = ole(ole(sheet, "Rows", {num(lastRow + 1)}), "Borders", {num(8)});
        olePut(topEdge, "LineStyle", num(1));
        olePut(topEdge, "Weight", num(-4138));
        for (const Value& n : totalCols) {
            const Value& col = e.cols[static_cast<size_t>(n.asInt64() - 1)];
            const std::string function = subtotalFunction(s.language, nget(col, xsel::nFooterType));
            if (function.empty()) continue;
            const std::string letters = columnLettersOf(static_cast<int>(n.asInt64()));
            olePut(ole(sheet, "Cells", {num(lastRow + 1), n}), "Formula",
                   text("=" + function + letters + "2:" + letters + std::to_string(lastRow) + ")"));
        }
    }
    if (!totalCols.empty()) {
        const Value bottom = ole(ole(sheet, "Rows", {num(lastRow + 1)}), "Borders", {num(9)});
        olePut(bottom, "LineStyle", num(1));
        olePut(bottom, "Weight", num(4));
    }
    // 4. Widths, vertical centring, frozen panes; shown maximised.
    for (int i = 1; i <= ncols; ++i) {
        const std::string type = typeOf(e.cols[static_cast<size_t>(i - 1)]);
        if (type != "P" && type != "F" && type != "M") ole(ole(sheet, "Columns", {num(i)}), "AutoFit");
    }
    olePut(ole(sheet, "Cells"), "VerticalAlignment", num(-4108));
    ole(ole(sheet, "Range", {text("A2")}), "Select");
    olePut(ole(app, "ActiveWindow"), "FreezePanes", Value::logical(true));
    ole(ole(sheet, "Range", {text("A1")}), "Select");
    kBookMark(brw, {e.savedPosition});
    olePut(app, "ScreenUpdating", Value::logical(true));
    olePut(app, "Visible", Value::logical(true));
    olePut(app, "WindowState", num(-4137));
    return sheet;
}

// --- ToCalc ---

// A property structure {Name, Value} of the suite.
Value suiteProperty(const Value& manager, const char* name, const Value& value) {
    Value p = ole(manager, "Bridge_GetStruct", {text("com.sun.star.beans.PropertyValue")});
    olePut(p, "Name", text(name));
    olePut(p, "Value", value);
    return p;
}

Value toCalcBody(Frame& f, const Value& manager, Export& e) {
    const Value& brw = f.self();
    const int64_t pasteMode = f.arg(3).isNumber() ? f.arg(3).asInt64() : 1;
    const Value desktop = ole(manager, "createInstance", {text("com.sun.star.frame.Desktop")});
    const Value doc = ole(desktop, "loadComponentFromURL",
                          {text("private:factory/scalc"), text("_blank"), num(0),
                           Value::array({suiteProperty(manager, "Hidden", Value::logical(true))})});
    const Value sheet = ole(ole(doc, "getSheets"), "getByIndex", {num(0)});
    const Value dispatcher = ole(manager, "createInstance", {text("com.sun.star.frame.DispatchHelper")});
    const Value controller = ole(doc, "getCurrentController");
    const Value frame = ole(controller, "getFrame");
    const std::string language = ole(ole(doc, "CharLocale"), "Language").str();
    const std::string sum = language == "de" ? "=SUMME(" : language == "fr" ? "=SOMME(" : language == "es" ? "=SUMA("
                            : language == "pt" ? "=SOMA(" : language == "it" ? "=SOMMA(" : "=SUM(";
    auto dispatch = [&](const char* command, std::vector<Value> props) {
        ole(dispatcher, "executeDispatch", {frame, text(command), text(""), num(0), Value::array(std::move(props))});
    };
    auto select = [&](const std::string& address) { ole(controller, "select", {ole(sheet, "getCellRangeByName", {text(address)})}); };
    ole(doc, "lockControllers");
    const int ncols = static_cast<int>(e.cols.size());
    const Value formats = ole(doc, "getNumberFormats");
    const Value locale = ole(manager, "Bridge_GetStruct", {text("com.sun.star.lang.Locale")});
    for (int i = 0; i < ncols; ++i) {
        const Value& col = e.cols[static_cast<size_t>(i)];
        ole(ole(sheet, "getCellByPosition", {num(i), num(0)}), "setString", {dget(col, xsel::cHeader)});
        const std::string type = typeOf(col), picture = dget(col, xsel::cEditPicture).str();
        std::string format = type == "N" ? numberFormatOfPicture(picture, true, numberFormat().thousands)
                             : type == "D" ? (picture.empty() || picture[0] == '@' ? rt::lib::textSetting(rt::setnum::DateFormat) : picture)
                             : type == "L" ? "" : "@";
        if (format.empty()) continue;
        const Value column = ole(ole(sheet, "getColumns"), "getByIndex", {num(i)});
        Value key = ole(formats, "queryKey", {text(format), locale, Value::logical(false)});
        if (key.asInt64() == -1 && !succeeds([&] { key = ole(formats, "addNew", {text(format), locale}); })) {
            call("MSGINFO", {text("Could not set the format " + format + " to column " + dget(col, xsel::cHeader).str())});
            if (type == "D") olePut(column, "NumberFormat", num(37));
            continue;
        }
        olePut(column, "NumberFormat", key);
        if (type == "N" || type == "D") olePut(column, "HoriJustify", num(3));
    }
    olePut(ole(ole(sheet, "getRows"), "getByIndex", {num(0)}), "Height", num(750));
    select("A1:" + columnLettersOf(ncols) + "1");
    dispatch(".uno:SetBorderStyle", {suiteProperty(manager, "OuterBorder.BottomBorder", Value::array({num(0), num(0), num(2), num(0)}))});
    dispatch(".uno:Bold", {suiteProperty(manager, "Bold", Value::logical(true))});
    // Rows: pasted through the text filter, or read back from the clipboard cell by cell.
    auto pasteAt = [&](const std::string& batch, int row) {
        putClipboard(batch);
        select("A" + std::to_string(row));
        if (pasteMode == 2) {
            dispatch(".uno:Paste", {suiteProperty(manager, "FilterName", text("Text")),
                                    suiteProperty(manager, "FilterOptions", text("9,,MS_1252,0,2/2/2/2/2/2/2/2/2/2/2/2/2/2/2/2"))});
            return;
        }
        const Value contents = ole(ole(manager, "createInstance", {text("com.sun.star.datatransfer.clipboard.SystemClipboard")}), "getContents");
        const Value flavors = ole(contents, "getTransferDataFlavors");
        Value flavor;
        for (const Value& fl : flavors.isArray() ? flavors.arr()->items : std::vector<Value>{})
            if (ole(fl, "HumanPresentableName").str() == "OEM/ANSI Text") flavor = fl;
        const std::string t = ole(contents, "getTransferData", {flavor}).str();
        int r = row - 1, c = 0;
        std::string cell;
        auto put = [&] {
            const Value target = ole(sheet, "getCellByPosition", {num(c), num(r)});
            const std::string type = c < ncols ? typeOf(e.cols[static_cast<size_t>(c)]) : "C";
            if (type == "N") ole(target, "setValue", {rt::lib::numberFromText(cell)});
            else if (type == "D") ole(target, "setFormula", {text(cell)});
            else ole(target, "setString", {text(cell)});
            cell.clear();
        };
        for (size_t i = 0; i < t.size(); ++i) {
            const char ch = t[i];
            if (ch == '\t') {
                put();
                ++c;
            } else if (ch == '\r' || ch == '\n' || ch == 0) {
                if (ch == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;   // CR LF: one row end
                if (c > 0 || !cell.empty()) put();
                ++r;
                c = 0;
            } else {
                cell += ch;
            }
        }
    };
    const Value selected = dget(brw, xsel::aSelected);
    int lastRow = 1 + static_cast<int>(e.total);
    if (selected.isArray() && selected.arr()->items.size() > 1) {
        pasteAt(kCopy.sendIf(brw).str(), 2);
        lastRow = 1 + static_cast<int>(selected.arr()->items.size());
    } else if (!gatherRows(e, 2, pasteAt)) {
        ole(doc, "unlockControllers");
        kBookMark(brw, {e.savedPosition});
        return Value();
    }
    select("A" + std::to_string(lastRow) + ":" + columnLettersOf(ncols) + std::to_string(lastRow));
    dispatch(".uno:SetBorderStyle", {suiteProperty(manager, "OuterBorder.BottomBorder", Value::array({num(1), num(1), num(2), num(1)}))});
    bool anyTotal = false;
    for (int i = 0; i < ncols; ++i) {
        if (!lget(e.cols[static_cast<size_t>(i)], xsel::lTotal) || f.arg(2).isNumber()) continue;
        anyTotal = true;
        const std::string letters = columnLettersOf(i + 1);
        select(letters + std::to_string(lastRow + 1));
        dispatch(".uno:EnterString", {suiteProperty(manager, "StringName", text(sum + letters + "2:" + letters + std::to_string(lastRow) + ")"))});
    }
    if (anyTotal) {
        select("A" + std::to_string(lastRow + 1) + ":" + columnLettersOf(ncols) + std::to_string(lastRow + 1));
        dispatch(".uno:SetBorderStyle", {suiteProperty(manager, "OuterBorder.BottomBorder", Value::array({num(1), num(1), num(2), num(1)}))});
        dispatch(".uno:Bold", {suiteProperty(manager, "Bold", Value::logical(true))});
    }
    for (int i = 0; i < ncols; ++i) olePut(ole(ole(sheet, "getColumns"), "getByIndex", {num(i)}), "OptimalWidth", Value::logical(true));
    select("A2");
    dispatch(".uno:FreezePanes", {});
    kBookMark(brw, {e.savedPosition});
    ole(doc, "unlockControllers");
    // Stored copies: {type, path} with type PDF, XLS or HTML.
    const Value saveAs = f.arg(4);
    for (const Value& entry : saveAs.isArray() ? saveAs.arr()->items : std::vector<Value>{}) {
        if (!entry.isArray() || entry.arr()->items.size() < 2) continue;
        const std::string type = rt::lib::upperCased(entry.arr()->items[0].str());
        const char* filter = type == "PDF" ? "calc_pdf_Export" : type == "XLS" ? "MS Excel 97" : type == "HTML" ? "XHTML Calc File" : nullptr;
        if (!filter) continue;
        ole(doc, "storeToURL", {text(fileUrl(entry.arr()->items[1].str() + "." + rt::lib::lowerCased(type))),
                                Value::array({suiteProperty(manager, "FilterName", text(filter))})});
    }
    ole(ole(frame, "getContainerWindow"), "setVisible", {Value::logical(true)});
    select("A1");
    return doc;
}

Value toCalc(Frame& f) {
    ExportState& s = state();
    const Value& brw = f.self();
    if (s.calcMissing) {
        if (s.excelMissing) return Value();
        return xsel::ToExcel(brw, {f.arg(1), f.arg(2), f.arg(5)});
    }
    Export e;
    if (!prepare(e, brw, f.arg(5))) return Value();
    const Value manager = application("com.sun.star.ServiceManager");
    if (manager.isNil()) {
        s.calcMissing = true;
        if (!s.excelMissing) return xsel::ToExcel(brw, {f.arg(1), f.arg(2), f.arg(5)});
        call("MSGINFO", {text("SpreadSheet software not installed")});
        return Value();
    }
    s.calcRunning = true;
    e.progress = f.arg(1);
    e.label = "To Calc  : ";
    e.savedPosition = kBookMark(brw);
    Value doc;
    const bool ok = succeeds([&] { doc = toCalcBody(f, manager, e); });
    s.calcRunning = false;
    if (!ok) kBookMark(brw, {e.savedPosition});
    return doc;
}

Value fnClp2XlNumPic(Frame& f) {
    return text(numberFormatOfPicture(f.arg(1).str(), state().language.englishNumbers || !state().read, numberFormat().thousands));
}

Value fnMakeColAlphabet(Frame& f) { return text(columnLettersOf(static_cast<int>(f.arg(1).asInt64()))); }

// A date as "YYYY-MM-DD" (an empty date: nothing).
std::string isoDate(int64_t julian) {
    const std::string key = rt::lib::dateKey(julian);
    return key.size() == 8 && key != "        " ? key.substr(0, 4) + "-" + key.substr(4, 2) + "-" + key.substr(6, 2) : "";
}

// ClpText: the cell as the clipboard takes it. Pictures, files and negative edit types give
// nothing; a column without a value gives its trimmed text; dates "YYYY-MM-DD", date-times
// with "HH:MM:SS" after, logicals the spreadsheet language's words; the rest trimmed.
Value colClpText(Frame& f) {
    const Value col = f.self();
    readLanguage();
    const std::string type = dget(col, xsel::cDataType).str();
    if (type == "P" || type == "F" || nget(col, xsel::nEditType) < 0) return text("");
    if (!dget(col, xsel::bEditValue).isBlock() && nget(col, xsel::nArrayCol) < 1) {
        const Value shown = dget(col, xsel::StrData);
        return text(shown.isString() ? rt::lib::trimmed(shown.str()) : "");
    }
    const Value v = dget(col, xsel::Value);
    if (v.isDate()) return text(isoDate(v.julian()));
    if (v.isDateTime()) {
        int64_t day = 0, ms = 0;
        rt::lib::splitDateTime(v.millis(), day, ms);
        const std::string date = isoDate(day), time = rt::lib::timeText(ms, false).substr(0, 8);
        return text(date.empty() ? time : date + " " + time);
    }
    if (v.isLogical()) return text(v.asLogical() ? state().language.trueWord : state().language.falseWord);
    if (v.isNil()) return text("");
    return text(rt::lib::trimmed(v.isString() ? v.str() : rt::lib::valueAsChar(v)));
}

}  // namespace

void declareColumnExport(rt::ClassBuilder& b) { b.method("ClpText", colClpText); }

void declareBrowseExport(rt::ClassBuilder& b) { b.method("ToExcel", toExcel).method("ToCalc", toCalc); }

void registerExportFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"CLP2XLNUMPIC", fnClp2XlNumPic}, {"MAKECOLALPHABET", fnMakeColAlphabet}};
    rt::defineLibrary(kFunctions);
}

}  // namespace data::xbrw
