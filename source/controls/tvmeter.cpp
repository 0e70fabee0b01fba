// TVMeter: the application's thin progress meter. It paints a two-colour line gradient and
// shows its progress by shrinking its own window to the filled fraction; it draws again only
// when the whole percentage changes. PINTA, the gradient painter, is callable by name.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "source/controls/controls.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tmeter.h"
#include "source/base/classmake.h"
#include "source/controls/tvmeterdata.h"
#include "source/core/tcontroldata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace tvmeter_local {

// Draws a progress meter in two passes over one window: Set stores the value, works out the
// percentage, paints the whole area at full size, then resizes the window to the bar and paints
// what is left of it in the other colour pair. New and ReDefine fill the same instance data
// through startData, and Default, Set and Paint each make sure the full size is on record. That
// record, aArra, must be taken before the first shrink, because bar lengths and label positions
// are computed from it and not from the current window. nPerAnt holds the percentage last drawn
// and lets Set skip needless painting.
constexpr COLORREF kBar1 = 0x800000, kBar2 = 0xFFFF00;

// The gradient: one-pixel lines across the client area, each of its own solid pen (deleted
// with the line), the colour moving by whole steps from colour 1 toward colour 2; kind 2 runs
// to the middle and mirrors each line from the far edge. A window without area gets nothing.
void paintGradient(HWND h, COLORREF from, COLORREF to, int kind, bool vertical) {
    RECT r{};
    if (!h || !GetClientRect(h, &r)) return;
    // The lines run along the meter's short way of reading: a vertical meter gets vertical lines,
    // so its colour changes across the width, a horizontal one changes down the height.
    int span = vertical ? r.right - r.left : r.bottom - r.top;
    if (span <= 0) return;
    bool mirrored = kind == 2;
    // At least 1, since a mirrored span of 1 would halve to 0 and divide by zero below.
    int divisor = std::max(1, mirrored ? span / 2 : span);
    int c[3] = {GetRValue(from), GetGValue(from), GetBValue(from)}, target[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
    int step[3];
    // Integer division, so the last line may stop short of the target: from 160 to 255 over 20
    // lines the step is 4 and the last line has 236. A difference smaller than the divisor gives
    // step 0 and that channel stays constant.
    for (int i = 0; i < 3; ++i) step[i] = std::abs(target[i] - c[i]) / divisor;
    gdi::WindowContext dc(h);
    auto line = [&](int at, COLORREF colour) {
        gdi::Pen pen(CreatePen(PS_SOLID, 1, colour));
        // Declared after the pen, so it is destroyed first; a pen must be out of the device
        // context before it is deleted.
        gdi::Selection inPen(dc, pen);
        if (vertical) {
            MoveToEx(dc, r.left + at, r.top, nullptr);
            LineTo(dc, r.left + at, r.bottom);
        } else {
            MoveToEx(dc, r.left, r.top + at, nullptr);
            LineTo(dc, r.right, r.top + at);
        }
    };
    // Rounded up so that an odd span gets its middle line: 15 gives 8 lines, and at i = 7 the
    // mirror position is 7 too, which the test in the loop keeps from being drawn twice.
    int lines = mirrored ? (span + 1) / 2 : span;
    for (int i = 0; i < lines; ++i) {
        COLORREF colour = RGB(c[0], c[1], c[2]);
        line(i, colour);
        if (mirrored && span - 1 - i != i) line(span - 1 - i, colour);
        for (int k = 0; k < 3; ++k) c[k] = std::clamp(c[k] + (target[k] >= c[k] ? step[k] : -step[k]), 0, 255);
    }
}

// PINTA(hWnd, nColour1, nColour2, nKind = 2, lVertical): the gradient; answers "".
Value fnPinta(Frame& f) {
    paintGradient(toHwnd(f.arg(1)), static_cast<COLORREF>(f.arg(2).asInt64()), static_cast<COLORREF>(f.arg(3).asInt64()),
                  static_cast<int>(rt::lib::intOr(f, 4, 2)), flagArg(f, 5));
    return Value::string("");
}

COLORREF colourAt(const Value& s, VMeterData d) { return static_cast<COLORREF>(getData(s, d).asInt64()); }

// {top, left, bottom, right} of the meter at full size.
RECT fullRect(const Value& s) {
    // The array is stored as top, left, bottom, right while RECT wants left, top, right, bottom,
    // hence the swapped indexes. Before anything is recorded the result is an empty rectangle.
    const rt::ArrayData* a = getData(s, VMeterData::aArra).arr();
    if (!a || a->size() < 4) return RECT{};
    return RECT{static_cast<LONG>(a->items[1].asInt64()), static_cast<LONG>(a->items[0].asInt64()),
                static_cast<LONG>(a->items[3].asInt64()), static_cast<LONG>(a->items[2].asInt64())};
}

// Measures the client area once and keeps it: with four numbers already stored it returns at once,
// because after a Set the window may be only as large as the bar. Without a window nothing is
// stored, so a later call can still measure.
void recordFullRect(const Value& s) {
    const rt::ArrayData* a = getData(s, VMeterData::aArra).arr();
    HWND h = windowOf(s);
    if ((a && a->size() >= 4) || !h) return;
    RECT r{};
    GetClientRect(h, &r);
    setData(s, VMeterData::aArra, Value::array({num(r.top), num(r.left), num(r.bottom), num(r.right)}));
}

double percentOf(const Value& s, double value) {
    double total = getData(s, VMeterData::nTotal).asDouble();
    return total == 0 ? 0 : value / total * 100;
}

// The text, a space, then the percentage cut to a whole number: "Copy" at 1 of 3 gives "Copy 33%".
// An empty text adds no leading space.
std::string labelOf(const Value& s, double value) {
    std::string text = getData(s, VMeterData::cText).isString() ? getData(s, VMeterData::cText).str() : std::string();
    std::string label = text.empty() ? text : text + " ";
    if (getData(s, VMeterData::lPercentage).asLogical()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(percentOf(s, value)));
        label += std::string(buf) + "%";
    }
    return label;
}

