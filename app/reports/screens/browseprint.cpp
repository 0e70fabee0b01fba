// Printing a browse's rows, and rows handed over, through the report engine: IMPRBRW (the
// browse's columns), IMPRBRW2 (a browse of concepts, landscape), REPMIBRW (every field of the
// browsed table) and REPORTROWS(cTitle, aHeadings, aRows, lPreview) for screens that hold
// their rows themselves. Every sheet is in the house style of sheetprint.h: a document
// "Informes Kestrune 2013" with the title, the date and time and the company in its header and
// the page number in its footer.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/reports/browseprint.h"
#include "app/reports/sheetprint.h"
#include "app/reports/tableprint.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"
#include "source/base/objdata.h"
#include "source/browses/twbrowse.h"
#include "source/browses/wbrowsedata.h"
#include "source/base/twindowdata.h"
#include "source/graphics/tfont.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/core/windowfuncs.h"

namespace app {

namespace {
namespace browseprint_local {

using rt::Frame;
using rt::Value;

const rt::Selector kRefresh{"Refresh"};

using rt::lib::text;
Value block(std::function<Value()> fn, const char* name) {
    return rt::nativeBlock([fn = std::move(fn)](Frame&) { return fn(); }, name);
}
std::string trimmed(const Value& v) { return rt::lib::trimmed(v.isString() ? v.str() : std::string()); }

using reports::Sheet;
using reports::SheetColumn;
using reports::printSheet;

SheetColumn column(std::string heading, int64_t size, Value data, bool right = false, bool memo = false,
                   Value picture = Value()) {
    return {std::move(heading), size, std::move(data), right, memo, std::move(picture)};
}

// Row movement through a browse: from its first row, one skip at a time, until a skip does not
// move or, over an array, the logical length is counted. The record and column browses move
// through their own data-source calls (in their work area); other browses through their blocks,
// which take the browse.
struct BrowseRows {
    Value browse;
    int64_t length = 0, printed = 0, moved = 1;
    bool overArray = false;
};

// Data a browse of any kind may hold (the record, column and grid browses name it alike).
template <rt::DataEnum E>
Value browseData(const Value& browse, E e) { return win::optionalData(browse, e); }
bool isRecordBrowse(const Value& browse) { return rt::isKindOf(browse, "TWBROWSE"); }

int64_t skipOne(const Value& browse) {
    if (isRecordBrowse(browse)) return win::wbrowse::skipRows(browse, 1);
    return win::evalBlock(browseData(browse, win::WBrowseData::bSkip), {Value::integer(1), browse}).asInt64();
}

void fillMovement(Sheet& sheet, const Value& browse) {
    auto rows = std::make_shared<BrowseRows>();
    rows->browse = browse;
    const bool record = isRecordBrowse(browse);
    rows->overArray = record && win::wbrowse::isArrayBrowse(browse);
    rows->length = record ? win::wbrowse::countRows(browse) : win::evalBlock(browseData(browse, win::WBrowseData::bLogicLen), {browse}).asInt64();
    if (record) win::wbrowse::goTopRows(browse);
    else win::evalBlock(browseData(browse, win::WBrowseData::bGoTop), {browse});
    sheet.bSkip = block([rows] {
        rows->moved = skipOne(rows->browse);
        ++rows->printed;
        return Value();
    }, "bSkip");
    sheet.bWhile = block([rows] {
        if (rows->overArray && rows->printed >= rows->length) return Value::logical(false);
        return Value::logical(rows->printed == 0 || rows->moved != 0);
    }, "bWhile");
}

// Keeps the browse's row, put back (and the browse refreshed) at the end.
class BrowseKeeper {
public:
    explicit BrowseKeeper(Value browse) : browse_(std::move(browse)) {
        if (isRecordBrowse(browse_)) row_ = win::wbrowse::currentRow(browse_);
        else if (browseData(browse_, win::WBrowseData::nAt).isNumber()) row_ = browseData(browse_, win::WBrowseData::nAt);
        else row_ = Value::integer(rt::tables::current::recNo());
    }
    ~BrowseKeeper() {
        if (isRecordBrowse(browse_)) win::wbrowse::backToRow(browse_, row_);
        else if (browseData(browse_, win::WBrowseData::nAt).isNumber()) win::wbrowse::setRowNumber(browse_, row_);
        else rt::tables::current::goTo(row_.asInt64());
        kRefresh.sendIf(browse_);
    }

private:
    Value browse_, row_;
};

int64_t widthOfD(const Value& browse) {
    win::gdi::WindowContext dc(nullptr);
    Value font = browseData(browse, win::WindowData::oFont);
    HFONT h = font.isObject() ? win::font::handleOf(font) : nullptr;
    win::gdi::Selection keep(dc, h);
    SIZE size{};
    GetTextExtentPoint32A(dc, "D", 1, &size);
    return std::max<LONG>(size.cx, 1);
}

// The font: a font object gives its face and size, a face may come with its size.
void takeFont(Sheet& sheet, const Value& font, int64_t points) {
    if (font.isObject()) {
        sheet.face = rt::lib::trimmed(win::font::faceName(font));
        sheet.points = std::max<int64_t>(std::abs(win::font::inputHeight(font)), 6);
    } else if (font.isString() && !trimmed(font).empty()) {
        sheet.face = trimmed(font);
        if (points > 0) sheet.points = points;
    }
}

std::string browseTitle(const Value& browse, const Value& given) {
    if (given.isString() && !given.str().empty()) return given.str();
    Value window = browseData(browse, win::WindowData::oWnd);
    return window.isObject() ? rt::lib::trimmed(win::textOfWindow(win::toHwnd(browseData(window, win::WindowData::hWnd))))
                             : std::string();
}

// The browse's columns: its column objects, else the elements of its row block.
void columnsOfBrowse(Sheet& sheet, const Value& browse) {
    const int64_t unit = widthOfD(browse);
    const Value columns = browseData(browse, win::CBrowseData::aColumns);
    if (columns.isArray() && !columns.arr()->items.empty() && columns.arr()->items.front().isObject()) {
        for (const Value& c : columns.arr()->items) {
            const int64_t px = win::optionalData(c, win::CColumnData::nWidth).asInt64();
            const bool bitmap = win::optionalData(c, win::CColumnData::lBitMap).asLogical();
            const Value data = win::optionalData(c, win::CColumnData::bData);
            sheet.columns.push_back(column(trimmed(win::optionalData(c, win::CColumnData::cHeading)), (px > 0 ? px : 80) / unit,
                                     block([data, bitmap] { return bitmap ? text("   ") : win::evalBlock(data, {}); }, "bData"),
                                     win::optionalData(c, win::CColumnData::nAlign).asInt64() == 2, false, win::optionalData(c, win::CColumnData::cPicture)));
        }
        return;
    }
    const Value line = browseData(browse, win::WBrowseData::bLine);
    const Value row = win::evalBlock(line, {});
    const Value headers = browseData(browse, win::WBrowseData::aHeaders), sizes = browseData(browse, win::WBrowseData::aColSizes);
    const size_t n = row.isArray() ? row.arr()->items.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        const int64_t px = sizes.isArray() && i < sizes.arr()->items.size() ? sizes.arr()->items[i].asInt64() : 80;
        const std::string head = headers.isArray() && i < headers.arr()->items.size() ? trimmed(headers.arr()->items[i]) : "";
        sheet.columns.push_back(column(head, (px > 0 ? px : 80) / unit, block([line, i] {
                                     const Value r = win::evalBlock(line, {});
                                     const Value cell = r.isArray() && i < r.arr()->items.size() ? r.arr()->items[i] : Value();
                                     return cell.isNumber() ? text("   ") : cell;
                                 }, "bData")));
    }
}

Value fieldBlock(const std::string& name, size_t cut = 0) {
    return block([name, cut] {
        Value v = rt::tables::current::fieldGet(rt::tables::current::fieldPos(name));
        if (cut == 0) return v;
        return text(trimmed(text(v.isString() ? v.str().substr(0, std::min(cut, v.str().size())) : std::string())));
    }, "bField");
}

bool previewArg(const Value& v) { return v.isLogical() ? v.asLogical() : true; }

// A browse's rows printed in the sheet that `shape` lays out; its record and row kept.
Value printBrowse(const Value& browse, const std::function<void(Sheet&)>& shape) {
    if (!browse.isObject()) return Value::logical(false);
    BrowseKeeper keep(browse);
    Sheet sheet;
    shape(sheet);
    fillMovement(sheet, browse);
    return Value::logical(printSheet(sheet));
}

// IMPRBRW(oBrowse, cTitle, lPreview = .T., oFont | cFace, nSize)
Value fnImprBrw(Frame& f) {
    BrowsePrint how;
    how.title = f.arg(2).isString() ? f.arg(2).str() : std::string();
    how.preview = previewArg(f.arg(3));
    how.font = f.arg(4);
    how.points = f.arg(5).isNumber() ? f.arg(5).asInt64() : 0;
    return Value::logical(reports::printBrowse(f.arg(1), how));
}

// IMPRBRW2(oBrowse, cTitle, lPreview = .T.): a browse of concepts, landscape.
Value fnImprBrw2(Frame& f) {
    return printBrowse(f.arg(1), [&](Sheet& sheet) {
        sheet.title = browseTitle(f.arg(1), f.arg(2));
        sheet.preview = previewArg(f.arg(3));
        sheet.landscape = true;
        sheet.separators = true;
        sheet.points = 9;
        sheet.columns = {
            column(rt::uiText<u8"Código">, 8, fieldBlock("CODCON")),
            column("Nombre", 30, fieldBlock("NOMCON")),
            column(rt::uiText<u8"Condición">, 45, fieldBlock("COND", 250), false, true),
            column(rt::uiText<u8"Fórmula">, 45, fieldBlock("FORMULA", 250), false, true),
        };
    });
}

Value fnRepMiBrw(Frame& f) {
    return Value::logical(reports::printBrowsedTable(f.arg(1), f.arg(2).isString() ? f.arg(2).str() : std::string()));
}

// REPMIBRW(oBrowse, cName): every field of the browsed table, portrait.
Value printTableOfBrowse(const Value& browse, const std::string& name) {
    return printBrowse(browse, [&](Sheet& sheet) {
        sheet.title = "Fichero:   " + name;
        const int64_t fields = rt::tables::current::fieldCount();
        for (int64_t i = 1; i <= fields; ++i) {
            const std::string name = rt::tables::current::fieldName(i);
            const bool number = rt::tables::current::fieldGet(i).isNumber();
            const int64_t len = rt::tables::current::fieldLen(i);
            sheet.columns.push_back(column(name, std::max<int64_t>(number ? 15 : std::min<int64_t>(len, 40), 1),
                                           fieldBlock(name), number, false, number ? text("@ 999,999,999.99") : Value()));
        }
    });
}

// REPORTROWS(cTitle, aHeadings, aRows, lPreview = .T.): rows of texts handed over, one column per
// heading as wide as its longest text.
Value fnReportRows(Frame& f) {
    const Value rows = f.arg(3).isArray() ? f.arg(3) : Value::array({});
    const Value headings = f.arg(2).isArray() ? f.arg(2) : Value::array({});
    Sheet sheet;
    sheet.title = rt::lib::textOr(f, 1);
    sheet.preview = previewArg(f.arg(4));
    const std::shared_ptr<const size_t> at = reports::stepRows(sheet, rows.arr()->items.size());
    for (size_t i = 0; i < headings.arr()->items.size(); ++i) {
        const std::string head = headings.arr()->items[i].isString() ? headings.arr()->items[i].str() : std::string();
        size_t width = head.size();
        for (const Value& r : rows.arr()->items)
            if (r.isArray() && i < r.arr()->items.size()) width = std::max(width, r.arr()->items[i].str().size());
        sheet.columns.push_back(column(head, static_cast<int64_t>(width), block([rows, at, i] {
                                     const auto& items = rows.arr()->items;
                                     if (*at >= items.size() || !items[*at].isArray()) return text("");
                                     const auto& cells = items[*at].arr()->items;
                                     return i < cells.size() ? cells[i] : text("");
                                 }, "bData")));
    }
    return Value::logical(printSheet(sheet));
}

}  // namespace browseprint_local
}  // namespace

