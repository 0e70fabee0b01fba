// COPYFILES' progress: the template "COPY_FILES" shown modeless while the files are copied.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "app/shell/copyfiles.h"
#include "app/shell/screens.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app {

namespace {
namespace copyfileswindow_local {

namespace kit = win::kit;

enum Id { kSource = 110, kTarget = 120, kFileMeter = 130, kCopied = 140, kJobMeter = 150 };
constexpr int kMeterRange = 1000;

// Share of the work done on the meters' scale: 512 of 2048 bytes gives 250. It multiplies before
// dividing, since done / size alone would stay 0 until the end. An empty file or job counts as
// complete, which also avoids dividing by zero.
int permille(int64_t done, int64_t size) { return size > 0 ? static_cast<int>(done * kMeterRange / size) : kMeterRange; }

// The copy calls open first, then file and progress as it goes, then close. Text and meter updates
// do nothing while there is no dialog window.
class CopyFilesWindow : public CopyFilesScreen {
public:
    void open() override {
        // The progress bar class must be registered before the template is instantiated, or its
        // meters could not be created.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
        dialog_ = std::make_unique<kit::Dialog>(kit::Dialog::fromResource("COPY_FILES"));
        dialog_->valid([] { return false; });   // only the copy closes it
        dialog_->onInit([this] {
            for (int id : {kFileMeter, kJobMeter}) SendDlgItemMessageW(dialog_->handle(), id, PBM_SETRANGE32, 0, kMeterRange);
            return false;
        });
        dialog_->openQuiet();
    }
    void file(const std::string& source, const std::string& target) override {
        set(kSource, "Origen: " + source);
        set(kTarget, "Destino: " + target);
    }
    // Both meters share one scale whatever the sizes; the text shows the whole job's byte count,
    // not the current file's.
    void progress(int64_t fileDone, int64_t fileSize, int64_t jobDone, int64_t jobSize) override {
        if (!dialog_ || !dialog_->handle()) return;
        SendDlgItemMessageW(dialog_->handle(), kFileMeter, PBM_SETPOS, permille(fileDone, fileSize), 0);
        SendDlgItemMessageW(dialog_->handle(), kJobMeter, PBM_SETPOS, permille(jobDone, jobSize), 0);
        set(kCopied, "Bytes copiados: " + std::to_string(jobDone));
    }
    void close() override {
        if (dialog_) dialog_->close();
        // Back to null, so a late update or a second close is ignored.
        dialog_.reset();
    }

private:
    void set(int id, const std::string& text) {
        if (!dialog_ || !dialog_->handle()) return;
        SetDlgItemTextW(dialog_->handle(), id, win::wideFromAnsi(text).c_str());
        UpdateWindow(dialog_->handle());
    }
    // Held from open to close; null otherwise.
    std::unique_ptr<kit::Dialog> dialog_;
};

const ui::ScreenMaker kCopyFiles([] { ui::installScreen<CopyFilesScreen>(std::make_unique<CopyFilesWindow>()); });

}  // namespace copyfileswindow_local
}  // namespace

}  // namespace app
