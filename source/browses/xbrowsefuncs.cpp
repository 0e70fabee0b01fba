// The extended browse's functions callable by name: XBROWSE (a ready-made dialog over any
// value), XBROWSENEW (a browse from the classic list of arguments), TXBROWS, SETKINETIC,
// CLIPTEXTASARRAY (a pasted text as rows of cells) and CONTRASTCOLOR.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/tables/workarea.h"
#include "source/base/prelude.h"
#include "source/browses/browses.h"
#include "source/browses/txbrowse.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/data/browsehooks.h"
#include "source/data/datatools.h"
#include "source/data/xbrw.h"
#include "source/data/xbrwsel.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/data/xbrw_sources.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {

namespace xsel = data::xsel;

const rt::Selector kNew("New"), kCreateFromCode("CreateFromCode"), kCreateFromResource("CreateFromResource"),
    kReport("Report"), kToExcel("ToExcel"), kToCalc("ToCalc"), kLKinetic("lKinetic"), kSetLKinetic("_lKinetic"), kBrwFitSize("BrwFitSize"),
    kSetOSeek("_oSeek"), kSetCheck("SetCheck"), kSetBackground("SetBackground");

constexpr COLORREF kNavy = 8388608, kWhite = 16777215;
constexpr int kPrintId = 301, kExcelId = 302, kSelectId = 303, kCloseId = 304, kSearchId = 305, kSeekTextId = 306, kWildId = 307;
constexpr int kSearchRow = 14;   // the height of the search row above the browse

using rt::lib::call;
Value pair(COLORREF a, COLORREF b) {
    Value p = Value::array({num(a), num(b)});
    return rt::nativeBlock([p](Frame&) { return p; });
}

// The data XBROWSE shows: an alias in use, a table it opens (closed again by `opened`), the
// alias of a work-area number, or a value of its own as a one-cell array.
struct Shown {
    Value data;
    std::string opened;   // the alias XBROWSE opened
    std::string title;
};

Shown shownData(const Value& x) {
    Shown out;
    if (x.isNil()) {
        out.data = Value::string(db::alias());
        out.title = out.data.str();
        if (out.title.empty()) out.data = Value::array({Value::array({Value()})});
        return out;
    }
    if (x.isString()) {
        if (rt::tables::areas().aliasArea(x.str()) > 0) {
            out.data = x;
            out.title = rt::upperName(x.str());
            return out;
        }
        std::string base = std::filesystem::path(x.str()).stem().string();
        base = rt::upperName(base.substr(0, std::min<size_t>(4, base.size())));
        const Value alias = Value::string(data::newAlias(base.empty() ? std::string("XBRW") : base));
        const bool ok = data::succeeds([&] { db::use({.path = x.str(), .alias = alias.str(), .shared = true}); }) &&
                        rt::tables::areas().aliasArea(alias.str()) > 0;
        if (ok) {
            out.data = alias;
            out.opened = alias.str();
            out.title = alias.str();
        } else {
            out.data = Value::array({Value::array({x})});
        }
        return out;
    }
    if (x.isNumber()) {
        const Value alias = Value::string(db::alias(static_cast<int>(x.asInt64())));
        if (!alias.str().empty()) {
            out.data = alias;
            out.title = alias.str();
            return out;
        }
    }
    if (x.isArray() || x.isHash() || x.isObject()) {
        out.data = x;
        if (x.isObject()) out.title = xsel::ClassName(x).str();
        return out;
    }
    out.data = Value::array({Value::array({x})});
    return out;
}

// The dialog fitted round its browse: the browse fits its contents (at least 300 pixels wide,
// within the screen), the dialog's client area follows and the buttons keep to its bottom.
void fitAround(win::kit::Dialog& d, const Value& brw, int browseTop, const std::vector<int>& buttons) {
    HWND h = windowOf(brw);
    if (!h) return;
    kBrwFitSize(brw);
    RECT r{};
    GetWindowRect(h, &r);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int w = std::clamp<int>(r.right - r.left, 300, screenW - 60), bh = std::min<int>(r.bottom - r.top, screenH - 160);
    MoveWindow(h, 10, browseTop, w, bh, TRUE);
    const int buttonsTop = browseTop + bh + 10;
    int x = 10;
    for (int id : buttons) {
        if (HWND b = d.itemHandle(id)) MoveWindow(b, x, buttonsTop, 80, 24, TRUE);
        x += 90;
    }
    d.setClientSize(std::max(w + 20, x), buttonsTop + 34);
    sel::ReSize.sendIf(brw, {num(SIZE_RESTORED), num(w), num(bh)});
}

