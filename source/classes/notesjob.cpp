// NotesJob (notesjob.h).
#include "source/classes/notesjob.h"

#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/handles.h"

namespace win {

// A failed start leaves dc_ null, and that is what the destructor goes by: only a job with a
// device context is ended there and has its cursor put back.
NotesJob::NotesJob() {
    static const rt::Selector kHdc("hDC");
    rt::Value printer = rt::runtime().call("PRINTBEGIN", {rt::Value::string("Notes"), rt::Value::logical(false),
                                                          rt::Value::logical(false)});
    dc_ = toHandle<HDC>(kHdc.sendIf(printer));
    if (!dc_) {
        // A printer object without a device context still has an open job. It is ended here
        // because the destructor does nothing while dc_ is null.
        if (printer.isObject()) rt::runtime().call("PRINTEND");
        rt::runtime().call("MSGSTOP", {rt::Value::string("Printer not ready!")});
        return;
    }
    rt::runtime().call("CURSORWAIT");
}

// Ending the job is tied to the object's lifetime, so it also happens when an exception leaves the
// printing code.
NotesJob::~NotesJob() {
    if (!dc_) return;
    rt::runtime().call("PRINTEND");
    rt::runtime().call("CURSORARROW");
}

}  // namespace win
