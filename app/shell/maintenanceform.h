// The dialogs of the company's maintenance jobs: general maintenance (NOM0505: four label and
// meter pairs, packing, rebuilding, indexing and the optional indexes) and reindexing
// (SOLOINDEX: two pairs), each a captioned pop-up without a close box on the "FondoB1" brush,
// centred over the main frame near its bottom (CENTRDLGMETR); and HACEEXTERN's small dialog
// that shows a text while a library script runs. Natively, without the window side, the jobs
// run on the UI port's meter instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/shell/companyfilesform.h"

namespace app {

struct MaintenanceDialog {
    std::string title;
    int height = 0;   // pixels, the window's; its width is the same for both jobs
    int pairs = 0;
};

inline constexpr int kMaintenanceDialogWidth = 356;

class MaintenanceScreen {
public:
    virtual ~MaintenanceScreen() = default;
    // Opens the dialog, runs `work` with its pairs (label answering SetText, meter answering
    // SetTotal and Set) and closes it when `work` returns or throws.
    virtual void run(const MaintenanceDialog& dialog, const std::function<void(const std::vector<MeterPair>&)>& work) = 0;
    // HACEEXTERN: `text` in a small dialog titled `title` while `work` runs.
    virtual void runShowing(const std::string& title, const std::string& text, const std::function<void()>& work) = 0;
};

// CENTRDLGMETR's placement: x centred on the frame's rectangle, the bottom `margin` pixels
// above the rectangle's bottom. Rectangles as {top, left, bottom, right}.
struct PlacedRect {
    int top, left, bottom, right;
};
PlacedRect centredAboveBottom(const PlacedRect& dialog, const PlacedRect& frame, int margin = 45);

// The dialogs as the Parts give them.
MaintenanceDialog generalMaintenanceDialog();
MaintenanceDialog reindexDialog();

}  // namespace app
