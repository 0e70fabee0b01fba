// TSBrowse: the data grid, a child control showing the rows of one data source (a work area,
// an array, a text file, a table object or a tree) in TSColumn columns. This file builds the
// grid (New, ReDefine, Default) and registers the class; the other tsbrowse_*.cpp files add
// one topic each (tsbrowse.h).
#include "grid/tsbrowse.h"

#include <algorithm>
#include <vector>

#include "grid/gridbase.h"
#include "grid/gridlib.h"
#include "runtime/classes.h"
#include "source/browses/browsebuild.h"
#include "source/base/windowtable.h"
#include "source/controls/tbitmapdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace win {

namespace {
namespace tsbrowse_local {

using namespace grid::access;

const rt::Selector kSetFilter("SetFilter"), kDefault("Default"), kShowDots("ShowDots");

// The grid's colour slots 3 to 15 (slots 1 and 2 are the window's nClrText and nClrPane).
constexpr D kColourSlots[] = {D::nClrHeadFore, D::nClrHeadBack, D::nClrFocuFore, D::nClrFocuBack, D::nClrEditFore,
                              D::nClrEditBack, D::nClrFootFore, D::nClrFootBack, D::nClrSeleFore, D::nClrSeleBack,
                              D::nClrOrdeFore, D::nClrOrdeBack, D::nClrLine};

// The 15 slot values: the given ones, the defaults for the rest (focus colours differ between
// a grid made in code and one redefined from a dialog).
std::vector<Value> colourSlots(const Value& given, bool redefined) {
    const int sys[15] = {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_BTNTEXT, COLOR_BTNFACE,
                         redefined ? COLOR_HIGHLIGHTTEXT : COLOR_CAPTIONTEXT,
                         redefined ? COLOR_HIGHLIGHT : COLOR_ACTIVECAPTION, COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_BTNTEXT,
                         COLOR_BTNFACE, -1, -1, COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_BTNSHADOW};
    std::vector<Value> slots(15);
    const rt::ArrayData* a = given.arr();
    for (size_t i = 0; i < 15; ++i) {
        if (a && i < a->size() && !a->items[i].isNil()) slots[i] = a->items[i];
        else if (i == 10) slots[i] = num(12632256);
        else if (i == 11) slots[i] = num(8421504);
        else slots[i] = num(GetSysColor(sys[i]));
    }
    return slots;
}

// The grid's 15 colour slots from the array; the brush of the pane colour through the window's
// own SetColor.
void applyColours(Frame& f, const std::vector<Value>& slots) {
    const Value& s = f.self();
    setData(s, WindowData::nClrText, slots[0]);
    setData(s, WindowData::nClrPane, slots[1]);
    for (size_t i = 0; i < std::size(kColourSlots); ++i) put(s, kColourSlots[i], slots[i + 2]);
    Value pair[] = {slots[0].isNumber() ? slots[0] : num(GetSysColor(COLOR_WINDOWTEXT)),
                    slots[1].isNumber() ? slots[1] : num(GetSysColor(COLOR_WINDOW))};
    sel::SetColor.sendSuper(s, f.methodClass, pair);
}

Value newArialFont() {
    Value font = rt::newObject(rt::runtime().classes.find("TFONT"));
    sel::New(font, {Value::string("Arial"), num(0), num(-12)});
    return font;
}

// The state every constructor starts from.
void startState(const Value& s) {
    for (D d : {D::lHitTop, D::lHitBottom, D::lRePaint, D::lNoHScroll, D::lNoVScroll, D::lLogicDrop, D::lFooting})
        setFlag(s, d, false);
    setData(s, WindowData::lFocused, flag(false));
    setData(s, ControlData::lCaptured, flag(false));
    setFlag(s, D::lMChange, true);
    setFlag(s, D::lGridLine, true);
    setFlag(s, D::lFixCaret, true);
    setFlag(s, D::lAutoCtx, true);
    for (D d : {D::nRowPos, D::nAt, D::nColPos, D::nCell}) setNum(s, d, 1);
    setNum(s, D::nFreeze, 0);
    setNum(s, D::nColOrder, 0);
    put(s, D::cOrderType, Value::string(""));
    for (D d : {D::aColumns, D::aSelected, D::aSuperHead, D::aBitmaps, D::aImages, D::aDefault, D::aDefValue, D::aIcons,
                D::aMsg, D::aKeyRemap, D::aColSizes})
        put(s, d, Value::array());
}

// Steps shared by New and ReDefine once the arguments are stored: the colours, the key range,
// the font, the class, the bitmap-handle block.
void commonSetup(Frame& f, const Value& colours, bool redefined, const Value& font, const Value& field,
                 const Value& low, const Value& high) {
    const Value& s = f.self();
    applyColours(f, colourSlots(colours, redefined));
    kSetFilter.sendIf(s, {field, low, high});
    if (font.isObject()) {
        setData(s, WindowData::oFont, font);
    } else {
        setData(s, WindowData::oFont, newArialFont());
        setFlag(s, D::lMyFont, true);
    }
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)});
    put(s, D::bBitMapH, rt::nativeBlock([](Frame& b) { return getData(b.arg(1), BitmapData::hBitmap); }, "bBitMapH"));
    setFlag(s, D::lIsV22, true);
}

