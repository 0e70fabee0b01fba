// The window side of the backup screens: dialogs built in code over the kit. The job dialogs
// (compression, restore) start their work once they show, through a click posted to a hidden
// button, and repaint on every change of their texts and meters while it runs.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "app/shell/backupfiles.h"
#include "app/shell/backupform.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/winport/popupdialog.h"
#include "runtime/lib/uitext.h"
#include "source/winapi/wintext.h"

namespace app::backupwindows {

namespace {

using win::kit::Control;

enum Id {
    kTitle = 100, kRows = 101, kText1 = 110, kText2, kText3, kText4, kLabel = 120, kResult, kStatus,
    kFileMeter = 130, kJobMeter, kEdit = 140, kStart = 190, kBackup = 201, kRestore, kLeave, kNewCompany, kChange = 210,
};
constexpr int kMeterRange = 1000;

int share(int64_t done, int64_t total) {
    return total > 0 ? static_cast<int>(std::clamp<int64_t>(done * kMeterRange / total, 0, kMeterRange)) : 0;
}

// A dialog whose work runs once it shows, its label and meters following the work.
class WorkDialog : public winport::PopupDialog, public JobProgress {
public:
    using PopupDialog::PopupDialog;

    void label(const std::string& text) override { setText(kLabel, text); }
    void fileMeter(int64_t done, int64_t total) override { setMeter(kFileMeter, done, total); }
    void jobMeter(int64_t done, int64_t total) override { setMeter(kJobMeter, done, total); }

protected:
    // A meter (vertical when asked) whose range is kMeterRange.
    void addMeter(int id, int x, int y, int w, int h, bool vertical = false) {
        static const bool loaded = [] {
            INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
            return InitCommonControlsEx(&icc) != FALSE;
        }();
        (void)loaded;
        add(PROGRESS_CLASSA, "", vertical ? PBS_VERTICAL : 0, x, y, w, h, id).send(PBM_SETRANGE32, 0, kMeterRange);
    }
    // The hidden button whose click, posted now, starts the work once the dialog shows.
    void startWhenShown() {
        Control start = add("BUTTON", "", BS_PUSHBUTTON, 0, 0, 1, 1, kStart);
        ShowWindow(start.handle(), SW_HIDE);
        PostMessageW(handle(), WM_COMMAND, MAKEWPARAM(kStart, BN_CLICKED), reinterpret_cast<LPARAM>(start.handle()));
    }
    void setText(int id, const std::string& text) {
        if (Control c = control(id); c && c.handle()) {
            c.setText(text);
            UpdateWindow(handle());
        }
    }
    void setMeter(int id, int64_t done, int64_t total) {
        if (Control c = control(id); c && c.handle()) {
            c.send(PBM_SETPOS, share(done, total));
            UpdateWindow(handle());
        }
    }
    // Lines of text from `y`, each 20 pixels apart; the y below them.
    int addLines(const std::vector<std::pair<int, std::string>>& lines, int x, int y, int w) {
        for (const auto& [id, text] : lines) {
            add("STATIC", text, SS_LEFT | SS_NOPREFIX, x, y, w, 18, id);
            y += 20;
        }
        return y;
    }
};

// SELEBACRES: three large buttons under a raised title.
class JobChoice : public winport::PopupDialog {
public:
    JobChoice() : PopupDialog("Sistema de Seguridad de Datos", 250, 256) {}

private:
    void build() override {
        SetWindowPos(handle(), nullptr, 230, 75, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        add("STATIC", "Sistema de Seguridad de Datos", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | WS_BORDER, 10, 10, 230, 30, kTitle);
        Control first = add("BUTTON", "&Iniciar Copia", WS_TABSTOP | BS_DEFPUSHBUTTON, 25, 60, 200, 50, kBackup);
        add("BUTTON", "&Recuperar Copia", WS_TABSTOP | BS_PUSHBUTTON, 25, 124, 200, 50, kRestore);
        add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, 25, 188, 200, 50, kLeave);
        setDefaultButton(kBackup);
        first.focus();
    }
    void command(int id, int code) override {
        if (code != BN_CLICKED) return;
        if (id == kBackup || id == IDOK) finish(1);
        else if (id == kRestore) finish(2);
        else if (id == kLeave) finish(0);
    }
};

// SELEMPBACK: the register's companies; Enter, a double click or "&Seleccionar" take the row.
class CompanyPick : public winport::PopupDialog {
public:
    explicit CompanyPick(CompanyPickForm& f) : PopupDialog(f.title, 520, 300), f_(f) {}
    static constexpr int kNew = -2;

private:
    void build() override {
        add("STATIC", "EMPRESA\tPATH", SS_LEFT | SS_NOPREFIX, 12, 8, 400, 16, kTitle);
        rows_ = add("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 10, 26,
                    400, 264, kRows);
        for (const auto& row : f_.rows)
            rows_.send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(row[0] + "\t" + row[1]).c_str()));
        if (!f_.rows.empty()) rows_.send(LB_SETCURSEL, std::clamp<int>(f_.row, 0, static_cast<int>(f_.rows.size()) - 1));
        add("BUTTON", "&Seleccionar", WS_TABSTOP | BS_DEFPUSHBUTTON, 420, 26, 90, 26, kBackup);
        add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, 420, 60, 90, 26, kLeave);
        if (f_.offerNew) add("BUTTON", "&Nueva Empresa", WS_TABSTOP | BS_PUSHBUTTON, 420, 94, 90, 26, kNewCompany);
        setDefaultButton(kBackup);
        rows_.focus();
    }
    void command(int id, int code) override {
        if ((id == kBackup && code == BN_CLICKED) || (id == kRows && code == LBN_DBLCLK) || id == IDOK) {
            LRESULT row = rows_.send(LB_GETCURSEL);
            if (row != LB_ERR) finish(static_cast<int>(row));
        } else if (id == kLeave && code == BN_CLICKED) {
            finish(-1);
        } else if (id == kNewCompany && code == BN_CLICKED) {
            finish(kNew);
        }
    }
    CompanyPickForm& f_;
    Control rows_;
};

