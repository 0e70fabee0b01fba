// The employee file's two dialogs over the kit: "Buscar" (criterion and text) and
// "Dlg_Contrato" (the contract data of ODATCONTR; "&Seleccione Trabajador" takes an employee's,
// "&Imprimir" runs the contract script and stays, the dialog closes only after "&Imprimir" or
// "&Cancelar" has been pressed). Their one-line fields are edit fields: the search text
// upper-cased, the contract's dates under "@ ##-##-####".
#include <windows.h>

#include <array>
#include <memory>

#include "app/payroll/employeecontract.h"
#include "app/payroll/employeefiles.h"
#include "app/shell/screens.h"
#include "app/shell/screens/getfields.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"

namespace app::payroll {

namespace {
namespace employeedialogswindow_local {

namespace kit = win::kit;
using rt::Value;

enum SearchId { kByCode = 101, kBySurname = 102, kByIdentity = 103, kText = 104, kOk = 400, kCancelSearch = 401 };
enum ContractId { kSalaryText = 108, kContractDate = 113, kChoose = 200, kPrint = 201, kCancelContract = 202 };

constexpr size_t kSearchLength = 30;
constexpr const char* kContractDatePicture = "@ ##-##-####";
// Each contract entry's width as the dialog edits it, as kContractEntries; the salary text
// (108) is the multi-line field.
constexpr std::array<size_t, kContractFields> kContractWidths{10, 50, 50, 20, 10, 30, 30, 50, 0, 10, 10, 50, 50};

bool isContractDate(int id) { return id == 113 || id == 104; }
constexpr COLORREF kContractPane = RGB(245, 245, 255);
constexpr COLORREF kSalaryFocused = RGB(225, 255, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class SearchWindow : public EmployeeSearchScreen {
public:
    bool ask(SearchForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("Buscar");
        Value textV = screens::paddedText(form.text, kSearchLength);
        kit::Control text = screens::getField(d, kText, &textV, "@!");
        std::array<kit::Control, 3> options{d.item(kByCode), d.item(kBySurname), d.item(kByIdentity)};
        bool accepted = false;
        for (size_t i = 0; i < options.size(); ++i)
            options[i].onAction([&form, &text, &textV, i] {
                form.by = static_cast<SearchBy>(i + 1);
                textV = screens::paddedText("", kSearchLength);
                win::window::refresh(text.object());
                text.focus();
            });
        d.item(kOk).onAction([&] {
            screens::assignAll({&text});
            for (size_t i = 0; i < options.size(); ++i)
                if (options[i].send(BM_GETCHECK) == BST_CHECKED) form.by = static_cast<SearchBy>(i + 1);
            form.text = rt::lib::rightTrimmed(textV.str());
            accepted = true;
            d.end(1);
        });
        d.item(kCancelSearch).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            options[static_cast<size_t>(form.by) - 1].send(BM_SETCHECK, BST_CHECKED);
            text.focus();
            return false;
        });
        d.runModal();
        return accepted;
    }
};

class ContractWindow : public ContractScreen {
public:
    void run(const Value& bag) override {
        kit::Dialog d = kit::Dialog::fromResource("Dlg_Contrato");
        std::array<Value, kContractFields> values;
        auto load = [&values](const ContractForm& form) {
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = kContractWidths[i] ? screens::paddedText(form.fields[i], kContractWidths[i])
                                               : Value::string(form.fields[i]);
        };
        load(contractFormOf(bag));
        std::array<kit::Control, kContractFields> fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            int id = kContractEntries[i].id;
            fields[i] = !kContractWidths[i] ? d.item(id)
                                            : screens::getField(d, id, &values[i], isContractDate(id) ? kContractDatePicture : nullptr);
        }
        bool pressed = false;
        auto show = [&](const ContractForm& form) {
            load(form);
            for (size_t i = 0; i < fields.size(); ++i) {
                if (kContractWidths[i]) win::window::refresh(fields[i].object());
                else fields[i].setText(form.fields[i]);
            }
        };
        auto typed = [&] {
            ContractForm form;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!kContractWidths[i]) {
                    form.fields[i] = fields[i].text();
                    continue;
                }
                screens::assignAll({&fields[i]});
                form.fields[i] = values[i].str();
            }
            return form;
        };
        d.item(kChoose).onAction([&] {
            ContractForm form = typed();
            if (!chooseEmployeeForContract(form)) return;
            putContractForm(bag, form);
            show(form);
            d.control(kContractDate).focus();
        });
        d.item(kPrint).onAction([&] {
            pressed = true;
            putContractForm(bag, typed());
            printContract(bag);
        });
        d.item(kCancelContract).cancel().onAction([&] {
            pressed = true;
            d.end(2);
        });
        d.valid([&] { return pressed; });
        // The fields are redefined once, above; a second redefinition of an id is an error.
        kit::Control salary = d.control(kSalaryText);
        d.onInit([&] {
            win::window::setColors(d.object(), 0, kContractPane);
            for (const kit::Control& c : fields) c.colors(0, kWhite);
            win::window::onGotFocus(salary.object(), rt::nativeBlock([salary](rt::Frame&) {
                                        salary.colors(0, kSalaryFocused);
                                        return Value();
                                    }));
            win::window::onLostFocus(salary.object(), rt::nativeBlock([salary](rt::Frame&) {
                                         salary.colors(0, kWhite);
                                         return Value();
                                     }));
            show(contractFormOf(bag));
            d.control(kContractDate).focus();
            return false;
        });
        d.runModal();
        win::window::onGotFocus(salary.object(), Value());
        win::window::onLostFocus(salary.object(), Value());
    }
};

const ui::ScreenMaker kEmployeeDialogs([] {
    ui::installScreen<EmployeeSearchScreen>(std::make_unique<SearchWindow>());
    ui::installScreen<ContractScreen>(std::make_unique<ContractWindow>());
});

}  // namespace employeedialogswindow_local
}  // namespace

}  // namespace app::payroll
