// The screens of a company's backup and restore: their models and the interface the window
// side implements. A job's dialog runs the job's work itself (the work reports through
// JobProgress), so the window shows while the work goes on; the logic never waits on a window.
// Without an installed window side the base class answers through the UI port (its choices,
// meter and pick-list), which is also what the native program uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/registerpick.h"

namespace app {

enum class BackupJob { None, Backup, Restore };

// The backup's first dialog: the company and what the masks take.
struct BackupSummaryForm {
    std::string title;
    std::string company;
    int64_t files = 0;
    int64_t bytes = 0;
};

// What a job's dialog shows while the work runs.
class JobProgress {
public:
    virtual ~JobProgress() = default;
    virtual void label(const std::string& text) = 0;              // the file or step at hand
    virtual void fileMeter(int64_t done, int64_t total) = 0;      // the current file
    virtual void jobMeter(int64_t done, int64_t total) = 0;       // the whole job
};
// The work: true when it got to its end.
using JobWork = std::function<bool(JobProgress&)>;

// The compression dialog: the work runs when it opens; `result` is what it shows at the end.
struct CompressForm {
    std::string title;
    std::string result;          // set by the work: "Compresión terminada." and the size
};

// The save dialog: the destination (a folder, a bare drive or a diskette drive) can be typed
// or picked ("Cambiar &Drive"); "&Guardar Copia" runs the save to it.
struct SaveForm {
    std::string title;
    std::string company;
    std::string sizeText;        // "Tamaño del archivo comprimido:  " + size
    std::string destination;
    std::string copyName;        // "Nombre de la Copia:  " + company folder
};
using SaveWork = std::function<bool(const std::string& destination, JobProgress&)>;

// The restore's origin: a file ("Cambiar &Origen" picks one).
struct OriginForm {
    std::string title = "Seleccione origen";
    std::string origin;
};

// The restore dialog: the work runs when it opens.
struct RestoreForm {
    std::string title;
    std::string folderText;      // "Carpeta de destino: " + folder
};

class BackupScreen {
public:
    virtual ~BackupScreen() = default;
    // SELEBACRES: "&Iniciar Copia", "&Recuperar Copia" or "&Cancelar".
    virtual BackupJob chooseJob();
    // SELEMPBACK (pickFromRegister unless overridden); false when cancelled.
    virtual bool pickCompany(CompanyPickForm& f);
    // "&Aceptar" (true) or "&Cancelar".
    virtual bool confirmBackup(const BackupSummaryForm& f);
    // Runs the work, shows the result; true for "Continuar" after a work that got to its end.
    virtual bool compress(CompressForm& f, const JobWork& work);
    // True when "&Guardar Copia" ran the save and it got to its end.
    virtual bool save(SaveForm& f, const SaveWork& work);
    // "&Continuar" (true) with the origin as left, or "&Salir".
    virtual bool chooseOrigin(OriginForm& f);
    // Runs the work; its result.
    virtual bool restore(RestoreForm& f, const JobWork& work);
    // The open-file dialog for an archive ("*.pk1"); "" when cancelled.
    virtual std::string pickArchive(const std::string& title);
};

// The installed window side, else the port's.
BackupScreen& backupScreen();

}  // namespace app
