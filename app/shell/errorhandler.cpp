// ERRORSYS, ERRORDIALOG, _FINAL and the error log.
#include "app/shell/errorhandler.h"

#include <span>

#include "app/shell/appstate.h"
#include "app/shell/dialogs.h"
#include "app/shell/errorlog.h"
#include "app/shell/errortext.h"
#include "app/shell/publics.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/memoryfigures.h"
#include "runtime/runtime.h"
#include "runtime/trace.h"

namespace app {

namespace {

using rt::Value;

constexpr int kOsSharingViolation = 32;
constexpr int kOsAccessDenied = 5;
// Frames of the handler itself below the failing code: ERRORDIALOG and the error block.
constexpr int kHandlerFrames = 2;

// Marks the dialog as running for its lifetime, also when it leaves by an exception.
class HandlerRunning {
public:
    HandlerRunning() { appState().inErrorHandler = true; }
    ~HandlerRunning() { appState().inErrorHandler = false; }
    HandlerRunning(const HandlerRunning&) = delete;
    HandlerRunning& operator=(const HandlerRunning&) = delete;
};

// _FINAL: commit and close every table, area 1, no format procedure, free memory.
void finalCleanup() {
    Table::commitAll();
    Table::closeAll();
    Table(1).select();
    rt::runtime().settings.formatBlock = Value();
    rt::memory(-1);   // a full collection
}

[[noreturn]] void endProgram() {
    finalCleanup();
    rt::runtime().exitCode = 1;
    throw rt::QuitSignal{};
}

// ERRORDIALOG's answer to the error object `err`, run in ERRORDIALOG's frame.
Value answerError(const Value& err) {
    rt::ErrorInfo info = rt::errorInfo(err);
    ErrorReport report;
    {
        // Building the text must not raise again: a failure keeps the error's name alone.
        rt::ErrorBlockScope scope(rt::breakBlock());
        try {
            report = startReport(err, kHandlerFrames);
        } catch (rt::BreakSignal&) {
            report.name = errorMessage(info);
        }
    }
    rt::traceLog(info.operation + " " + info.description + " " + (report.calls.empty() ? "" : report.calls.front()));

    switch (classifyError(info)) {
        case ErrorRoute::ZeroResult:
            // 0 where the error takes a value in place of the result, else the default.
            if (info.canSubstitute) return Value::integer(0);
            if (info.canDefault) return Value::logical(false);
            break;
        case ErrorRoute::NetworkFlag:
            rt::runtime().netErr = true;
            return Value::logical(false);
        case ErrorRoute::Dialog: break;
    }
    if (appState().inErrorHandler) rt::fatalError(report.fullText());

    completeReport(report, kHandlerFrames);
    writeErrorLog(report.name, report.fullText());

    ui::ErrorDialog d{kErrorDialogTitle, oemToAnsiText("   Nombre del error: " + report.name), report.calls,
                      report.printText(), info.canRetry, info.canDefault};
    ui::ErrorChoice choice;
    {
        HandlerRunning running;
        choice = ui::port().errorChoice(d);
    }
    if (choice == ui::ErrorChoice::Omit && info.canDefault) return Value::logical(false);
    if (choice == ui::ErrorChoice::Retry && info.canRetry && appState().messageLoopRunning) return Value::logical(true);
    endProgram();
}

Value errorDialog(rt::Frame& f) { return answerError(f.arg(1)); }

Value fnErrorMessage(rt::Frame& f) { return Value::string(errorMessage(rt::errorInfo(f.arg(1)))); }

Value fnFinal(rt::Frame&) {
    finalCleanup();
    return Value::logical(true);
}

Value fnErrorLink(rt::Frame&) { return Value(); }

using rt::lib::text;

}  // namespace

ErrorRoute classifyError(const rt::ErrorInfo& e) {
    if (e.genCode == rt::eg::ZeroDiv) return ErrorRoute::ZeroResult;
    bool busy = e.genCode == rt::eg::Open && (e.osCode == kOsSharingViolation || e.osCode == kOsAccessDenied);
    if ((busy || e.genCode == rt::eg::AppendLock) && e.canDefault) return ErrorRoute::NetworkFlag;
    return ErrorRoute::Dialog;
}

void installErrorHandler() {
    rt::runtime().errorBlock = rt::nativeBlock(
        [](rt::Frame& f) -> Value {
            // The handler's own frame, as a call by name makes it: the error text counts it
            // among the frames it leaves out.
            const Value err = f.arg(1);
            rt::FrameGuard frame("ERRORDIALOG", std::span<const Value>(&err, 1));
            return answerError(err);
        },
        "(b)ERRORSYS");
    // The unrecoverable path shows its text through the port before the process ends.
    rt::runtime().showFatal = [](const std::string& text) {
        ui::port().inform(ui::Icon::Stop, kErrorDialogTitle, text);
    };
}

std::string errorLogFolder() {
    std::string folder = std::string(1, rt::paths::currentDrive()) + ":\\" + rt::paths::currentFolder();
    if (folder.back() != '\\') folder += '\\';
    folder += "Error";
    if (folder.rfind("\\:", 0) == 0) folder = folder.substr(2);
    return folder;
}

bool writeErrorLog(const std::string& name, const std::string& body) {
    AreaKeeper keep;
    // Any failure leaves through the break block and the row is simply not written.
    rt::ErrorBlockScope scope(rt::breakBlock());
    try {
        const bool wasOpen = Table::byAlias("Error").isOpen();
        if (!openErrorLog()) return false;
        Table log = Table::current();
        log.appendAlone();
        rt::lib::LocalNow now = rt::lib::localNow();
        std::string shortName = name.substr(0, 50);
        log.putAt(1, Value::date(now.julian));
        log.putAt(2, text(rt::lib::timeText(now.msOfDay, false)));
        log.putAt(3, text(shortName));
        log.putAt(4, text(body));
        log.unlockAll();
        if (!wasOpen) log.close();
        return true;
    } catch (rt::BreakSignal&) {
        return false;
    }
}

void registerErrorHandler() {
    static constexpr rt::NamedFunction kFunctions[] = {
        rt::defineProcedure<installErrorHandler>("ERRORSYS"), {"ERRORDIALOG", errorDialog},
        {"ERRORMESSAGE", fnErrorMessage}, {"_FINAL", fnFinal}, {"ERRORLINK", fnErrorLink},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
