// Fields of the records that window messages carry by address: the notification header
// (GETNMHDRCODE, GETNMHDRHWNDFROM) and the help record (HELPCTRLHWND); and GETHELPTOPIC, the
// help topic the library keeps, never set in this system.
#include <windows.h>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/core/core.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

template <class Record>
const Record* recordAt(const Value& address) {
    return reinterpret_cast<const Record*>(static_cast<uintptr_t>(address.deref().asHandle()));
}

// The code is signed: the common notifications are negative (NM_CLICK is -2).
Value fnGetNmHdrCode(Frame& f) {
    const NMHDR* h = recordAt<NMHDR>(f.arg(1));
    return Value::integer(h ? static_cast<int32_t>(h->code) : 0);
}

Value fnGetNmHdrHwndFrom(Frame& f) {
    const NMHDR* h = recordAt<NMHDR>(f.arg(1));
    return handleValue(h ? h->hwndFrom : nullptr);
}

Value fnHelpCtrlHwnd(Frame& f) {
    const HELPINFO* h = recordAt<HELPINFO>(f.arg(1));
    return handleValue(h ? h->hItemHandle : nullptr);
}

Value fnGetHelpTopic(Frame&) { return Value::string(""); }

}  // namespace

void registerMessageRecordFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETNMHDRCODE", fnGetNmHdrCode}, {"GETNMHDRHWNDFROM", fnGetNmHdrHwndFrom}, {"HELPCTRLHWND", fnHelpCtrlHwnd},
        {"GETHELPTOPIC", fnGetHelpTopic},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
