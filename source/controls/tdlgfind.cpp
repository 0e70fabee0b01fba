// TDlgFind: the system's modeless Find dialog as a TDialog, entered in the table of modeless
// dialogs so that the message loop hands it its keys; DLGFINDTEXT opens one.
#include <windows.h>

#include "runtime/lib/values.h"
#include "source/base/prelude.h"
#include "source/controls/controls.h"
#include "source/controls/tdlgfind.h"
#include "source/core/tdialogdata.h"
#include "source/core/commondialogs.h"
#include "source/core/messageloop.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/base/classmake.h"

namespace win {

// Messages this file sends, each resolved once.
namespace {
namespace tdlgfind_local {
const rt::Selector kNFindMsgString("nFindMsgString"), kSetNFindMsgString("_nFindMsgString");

using rt::lib::call;

int64_t findMessage(const Value& s) { return kNFindMsgString(s, {}).asInt64(); }

// New(cText, oWnd)
Value mNew(Frame& f) {
    const Value& s = f.self();
    if (!rt::lib::optString(f, 1) || !rt::lib::optionalOf(f, 2, [](const Value& v) { return v.isObject(); }))
        return rt::lib::raiseArgError(f, rt::lib::kNoClassicSubCode);
    setData(s, WindowData::aControls, Value::array());
    setData(s, WindowData::oWnd, f.arg(2));
    setData(s, DialogData::lModal, flag(false));
    setData(s, DialogData::lCentered, flag(false));
    setData(s, DialogData::lHelpIcon, flag(true));
    setData(s, WindowData::nResult, num(0));
    setData(s, WindowData::nLastKey, num(0));
    UINT message = 0;
    HWND h = openFindDialog(rt::lib::textOr(f, 1), windowOf(f.arg(2)), &message);
    if (!h) return s;
    registerDialog(h);
    if (!findMessage(s)) kSetNFindMsgString(s, {num(message)});
    setData(s, WindowData::hWnd, handleValue(h));
    setData(s, WindowData::lVisible, flag(true));
    sel::Link(s);
    return s;
}

// HandleEvent(nMsg, nWParam, nLParam): the find message beeps, then the dialog handles it.
Value mHandleEvent(Frame& f) {
    if (f.arg(1).asInt64() == findMessage(f.self()) && findMessage(f.self())) callIfDefined("MSGBEEP", {});
    return sel::HandleEvent.sendSuper(f.self(), f.methodClass, allArgs(f));
}

Value mCommand(Frame&) {
    callIfDefined("MSGBEEP", {});
    return Value();
}

// DLGFINDTEXT(cText, oWnd)
Value fnDlgFindText(Frame& f) { return openFindText(f.arg(1), f.arg(2)); }

}  // namespace tdlgfind_local
}  // namespace

Value openFindText(const Value& text, const Value& owner) {
    using namespace tdlgfind_local;
    return newObjectOf("TDlgFind", {text, owner});
}

void registerTDlgFind() {
    using namespace tdlgfind_local;
    rt::ClassBuilder b("TDlgFind", {"TDialog"});
    b.classData("nFindMsgString", "Numeric", num(0));
    b.method("New", mNew).method("HandleEvent", mHandleEvent).method("Command", mCommand).method("CtlColor", nothing);
    b.build();
    static constexpr rt::NamedFunction kFunctions[] = {{"DLGFINDTEXT", fnDlgFindText}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