class Summary : public winport::PopupDialog {
public:
    explicit Summary(const BackupSummaryForm& f) : PopupDialog(f.title, 391, 115), f_(f) {}

private:
    void build() override {
        add("STATIC", "Empresa:", SS_LEFT, 12, 10, 70, 18, 0);
        add("STATIC", f_.company, SS_LEFT | SS_NOPREFIX, 85, 10, 295, 18, kText1);
        add("STATIC", backup::grouped(f_.files, "###,###") + " Archivos", SS_LEFT, 85, 32, 140, 18, kText2);
        add("STATIC", backup::grouped(f_.bytes, "###,###,###") + " bytes", SS_LEFT, 230, 32, 150, 18, kText3);
        addAnswerButtons("&Aceptar", "&Cancelar", 70);
        control(kAcceptId).focus();
    }
    void command(int id, int code) override {
        if (isAccept(id, code)) finish(1);
        else if (id == kCancelId && code == BN_CLICKED) finish(0);
    }
    const BackupSummaryForm& f_;
};

// Step 3: the work packs the files; "Continuar" once it got to its end.
class Compression : public WorkDialog {
public:
    Compression(CompressForm& f, const JobWork& work) : WorkDialog(f.title, 460, 190), f_(f), work_(work) {}

private:
    void build() override {
        add("STATIC", "", SS_LEFT | SS_NOPREFIX, 12, 12, 380, 18, kLabel);
        addMeter(kFileMeter, 12, 40, 380, 16);
        addMeter(kJobMeter, 420, 12, 24, 120, true);
        add("STATIC", "", SS_LEFT | SS_NOPREFIX, 12, 70, 380, 40, kResult);
        addAnswerButtons("Continuar", "&Cancelar", 150);
        control(kAcceptId).enable(false);
        control(kCancelId).focus();
        startWhenShown();
    }
    void command(int id, int code) override {
        if (id == kStart && code == BN_CLICKED && !started_) {
            started_ = true;
            done_ = work_(*this);
            setText(kResult, f_.result);
            control(kAcceptId).enable(done_);
            (done_ ? control(kAcceptId) : control(kCancelId)).focus();
        } else if (isAccept(id, code) && done_) {
            finish(1);
        } else if (id == kCancelId && code == BN_CLICKED) {
            finish(0);
        }
    }
    CompressForm& f_;
    const JobWork& work_;
    bool started_ = false, done_ = false;
};

