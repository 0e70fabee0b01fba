// TMeter: the library's progress meter, a bar filled to value / total with a centred label,
// painted by METERPAINT in a window class of its own.
#include <windows.h>

#include <algorithm>

#include "source/controls/controls.h"
#include "source/controls/picturecontrol.h"
#include "source/controls/stdcontrol.h"
#include "source/controls/tmeter.h"
#include "source/controls/tmeterdata.h"
#include "source/core/messageloop.h"
#include "source/core/tcontroldata.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/base/classmake.h"

namespace win {

// Runs a progress meter whose value lives behind the bSetGet block and whose full scale is nTotal.
// New places the control and joins it to its owner; ReDefine hands it to the inherited Redefine,
// and Initiate later sends Default. Set writes a clamped value through the block and makes the
// window repaint, and Paint reads the value back from the block, not from a copy. The placing and
// joining functions stand outside the anonymous namespace and take argument positions as
// parameters, so they do not depend on TMeter's own parameter order.
const rt::Selector kMeterDefault("Default");

void meterPlace(Frame& f, const MeterPlace& p) {
    const Value& s = f.self();
    // The height has to be the argument right after the width; the defaults are 300 by 20 pixels.
    int64_t width = rt::lib::intOr(f, p.widthArg, 300), height = rt::lib::intOr(f, p.widthArg + 1, 20);
    // Text units may be fractional: scaled first, then cut to whole pixels.
    const bool pixels = flagArg(f, p.pixelArg);
    // Row 2.5 in text units gives 2.5 * 14 = 35, where cutting first would give 28. With column
    // 1.5 and the default size the rectangle is top 35, left 12, bottom 54, right 311.
    const int64_t top = static_cast<int64_t>(f.arg(1).asDouble() * (pixels ? 1 : 14));
    const int64_t left = static_cast<int64_t>(f.arg(2).asDouble() * (pixels ? 1 : 8));
    setRectData(s, top, left, top + height - 1, left + width - 1);
    bool design = flagArg(f, p.designArg);
    setData(s, WindowData::lDesign, flag(design));
    setData(s, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | (design ? WS_CLIPSIBLINGS | WS_TABSTOP : 0)));
    setData(s, WindowData::nId, sel::GetNewId(s));
}

