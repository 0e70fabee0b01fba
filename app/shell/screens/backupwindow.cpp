// The window side of the backup screens: kit dialogs built in memory, their controls made when
// they start and their buttons answering through their own blocks. The job dialogs
// (compression, restore) start their work once they show, through a click posted to a hidden
// button, and repaint on every change of their texts and meters while it runs.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/shell/backupfiles.h"
#include "app/shell/backupform.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/placedfields.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/kit/dialog.h"
#include "source/core/commondialogs.h"
#include "source/core/windowface.h"

namespace app::backupwindows {

namespace {
namespace backupwindow_local {

namespace kit = win::kit;
using kit::Control;

enum Id {
    kTitle = 100, kText1 = 110, kText2, kText3, kLabel = 120, kResult, kFileMeter = 130, kJobMeter, kEdit = 140,
    kStart = 190, kBackup = 201, kRestore, kLeave, kChange = 210,
    kAccept = 400, kCancel = 401,
};
constexpr int kMeterRange = 1000;

int share(int64_t done, int64_t total) {
    return total > 0 ? static_cast<int>(std::clamp<int64_t>(done * kMeterRange / total, 0, kMeterRange)) : 0;
}

// A dialog of the backup: `clientWidth` x `clientHeight` pixels, centred on the screen.
kit::Dialog popup(const std::string& title, int clientWidth, int clientHeight) {
    kit::Dialog d = kit::Dialog::inMemory(title, clientWidth, clientHeight);
    d.font("MS Sans Serif", 13);
    return d;
}

// Runs a dialog of the backup whose controls `build` makes when it starts (giving the focus
// itself); the answer its buttons set, false when it was closed otherwise.
bool ask(const std::string& title, int clientWidth, int clientHeight, const std::function<void(kit::Dialog&, bool& answer)>& build) {
    kit::Dialog d = popup(title, clientWidth, clientHeight);
    bool answer = false;
    d.onInit([&] {
        build(d, answer);
        return false;
    });
    d.runModal();
    return answer;
}

// The accept button (the default one, so Enter presses it) and, unless `cancel` is empty, the
// way-out button beside it, centred on the row at `y` of a dialog `width` wide.
void answerButtons(kit::Dialog& d, int width, int y, const std::string& accept, std::function<void()> onAccept,
                   const std::string& cancel, std::function<void()> onCancel) {
    constexpr int w = 90, h = 26, gap = 12;
    const int count = cancel.empty() ? 1 : 2;
    const int x = (width - (count * w + (count - 1) * gap)) / 2;
    d.add("BUTTON", accept, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, {x, y, w, h}, kAccept).onAction(std::move(onAccept));
    if (!cancel.empty())
        d.add("BUTTON", cancel, WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, {x + w + gap, y, w, h}, kCancel).cancel().onAction(std::move(onCancel));
    d.setDefaultButton(kAccept);
}

// Lines of text from `y`, each 20 pixels apart; the y below them.
int addLines(kit::Dialog& d, const std::vector<std::pair<int, std::string>>& lines, int x, int y, int w) {
    for (const auto& [id, text] : lines) {
        d.add("STATIC", text, SS_LEFT | SS_NOPREFIX, {x, y, w, 18}, id);
        y += 20;
    }
    return y;
}

// A meter (vertical when asked) whose range is kMeterRange.
void addMeter(kit::Dialog& d, int id, kit::PixelRect at, bool vertical = false) {
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)loaded;
    d.add(PROGRESS_CLASSA, "", vertical ? PBS_VERTICAL : 0, at, id).send(PBM_SETRANGE32, 0, kMeterRange);
}

// A path typed in a library edit field over *value (kept by the caller beyond the dialog's
// run), its buffer wide enough for a long folder.
constexpr size_t kPathWidth = 200;
Control pathField(kit::Dialog& d, kit::PixelRect at, rt::Value& value, const std::string& path) {
    value = screens::paddedText(path, kPathWidth);
    return screens::placedField(d, kEdit, at, &value);
}
// The path the field holds now, without the blanks that fill its buffer.
std::string pathIn(const Control& field, const rt::Value& value) {
    screens::assignAll({&field});
    return rt::lib::rightTrimmed(value.str());
}
// A path chosen elsewhere, shown in the field.
void showPath(const Control& field, rt::Value& value, const std::string& path) {
    value = screens::paddedText(path, kPathWidth);
    win::window::refresh(field.object());
}

// The hidden button whose click, posted now, runs `work` once the dialog shows.
void startWhenShown(kit::Dialog& d, std::function<void()> work) {
    Control start = d.add("BUTTON", "", BS_PUSHBUTTON, {0, 0, 1, 1}, kStart);
    start.onAction([work = std::move(work), started = false]() mutable {
        if (started) return;
        started = true;
        work();
    });
    ShowWindow(start.handle(), SW_HIDE);
    PostMessageW(d.handle(), WM_COMMAND, MAKEWPARAM(kStart, BN_CLICKED), reinterpret_cast<LPARAM>(start.handle()));
}

// A job dialog's label and meters following the work.
class Progress : public JobProgress {
public:
    explicit Progress(kit::Dialog& d) : d_(d) {}
    void label(const std::string& text) override { setText(kLabel, text); }
    void fileMeter(int64_t done, int64_t total) override { setMeter(kFileMeter, done, total); }
    void jobMeter(int64_t done, int64_t total) override { setMeter(kJobMeter, done, total); }
    void setText(int id, const std::string& text) {
        if (Control c = d_.control(id); c && c.handle()) {
            c.setText(text);
            UpdateWindow(d_.handle());
        }
    }

private:
    void setMeter(int id, int64_t done, int64_t total) {
        if (Control c = d_.control(id); c && c.handle()) {
            c.send(PBM_SETPOS, share(done, total));
            UpdateWindow(d_.handle());
        }
    }
    kit::Dialog& d_;
};

class BackupWindows : public BackupScreen {
public:
    // SELEBACRES: three large buttons under a raised title.
    BackupJob chooseJob() override {
        kit::Dialog d = popup("Sistema de Seguridad de Datos", 250, 256);
        BackupJob job = BackupJob::None;
        auto choose = [&](BackupJob j) {
            job = j;
            d.end(1);
        };
        d.onInit([&] {
            SetWindowPos(d.handle(), nullptr, 230, 75, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            d.add("STATIC", "Sistema de Seguridad de Datos", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | WS_BORDER, {10, 10, 230, 30}, kTitle);
            Control first = d.add("BUTTON", "&Iniciar Copia", WS_TABSTOP | BS_DEFPUSHBUTTON, {25, 60, 200, 50}, kBackup);
            first.onAction([&] { choose(BackupJob::Backup); });
            d.add("BUTTON", "&Recuperar Copia", WS_TABSTOP | BS_PUSHBUTTON, {25, 124, 200, 50}, kRestore).onAction([&] {
                choose(BackupJob::Restore);
            });
            d.add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, {25, 188, 200, 50}, kLeave).cancel().onAction([&] {
                choose(BackupJob::None);
            });
            d.setDefaultButton(kBackup);
            first.focus();
            return false;
        });
        d.runModal();
        return job;
    }

