// The window side of the novelty screen: "Dlg_Noved", "Dlg_Noved1" and the class dialogs
// "Dlg_Noved2" .. "Dlg_Noved6" of the resource library over the dialog kit. The lists are the
// templates' list boxes (one row per line, cells separated by tabs); the class dialogs' fields
// are edit fields under their pictures (dates "99-99-9999"), checked as the focus leaves them.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/novelties/noveltycodes.h"
#include "app/novelties/noveltyform.h"
#include "app/novelties/screens/employeeheader.h"
#include "app/novelties/screens/celltexts.h"
#include "app/shell/calendar.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "app/shell/screens/listrows.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "source/kit/dialog.h"

namespace app::novelties {

namespace {
namespace noveltywindow_local {

namespace kit = win::kit;

// The dialogs reuse the same numbers, so an id means something only beside its template: 110 is
// the list in "Dlg_Noved" but the first type button in "Dlg_Noved1", and 102 is the days field
// except in the vacation dialog, where it holds the working days.
enum Id {
    kList = 110, kNew = 410, kChange = 411, kDelete = 412, kExit = 402,
    kFirstType = 110, kClasses = 115, kContinue = 416,
    kStart = 101, kDays = 102, kDiagnosis = 103, kSeries = 104, kFiling = 105, kEmployerDays = 106, kBase = 107,
    kWorkingDays = 102, kCalendarDays = 103, kWholeYes = 104, kWholeNo = 105, kUpdate = 415
};


using rt::Value;
constexpr const char* kDaysPicture = "999";
constexpr const char* kAmountPicture = "999,999,999.99";
constexpr size_t kCodeWidth = 10, kFilingWidth = 15;   // diagnosis and series; filing number

// Beeps and puts the focus back on the control at fault. Callers return its void result directly,
// which leaves their dialog open.
void refuse(const kit::Control& c) {
    MessageBeep(MB_ICONEXCLAMATION);
    c.focus();
}

// The classes of a type, in order.
const std::vector<NoveltyClass>& classesOf(const std::string& type) {
    // An unknown type gets this lasting empty list, so callers can hold the reference without a
    // test for null.
    static const std::vector<NoveltyClass> none;
    for (const NoveltyType& t : noveltyTypes())
        if (type == t.code) return t.classes;
    return none;
}

// run shows the entry's lines and passes this object to add and change, which gives the entry
// access to the two dialogs below. chooseKind and editClass answer true only when their dialog
// ends with 1, and the exit button ends it with 2.
class NoveltyWindow : public NoveltyScreen {
public:
    void run(NoveltyEntryForm& form) override {
        NoveltyEntry& entry = *form.entry;
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Noved");
        kit::Control list = d.item(kList);
        // Declared empty first because the two depend on each other: the header's callback calls
        // show, and show calls the header. The callback holds a reference, so it finds the
        // function assigned below.
        std::function<void(int)> show;
        EmployeeHeader header(d, entry, [&show](int row) { show(row); });
        show = [&](int row) {
            header.show();
            std::vector<std::vector<std::string>> rows;
            // The rows are rebuilt from the entry at each call, in the order of its lines, so a
            // row number in the list is also an index into lines().
            for (const NoveltyLine& l : entry.lines())
                rows.push_back({rt::lib::rightTrimmed(l.classText), dateText(l.start), std::to_string(l.days),
                                std::to_string(l.employerDays), std::to_string(l.totalDays)});
            screens::fillRows(list, rows, row);
        };
        // Shared by the button and the double click. With no row selected nothing is changed, but
        // the list is still filled again.
        auto changeRow = [&] {
            int row = screens::selectedRow(list);
            if (row >= 0) entry.change(static_cast<size_t>(row), *this);
            show(row);
        };
        d.item(kNew).onAction([&] {
            entry.add(*this);
            // Selects the last line: with three lines this is row 2, and with none it is -1.
            show(static_cast<int>(entry.lines().size()) - 1);
        });
        d.item(kChange).onAction(changeRow);
        list.onDoubleClick(changeRow);
        d.item(kDelete).onAction([&] {
            int row = screens::selectedRow(list);
            if (row >= 0) entry.remove(static_cast<size_t>(row));
            show(0);
        });
        d.item(kExit).cancel().onAction([&] { d.end(1); });
        d.onInit([&] {
            // The columns under their labels: start, days, employer days, total (dialog units).
            int stops[] = {128, 178, 208, 244};
            // The stops are set before the first fill. A list box obeys them only when its
            // template has the LBS_USETABSTOPS style.
            list.send(LB_SETTABSTOPS, 4, reinterpret_cast<LPARAM>(stops));
            show(0);
            return true;
        });
        d.runModal();
    }

