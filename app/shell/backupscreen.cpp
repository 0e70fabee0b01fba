// The backup screens answered through the UI port: choices for the dialogs, the port's meter
// for the work; the company through the register pick.
#include <algorithm>

#include "app/shell/backupfiles.h"
#include "app/shell/backupform.h"
#include "app/shell/screens.h"
#include "app/shell/uiport.h"
#include "runtime/lib/uitext.h"

namespace app {

namespace {

// The answer is the button's place counting from 1, which is why the callers compare with 1 for
// their first button.
int choose(const std::string& title, const std::string& message, std::vector<std::string> buttons) {
    return ui::port().choose(ui::Choice{title, message, std::move(buttons), 1, false});
}

// The port's meter as a job's progress: the whole job's share drives it.
class PortProgress : public JobProgress {
public:
    // The meter lives exactly as long as this object, so it is closed even when the work throws.
    // Copying is barred because each copy would close it once more.
    explicit PortProgress(const std::string& title) { ui::port().meterOpen(title, "", 100); }
    ~PortProgress() override { ui::port().meterClose(); }
    PortProgress(const PortProgress&) = delete;
    PortProgress& operator=(const PortProgress&) = delete;
    void label(const std::string& text) override { ui::port().meterText(text); }
    // The port has a single meter and the whole job drives it, so the current file's progress is
    // dropped.
    void fileMeter(int64_t, int64_t) override {}
    void jobMeter(int64_t done, int64_t total) override {
        // 3 of 8 gives 37, as the division drops the rest. A total of 0 shows 0 instead of
        // dividing by it, and the clamp holds a count beyond the total at 100.
        ui::port().meterSet(total > 0 ? static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100)) : 0, 100);
    }
};

}  // namespace

BackupJob BackupScreen::chooseJob() {
    switch (choose("Sistema de Seguridad de Datos", "", {"&Iniciar Copia", "&Recuperar Copia", "&Cancelar"})) {
        case 1: return BackupJob::Backup;
        case 2: return BackupJob::Restore;
        default: return BackupJob::None;
    }
}

bool BackupScreen::pickCompany(CompanyPickForm& f) { return pickFromRegister(f); }

bool BackupScreen::confirmBackup(const BackupSummaryForm& f) {
    std::string text = "Empresa: " + f.company + "\n" + backup::grouped(f.files, "###,###") + " Archivos\n" +
                       backup::grouped(f.bytes, "###,###,###") + " bytes";
    return choose(f.title, text, {"&Aceptar", "&Cancelar"}) == 1;
}

bool BackupScreen::compress(CompressForm& f, const JobWork& work) {
    bool done = false;
    {
        // The inner block closes the meter before the question below opens. `f.result` is read
        // only after the work, which is what sets it.
        PortProgress p(f.title);
        done = work(p);
    }
    // The question comes before the test of `done`, so the operator sees the result text of a
    // failed work too; "Continuar" then still returns false.
    return choose(f.title, f.result, {"Continuar", "&Cancelar"}) == 1 && done;
}

bool BackupScreen::save(SaveForm& f, const SaveWork& work) {
    std::string text = "Empresa: " + f.company + "\n" + f.sizeText + "\nDestino: " + f.destination + "\n" + f.copyName;
    // The destination is shown but cannot be changed here: the work gets it as the caller filled
    // it in.
    if (choose(f.title, text, {"&Guardar Copia", "&Cancelar"}) != 1) return false;
    PortProgress p(f.title);
    return work(f.destination, p);
}

bool BackupScreen::chooseOrigin(OriginForm& f) {
    return choose(f.title, "Origen: " + f.origin, {"&Continuar", "&Salir"}) == 1;
}

bool BackupScreen::restore(RestoreForm& f, const JobWork& work) {
    PortProgress p(f.title);
    return work(p);
}

// The port offers no file dialog, so this answers as if cancelled and the origin has to come from
// the form.
std::string BackupScreen::pickArchive(const std::string&) { return std::string(); }

BackupScreen& backupScreen() {
    static BackupScreen portScreen;
    // Looked up on each call, so a window side installed later is used from then on.
    BackupScreen* installed = ui::screen<BackupScreen>();
    return installed ? *installed : portScreen;
}

}  // namespace app
