// The window side of the severance advances screen: "Dlg_Noved" titled "Anticipos sobre
// Cesantías" with the employee's advances in a grid on its list (110) and no cut date, and the
// form of one advance, "Dlg_Cesan1", whose fields edit under their pictures.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/novelties/advancesform.h"
#include "app/novelties/screens/employeelist.h"
#include "app/novelties/screens/celltexts.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::novelties {

namespace {
namespace advanceswindow_local {

namespace kit = win::kit;

enum Id { kDate = 101, kResolution = 102, kSeverance = 103, kInterest = 104, kUpdate = 415, kLeave = 402 };

using rt::Value;
constexpr const char* kSeverancePicture = "999,999,999,999";
constexpr const char* kInterestPicture = "999,999,999";
constexpr size_t kResolutionWidth = 10;   // RESOLUC

class AdvancesWindow : public AdvancesScreen {
public:
    void run(AdvancesEntry& entry) override {
        runEmployeeList(entry, *this, kAdvancesTitle,
                        {{"Fech.Anticipo", {}, 96},
                         {rt::uiText<u8"Resolución">, {}, 110},
                         {"Anticipo Cesant.", {}, 120},
                         {"Inter.Cesant.", {}, 100}},
                        [](const AdvanceLine& a) -> std::vector<std::string> {
                            return {dateText(a.date), a.resolution, pictured(a.severance, kSeverancePicture),
                                    pictured(a.interest, kInterestPicture)};
                        });
    }

    bool edit(AdvanceForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Cesan1");
        // What the fields edit; a date left empty stays the empty date.
        Value dateV = Value::date(form.date), resolutionV = screens::paddedText(form.resolution, kResolutionWidth),
              severanceV = Value::number(form.severance, 0), interestV = Value::number(form.interest, 0);
        kit::Control date = screens::dateField(d, kDate, &dateV);
        kit::Control resolution = screens::getField(d, kResolution, &resolutionV, "@K!");
        kit::Control severance = screens::getField(d, kSeverance, &severanceV, kSeverancePicture);
        kit::Control interest = screens::getField(d, kInterest, &interestV, kInterestPicture);
        bool saved = false;
        d.item(kUpdate).onAction([&] {
            screens::assignAll({&date, &resolution, &severance, &interest});
            AdvanceForm typed = form;
            typed.date = screens::dayOf(dateV);
            typed.resolution = rt::lib::trimmed(resolutionV.str());
            typed.severance = severanceV.asDouble();
            typed.interest = interestV.asDouble();
            if (!form.save(typed)) return;   // told why; the form keeps what was typed
            form = typed;
            saved = true;
            d.end(1);
        });
        d.item(kLeave).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(form.title).c_str());
            return true;
        });
        d.runModal();
        return saved;
    }
};

const app::ui::ScreenMaker kAdvancesWindow([] { app::ui::installScreen<AdvancesScreen>(std::make_unique<AdvancesWindow>()); });

}  // namespace advanceswindow_local
}  // namespace

}  // namespace app::novelties