    bool chooseKind(KindForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Noved1");
        kit::Control classes = d.item(kClasses);
        // The type under choice is kept apart from the form, which receives type and class
        // together when the user continues.
        std::string type = form.type;
        // Lists the classes of the current type and selects the one whose code is cls, or the
        // first row when none matches. It also sets the type buttons, so the two halves of the
        // dialog agree.
        auto fill = [&](const std::string& cls) {
            std::vector<std::vector<std::string>> rows;
            int chosen = 0;
            for (const NoveltyClass& c : classesOf(type)) {
                if (cls == c.code) chosen = static_cast<int>(rows.size());
                rows.push_back({c.text});
            }
            screens::fillRows(classes, rows, chosen);
            // Type codes count from 1 and button ids from 110: type "3" gives 110 + 3 - 1 = 112.
            CheckRadioButton(d.handle(), kFirstType, kFirstType + 4, kFirstType + std::atoi(type.c_str()) - 1);
        };
        for (int i = 0; i < 5; ++i)
            d.item(kFirstType + i).onAction([&, i] {
                // The button's index is captured by value, since the loop variable is gone when
                // the click arrives. Button 0 stands for type "1".
                type = std::to_string(i + 1);
                fill("");
            });
        d.item(kContinue).onAction([&] {
            int row = screens::selectedRow(classes);
            const std::vector<NoveltyClass>& list = classesOf(type);
            // fill adds the rows in the order of classesOf, so the row is used as an index into
            // the same list. No selection, or a type without classes, is refused here.
            if (row < 0 || static_cast<size_t>(row) >= list.size()) return refuse(classes);
            form.type = type;
            form.cls = list[static_cast<size_t>(row)].code;
            d.end(1);
        });
        d.item(kExit).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            fill(form.cls);
            return true;
        });
        return d.runModal() == 1;
    }