// The label: centred in one line, or one character per 14-pixel line for a vertical meter.
void writeLabel(const Value& s, const std::string& label, COLORREF colour) {
    HWND h = windowOf(s);
    // Positions come from the full size, not the current window, so both passes of Set put the
    // characters at the same spot and the shrunken window clips them at its edge.
    RECT full = fullRect(s);
    if (!h || label.empty()) return;
    gdi::WindowContext dc(h);
    gdi::Selection inFont(dc, toHandle<HFONT>(sendIf(getData(s, WindowData::oFont), sel::hFont)));
    // Without this the text would be drawn on filled boxes that hide the gradient.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    std::wstring wide = wideFromAnsi(label);
    int width = full.right - full.left, height = full.bottom - full.top;
    if (!getData(s, VMeterData::lVertical).asLogical()) {
        SIZE ext{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &ext);
        TextOutW(dc, (width - ext.cx) / 2, (height - 14) / 2 + 1, wide.c_str(), static_cast<int>(wide.size()));
        return;
    }
    // Centres the column of characters: three of them in a height of 100 start at (100 - 42) / 2 =
    // 29, then 43 and 57. A label taller than the meter starts above it and is clipped.
    int top = (height - 14 * static_cast<int>(wide.size())) / 2;
    for (size_t i = 0; i < wide.size(); ++i) {
        SIZE ext{};
        // Measured one by one, since characters of a proportional font differ in width and each is
        // centred on its own.
        GetTextExtentPoint32W(dc, &wide[i], 1, &ext);
        TextOutW(dc, (width - ext.cx) / 2, top + 14 * static_cast<int>(i), &wide[i], 1);
    }
}

