// PANTAINF1's window "Impres1": the report's order, interval, status, criterion, cut dates and
// output, with the pick buttons beside the interval and the cut dates. The interval, the
// criterion's values ("@K!", dates under the date picture when the field is a date) and the cut
// dates ("99-99-9999") are library edit fields. Printing to the printer first asks which printer
// (the print dialog of the printer layer); a cut date that does not exist is told on the
// message bar.
#include <windows.h>

#include <optional>

#include "app/reports/extrareports.h"
#include "app/reports/reportparams.h"
#include "app/shell/screens.h"
#include "app/shell/screens/datefields.h"
#include "app/shell/screens/getfields.h"
#include "runtime/lib/dates.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/printing/printdialogs.h"
#include "source/winapi/wintext.h"

namespace app::reports {

namespace {
namespace reportparamswindow_local {

namespace kit = win::kit;

enum Id {
    kOrder = 101, kFrom = 102, kTo = 103, kField = 104, kValue1 = 105, kValue2 = 106, kCut1 = 107, kCut2 = 108,
    kPreview = 109, kPrinter = 110, kAll = 116, kActive = 117, kSettled = 118, kOperator1 = 112, kOperator2 = 113,
    kPickFrom = 201, kPickTo = 202, kPickCut1 = 203, kPickCut2 = 204, kStatusGroup = 220, kPrint = 413, kCancel = 401,
    kFirstForm = 101, kSecondForm = 102, kLeave = 402
};

void fillCombo(const kit::Control& combo, const std::vector<std::string>& items, int selected) {
    combo.send(CB_RESETCONTENT);
    for (const std::string& item : items)
        combo.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(item).c_str()));
    combo.send(CB_SETCURSEL, static_cast<WPARAM>(selected));
}

int comboIndex(const kit::Control& combo) { return static_cast<int>(combo.send(CB_GETCURSEL)); }

using rt::Value;
constexpr size_t kKeyWidth = 30, kValueWidth = 20;
constexpr const char* kValuePicture = "@K!";   // a date value edits under the date's own template

// A criterion value as its field edits it: a date for a date field, else a text of 20.
Value criterionValue(const std::string& typed, bool dated) {
    if (dated) return Value::date(rt::lib::dateFromText(rt::lib::trimmed(typed)));
    return screens::paddedText(rt::lib::rightTrimmed(typed), kValueWidth);
}

std::string criterionText(const Value& v) {
    if (v.isDate()) return v.julian() ? rt::dateText(v.julian()) : std::string();
    return rt::lib::rightTrimmed(v.str());
}

class ReportParamsWindow : public ReportDialogScreen {
public:
    bool run(ReportDialogForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Impres1");
        // What the fields edit; the criterion's values are dates while a date field is chosen.
        bool dated = false;
        Value fromV = screens::paddedText(keyShown(form.from), kKeyWidth), toV = screens::paddedText(keyShown(form.to), kKeyWidth),
              value1V = criterionValue(form.value1, dated), value2V = criterionValue(form.value2, dated),
              cut1V = Value::date(form.cut1), cut2V = Value::date(form.cut2);
        kit::Control order = d.item(kOrder), from = screens::getField(d, kFrom, &fromV), to = screens::getField(d, kTo, &toV),
                     field = d.item(kField), value1 = screens::getField(d, kValue1, &value1V, kValuePicture),
                     value2 = screens::getField(d, kValue2, &value2V, kValuePicture),
                     cut1 = screens::getField(d, kCut1, &cut1V, screens::kDatePicture),
                     cut2 = screens::getField(d, kCut2, &cut2V, screens::kDatePicture), op1 = d.item(kOperator1),
                     op2 = d.item(kOperator2);
        auto show = [&] {
            fromV = screens::paddedText(keyShown(form.from), kKeyWidth);
            toV = screens::paddedText(keyShown(form.to), kKeyWidth);
            value1V = criterionValue(form.value1, dated);
            value2V = criterionValue(form.value2, dated);
            cut1V = Value::date(form.cut1);
            cut2V = Value::date(form.cut2);
            for (const kit::Control* c : {&from, &to, &value1, &value2, &cut1, &cut2}) win::window::refresh(c->object());
        };
        // What the operator typed, into the form.
        auto take = [&] {
            screens::assignAll({&from, &to, &value1, &value2, &cut1, &cut2});
            form.order = comboIndex(order) + 1;
            form.from = rt::lib::rightTrimmed(fromV.str());
            form.to = rt::lib::rightTrimmed(toV.str());
            form.field = comboIndex(field) + 1;
            const int o1 = comboIndex(op1), o2 = comboIndex(op2);
            if (o1 >= 0) form.operator1 = kCriterionOperators[static_cast<size_t>(o1)];
            if (o2 >= 0) form.operator2 = kCriterionOperators[static_cast<size_t>(o2)];
            form.value1 = criterionText(value1V);
            form.value2 = criterionText(value2V);
            if (cut1V.julian()) form.cut1 = cut1V.julian();
            if (cut2V.julian()) form.cut2 = cut2V.julian();
            form.preview = IsDlgButtonChecked(d.handle(), kPreview) == BST_CHECKED;
            form.status = IsDlgButtonChecked(d.handle(), kAll) == BST_CHECKED       ? 1
                          : IsDlgButtonChecked(d.handle(), kSettled) == BST_CHECKED ? 3
                                                                                    : 2;
        };
        for (const kit::Control* c : {&value1, &value2, &cut1, &cut2}) screens::tellsBadDate(*c);
        bool print = false;
        std::string copiedValue = form.value1;   // the first value as last copied into the second
        d.item(kPickFrom).onAction([&] {
            take();
            if (form.pickKey) form.pickKey(form, 1);
            show();
        });
        d.item(kPickTo).onAction([&] {
            take();
            if (form.pickKey) form.pickKey(form, 2);
            show();
        });
        d.item(kPickCut1).onAction([&] {
            take();
            if (form.pickCut) form.pickCut(form, 1);
            show();
        });
        d.item(kPickCut2).onAction([&] {
            take();
            if (form.pickCut) form.pickCut(form, 2);
            show();
        });
        // "&Imprimir" takes the click without the focused field's own check, so that a date that
        // does not exist is told here rather than only beeped at.
        d.item(kPrint).cancel().onAction([&] {
            for (const kit::Control* c : {&value1, &value2, &cut1, &cut2})
                if (screens::refusedBadDate(*c)) return;
            take();
            if (form.value1 != copiedValue) form.value2 = copiedValue = form.value1;   // 105 left by this click
            // To the printer: which one, among the system's and ours (the file and the PDF).
            if (!form.preview && !win::printdialogs::choosePrinter(d.handle())) return;
            print = true;
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(form.title).c_str());
            fillCombo(order, form.orders, form.order - 1);
            fillCombo(field, form.fields, -1);
            fillCombo(op1, kCriterionOperators, 0);
            fillCombo(op2, kCriterionOperators, 0);
            CheckRadioButton(d.handle(), kAll, kSettled, form.status == 1 ? kAll : form.status == 3 ? kSettled : kActive);
            CheckRadioButton(d.handle(), kPreview, kPrinter, form.preview ? kPreview : kPrinter);
            for (int id : {kStatusGroup, kAll, kActive, kSettled})
                ShowWindow(d.itemHandle(id), form.statusShown ? SW_SHOW : SW_HIDE);
            for (int id : {kFrom, kTo, kPickFrom, kPickTo}) EnableWindow(d.itemHandle(id), form.intervalsOn);
            for (int id : {kField, kOperator1, kOperator2, kValue1, kValue2}) EnableWindow(d.itemHandle(id), form.criterionOn);
            for (int id : {kCut1, kPickCut1}) EnableWindow(d.itemHandle(id), form.cutDate1On);
            for (int id : {kCut2, kPickCut2}) EnableWindow(d.itemHandle(id), form.cutDate1On && form.cutDate2On);
            show();
            order.focus();
            return false;
        });
        // A new order takes control at once; a new criterion field resets both values by type;
        // leaving the first value copies it into the second.
        order.onAction([&] {
            take();
            if (form.orderChanged) form.orderChanged(form);
        });
        field.onAction([&] {
            take();
            if (form.fieldChanged) form.fieldChanged(form);
            dated = form.field >= 1 && form.value1.empty();   // a date field's values start as empty dates
            copiedValue = rt::lib::rightTrimmed(form.value1);
            show();
        });
        value1.valid([&] {
            value2V = value1V;
            copiedValue = criterionText(value1V);
            win::window::refresh(value2.object());
            return true;
        });
        d.runModal();
        return print;
    }
};

