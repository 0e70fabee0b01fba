// The bank transfer file's functions callable by name: DLGMEDIOFN, DISCOBANCO, HACETTXTFIL and
// ABREFECNOM.
#include "app/reports/bankfile.h"

#include <optional>

#include "app/reports/globals.h"
#include "app/reports/periodpick.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "app/shell/windowlibrary.h"
#include "runtime/frame.h"
#include "runtime/lib/console.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/lib/fileobjects.h"

namespace app::reports {

namespace {

using rt::Value;



// Slot order is a contract shared with requestOf, which reads the first four back by position:
// order, start, end, drive. The fifth is a constant true that requestOf does not look at.
Value answerArray(const BankFileRequest& r) {
    return Value::array({Value::string(r.order), Value::date(r.periodStart), Value::date(r.periodEnd),
                         Value::string(r.drive), Value::logical(true)});
}

// Each slot is taken when it exists and has the expected type; otherwise the default of
// BankFileRequest stays. An array of two items, for example, sets the order and the start, and
// leaves the end at 0 and the drive at "C:\".
BankFileRequest requestOf(const Value& aresp, const std::string& fileName) {
    BankFileRequest r;
    r.fileName = fileName;
    if (!aresp.isArray()) return r;
    const std::vector<Value>& a = aresp.arr()->items;
    if (a.size() > 0 && a[0].deref().isString()) r.order = a[0].deref().str();
    if (a.size() > 1 && a[1].deref().isDate()) r.periodStart = a[1].deref().julian();
    if (a.size() > 2 && a[2].deref().isDate()) r.periodEnd = a[2].deref().julian();
    if (a.size() > 3 && a[3].deref().isString()) r.drive = a[3].deref().str();
    return r;
}

// The meter object of a script's dialog (or none), with the counter and total kept by
// reference in the caller's variables.
class ObjectMeter : public BankFileMeter {
public:
    // Holds the frame by reference, so the meter must not outlive the call. The argument numbers
    // below are DISCOBANCO's: 2 the meter object, 3 the count, 4 the total.
    ObjectMeter(rt::Frame& f) : f_(f) {}
    void start(int total) override {
        // A total passed by value has no caller variable to write to; the meter object is still
        // told.
        if (f_.isRef(4)) f_.setRef(4, Value::integer(total));
        app::sel::SetTotal.sendIf(f_.arg(2), {Value::integer(total)});
    }
    void step(int done) override {
        if (f_.isRef(3)) f_.setRef(3, Value::integer(done));
        app::sel::Set.sendIf(f_.arg(2), {Value::integer(done)});
    }
    void refresh() override {
        if (ui::WindowLibrary* windows = ui::windowLibrary()) windows->refresh();
    }

private:
    rt::Frame& f_;
};

// After the file: the question whether to see or print the report; any answer but "Si" stops
// the calling script.
void askForReport() {
    int answer = alert("Desea ver/imprimir informe ?", {"  &Si  ", "  &No  "}, kAttention);
    if (answer != 1) rt::runtime().memvars.assign("_EXIT", Value::logical(true));
}

// ABREFECNOM(dFrom, dTo) -> {dFrom, dTo}: a period end picked from NMFECNOM; the start
// follows the period picked unless the end stays the same.
Value pickedRange(const Value& from, const Value& to) {
    // An unchanged end returns the caller's own pair, so a start that differs from the period's
    // survives: from 10 to 40, picking the period 20 to 40 gives {10, 40}, while picking 41 to 70
    // gives {41, 70}.
    std::optional<PickedPeriod> picked = pickPayrollPeriod(to);
    if (!picked || (to.isDate() && picked->end == to.julian())) return Value::array({from, to});
    return Value::array({Value::date(picked->start), Value::date(picked->end)});
}

// DLGMEDIOFN(cTitle, cFile) -> ARESP.
Value fnDlgMedioFn(rt::Frame& f) {
    const std::string title = f.arg(1).isString() ? f.arg(1).str() : std::string();
    const std::string fileName = f.arg(2).isString() ? f.arg(2).str() : std::string();
    // The last posted period supplies the default dates. Without one no dialog opens: the tables
    // are closed, _EXIT is set and the answer is nil instead of an array.
    std::optional<PickedPeriod> last = lastPostedCut();
    if (!last) {
        rt::lib::tone(500, 1);
        alert(rt::uiText<u8"Informe no puede ser procesado por no haber información en el Histórico">, {kAccept},
              kAttention);
        Table::closeAll();
        rt::runtime().memvars.assign("_EXIT", Value::logical(true));
        return Value();
    }
    BankDiskForm form;
    form.title = std::string(rt::uiText<u8"Generación de Diskette - ">) + title;
    form.fileName = fileName;
    form.request.periodStart = last->start;
    form.request.periodEnd = last->end;
    form.request.fileName = fileName;
    // ARESP holds the defaults before the dialog opens, so there is an answer even if nothing is
    // generated. Dates picked later reach it when generate runs.
    pub::ARESP.setInCaller(answerArray(form.request));
    if (ui::WindowLibrary* windows = ui::windowLibrary()) form.drives = windows->localDrives();
    if (form.drives.empty()) form.drives.push_back("C:\\");
    // A cancelled pick comes back as the same two dates, so storing the result leaves the request
    // as it was.
    form.pickPeriod = [](BankDiskForm& fm) {
        Value picked = pickedRange(Value::date(fm.request.periodStart), Value::date(fm.request.periodEnd));
        if (!picked.isArray() || picked.arr()->items.size() < 2) return;
        fm.request.periodStart = picked.arr()->items[0].deref().julian();
        fm.request.periodEnd = picked.arr()->items[1].deref().julian();
    };
    form.generate = [](BankDiskForm& fm, BankFileMeter* meter) {
        // Assigned before writing, so ARESP carries the operator's choices even when the file
        // fails.
        rt::runtime().memvars.assign("ARESP", answerArray(fm.request));
        fm.running = true;
        bool written = writeBankFile(fm.request, meter);
        fm.running = false;
        if (written) askForReport();
        return written;
    };
    if (BankDiskScreen* screen = ui::screen<BankDiskScreen>()) screen->run(form);
    return pub::ARESP.get();
}

// DISCOBANCO(oDlg, oMeter, @nCount, @nTotal, cDrive, @lDone, aResp, cFile).
Value fnDiscoBanco(rt::Frame& f) {
    BankFileRequest request = requestOf(f.arg(7), f.arg(8).isString() ? f.arg(8).str() : std::string());
    // The separate drive argument wins over the array's: "A:\" here replaces a "C:\" in the fourth
    // slot.
    if (f.arg(5).isString()) request.drive = f.arg(5).str();
    ObjectMeter meter(f);
    bool written = writeBankFile(request, &meter);
    if (written) {
        // On success the done flag is set first, then the question is asked, and last the dialog
        // is told to end. On failure none of this happens and the caller gets false.
        if (f.isRef(6)) f.setRef(6, Value::logical(true));
        askForReport();
        app::sel::End.sendIf(f.arg(1));
    }
    return Value::logical(written);
}

// HACETTXTFIL(cFile): a text-file object for the file, also kept in OTEXTFILE.
Value fnHaceTxtFil(rt::Frame& f) {
    Value file = rt::fileobj::newTxtFile(f.arg(1));
    rt::runtime().memvars.assign("OTEXTFILE", file);
    return file;
}

Value fnAbreFecNom(rt::Frame& f) { return pickedRange(f.arg(1), f.arg(2)); }

}  // namespace

void registerBankFileFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ABREFECNOM", fnAbreFecNom},
        {"DISCOBANCO", fnDiscoBanco},
        {"DLGMEDIOFN", fnDlgMedioFn},
        {"HACETTXTFIL", fnHaceTxtFil},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