// SWP_NOMOVE makes the zero position ignored, so the top left corner stays put and the window
// shrinks from the right or the bottom.
void resizeTo(const Value& s, int width, int height) {
    if (HWND h = windowOf(s)) SetWindowPos(h, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Checks each colour separately, so {nil, 255} keeps the default first colour and takes 255 as the
// second. The result has two elements whatever was given, which startData relies on when it
// indexes them.
Value barColours(const Value& given) {
    const rt::ArrayData* a = given.arr();
    Value first = a && a->size() >= 1 && a->items[0].isNumber() ? a->items[0] : num(kBar1);
    Value second = a && a->size() >= 2 && a->items[1].isNumber() ? a->items[1] : num(kBar2);
    return Value::array({first, second});
}

void startData(const Value& s, const Value& block, const Value& total, const Value& text, bool noPercent,
               const Value& bars, const Value& kind, int defaultKind, bool vertical) {
    // The stand-by block ignores what Set passes it and answers 1.
    setData(s, ControlData::bSetGet, block.isBlock() ? block : rt::nativeBlock([](Frame&) { return num(1); }));
    setData(s, VMeterData::nTotal, total.isNumber() ? total : num(10));
    setData(s, VMeterData::nRefresh, num(0));
    setData(s, VMeterData::cText, text.isString() ? text : Value::string(" "));
    setData(s, VMeterData::lPercentage, flag(!noPercent));
    Value colours = barColours(bars);
    setData(s, VMeterData::nClrBar1, colours.arr()->items[0]);
    setData(s, VMeterData::nClrBar2, colours.arr()->items[1]);
    setData(s, VMeterData::nClrBText, num(0xFFFFFF));
    // New defaults to 2, the mirrored gradient, and ReDefine to 3; paintGradient treats a kind
    // other than 2 as one sweep from edge to edge.
    setData(s, VMeterData::nTipo, kind.isNumber() ? kind : num(defaultKind));
    setData(s, VMeterData::lVertical, flag(vertical));
    // Empty, so that recordFullRect measures the window afresh.
    setData(s, VMeterData::aArra, Value::array());
    // Set raises the percentage it compares to at least 1, so 0 here matches nothing and the first
    // Set draws.
    setData(s, VMeterData::nPerAnt, num(0));
}

// New(nRow, nCol, bSetGet, nTotal, oWnd, nWidth, nHeight, lUpdate, lPixel, oFont, cText,
//     lNoPercentage, nClrPane, nClrText, aBarColours, lDesign, nKind, lVertical)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "NEW", "NNBNONNLLOCLNNALNL")) return Value();
    Value owner = ownerArg(f, 5);
    setData(s, WindowData::oWnd, owner);
    setData(s, ControlData::lUpdate, flag(flagArg(f, 8)));
    holdFont(s, f.arg(10));
    startData(s, f.arg(3), f.arg(4), f.arg(11), flagArg(f, 12), f.arg(15), f.arg(17), 2, flagArg(f, 18));
    // The numbers are positions in New's argument list, among them 14 for nClrText and 13 for
    // nClrPane.
    meterPlaceAndJoin(f, {6, 9, 16}, owner, 14, 13);
    return s;
}

// ReDefine(nId, bSetGet, nTotal, oWnd, lUpdate, oFont, cText, lNoPercentage, nClrPane, nClrText,
//          aBarColours, nKind, lVertical)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NBNOLOCLNNANL")) return Value();
    Value owner = ownerArg(f, 4);
    setData(s, ControlData::lUpdate, flag(flagArg(f, 5)));
    holdFont(s, f.arg(6));
    startData(s, f.arg(2), f.arg(3), f.arg(7), flagArg(f, 8), f.arg(11), f.arg(12), 3, flagArg(f, 13));
    // Text colour first, then pane, the reverse of their order in the argument list.
    sel::SetColor(s, {rt::lib::valueOr(f, 10, num(0)), rt::lib::valueOr(f, 9, num(0))});
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    Value idAndOwner[] = {f.arg(1), owner};
    // Only the id and the owner go to the inherited method; the other arguments have been stored
    // or applied by now.
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

Value mDefault(Frame& f) {
    meterDefault(f);
    // Taken here, before a Set has shrunk the window; if there is no window yet, Set and Paint try
    // again.
    recordFullRect(f.self());
    return Value();
}

// Set(nValue): stored clamped to 0..total; the meter draws again only when the whole
// percentage changed (a total of 0 shows 0 %): the background at full size, then the bar at
// its fraction.
Value mSet(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SET", "N")) return Value();
    double total = getData(s, VMeterData::nTotal).asDouble();
    // Without a number the current value is used. A negative total is raised to 0 because
    // std::clamp needs its upper bound not to be below the lower one.
    double value = std::clamp(f.arg(1).isNumber() ? f.arg(1).asDouble() : meterValue(s), 0.0, std::max(total, 0.0));
    // Done before the early return below, so the caller's variable follows each value even when
    // nothing is drawn.
    evalIfBlock(s, ControlData::bSetGet, {numberValue(value)});
    recordFullRect(s);
    double p = percentOf(s, value);
    int64_t whole = static_cast<int64_t>(p);
    // Keeps a sliver of bar at the start; the label still shows the real percentage, as labelOf
    // computes its own.
    if (p < 1) p = 1;
    // With a total of 300, values 100 and 101 are both 33 % and the second draws nothing; 102 is
    // 34 % and draws.
    if (static_cast<int64_t>(p) == static_cast<int64_t>(getData(s, VMeterData::nPerAnt).asDouble())) return Value();
    RECT full = fullRect(s);
    int width = full.right - full.left, height = full.bottom - full.top;
    bool vertical = getData(s, VMeterData::lVertical).asLogical();
    int kind = static_cast<int>(getData(s, VMeterData::nTipo).asInt64());
    // For 200 pixels at 33.3 % a horizontal window becomes 66 wide. A vertical one becomes 200 -
    // 66 = 134 high, because there the window covers the unfilled upper part.
    int bar = vertical ? height - static_cast<int>(height / 100.0 * p) : static_cast<int>(width / 100.0 * p);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF bar1 = colourAt(s, VMeterData::nClrBar1), bar2 = colourAt(s, VMeterData::nClrBar2);
    std::string label = labelOf(s, value);
    // The last Set may have left the window shrunk, and paintGradient takes its extent from the
    // current client area, so full size has to come back first.
    resizeTo(s, width, height);
    paintGradient(windowOf(s), vertical ? bar1 : shadow, vertical ? bar2 : light, kind, vertical);
    writeLabel(s, label, vertical ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // A full vertical meter has no unfilled part: the window would shrink to nothing, so it stays
    // at full size with the bar colours just painted.
    if (!(vertical && whole == 100)) {
        if (vertical) resizeTo(s, width, bar);
        else resizeTo(s, bar, height);
        paintGradient(windowOf(s), vertical ? shadow : bar1, vertical ? light : bar2, kind, vertical);
        writeLabel(s, label, vertical ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    setData(s, VMeterData::nPerAnt, numberValue(p));
    return Value();
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    recordFullRect(s);
    bool vertical = getData(s, VMeterData::lVertical).asLogical();
    // The same colours as Set's first pass on a horizontal meter and its second pass on a vertical
    // one, over whatever size the window has now.
    paintGradient(windowOf(s), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
                  static_cast<int>(getData(s, VMeterData::nTipo).asInt64()), vertical);
    writeLabel(s, labelOf(s, meterValue(s)), RGB(0, 0, 0));
    return Value();
}

}  // namespace tvmeter_local
}  // namespace

void registerTVMeter() {
    using namespace tvmeter_local;
    rt::ClassBuilder b("TVMeter", {"TControl"});
    b.dataList<VMeterData>();
    b.classData("lRegistered", "Logical", flag(false));
    // SetTotal is a shared meter method, instantiated here with the slot in which this class keeps
    // its total.
    b.method("New", mNew).method("ReDefine", mReDefine).method("Set", mSet).method("SetTotal", meterSetTotal<VMeterData::nTotal>);
    b.method("Paint", mPaint).method("Display", meterDisplay).method("Default", mDefault);
    b.method("Initiate", meterInitiate);
    b.build();
    static constexpr rt::NamedFunction kFunctions[] = {{"PINTA", fnPinta}};
    rt::defineLibrary(kFunctions);
}

// Creates the object by its class name, so registerTVMeter has to run first.
rt::Value tvmeter::make(NewArgs newArgs) { return newObjectOf("TVMeter", newArgs); }

}  // namespace win
