// The register pick through the window side or the port.
#include "app/shell/registerpick.h"

#include "app/shell/screens.h"
#include "app/shell/uiport.h"

namespace app {

bool pickFromRegister(CompanyPickForm& f) {
    if (RegisterPickScreen* screen = ui::screen<RegisterPickScreen>()) return screen->pick(f);
    int row = ui::port().pickRow(ui::PickList{f.title, f.headings, f.rows, f.row});
    if (row < 0) return false;
    f.row = row;
    return true;
}

}  // namespace app
