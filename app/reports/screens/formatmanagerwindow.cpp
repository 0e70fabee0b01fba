// MAKEQVFTE's window side: "Dlg_nmFuente", the format's name (12 characters, upper case) and
// what to do with it.
#include <windows.h>

#include <memory>
#include <string>

#include "app/reports/formatlibrary.h"
#include "app/shell/screens.h"
#include "source/kit/dialog.h"

namespace app::reports {

namespace {
namespace formatmanagerwindow_local {

namespace kit = win::kit;

// The actions' ids run without a gap from 102 to 106, which gives the five choices numbered 1 to
// 5.
enum Id { kName = 101, kFirstAction = 102, kLastAction = 106, kAccept = 400, kLeave = 402 };

class FormatManagerWindow : public FormatManagerScreen {
public:
    // Both arguments carry the starting values in and the answer out. They are written only on
    // accept, so leaving any other way returns false with them unchanged.
    bool ask(std::string& name, int& action) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_nmFuente");
        kit::Control field = d.item(kName);
        for (int id = kFirstAction; id <= kLastAction; ++id) d.item(id);
        kit::RadioGroup actions(d, kFirstAction, kLastAction);
        d.onInit([&] {
            field.limitText(kNameWidth);
            field.setText(name);
            // An action outside 1 to 5, such as 0 or 7, starts on the first choice.
            actions.check(action >= 1 && action <= 5 ? action : 1);
            field.focus();
            field.selectAll();
            return false;
        });
        bool accepted = false;
        d.item(kAccept).onAction([&] {
            name = field.text();
            // With nothing checked the group gives 0, which is turned into 1, so an accepted
            // action is not zero.
            action = actions.checked() ? actions.checked() : 1;
            accepted = true;
            d.end(1);
        });
        d.item(kLeave).cancel().onAction([&] { d.end(2); });
        d.runModal();
        return accepted;
    }
};

const ui::ScreenMaker kFormatManagerWindow(
    [] { ui::installScreen<FormatManagerScreen>(std::make_unique<FormatManagerWindow>()); });

}  // namespace formatmanagerwindow_local
}  // namespace

}  // namespace app::reports