// Step 4: where the copy goes; "&Guardar Copia" saves it there.
class Save : public WorkDialog {
public:
    Save(SaveForm& f, const SaveWork& work) : WorkDialog(f.title, 460, 230), f_(f), work_(work) {}

private:
    void build() override {
        int y = addLines({{kText1, "Empresa:  " + f_.company}, {kText2, f_.sizeText}}, 12, 12, 430);
        add("STATIC", "Destino:", SS_LEFT, 12, y + 3, 70, 18, 0);
        Control edit = add("EDIT", f_.destination, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 85, y, 240, 22, kEdit);
        add("BUTTON", "Cambiar &Drive", WS_TABSTOP | BS_PUSHBUTTON, 335, y, 110, 24, kChange);
        y = addLines({{kText3, f_.copyName}}, 12, y + 32, 430);
        addMeter(kFileMeter, 12, y + 4, 430, 16);
        add("STATIC", "", SS_LEFT | SS_NOPREFIX, 12, y + 26, 430, 18, kLabel);
        addAnswerButtons("&Guardar Copia", "&Cancelar", 190);
        edit.focus();
    }
    void command(int id, int code) override {
        if (id == kChange && code == BN_CLICKED) {
            if (!isDefined("CGETDIR")) return;
            rt::Value dir = rtCall("CGETDIR", {rt::Value::string("Cambiar carpeta"), rt::Value::string(control(kEdit).text())});
            if (dir.isString() && !dir.str().empty()) control(kEdit).setText(dir.str());
        } else if (isAccept(id, code) && !running_) {
            running_ = true;
            f_.destination = control(kEdit).text();
            finish(work_(f_.destination, *this) ? 1 : 0);
        } else if (id == kCancelId && code == BN_CLICKED && !running_) {
            finish(0);
        }
    }
    SaveForm& f_;
    const SaveWork& work_;
    bool running_ = false;
};

class Origin : public winport::PopupDialog {
public:
    Origin(OriginForm& f, BackupScreen& screen) : PopupDialog(f.title, 400, 141), f_(f), screen_(screen) {}

private:
    void build() override {
        add("STATIC", "Origen:", SS_LEFT, 12, 23, 60, 18, 0);
        Control edit = add("EDIT", f_.origin, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 75, 20, 310, 22, kEdit);
        add("BUTTON", "Cambiar &Origen", WS_TABSTOP | BS_PUSHBUTTON, 75, 52, 130, 26, kChange);
        addAnswerButtons("&Continuar", "&Salir", 100);
        edit.focus();
    }
    void command(int id, int code) override {
        if (id == kChange && code == BN_CLICKED) {
            std::string chosen = screen_.pickArchive("Selecciona el archivo");
            if (!chosen.empty()) control(kEdit).setText(chosen);
        } else if (isAccept(id, code)) {
            f_.origin = control(kEdit).text();
            finish(1);
        } else if (id == kCancelId && code == BN_CLICKED) {
            finish(0);
        }
    }
    OriginForm& f_;
    BackupScreen& screen_;
};

// The restore's dialog: the entry at hand and the meter; it closes when the work ends.
class Restoring : public WorkDialog {
public:
    Restoring(RestoreForm& f, const JobWork& work) : WorkDialog(f.title, 400, 118), f_(f), work_(work) {}

private:
    void build() override {
        addLines({{kText1, f_.folderText}}, 12, 12, 376);
        add("STATIC", "", SS_LEFT | SS_NOPREFIX, 12, 40, 376, 18, kLabel);
        addMeter(kJobMeter, 12, 66, 376, 18);
        startWhenShown();
    }
    void command(int id, int code) override {
        if (id == kStart && code == BN_CLICKED && !started_) {
            started_ = true;
            finish(work_(*this) ? 1 : 0);
        }
    }
    RestoreForm& f_;
    const JobWork& work_;
    bool started_ = false;
};

class BackupWindows : public BackupScreen {
public:
    BackupJob chooseJob() override {
        switch (JobChoice().run(0)) {
            case 1: return BackupJob::Backup;
            case 2: return BackupJob::Restore;
            default: return BackupJob::None;
        }
    }
    bool pickCompany(CompanyPickForm& f) override {
        int row = CompanyPick(f).run(-1);
        f.chosenNew = row == CompanyPick::kNew;
        if (row < 0 && !f.chosenNew) return false;
        if (row >= 0) f.row = row;
        return true;
    }
    bool confirmBackup(const BackupSummaryForm& f) override { return Summary(f).run(0) == 1; }
    bool compress(CompressForm& f, const JobWork& work) override { return Compression(f, work).run(0) == 1; }
    bool save(SaveForm& f, const SaveWork& work) override { return Save(f, work).run(0) == 1; }
    bool chooseOrigin(OriginForm& f) override { return Origin(f, *this).run(0) == 1; }
    bool restore(RestoreForm& f, const JobWork& work) override { return Restoring(f, work).run(0) == 1; }
    std::string pickArchive(const std::string& title) override {
        if (!isDefined("CGETFILE")) return std::string();
        rt::Value file = rtCall("CGETFILE", {rt::Value::string("Copias de seguridad (*.pk1)|*.pk1"), rt::Value::string(title)});
        return file.isString() ? file.str() : std::string();
    }
};

const app::ui::ScreenMaker kBackupScreens([] { app::ui::installScreen<BackupScreen>(std::make_unique<BackupWindows>()); });

}  // namespace

}  // namespace app::backupwindows