    bool editClass(ClassForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource(templateOf(form.dialog));
        // This is the caller's own novelty, and the checks below write into it while the dialog is
        // open. A false answer does not undo those writes.
        Novelty& n = form.novelty;
        // The transfer dialog has a start date but no days field.
        bool withDays = form.dialog != ClassDialog::Transfer;
        bool sick = form.dialog == ClassDialog::SickLeave, vacation = form.dialog == ClassDialog::Vacation;
        // What the fields edit: the dialog's values, written back to the novelty as they change.
        Value startV = Value::date(n.start), daysV = Value::integer(n.days), workingV = Value::integer(n.workingDays),
              employerV = Value::integer(n.employerDays), baseV = Value::number(n.base, 2),
              diagnosisV = screens::paddedText(n.diagnosis, kCodeWidth), seriesV = screens::paddedText(n.series, kCodeWidth),
              filingV = screens::paddedText(n.filing, kFilingWidth);
        kit::Control start = screens::getField(d, kStart, &startV, screens::kDatePicture);
        // The vacation dialog keeps its calendar days at 103, because 102 holds the working days
        // there. A field that the current dialog lacks stays an empty Control, which the code
        // below tests before it reads or refreshes it.
        kit::Control days = withDays ? screens::getField(d, vacation ? kCalendarDays : kDays, &daysV, kDaysPicture) : kit::Control();
        kit::Control working = vacation ? screens::getField(d, kWorkingDays, &workingV, kDaysPicture) : kit::Control();
        kit::Control wholeYes = vacation ? d.item(kWholeYes) : kit::Control();
        kit::Control employer = sick ? screens::getField(d, kEmployerDays, &employerV, kDaysPicture) : kit::Control();
        kit::Control base = sick ? screens::getField(d, kBase, &baseV, kAmountPicture) : kit::Control();
        kit::Control diagnosis = sick ? screens::getField(d, kDiagnosis, &diagnosisV, "@!") : kit::Control();
        kit::Control series = sick ? screens::getField(d, kSeries, &seriesV, "@!") : kit::Control();
        kit::Control filing = sick ? screens::getField(d, kFiling, &filingV, "@!") : kit::Control();
        auto count = [](const Value& v) { return static_cast<int>(v.asInt64()); };
        // Carries the novelty's counts back into the fields. It must run after the functions that
        // adjust the novelty, or the user would go on seeing the old numbers.
        auto showDays = [&] {
            daysV = Value::integer(n.days);
            workingV = Value::integer(n.workingDays);
            employerV = Value::integer(n.employerDays);
            // Empty controls are skipped, so the same loop serves the dialogs that have one, two
            // or none of these fields.
            for (kit::Control* c : {&days, &working, &employer})
                if (*c) win::window::refresh(c->object());
            if (!vacation) return;
            // The "yes" button can be picked only while the form allows the whole period.
            wholeYes.enable(form.wholePeriodEnabled);
            CheckRadioButton(d.handle(), kWholeYes, kWholeNo, n.wholePeriod ? kWholeYes : kWholeNo);
        };
        // A start outside the period is refused, and the message bar says which period.
        auto outsidePeriod = [&] {
            screens::tellOnBar("La fecha debe estar entre " + dateText(form.periodStart) + " y " + dateText(form.periodEnd) +
                               rt::uiText<u8", el período en curso.">);
            refuse(start);
        };
        start.valid([&] {
            int64_t typed = startV.julian();
            // An unchanged date inside the period passes at once, so merely leaving the field does
            // not run startTyped again.
            if (typed == n.start && typed >= form.periodStart && typed <= form.periodEnd) return true;
            // Stored before the call because startTyped receives just the form and finds the date
            // there.
            n.start = typed;
            if (!startTyped(form)) {
                outsidePeriod();
                return false;
            }
            showDays();
            return true;
        });
        if (sick) {
            employer.valid([&] {
                // The days field has no check of its own in the sick leave dialog. Its count is
                // picked up here, so that employerDaysTyped works with both numbers as they now
                // stand.
                n.days = count(daysV);
                n.employerDays = count(employerV);
                employerDaysTyped(form);
                showDays();
                return true;
            });
        }
        if (vacation) {
            // Each of the two vacation counts has its own function for when it is the one typed.
            // The handler stores its count, lets the function adjust the form, and showDays then
            // displays both.
            working.valid([&] {
                n.workingDays = count(workingV);
                workingDaysTyped(form);
                showDays();
                return true;
            });
            days.valid([&] {
                n.days = count(daysV);
                calendarDaysTyped(form);
                showDays();
                return true;
            });
        }
        d.item(kUpdate).onAction([&] {
            // Brings the fields' contents into the Values before they are read below. The list may
            // contain empty controls.
            screens::assignAll({&start, &days, &working, &employer, &base, &diagnosis, &series, &filing});
            n.start = startV.julian();
            // The period is tested again at this point. A date outside it keeps the dialog open,
            // with the focus on the start field.
            if (n.start < form.periodStart || n.start > form.periodEnd) return outsidePeriod();
            if (days) n.days = count(daysV);
            if (working) n.workingDays = count(workingV);
            if (sick) {
                n.employerDays = count(employerV);
                // Run again because the two counts have just been read afresh.
                employerDaysTyped(form);
                // The texts were padded to the width of their fields for editing, so the blanks
                // are taken off before they are stored.
                n.diagnosis = rt::lib::trimmed(diagnosisV.str());
                n.series = rt::lib::trimmed(seriesV.str());
                n.filing = rt::lib::trimmed(filingV.str());
                n.base = baseV.asDouble();
            }
            // A "yes" counts only while the button is enabled; a checked but disabled button
            // stores false.
            if (vacation)
                n.wholePeriod = form.wholePeriodEnabled && IsDlgButtonChecked(d.handle(), kWholeYes) == BST_CHECKED;
            d.end(1);
        });
        d.item(kExit).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            // The title, the counts and the radio buttons are set here, when the dialog's window
            // exists.
            SetWindowTextA(d.handle(), form.title.c_str());
            showDays();
            return true;
        });
        return d.runModal() == 1;
    }
};

const app::ui::ScreenMaker kNoveltyWindow([] { app::ui::installScreen<NoveltyScreen>(std::make_unique<NoveltyWindow>()); });

}  // namespace noveltywindow_local
}  // namespace

}  // namespace app::novelties
