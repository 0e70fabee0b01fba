// The window side of the severance advances screen: "Dlg_Noved" titled "Anticipos sobre
// Cesantías" with the employee's advances in a grid on its list (110) and no cut date, and the
// form of one advance, "Dlg_Cesan1".
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/novelties/advancesform.h"
#include "app/novelties/screens/employeelist.h"
#include "app/novelties/screens/fieldtexts.h"
#include "app/shell/screens.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app::novelties {

namespace {
namespace advanceswindow_local {

namespace kit = win::kit;

enum Id { kDate = 101, kResolution = 102, kSeverance = 103, kInterest = 104, kUpdate = 415, kLeave = 402 };

class AdvancesWindow : public AdvancesScreen {
public:
    void run(AdvancesEntry& entry) override {
        runEmployeeList(entry, *this, kAdvancesTitle,
                        {{"Fech.Anticipo", {}, 96},
                         {rt::uiText<u8"Resolución">, {}, 110},
                         {"Anticipo Cesant.", {}, 120},
                         {"Inter.Cesant.", {}, 100}},
                        [](const AdvanceLine& a) -> std::vector<std::string> {
                            return {dateText(a.date), a.resolution, pictured(a.severance, "999,999,999,999"),
                                    pictured(a.interest, "999,999,999")};
                        });
    }

    bool edit(AdvanceForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Cesan1");
        kit::Control date = d.item(kDate), resolution = d.item(kResolution), severance = d.item(kSeverance),
                     interest = d.item(kInterest);
        date.valid([&] {
            std::string typed = rt::lib::trimmed(date.text());
            if (typed.empty() || typedDate(date) > 0) return true;
            MessageBeep(MB_ICONEXCLAMATION);
            return false;
        });
        bool saved = false;
        d.item(kUpdate).onAction([&] {
            AdvanceForm typed = form;
            typed.date = typedDate(date);
            typed.resolution = rt::upperName(resolution.text());
            typed.severance = typedAmount(severance);
            typed.interest = typedAmount(interest);
            if (!form.save(typed)) return;   // told why; the form keeps what was typed
            form = typed;
            saved = true;
            d.end(1);
        });
        d.item(kLeave).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(form.title).c_str());
            date.setText(dateText(form.date));
            resolution.setText(form.resolution);
            severance.setText(pictured(form.severance, "999,999,999,999"));
            interest.setText(pictured(form.interest, "999,999,999"));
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
