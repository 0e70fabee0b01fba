// The date dialogs over a code-built modal dialog: the fields take the dates as typed, and
// "&Aceptar" reads them all before it closes, so a refused date leaves every field as it was.
#include "app/winport/datedialog.h"

#include <cctype>

#include "app/shell/calendar.h"
#include "app/winport/popupdialog.h"
#include "runtime/lib/uitext.h"
#include "source/base/msgbox.h"

namespace app::winport {

namespace {
namespace datedialog_local {

constexpr int kFirstField = 101;   // the fields' ids, one after the other
constexpr int kWidth = 260, kTop = 16, kRow = 32;
constexpr const char* kBadDate = rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">;

class DateWindow : public PopupDialog {
public:
    explicit DateWindow(DateDialog& d) : PopupDialog(d.title, kWidth, 100), d_(d) {}

private:
    void build() override {
        int y = kTop;
        win::kit::Control first;
        for (size_t i = 0; i < d_.fields.size(); ++i, y += kRow) {
            const DateField& f = d_.fields[i];
            add("STATIC", f.label, SS_RIGHT | SS_NOPREFIX, 16, y + 4, 64, 18, 0);
            win::kit::Control edit = add("EDIT", dateFieldText(f.date), WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL | (d_.readOnly ? ES_READONLY : 0),
                                         88, y, 110, 22, kFirstField + static_cast<int>(i));
            edit.send(EM_LIMITTEXT, 10);
            if (d_.readOnly) edit.enable(false);
            if (!first) first = edit;
        }
        int bottom = addAnswerButtons("&Aceptar", d_.cancellable ? "&Cancelar" : "", y + 8);
        setClientSize(kWidth, bottom + 14);
        if (d_.readOnly || !first) {
            control(kAcceptId).focus();
        } else {
            first.focus();
            first.send(EM_SETSEL, 0, -1);
        }
    }

    void command(int id, int code) override {
        if (isAccept(id, code)) {
            if (d_.readOnly || readFields()) finish(1);
        } else if (id == kCancelId && code == BN_CLICKED) {
            finish(0);
        }
    }

    // Every field's date into the dialog's fields, or none of them when one is no date: the
    // operator is told and that field gets the focus.
    bool readFields() {
        std::vector<int64_t> dates;
        for (size_t i = 0; i < d_.fields.size(); ++i) {
            win::kit::Control edit = control(kFirstField + static_cast<int>(i));
            std::optional<int64_t> date = dateFromFieldText(edit.text());
            if (!date) {
                win::messageBox(kBadDate, rt::uiText<u8"Atención.....">, MB_ICONEXCLAMATION | MB_OK);
                edit.focus();
                edit.send(EM_SETSEL, 0, -1);
                return false;
            }
            dates.push_back(*date);
        }
        for (size_t i = 0; i < dates.size(); ++i) d_.fields[i].date = dates[i];
        return true;
    }

    DateDialog& d_;
};

}  // namespace datedialog_local
}  // namespace

bool runDateDialog(DateDialog& d) {
    using namespace datedialog_local;
    DateWindow w(d);
    return w.run(0) == 1;
}

std::optional<int64_t> dateFromFieldText(const std::string& text) {
    int groups = 0;
    bool inDigits = false;
    for (char c : text) {
        bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!digit && c != ' ' && c != '-' && c != '/' && c != '.') return std::nullopt;
        if (digit && !inDigits) ++groups;
        inDigits = digit;
    }
    if (groups == 0) return 0;   // blanks and separators only: the empty date
    if (groups != 3) return std::nullopt;
    int64_t date = app::payDateFromText(text);
    if (date == 0) return std::nullopt;
    return date;
}

std::string dateFieldText(int64_t date) { return date ? app::payDateText(date) : std::string(); }

}  // namespace app::winport