    bool confirmBackup(const BackupSummaryForm& f) override {
        return ask(f.title, 391, 115, [&](kit::Dialog& d, bool& accepted) {
            d.add("STATIC", "Empresa:", SS_LEFT, {12, 10, 70, 18}, 0);
            d.add("STATIC", f.company, SS_LEFT | SS_NOPREFIX, {85, 10, 295, 18}, kText1);
            d.add("STATIC", backup::grouped(f.files, "###,###") + " Archivos", SS_LEFT, {85, 32, 140, 18}, kText2);
            d.add("STATIC", backup::grouped(f.bytes, "###,###,###") + " bytes", SS_LEFT, {230, 32, 150, 18}, kText3);
            answerButtons(d, 391, 70, "&Aceptar", [&] {
                accepted = true;
                d.end(1);
            }, "&Cancelar", [&] { d.end(2); });
            d.control(kAccept).focus();
        });
    }

    // Step 3: the work packs the files; "Continuar" once it got to its end.
    bool compress(CompressForm& f, const JobWork& work) override {
        bool done = false;
        return ask(f.title, 460, 190, [&](kit::Dialog& d, bool& accepted) {
            auto progress = std::make_shared<Progress>(d);
            d.add("STATIC", "", SS_LEFT | SS_NOPREFIX, {12, 12, 380, 18}, kLabel);
            addMeter(d, kFileMeter, {12, 40, 380, 16});
            addMeter(d, kJobMeter, {420, 12, 24, 120}, true);
            d.add("STATIC", "", SS_LEFT | SS_NOPREFIX, {12, 70, 380, 40}, kResult);
            answerButtons(d, 460, 150, "Continuar", [&] {
                if (!done) return;
                accepted = true;
                d.end(1);
            }, "&Cancelar", [&] { d.end(2); });
            d.control(kAccept).enable(false);
            d.control(kCancel).focus();
            startWhenShown(d, [&, progress] {
                done = work(*progress);
                progress->setText(kResult, f.result);
                d.control(kAccept).enable(done);
                d.control(done ? kAccept : kCancel).focus();
            });
        });
    }