// SELECCFRM's "Impres2": two options captioned by the caller; closes only through its buttons.
class FormChoiceWindow : public FormChoiceScreen {
public:
    int choose(const std::string& first, const std::string& second) override {
        kit::Dialog d = kit::Dialog::fromResource("Impres2");
        int chosen = 0;
        bool closing = false;
        d.item(kPrint).onAction([&] {
            chosen = IsDlgButtonChecked(d.handle(), kSecondForm) == BST_CHECKED ? 2 : 1;
            closing = true;
            d.end(1);
        });
        d.item(kLeave).onAction([&] {
            closing = true;
            d.end(2);
        });
        d.onInit([&] {
            SetWindowTextW(d.itemHandle(kFirstForm), win::wideFromAnsi(first).c_str());
            SetWindowTextW(d.itemHandle(kSecondForm), win::wideFromAnsi(second).c_str());
            CheckRadioButton(d.handle(), kFirstForm, kSecondForm, kFirstForm);
            return true;
        });
        d.valid([&] { return closing; });
        d.runModal();
        return chosen;
    }
};

const ui::ScreenMaker kFormChoiceWindow([] { ui::installScreen<FormChoiceScreen>(std::make_unique<FormChoiceWindow>()); });

const ui::ScreenMaker kReportParamsWindow([] { ui::installScreen<ReportDialogScreen>(std::make_unique<ReportParamsWindow>()); });

}  // namespace reportparamswindow_local
}  // namespace

}  // namespace app::reports
