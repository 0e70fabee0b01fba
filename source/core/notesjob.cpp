// NotesJob (notesjob.h).
#include "source/core/notesjob.h"

#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/core/printhooks.h"
#include "source/handles.h"
#include "source/graphics/cursors.h"
#include "source/graphics/gdifuncs.h"

namespace win {

namespace {
namespace notesjob_local {
// Ties a print job to an object's lifetime: the constructor begins it, beginPage and endPage
// bracket a page, and the destructor ends it. A null dc_ marks a job that is already over, so
// callers test dc() before starting a page.
const rt::Selector kHdc("hDC"), kHdcOut("hDCOut");
}  // namespace notesjob_local
}  // namespace

NotesJob::NotesJob() {
    using namespace notesjob_local;
    rt::Value printer = printJobHooks().begin("Notes", false);
    printer_ = printer;
    dc_ = toHandle<HDC>(kHdc.sendIf(printer));
    if (!dc_) {
        // A printer object without a context still has to be ended here, since the destructor does
        // nothing when dc_ is null.
        if (printer.isObject()) printJobHooks().end();
        rt::runtime().call("MSGSTOP", {rt::Value::string("Printer not ready!")});
        return;
    }
    showWaitCursor();
}

HDC NotesJob::beginPage() {
    using namespace notesjob_local;
    printJobHooks().beginPage();
    // Output goes to hDCOut: the page's recording, or the printer's own context.
    HDC page = toHandle<HDC>(kHdcOut.sendIf(printer_));
    return page ? page : dc_;
}

void NotesJob::endPage() { printJobHooks().endPage(); }

NotesJob::~NotesJob() {
    if (!dc_) return;
    printJobHooks().end();
    cursors::showArrow();
}

}  // namespace win
