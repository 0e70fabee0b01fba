// Pop-up choices over TMenu (popupchoice.h).
#include "source/bars/popupchoice.h"

#include "source/base/prelude.h"
#include "source/menus/tmenu.h"
#include "source/handles.h"
#include "source/kit/dialog.h"

namespace win {

UINT choosePopup(const Value& window, POINT at, const std::vector<PopupLine>& lines, const std::string& subTitle,
                 const std::vector<PopupLine>& sub) {
    if (!windowOf(window)) return 0;
    UINT chosen = 0;
    auto fill = [&chosen](const std::vector<PopupLine>& items) {
        for (const PopupLine& l : items) {
            // Id 0 marks a separator, which keeps a result of 0 free to mean that nothing was
            // chosen.
            if (!l.id) {
                menuAddItem({});
                continue;
            }
            std::vector<Value> a(5);
            a[0] = Value::string(l.text), a[2] = flag(false), a[3] = flag(l.enabled);
            // The block writes to the local chosen by reference, so it must run before choosePopup
            // returns; the id is copied because l lasts only for its loop pass.
            a[4] = kit::voidBlock([&chosen, id = l.id] { chosen = id; });
            menuAddItem(a);
        }
    };
    Value menu = menuBegin(std::vector<Value>{flag(true)});
    fill(lines);
    if (!sub.empty()) {
        menuAddItem({});
        menuAddItem(std::vector<Value>{Value::string(subTitle)});
        // Opened right after the subTitle item, so the lines of sub go under it until the matching
        // menuEnd.
        menuBegin({});
        fill(sub);
        menuEnd();
    }
    menuEnd();
    // Activate takes the row first, hence y before x.
    sel::Activate(menu, {num(at.y), num(at.x), window});
    return chosen;
}

}  // namespace win