namespace reports {

bool printBrowse(const rt::Value& browse, const BrowsePrint& how) {
    using namespace browseprint_local;
    return browseprint_local::printBrowse(browse, [&](Sheet& sheet) {
        sheet.title = browseTitle(browse, rt::Value::string(how.title));
        sheet.preview = how.preview;
        takeFont(sheet, how.font, how.points);
        columnsOfBrowse(sheet, browse);
    }).asLogical();
}

bool printBrowsedTable(const rt::Value& browse, const std::string& name) {
    return browseprint_local::printTableOfBrowse(browse, name).asLogical();
}

bool printCurrentTable(const std::string& title, const std::vector<BrowseColumn>& columns) {
    using namespace browseprint_local;
    Sheet sheet;
    sheet.title = title;
    const int64_t unit = widthOfD(Value());
    for (const BrowseColumn& c : columns) {
        const std::string expression = c.expression;
        sheet.columns.push_back(column(c.title, std::max<int64_t>(c.width * 5 / unit, 1),
                                       block([expression] { return rt::evalText(expression); }, "bData")));
    }
    rt::tables::current::goTop();
    sheet.bWhile = block([] { return Value::logical(!rt::tables::current::eof()); }, "bWhile");
    sheet.bSkip = block([] {
        rt::tables::current::skip();
        return Value();
    }, "bSkip");
    const bool printed = printSheet(sheet);
    rt::tables::current::goTop();
    return printed;
}

}  // namespace reports

namespace {
namespace browseprint_local {

const ui::ScreenMaker kBrowsePrint([] {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"IMPRBRW", fnImprBrw},
        {"IMPRBRW2", fnImprBrw2},
        {"REPMIBRW", fnRepMiBrw},
        {"REPORTROWS", fnReportRows},
    };
    rt::defineApplication(kFunctions);
    reportHooks().printBrowse = [](const Value& browse, const BrowsePrint& how) { return reports::printBrowse(browse, how); };
});

}  // namespace browseprint_local
}  // namespace

}  // namespace app
