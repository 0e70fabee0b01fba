// DIALOGBOX, DIALOGBOXINDIRECT, CREATEDLG, CREATEDLGINDIRECT, ENDDIALOG, the dialog items'
// functions and the dialog switches.
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/dialogrun.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Returns once the dialog has ended, with the low 16 bits of its result, or 65535 when it could
// not run.
Value fnDialogBox(Frame& f) {
    return Value::integer(dialogBox(toHandle<HINSTANCE>(f.arg(1)), f.arg(2), toHwnd(f.arg(3)), f.arg(4)));
}

// The first argument is not read; an empty template returns 0 without running a dialog.
Value fnDialogBoxIndirect(Frame& f) {
    return Value::integer(dialogBoxIndirect(f.arg(2).str(), toHwnd(f.arg(3)), f.arg(4)));
}

// Returns once the dialog is created; pendingModeless leads messages to the object only during
// that call.
Value fnCreateDlg(Frame& f) {
    return handleValue(createDialog(toHandle<HINSTANCE>(f.arg(1)), f.arg(2), toHwnd(f.arg(3)), f.arg(4)));
}

Value fnCreateDlgIndirect(Frame& f) { return handleValue(createDialogIndirect(f.arg(2).str(), toHwnd(f.arg(3)), f.arg(4))); }

Value fnEndDialog(Frame& f) {
    // Cut to 16 bits, as dialogBox cuts its result: 65538 ends as 2, and -1 as 65535, the number a
    // refused dialog also gives.
    return Value::logical(EndDialog(toHwnd(f.arg(1)), static_cast<INT_PTR>(f.arg(2).asInt64() & 0xFFFF)) != 0);
}

// Both units come packed in one number, horizontal in the low word and vertical in the high: 8 by
// 16 gives 1048584.
Value fnGetDlgBaseUnits(Frame&) { return Value::integer(GetDialogBaseUnits()); }

// Templates store ids in 16 bits, so -1 must be looked up as 65535.
Value fnGetDlgItem(Frame& f) { return handleValue(GetDlgItem(toHwnd(f.arg(1)), static_cast<int>(f.arg(2).asInt64() & 0xFFFF))); }

Value fnNextDlgTab(Frame& f) {
    // True as the third argument searches backwards.
    return handleValue(GetNextDlgTabItem(toHwnd(f.arg(1)), toHwnd(f.arg(2)), f.arg(3).asLogical()));
}

Value fnSetDialogEsc(Frame& f) { return switchArg(coreState().dialogEsc, f, true); }

Value fnSetCenterOnParent(Frame& f) { return switchArg(coreState().centerOnParent, f, true); }

}  // namespace

void registerDialogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"DIALOGBOX", fnDialogBox}, {"DIALOGBOXINDIRECT", fnDialogBoxIndirect}, {"CREATEDLG", fnCreateDlg},
        {"CREATEDLGINDIRECT", fnCreateDlgIndirect}, {"ENDDIALOG", fnEndDialog}, {"GETDLGBASEUNITS", fnGetDlgBaseUnits},
        {"GETDLGITEM", fnGetDlgItem}, {"NEXTDLGTAB", fnNextDlgTab}, {"SETDIALOGESC", fnSetDialogEsc},
        {"SETCENTERONPARENT", fnSetCenterOnParent},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
