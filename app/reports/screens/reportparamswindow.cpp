// PANTAINF1's window "Impres1": the report's order, interval, status, criterion, cut dates and
// output, with the pick buttons beside the interval and the cut dates. Printing to the printer
// first asks which printer (the print dialog of the printer layer).
#include <windows.h>

#include <optional>

#include "app/reports/extrareports.h"
#include "app/reports/reportparams.h"
#include "app/shell/screens.h"
#include "app/winport/datedialog.h"
#include "runtime/lib/uitext.h"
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

class ReportParamsWindow : public ReportDialogScreen {
public:
    bool run(ReportDialogForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Impres1");
        kit::Control order = d.item(kOrder), from = d.item(kFrom), to = d.item(kTo), field = d.item(kField),
                     value1 = d.item(kValue1), value2 = d.item(kValue2), cut1 = d.item(kCut1), cut2 = d.item(kCut2),
                     op1 = d.item(kOperator1), op2 = d.item(kOperator2);
        auto show = [&] {
            from.setText(keyShown(form.from));
            to.setText(keyShown(form.to));
            value1.setText(form.value1);
            value2.setText(form.value2);
            cut1.setText(winport::dateFieldText(form.cut1));
            cut2.setText(winport::dateFieldText(form.cut2));
        };
        // What the operator typed, into the form.
        auto take = [&] {
            form.order = comboIndex(order) + 1;
            form.from = from.text();
            form.to = to.text();
            form.field = comboIndex(field) + 1;
            const int o1 = comboIndex(op1), o2 = comboIndex(op2);
            if (o1 >= 0) form.operator1 = kCriterionOperators[static_cast<size_t>(o1)];
            if (o2 >= 0) form.operator2 = kCriterionOperators[static_cast<size_t>(o2)];
            form.value1 = value1.text();
            form.value2 = value2.text();
            if (std::optional<int64_t> c = winport::dateFromFieldText(cut1.text())) form.cut1 = *c;
            if (std::optional<int64_t> c = winport::dateFromFieldText(cut2.text())) form.cut2 = *c;
            form.preview = IsDlgButtonChecked(d.handle(), kPreview) == BST_CHECKED;
            form.status = IsDlgButtonChecked(d.handle(), kAll) == BST_CHECKED       ? 1
                          : IsDlgButtonChecked(d.handle(), kSettled) == BST_CHECKED ? 3
                                                                                    : 2;
        };
        bool print = false;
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
        d.item(kPrint).onAction([&] {
            take();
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
            show();
        });
        value1.valid([&] {
            value2.setText(value1.text());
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