void meterPlaceAndJoin(Frame& f, const MeterPlace& p, const Value& owner, int textArg, int backArg) {
    const Value& s = f.self();
    meterPlace(f, p);
    // The colours are set before meterJoin, so they are in place when the window appears. A
    // missing pane colour is taken from the owner.
    setColours(s, owner, f.arg(textArg), f.arg(backArg).isNumber() ? f.arg(backArg) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    meterJoin(s, owner);
}

void meterJoin(const Value& s, const Value& owner) {
    // The window class has to be known to Windows before joinOwner uses its name.
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    std::string cls = rt::className(s);
    joinOwner(s, owner, cls.c_str());
    // Without a window yet, Default is left to meterInitiate.
    if (windowOf(s)) kMeterDefault(s);
    if (getData(s, WindowData::lDesign).asLogical()) sel::ShowDots(s);
}

// Default(): a value block answering nil is given 0; the meter's font, else the owner's.
Value meterDefault(Frame& f) {
    const Value& s = f.self();
    // Writing 0 back gives the caller's variable a number from the start, so later readings need
    // not deal with nil.
    if (evalIfBlock(s, ControlData::bSetGet).deref().isNil()) evalIfBlock(s, ControlData::bSetGet, {num(0)});
    Value font = getData(s, WindowData::oFont);
    // The owner's font is only used, not stored in the meter's oFont here.
    if (!font.isObject()) font = getData(getData(s, WindowData::oWnd), WindowData::oFont);
    if (font.isObject() && windowOf(s)) sel::SetFont(s, {font});
    return Value();
}

// Default comes after the inherited Initiate because it sets the font only on an existing window.
// Its result is the one returned.
Value meterInitiate(Frame& f) {
    sel::Initiate.sendSuper(f.self(), f.methodClass, allArgs(f));
    return kMeterDefault(f.self());
}

Value meterDisplay(Frame& f) { return displayInBrackets(f.self()); }

// Evaluates the caller's block each time, so whatever code the block holds runs on every Set
// without a number and on every Paint.
double meterValue(const Value& s) { return evalIfBlock(s, ControlData::bSetGet).deref().asDouble(); }

namespace {
namespace tmeter_local {

// New(nRow, nCol, bSetGet, nTotal, oWnd, nWidth, nHeight, lUpdate, lPixel, oFont, cText, lNoPercentage,
//     nClrPane, nClrText, nClrBar, nClrBText, lDesign)
Value mNew(Frame& f) {
    const Value& s = f.self();
    // The string has one letter for each of the 17 parameters, in order, and must change with the
    // parameter list. On a mismatch New answers nil instead of the object.
    if (!argsOfKinds(f, "NEW", "NNBNONNLLOCLNNNNL")) return Value();
    Value owner = ownerArg(f, 5);
    setData(s, WindowData::oWnd, owner);
    // Without a block the meter gets one that answers 1 whatever it is given. With the default
    // total of 10 that shows as 10 percent.
    setData(s, ControlData::bSetGet, f.arg(3).isBlock() ? f.arg(3) : rt::nativeBlock([](Frame&) { return num(1); }));
    setData(s, MeterData::nTotal, rt::lib::valueOr(f, 4, num(10)));
    setData(s, MeterData::nRefresh, num(0));
    setData(s, ControlData::lUpdate, flag(flagArg(f, 8)));
    holdFont(s, f.arg(10));
    setData(s, MeterData::cText, rt::lib::valueOr(f, 11, Value::string(std::string(1, '\0'))));
    // The argument says no percentage and the field says percentage, so it is inverted; leaving it
    // out shows the percentage.
    setData(s, MeterData::lPercentage, flag(!flagArg(f, 12)));
    // A COLORREF holds its bytes as blue, green, red, so 0xFF0000 is a blue bar, here with white
    // text on it.
    setData(s, MeterData::nClrBar, rt::lib::valueOr(f, 15, num(0xFF0000)));
    setData(s, MeterData::nClrBText, rt::lib::valueOr(f, 16, num(0xFFFFFF)));
    // Width is argument 6 and so height 7, lPixel is 9 and lDesign 17. The text colour, 14, is
    // passed before the pane colour, 13.
    meterPlaceAndJoin(f, {6, 9, 17}, owner, 14, 13);
    return s;
}

// ReDefine(nId, bSetGet, nTotal, oWnd, lUpdate, oFont, cText, lNoPercentage, nClrPane, nClrText, nClrBar, nClrBText)
Value mReDefine(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "REDEFINE", "NBNOLOCLNNNN")) return Value();
    Value owner = ownerArg(f, 4);
    setData(s, ControlData::bSetGet, f.arg(2).isBlock() ? f.arg(2) : rt::nativeBlock([](Frame&) { return num(1); }));
    setData(s, MeterData::nTotal, rt::lib::valueOr(f, 3, num(10)));
    setData(s, MeterData::nRefresh, num(0));
    setData(s, ControlData::lUpdate, flag(flagArg(f, 5)));
    holdFont(s, f.arg(6));
    setData(s, MeterData::cText, rt::lib::valueOr(f, 7, Value::string(std::string(1, '\0'))));
    setData(s, MeterData::lPercentage, flag(!flagArg(f, 8)));
    setData(s, MeterData::nClrBar, rt::lib::valueOr(f, 11, num(0xFF0000)));
    setData(s, MeterData::nClrBText, rt::lib::valueOr(f, 12, num(0xFFFFFF)));
    setColours(s, owner, f.arg(10), f.arg(9).isNumber() ? f.arg(9) : getData(owner, WindowData::nClrPane),
               GetSysColor(COLOR_BTNFACE));
    // Registered before the inherited Redefine, as meterJoin does before joining. No rectangle or
    // style is set here, unlike in New.
    sel::Register(s, {num(CS_VREDRAW | CS_HREDRAW)});
    Value idAndOwner[] = {f.arg(1), owner};
    return sel::Redefine.sendSuper(s, f.methodClass, idAndOwner);
}

// Set(nValue): clamped to 0..total and stored; from 1 % of the total on the meter repaints.
Value mSet(Frame& f) {
    const Value& s = f.self();
    if (!argsOfKinds(f, "SET", "N")) return Value();
    double total = getData(s, MeterData::nTotal).asDouble();
    // Without a number the present value is taken, so Set() clamps it again and repaints.
    double value = f.arg(1).isNumber() ? f.arg(1).asDouble() : meterValue(s);
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    value = std::clamp(value, 0.0, std::max(total, 0.0));
    evalIfBlock(s, ControlData::bSetGet, {numberValue(value)});
    // The value is already stored here, only the painting is skipped: with a total of 500, 4
    // returns and 5 repaints. The test for 0 also guards the division below.
    if (total == 0 || value < total / 100) return Value();
    int64_t percent = static_cast<int64_t>(value * 100 / total);
    setData(s, MeterData::nRefresh, num(getData(s, MeterData::nRefresh).asInt64() + percent));
    if (HWND h = windowOf(s)) {
        // FALSE leaves the background unerased, which avoids flicker. UpdateWindow then paints at
        // once, so the bar moves even while the caller is busy in a loop.
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
    sysRefresh();
    return Value();
}

Value mPaint(Frame& f) {
    const Value& s = f.self();
    double total = getData(s, MeterData::nTotal).asDouble(), value = meterValue(s);
    // A total of 0 is replaced by 1 to avoid dividing by zero. The cast cuts the fraction, so 2 of
    // 3 gives 66.
    int64_t percent = static_cast<int64_t>(value * 100 / (total == 0 ? 1 : total));
    Value font = sendIf(getData(s, WindowData::oFont), sel::hFont);
    // A single NUL character is the meter's "no text".
    Value text = getData(s, MeterData::cText);
    Value label = text.isString() && text.str() != std::string(1, '\0') ? text : Value::string("");
    auto colour = [](const Value& v) { return static_cast<COLORREF>(v.asInt64()); };
    const Value withPercent = getData(s, MeterData::lPercentage);
    // The percentage is limited again because the block may answer a value that never went through
    // Set: 30 of 12 would be 250 and is painted as 100.
    paintMeter(toHwnd(getData(s, WindowData::hWnd)), toHandle<HDC>(getData(s, WindowData::hDC)),
               MeterLook{static_cast<int>(std::clamp<int64_t>(percent, 0, 100)), label.str(),
                         withPercent.isLogical() && withPercent.asLogical(), colour(getData(s, WindowData::nClrPane)),
                         colour(getData(s, WindowData::nClrText)), colour(getData(s, MeterData::nClrBar)),
                         colour(getData(s, MeterData::nClrBText)),
                         toHandle<HFONT>(font)});
    return Value::integer(0);
}

}  // namespace tmeter_local
}  // namespace

// Display, Default and Initiate are bound to the shared functions above, and SetTotal to a
// template that is told which field holds the total.
void registerTMeter() {
    using namespace tmeter_local;
    rt::ClassBuilder b("TMeter", {"TControl"});
    b.dataList<MeterData>();
    b.classData("lRegistered", "Logical", flag(false));
    b.method("New", mNew).method("ReDefine", mReDefine).method("Set", mSet).method("SetTotal", meterSetTotal<MeterData::nTotal>);
    b.method("Paint", mPaint).method("Display", meterDisplay).method("Default", meterDefault);
    b.method("Initiate", meterInitiate);
    b.build();
}

rt::Value tmeter::make(NewArgs newArgs) { return newObjectOf("TMeter", newArgs); }

}  // namespace win
