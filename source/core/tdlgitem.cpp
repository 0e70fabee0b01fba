// TDlgItem: a dialog item whose behaviour comes from its blocks (bAction on a click), the
// control of any window class that has no control class of its own yet. Built into an
// in-memory template as a record of its window class (cWinClass), or bound to a template
// item by id (Redefine). TControl with a click block and the system's own colours unless
// colours are given.
#include "source/core/core.h"

#include "runtime/lib/argcheck.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/prelude.h"
#include "source/core/tcontroldata.h"
#include "source/core/tdlgitemdata.h"
#include "source/base/twindowdata.h"
#include "source/core/tdlgitem.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace tdlgitem_local {

// Click(): the controls' bWhen as every control does, then bAction with Self.
Value mClick(Frame& f) {
    const Value& s = f.self();
    sel::Click.sendSuper(s, f.methodClass, {});
    return evalIfBlock(s, DlgItemData::bAction, {s});
}

// Change(), on the dialog's selection-change notice: a combo box chosen from, by mouse or
// keys, runs bChange and then its action, as a click runs a button's; the items of other
// classes keep the control base's (nothing).
Value mChange(Frame& f) {
    const Value& s = f.self();
    wchar_t cls[16] = {};
    GetClassNameW(windowOf(s), cls, 16);
    if (_wcsicmp(cls, L"COMBOBOX") != 0) return Value();
    evalIfBlock(s, ControlData::bChange, {s});
    return evalIfBlock(s, DlgItemData::bAction, {s});
}

// cToChar(): the record of the item's window class ("STATIC" when none was given).
Value mCToChar(Frame& f) {
    Value cls = getData(f.self(), DlgItemData::cWinClass);
    Value args[] = {cls.isString() && !cls.str().empty() ? cls : Value::string("STATIC")};
    return sel::cToChar.sendSuper(f.self(), f.methodClass, args);
}

// Colors(hDC): an item given no colours, brush nor transparency leaves the answer to the
// system, so it paints as the dialog's own items do.
Value mColors(Frame& f) {
    const Value& s = f.self();
    if (getData(s, WindowData::nClrText).isNil() && getData(s, WindowData::nClrPane).isNil() &&
        !getData(s, WindowData::oBrush).isObject() && !getData(s, ControlData::lTransparent).asLogical())
        return Value();
    return sel::Colors.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// Register(): an item's window is of a system class and comes from its dialog, so there is no
// window class to register, nor a class brush to hold (its colours stay unset: mColors).
Value mRegister(Frame&) { return Value::logical(true); }

}  // namespace tdlgitem_local
}  // namespace

void registerTDlgItem() {
    using namespace tdlgitem_local;
    rt::ClassBuilder b("TDlgItem", {"TControl"});
    b.dataList<DlgItemData>();
    b.method("Click", mClick).method("Change", mChange).method("cToChar", mCToChar).method("Colors", mColors).method("Register", mRegister);
    b.build();
}

rt::Value tdlgitem::bare() { return bareObject("TDlgItem"); }

}  // namespace win