// XBROWSE(xData, cTitle, lAutoSort, bSetUp, aCols, bSelect, lExcel = .T., lFastEdit)
Value fnXBrowse(Frame& f) {
    xbrowse::BrowserOptions o{.data = f.arg(1),
                              .autoSort = rt::lib::boolOr(f, 3, false),
                              .setUp = f.arg(4),
                              .columns = f.arg(5),
                              .select = f.arg(6),
                              .excel = rt::lib::boolOr(f, 7, true),
                              .fastEdit = rt::lib::boolOr(f, 8, false)};
    if (f.arg(2).isString()) o.title = f.arg(2).str();
    return xbrowse::browseInDialog(o);
}

}  // namespace

Value xbrowse::browseInDialog(const BrowserOptions& o) {
    namespace kit = win::kit;
    const Value previous = Value::integer(db::number());
    Shown shown = shownData(o.data);
    std::string title = o.title ? *o.title : shown.title;
    if (title.empty()) title = "XBROWSE";
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int w = screenW * 3 / 4, h = screenH / 2, buttonsTop = h - 34;
    const bool autoSort = o.autoSort;
    const int browseTop = autoSort ? 10 + kSearchRow : 10;
    const Value setUp = o.setUp, select = o.select;
    const bool excel = o.excel, fastEdit = o.fastEdit;
    kit::Dialog d = kit::Dialog::inMemory(title, w, h);
    d.font("TAHOMA", std::max(8, screenW / 80));
    Value brw;
    int nextX = 10;
    std::vector<int> buttons;
    auto button = [&](int id, const char* caption, std::function<void()> action) {
        d.add("BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, kit::PixelRect{nextX, buttonsTop, 80, 24}, id).onAction(std::move(action));
        buttons.push_back(id);
        nextX += 90;
    };
    button(kPrintId, "Print", [&] { kReport.sendIf(brw); });
    // The export: to the Windows spreadsheet, or (lExcel false) to the office suite.
    if (excel) button(kExcelId, "Excel", [&] { kToExcel.sendIf(brw); });
    else button(kExcelId, "Calc", [&] { kToCalc.sendIf(brw); });
    if (select.isBlock())
        button(kSelectId, "Select", [&] {
            rt::runtime().evalBlock(select, {brw, xsel::SelectedCol(brw)});
            d.end(1);
        });
    button(kCloseId, select.isBlock() ? "Cancel" : "Close", [&] { d.end(2); });
    // The search row: the seek text and the wildcard switch.
    kit::Control seekLabel, wild;
    if (autoSort) {
        d.add("STATIC", "Search For :", SS_LEFT, kit::PixelRect{10, 4, 80, kSearchRow}, kSearchId);
        seekLabel = d.add("STATIC", "", SS_LEFT, kit::PixelRect{95, 4, 200, kSearchRow}, kSeekTextId);
        wild = d.add("BUTTON", "WildSeek", BS_AUTOCHECKBOX | WS_TABSTOP, kit::PixelRect{300, 4, 100, kSearchRow}, kWildId);
        wild.onAction([&] {
            xsel::set_lSeekWild(brw, {flag(wild.send(BM_GETCHECK) == BST_CHECKED)});
            sel::SetFocus.sendIf(brw);
        });
    }
    d.onInit([&] {
        brw = kNew(newTXBrowse(), {d.object()});
        setRectData(brw, browseTop, 10, buttonsTop - 10, w - 10);
        xsel::set_bClrSelFocus(brw, {pair(kWhite, kNavy)});
        xsel::set_nColDividerStyle(brw, {num(1)});
        xsel::set_nMarqueeStyle(brw, {num(select.isBlock() ? 5 : 2)});
        xsel::set_lAutoSort(brw, {flag(autoSort)});
        if (seekLabel) kSetOSeek(brw, {seekLabel.object()});
        data::xbrw::setDataSource(brw, shown.data, true, autoSort, o.columns);
        for (const Value& c : data::xbrw::columns(brw).items)
            if (xsel::cDataType(c).str() == "L" && kSetCheck.answeredBy(c)) kSetCheck(c);
        if (fastEdit) {
            xsel::set_lFastEdit(brw, {flag(true)});
            for (const Value& c : data::xbrw::columns(brw).items) xsel::set_nEditType(c, {num(1)});
        }
        if (select.isBlock())
            setData(brw, WindowData::bLDblClick, rt::nativeBlock([&](Frame&) {
                        rt::runtime().evalBlock(select, {brw, xsel::SelectedCol(brw)});
                        d.end(1);
                        return Value();
                    }));
        if (setUp.isBlock()) rt::runtime().evalBlock(setUp, {brw});
        kCreateFromCode(brw);
        fitAround(d, brw, browseTop, buttons);
        sel::SetFocus.sendIf(brw);
        return false;
    });
    d.runModal();
    if (!shown.opened.empty()) {
        if (const int area = rt::tables::areas().aliasArea(shown.opened); area > 0)
            rt::tables::inArea(area, [] { return db::closeArea(); });
    }
    db::select(previous);
    return brw;
}

namespace {

Value nth(const Value& a, size_t i) {
    const rt::ArrayData* d = a.arr();
    return d && i < d->size() ? d->items[i] : Value();
}

// The classic lists applied column by column: sizes (a negative size is a data length with
// its decimals after the point), pictures, alignments and sort orders.
void applyColumnLists(const Value& brw, const Frame& f) {
    const auto& cols = data::xbrw::columns(brw).items;
    for (size_t i = 0; i < cols.size(); ++i) {
        const Value& c = cols[i];
        if (const Value size = nth(f.arg(8), i); size.isNumber()) {
            if (size.asDouble() < 0) {
                const double n = -size.asDouble();
                xsel::set_nDataLen(c, {num(static_cast<int64_t>(n))});
                xsel::set_nDataDec(c, {num(static_cast<int64_t>(std::lround((n - std::floor(n)) * 10)))});
            } else {
                xsel::set_nWidth(c, {size});
            }
        }
        if (const Value pic = nth(f.arg(26), i); pic.isString()) xsel::set_cEditPicture(c, {pic});
        if (const Value just = nth(f.arg(28), i); !just.isNil())
            xsel::set_nDataStrAlign(c, {num(just.isLogical() ? (just.asLogical() ? 1 : 0) : std::clamp<int64_t>(just.asInt64(), 0, 3))});
        if (const Value sortBy = nth(f.arg(29), i); !sortBy.isNil()) xsel::set_cSortOrder(c, {sortBy});
    }
}

// XBROWSENEW(oWnd, nRow, nCol, nWidth, nHeight, aFlds, aHeaders, aColSizes, bChange, bLDblClick,
//   bRClick, oFont, oCursor, nClrFore, nClrBack, cMsg, lUpdate, cAlias, bWhen, lDesign, bValid,
//   lPixel, nResId, lAutoSort, lAddCols, aPictures, aCols, aJustify, aSortBy, lFooter, lFastEdit,
//   lCell, lLines, aRows, uBackGround, cBckMode, bClass, lTransparent, lNoBorder)
Value fnXBrowseNew(Frame& f) {
    const Value parent = f.arg(1);
    Value brw = f.arg(37).isBlock() ? rt::runtime().evalBlock(f.arg(37)) : Value();
    if (!brw.isObject()) brw = newTXBrowse();
    kNew(brw, {parent});
    if (f.arg(12).isObject()) setData(brw, WindowData::oFont, f.arg(12));
    setData(brw, ControlData::bChange, f.arg(9));
    setData(brw, WindowData::bLDblClick, f.arg(10));
    setData(brw, WindowData::bRClicked, f.arg(11));
    setData(brw, WindowData::oCursor, f.arg(13));
    setData(brw, WindowData::cMsg, f.arg(16));
    setData(brw, WindowData::bWhen, f.arg(19));
    setData(brw, WindowData::bValid, f.arg(21));
    const bool autoSort = rt::lib::boolOr(f, 24, false);
    xsel::set_lAutoSort(brw, {flag(autoSort)});
    const Value source = f.arg(18).isString() ? f.arg(18) : f.arg(34).isArray() ? Value() : Value::string(db::alias());
    const Value fields = f.arg(6).isArray() ? f.arg(6) : f.arg(27);
    if (!source.isNil() && !source.str().empty())
        data::xbrw::setDataSource(brw, source, rt::lib::boolOr(f, 25, true), autoSort, fields, f.arg(34), f.arg(7));
    applyColumnLists(brw, f);
    xsel::set_lFooter(brw, {flag(rt::lib::boolOr(f, 30, false))});
    // The cells' colours: nClrFore on nClrBack.
    if (f.arg(14).isNumber() || f.arg(15).isNumber()) {
        const Value pair = Value::array({f.arg(14).isNumber() ? f.arg(14) : num(0),
                                         f.arg(15).isNumber() ? f.arg(15) : num(GetSysColor(COLOR_WINDOW))});
        xsel::set_bClrStd(brw, {rt::nativeBlock([pair](Frame&) { return pair; }, "bClrStd")});
    }
    if (rt::lib::boolOr(f, 38, false)) setData(brw, ControlData::lTransparent, flag(true));
    if (rt::lib::boolOr(f, 31, false)) {
        xsel::set_lFastEdit(brw, {flag(true)});
        for (const Value& c : data::xbrw::columns(brw).items) xsel::set_nEditType(c, {num(1)});
    }
    if (rt::lib::boolOr(f, 32, false)) xsel::set_nMarqueeStyle(brw, {num(3)});
    if (rt::lib::boolOr(f, 33, false)) {
        xsel::set_nColDividerStyle(brw, {num(1)});
        xsel::set_nRowDividerStyle(brw, {num(1)});
    }
    if (rt::lib::boolOr(f, 39, false))
        setData(brw, WindowData::nStyle, num(getData(brw, WindowData::nStyle).asInt64() & ~static_cast<int64_t>(WS_BORDER)));
    if (f.arg(23).isNumber()) {
        kCreateFromResource(brw, {f.arg(23)});
        return brw;
    }
    const bool pixel = rt::lib::boolOr(f, 22, false);
    int64_t top = rt::lib::intOr(f, 2, 0), left = rt::lib::intOr(f, 3, 0);
    int64_t width = rt::lib::intOr(f, 4, 200), height = rt::lib::intOr(f, 5, 100);
    if (!pixel) {
        top *= 14;
        left *= 8;
    }
    // A width or height not above 0 is a margin from the parent's right or bottom edge.
    RECT client{};
    if (HWND p = windowOf(parent)) GetClientRect(p, &client);
    if (width <= 0) width = std::max<int64_t>(20, client.right - left + width);
    if (height <= 0) height = std::max<int64_t>(20, client.bottom - top + height);
    setRectData(brw, top, left, top + height - 1, left + width - 1);
    kCreateFromCode(brw);
    // The background: an image or a gradient, with its mode.
    if (!f.arg(35).isNil()) kSetBackground(brw, {f.arg(35), f.arg(36)});
    return brw;
}

// CLIPTEXTASARRAY(cText): rows at line ends (CR LF, CR or LF each end one row; a last empty
// row is dropped), cells at tabs.
Value fnClipTextAsArray(Frame& f) {
    Value rows = Value::array();
    for (const std::vector<std::string>& cells : xbrowse::clipTextRows(f.arg(1).isString() ? f.arg(1).str() : std::string())) {
        Value row = Value::array();
        for (const std::string& cell : cells) row.arr()->items.push_back(Value::string(cell));
        rows.arr()->items.push_back(row);
    }
    return rows;
}

// CONTRASTCOLOR(hDC, nLeft, nTop, nWidth, nHeight, nColor = 0)
Value fnContrastColor(Frame& f) {
    HDC dc = toHandle<HDC>(f.arg(1));
    if (!dc) return rt::lib::valueOr(f, 6, num(0));
    return num(xbrowse::contrastColour(dc, static_cast<int>(f.arg(2).asInt64()), static_cast<int>(f.arg(3).asInt64()),
                                       static_cast<int>(f.arg(4).asInt64()), static_cast<int>(f.arg(5).asInt64()),
                                       static_cast<COLORREF>(rt::lib::intOr(f, 6, 0))));
}

// TXBROWS(bClass): a browse of the browse class, or of the block's when it makes one.
Value fnTXBrows(Frame& f) {
    if (f.arg(1).isBlock()) {
        const Value made = rt::runtime().evalBlock(f.arg(1));
        if (made.isObject() && rt::isKindOf(made, "TXBrowse")) return made;
    }
    return newTXBrowse();
}

// SETKINETIC(lOn): the class switch of the kinetic drag; set when given one logical.
Value fnSetKinetic(Frame& f) {
    const Value probe = newTXBrowse();
    const Value before = kLKinetic(probe);
    if (f.count() == 1 && f.arg(1).isLogical()) kSetLKinetic(probe, {f.arg(1)});
    return before;
}

}  // namespace

std::vector<std::vector<std::string>> xbrowse::clipTextRows(std::string_view t) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool open = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\t') {
            row.push_back(cell);
            cell.clear();
            open = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            row.push_back(cell);
            rows.push_back(std::move(row));
            row.clear();
            cell.clear();
            open = false;
        } else {
            cell += c;
            open = true;
        }
    }
    if (open) {
        row.push_back(cell);
        rows.push_back(std::move(row));
    }
    return rows;
}

void registerXBrowseFunctions() {
    data::browseHooks().browseTable = [](const Value& table, const Value& title, bool sortable) {
        xbrowse::BrowserOptions o{.data = table, .autoSort = sortable};
        if (title.isString()) o.title = title.str();
        return xbrowse::browseInDialog(o);
    };
    static constexpr rt::NamedFunction kFunctions[] = {
        {"XBROWSE", fnXBrowse}, {"XBROWSENEW", fnXBrowseNew}, {"TXBROWS", fnTXBrows}, {"SETKINETIC", fnSetKinetic},
        {"CLIPTEXTASARRAY", fnClipTextAsArray}, {"CONTRASTCOLOR", fnContrastColor}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