    // Step 4: where the copy goes; "&Guardar Copia" saves it there.
    bool save(SaveForm& f, const SaveWork& work) override {
        bool running = false;
        rt::Value destination;
        return ask(f.title, 460, 230, [&](kit::Dialog& d, bool& saved) {
            int y = addLines(d, {{kText1, "Empresa:  " + f.company}, {kText2, f.sizeText}}, 12, 12, 430);
            d.add("STATIC", "Destino:", SS_LEFT, {12, y + 3, 70, 18}, 0);
            Control edit = pathField(d, {85, y, 240, 22}, destination, f.destination);
            d.add("BUTTON", "Cambiar &Drive", WS_TABSTOP | BS_PUSHBUTTON, {335, y, 110, 24}, kChange).onAction([&] {
                const std::string dir = win::chooseFolder({.windowTitle = "Cambiar carpeta", .start = pathIn(edit, destination)});
                if (!dir.empty()) showPath(edit, destination, dir);
            });
            y = addLines(d, {{kText3, f.copyName}}, 12, y + 32, 430);
            addMeter(d, kFileMeter, {12, y + 4, 430, 16});
            d.add("STATIC", "", SS_LEFT | SS_NOPREFIX, {12, y + 26, 430, 18}, kLabel);
            answerButtons(d, 460, 190, "&Guardar Copia", [&] {
                if (running) return;
                running = true;
                f.destination = pathIn(edit, destination);
                Progress progress(d);
                saved = work(f.destination, progress);
                d.end(1);
            }, "&Cancelar", [&] {
                if (!running) d.end(2);
            });
            edit.focus();
        });
    }

    bool chooseOrigin(OriginForm& f) override {
        rt::Value origin;
        return ask(f.title, 400, 141, [&](kit::Dialog& d, bool& accepted) {
            d.add("STATIC", "Origen:", SS_LEFT, {12, 23, 60, 18}, 0);
            Control edit = pathField(d, {75, 20, 310, 22}, origin, f.origin);
            d.add("BUTTON", "Cambiar &Origen", WS_TABSTOP | BS_PUSHBUTTON, {75, 52, 130, 26}, kChange).onAction([&] {
                std::string chosen = pickArchive("Selecciona el archivo");
                if (!chosen.empty()) showPath(edit, origin, chosen);
            });
            answerButtons(d, 400, 100, "&Continuar", [&] {
                f.origin = pathIn(edit, origin);
                accepted = true;
                d.end(1);
            }, "&Salir", [&] { d.end(2); });
            edit.focus();
        });
    }

    // The restore's dialog: the entry at hand and the meter; it closes when the work ends.
    bool restore(RestoreForm& f, const JobWork& work) override {
        bool done = false;
        return ask(f.title, 400, 118, [&](kit::Dialog& d, bool& ended) {
            d.valid([&] { return done; });   // only the end of the work closes it
            addLines(d, {{kText1, f.folderText}}, 12, 12, 376);
            d.add("STATIC", "", SS_LEFT | SS_NOPREFIX, {12, 40, 376, 18}, kLabel);
            addMeter(d, kJobMeter, {12, 66, 376, 18});
            startWhenShown(d, [&] {
                Progress progress(d);
                ended = work(progress);
                done = true;
                d.end(1);
            });
        });
    }

    std::string pickArchive(const std::string& title) override {
        return win::chooseFile({.filterOrName = "Copias de seguridad (*.pk1)|*.pk1", .title = title});
    }
};

const app::ui::ScreenMaker kBackupScreens([] { app::ui::installScreen<BackupScreen>(std::make_unique<BackupWindows>()); });

}  // namespace backupwindow_local
}  // namespace

}  // namespace app::backupwindows