// Steps shared before the window is made or registered: heights, the table flag, the messages.
void finishSetup(const Value& s, bool redefined) {
    int64_t h = grid::fontMetrics(getData(s, WindowData::oFont)).height + (redefined ? 1 : 0);
    setNum(s, D::nHeightFoot, 0);
    setNum(s, D::nHeightCell, h);
    setNum(s, D::nHeightHead, h);
    std::string alias = grid::aliasOf(s);
    setFlag(s, D::lIsDbf, !alias.empty() && alias != "ARRAY" && alias != "TEXT_" && get(s, D::oTree).isNil() &&
                              db::numberOf(alias) > 0);
    put(s, D::aMsg, gridMessages());
    if (getData(s, WindowData::lDesign).asLogical()) kShowDots.sendIf(s);
}

// New(nRow, nCol, nWidth, nHeight, bLine, aHeaders, aColSizes, oWnd, cField, uVal1, uVal2,
//     bChange, bLDblClick, bRClicked, oFont, oCursor, aColors, cMsg, lUpdate, cAlias, lPixel,
//     bWhen, lDesign, bValid, lCellBrw, nStyle, bLClicked, aActions, nLineStyle)
Value mNew(Frame& f) {
    const Value& s = f.self();
    Value parent = f.arg(8).isObject() ? f.arg(8) : defaultWindow();
    const bool design = f.arg(23).asLogical();
    startState(s);
    browse::placeNew(s, f, f.arg(21).asLogical());
    setData(s, WindowData::oWnd, parent);
    put(s, D::bLine, f.arg(5));
    put(s, D::aHeaders, f.arg(6));
    put(s, D::aColSizes, f.arg(7).isArray() ? f.arg(7) : Value::array());
    browse::takeWindowArgs(s, f, {.change = 12, .cursor = 16, .message = 18, .when = 22,
                                  .design = 23, .valid = 24, .leftClick = 27});
    put(s, D::cAlias, browse::aliasArg(f.arg(20)));
    setFlag(s, D::lCellBrw, f.arg(25).asLogical());
    int64_t style = WS_CHILD | WS_BORDER | WS_VISIBLE | WS_TABSTOP | (design ? WS_THICKFRAME : 0);
    setData(s, WindowData::nStyle, num(f.arg(26).isNumber() ? f.arg(26).asInt64() : style));
    put(s, D::aActions, f.arg(28));
    setNum(s, D::nLineStyle, rt::lib::intOr(f, 29, 1));
    setData(s, WindowData::nId, sel::GetNewId(s));
    commonSetup(f, f.arg(17), false, f.arg(15), f.arg(9), f.arg(10), f.arg(11));
    finishSetup(s, false);
    browse::joinParent(s, parent, [&] {
        sel::SetFont(s, {getData(s, WindowData::oFont)});
        kDefault(s);
        ShowWindow(windowOf(s), SW_SHOWNA);
    });
    return s;
}

// ReDefine(nId, bLine, oDlg, aHeaders, aColSizes, cField, uVal1, uVal2, bChange, bLDblClick,
//          bRClicked, oFont, oCursor, aColors, cMsg, lUpdate, cAlias, bWhen, bValid, lCellBrw,
//          bLClicked, aActions, nLineStyle)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    startState(s);
    put(s, D::bLine, f.arg(2));
    put(s, D::aHeaders, f.arg(4));
    put(s, D::aColSizes, f.arg(5).isArray() ? f.arg(5) : Value::array());
    browse::takeWindowArgs(s, f, {.id = 1, .owner = 3, .change = 9, .cursor = 13,
                                  .message = 15, .when = 18, .valid = 19, .leftClick = 21});
    put(s, D::cAlias, browse::aliasArg(f.arg(17)));
    setFlag(s, D::lCellBrw, f.arg(20).asLogical());
    put(s, D::aActions, f.arg(22));
    setNum(s, D::nLineStyle, rt::lib::intOr(f, 23, 1));
    commonSetup(f, f.arg(14), true, f.arg(12), f.arg(6), f.arg(7), f.arg(8));
    finishSetup(s, true);
    if (f.arg(3).isObject()) sel::DefControl(f.arg(3), {s});
    return s;
}

// Initiate(hDlg): the dialog's item bound, then the grid completed.
Value mInitiate(Frame& f) {
    sel::Initiate.sendSuper(f.self(), f.methodClass, rt::lib::allArgs(f));
    return kDefault(f.self());
}

}  // namespace tsbrowse_local
}  // namespace

void registerTSBrowse() {
    using namespace tsbrowse_local;
    rt::ClassBuilder b("TSBrowse", {"TControl"});
    b.dataList<SBrowseData>();
    std::vector<Value> props;
    for (const char* p : {"aColumns", "cVarName", "nTop", "nLeft", "nWidth", "nHeight"}) props.push_back(Value::string(p));
    b.classData("lRegistered", "Logical").classData("aProperties", "Array", Value::array(props));
    b.classData("lVScroll").classData("lHScroll");
    b.method("New", mNew).method("ReDefine", mReDefine).method("Initiate", mInitiate);
    addSBrowseDrawMethods(b);
    addSBrowseSourceMethods(b);
    addSBrowseNavMethods(b);
    addSBrowseOrderMethods(b);
    addSBrowseColumnMethods(b);
    addSBrowseModeMethods(b);
    addSBrowseBuildMethods(b);
    addSBrowseKeyMethods(b);
    addSBrowsePaintMethods(b);
    addSBrowseHeaderMethods(b);
    addSBrowseInputMethods(b);
    addSBrowseEditMethods(b);
    addSBrowseMouseMethods(b);
    addSBrowseLookMethods(b);
    addSBrowseReportMethods(b);
    addSBrowseIconMethods(b);
    addSBrowseFontMethods(b);
    addSBrowseColourMethods(b);
    b.build();
}

rt::Value newTSBrowse() { return rt::newObject(rt::runtime().classes.find("TSBrowse")); }

}  // namespace win
