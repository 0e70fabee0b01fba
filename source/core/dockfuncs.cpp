// WNDADJTOP, WNDADJBOTTOM, WNDADJLEFT, WNDADJRIGHT, WNDADJCLIENT and SETMINMAX.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/docking.h"
#include "source/core/core.h"
#include "source/core/windowfuncs.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

Value fnLeft(Frame& f) {
    // The three arguments are turned into window handles and passed on in the order given; nothing
    // is checked here, and the answer is NIL.
    dockLeft(toHwnd(f.arg(1)), toHwnd(f.arg(2)), toHwnd(f.arg(3)));
    return Value();
}
Value fnRight(Frame& f) {
    dockRight(toHwnd(f.arg(1)), toHwnd(f.arg(2)), toHwnd(f.arg(3)));
    return Value();
}
Value fnClient(Frame& f) {
    dockClient(toHwnd(f.arg(1)), toHwnd(f.arg(2)), toHwnd(f.arg(3)), toHwnd(f.arg(4)), toHwnd(f.arg(5)), f.arg(6).asLogical(),
               static_cast<int>(f.arg(7).asInt64()));
    return Value();
}

// SETMINMAX(pMinMaxInfo, aInfo): max size, max position, min and max tracking sizes.
Value fnSetMinMax(Frame& f) {
    // The address of the record arrives as a plain number and goes through intptr_t to reach
    // pointer width. A zero becomes a null pointer, which setMinMax turns away.
    setMinMax(reinterpret_cast<MINMAXINFO*>(static_cast<intptr_t>(f.arg(1).asInt64())), f.arg(2));
    return Value::integer(0);
}

}  // namespace

void setMinMax(MINMAXINFO* info, const Value& sizes) {
    const rt::ArrayData* a = sizes.deref().arr();
    // Without a record or an array, nothing is written and the sizes already in the record stand.
    if (!info || !a) return;
    // The position in the array chooses the field, horizontal before vertical in each pair: items
    // 3 and 4 are the left and top of the maximized window.
    LONG* fields[] = {&info->ptMaxSize.x, &info->ptMaxSize.y, &info->ptMaxPosition.x, &info->ptMaxPosition.y,
                      &info->ptMinTrackSize.x, &info->ptMinTrackSize.y, &info->ptMaxTrackSize.x, &info->ptMaxTrackSize.y};
    // A short array fills only the leading fields, and an item that is not a number leaves its
    // field as it was. So {800, 600} sets ptMaxSize alone, and {NIL, NIL, 0, 0} sets ptMaxPosition
    // alone.
    for (size_t i = 0; i < 8 && i < a->size(); ++i)
        if (a->items[i].isNumber()) *fields[i] = static_cast<LONG>(a->items[i].asInt64());
}

void registerDockingFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"WNDADJTOP", windowCommand<dockTop>}, {"WNDADJBOTTOM", windowCommand<dockBottom>}, {"WNDADJLEFT", fnLeft},
        {"WNDADJRIGHT", fnRight}, {"WNDADJCLIENT", fnClient}, {"SETMINMAX", fnSetMinMax},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
