// The pick-list as a list box: the column titles above it, one line per row with the cells
// separated by tabs. "&Seleccionar", Enter or a double click choose the focused row;
// "&Cancelar", Escape or the close box leave without one.
#include "app/winport/listdialog.h"

#include "app/winport/popupdialog.h"
#include "source/winapi/wintext.h"

namespace app::winport {

namespace {
namespace listdialog_local {

enum Id { kHeader = 100, kRows, kSelect = 201, kCancel };

std::string tabbed(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line;
}

class ListWindow : public PopupDialog {
public:
    explicit ListWindow(const ui::PickList& l) : PopupDialog(l.title, 520, 300), l_(l) {}

private:
    void build() override {
        add("STATIC", tabbed(l_.columns), SS_LEFT | SS_NOPREFIX, 12, 8, 400, 16, kHeader);
        rows_ = add("LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT,
                    10, 26, 400, 264, kRows);
        for (const auto& row : l_.rows) rows_.send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(tabbed(row)).c_str()));
        if (!l_.rows.empty()) rows_.send(LB_SETCURSEL, l_.start >= 0 && static_cast<size_t>(l_.start) < l_.rows.size() ? l_.start : 0);
        win::kit::Control select = add("BUTTON", "&Seleccionar", WS_TABSTOP | BS_DEFPUSHBUTTON, 420, 26, 90, 26, kSelect);
        add("BUTTON", "&Cancelar", WS_TABSTOP | BS_PUSHBUTTON, 420, 60, 90, 26, kCancel);
        setDefaultButton(kSelect);
        (l_.rows.empty() ? select : rows_).focus();
    }

    void command(int id, int code) override {
        if ((id == kSelect && code == BN_CLICKED) || (id == kRows && code == LBN_DBLCLK) || (id == IDOK)) {
            LRESULT row = rows_.send(LB_GETCURSEL);
            finish(row == LB_ERR ? -1 : static_cast<int>(row));
        } else if (id == kCancel && code == BN_CLICKED) {
            finish(-1);
        }
    }

    const ui::PickList& l_;
    win::kit::Control rows_;
};

}  // namespace listdialog_local
}  // namespace

int runListDialog(const ui::PickList& list) {
    using namespace listdialog_local;
    ListWindow w(list);
    return w.run(-1);
}

}  // namespace app::winport
