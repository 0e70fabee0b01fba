// The bank transfer file: the net pay of the workers paid by deposit at the company's own bank,
// written as a text file by the installation's script "MBc001z.rpo", run once for the header
// and once per worker into the text-file object OTEXTFILE. DLGMEDIOFN asks for the order, the
// cut date and the drive; DISCOBANCO selects the workers and drives the script.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/value.h"

namespace app::reports {

inline constexpr const char* kBankScript = "MBc001z.rpo";
// The orders offered, in the dialog's order; any other word orders by code.
inline const std::vector<std::string> kBankOrders = {rt::uiText<u8"Código">, "Apellido", rt::uiText<u8"Cédula">,
                                                     "Departamento"};

struct BankFileRequest {
    std::string order = rt::uiText<u8"Código">;
    int64_t periodStart = 0, periodEnd = 0;   // julian days; the end is the cut date
    std::string drive = "C:\\";
    std::string fileName;                     // the bank's file name, without folder
};

// The meter of the generation: the total once, then the workers done.
struct BankFileMeter {
    virtual ~BankFileMeter() = default;
    virtual void start(int total) = 0;
    virtual void step(int done) = 0;
    // Every 20 workers: the screen catches up with its messages.
    virtual void refresh() {}
};

// DISCOBANCO's steps: the file written under `request.fileName` in the output folder, or
// nothing under that name (the reason told to the operator). While the script runs the
// privates CBANCO, CCTACTE, CTIPCT, CNITEMP, CTIPNIT, I_CRITERIO, LFIRSTLINE, OTEXTFILE and,
// for the last worker, LHACEFILE are visible; the file is written beside under a temporary
// name and renamed into place after the last worker. Must run inside a frame that owns
// privates (a function called by name). Every table is closed at the end, the temporary index
// deleted, on every path.
bool writeBankFile(const BankFileRequest& request, BankFileMeter* meter);

// The output folder for a drive text: the company folder when it holds "C", else the drive.
std::string bankFileFolder(const std::string& drive);

// DLGMEDIOFN's dialog over this model: the choices, the default dates and a generation that
// the dialog runs on "&Generar".
struct BankDiskForm {
    std::string title;                  // "Generación de Diskette - " + the caller's title
    std::string fileName;
    BankFileRequest request;            // order, cut date and drive as chosen
    std::vector<std::string> drives;    // GETLOCALDRIVES
    bool running = false;               // the dialog may close only while false
    // ABREFECNOM: the operator picks a period end; the start follows it.
    std::function<void(BankDiskForm&)> pickPeriod;
    // "&Generar": the request as chosen, written with the dialog's meter.
    std::function<bool(BankDiskForm&, BankFileMeter*)> generate;
};

struct BankDiskScreen {
    virtual ~BankDiskScreen() = default;
    virtual void run(BankDiskForm& form) = 0;
};

// DLGMEDIOFN, DISCOBANCO, HACETTXTFIL, ABREFECNOM.
void registerBankFileFunctions();

}  // namespace app::reports
