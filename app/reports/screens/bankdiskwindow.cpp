// DLGMEDIOFN's window: "Generación de Diskette - " + title, with the order, the cut date (a
// library edit field under "99-99-9999") and the magnifier inside it, the drive, a meter and
// "&Generar"/"&Cancelar". A date that does not exist is told on the message bar. It closes only
// while no file is being generated.
#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "app/reports/bankfile.h"
#include "app/reports/screens/getbitmap.h"
#include "app/shell/screens.h"
#include "app/shell/screens/datefields.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/placedfields.h"
#include "runtime/lib/uitext.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::reports {

namespace {
namespace bankdiskwindow_local {

namespace kit = win::kit;

enum Id { kOrder = 101, kCutDate = 102, kDrive = 104, kMeter = 105, kGenerate = 400, kCancel = 401 };

constexpr int kWidth = 300, kHeight = 215;
constexpr int kMeterRange = 1000;

void addComboItems(const kit::Control& combo, const std::vector<std::string>& items, const std::string& chosen) {
    int selected = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        combo.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(items[i]).c_str()));
        if (items[i] == chosen) selected = static_cast<int>(i);
    }
    combo.send(CB_SETCURSEL, static_cast<WPARAM>(selected));
}

std::string comboChoice(const kit::Control& combo, const std::vector<std::string>& items) {
    LRESULT at = combo.send(CB_GETCURSEL);
    return at >= 0 && static_cast<size_t>(at) < items.size() ? items[static_cast<size_t>(at)] : std::string();
}

// The dialog's meter: the workers written out of the total.
class ProgressMeter : public BankFileMeter {
public:
    explicit ProgressMeter(const kit::Control& bar) : bar_(bar) {}
    void start(int total) override {
        total_ = total > 0 ? total : 1;
        bar_.send(PBM_SETPOS, 0);
    }
    void step(int done) override { bar_.send(PBM_SETPOS, static_cast<WPARAM>(static_cast<int64_t>(done) * kMeterRange / total_)); }
    void refresh() override {
        MSG msg;
        for (int n = 0; n < 100 && PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++n) DispatchMessageW(&msg);
    }

private:
    kit::Control bar_;
    int total_ = 1;
};

class BankDiskWindow : public BankDiskScreen {
public:
    void run(BankDiskForm& form) override {
        kit::Dialog d = kit::Dialog::inMemory(form.title, kWidth, kHeight);
        d.font("MS Sans Serif", 13);
        kit::Control order, cutDate, drive, meter;
        rt::Value cut = rt::Value::date(form.request.periodEnd);
        auto label = [&](const char* text, int y) { d.add("STATIC", text, SS_LEFT, {12, y + 3, 100, 16}, -1); };
        auto showDate = [&] {
            cut = rt::Value::date(form.request.periodEnd);
            win::window::refresh(cutDate.object());
        };
        d.onInit([&] {
            label("Ordenado por:", 16);
            order = d.add("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, {116, 16, 170, 120}, kOrder);
            addComboItems(order, kBankOrders, form.request.order);
            label("Fecha de Corte:", 50);
            cutDate = screens::placedField(d, kCutDate, {116, 50, 170, 22}, &cut, screens::kDatePicture);
            screens::tellsBadDate(cutDate);
            // The magnifier inside the field's right end picks a posted period.
            fieldPicture(cutDate.object(), "Lupa1", rt::Value(), kit::voidBlock([&] {
                if (form.pickPeriod) form.pickPeriod(form);
                showDate();
            }), rt::Value(), "Buscar.....");
            label("Unidad: ", 84);
            drive = d.add("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, {116, 84, 170, 120}, kDrive);
            addComboItems(drive, form.drives, form.request.drive);
            INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
            InitCommonControlsEx(&icc);
            meter = d.add(PROGRESS_CLASSA, "", 0, {12, 124, kWidth - 24, 18}, kMeter);
            meter.send(PBM_SETRANGE32, 0, kMeterRange);
            // "&Generar" takes the click without the date field's own check, so that a date that
            // does not exist is told here rather than only beeped at.
            d.add("BUTTON", "&Generar", WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, {50, 168, 90, 26}, kGenerate).cancel().onAction([&] {
                if (form.running) return;
                if (screens::refusedBadDate(cutDate)) return;
                screens::assignAll({&cutDate});
                if (!cut.isDate() || cut.julian() == 0) {   // emptied: a cut date is needed
                    screens::tellOnBar(screens::kBadDateWhy);
                    cutDate.focus();
                    return;
                }
                form.request.periodEnd = cut.julian();
                form.request.order = comboChoice(order, kBankOrders);
                form.request.drive = comboChoice(drive, form.drives);
                ProgressMeter progress(meter);
                if (form.generate && form.generate(form, &progress)) d.end(1);
            });
            d.add("BUTTON", "&Cancelar", WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, {160, 168, 90, 26}, kCancel).cancel().onAction([&] {
                if (!form.running) d.end(2);
            });
            d.setDefaultButton(kGenerate);
            order.focus();
            return false;
        });
        d.valid([&] { return !form.running; });
        d.runModal();
    }
};

const ui::ScreenMaker kBankDiskWindow([] { ui::installScreen<BankDiskScreen>(std::make_unique<BankDiskWindow>()); });

}  // namespace bankdiskwindow_local
}  // namespace

}  // namespace app::reports
