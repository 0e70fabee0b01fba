// "FOLDINIEMPR": the company form, a folder whose page "Datos Generales" (StickIniEmp) holds
// the register's fields. "&Aceptar" saves through the logic; a refused save leaves the form
// open with the focus at the start of the folder field.
#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/classes.h"
#include "source/controls/controlfaces.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app {

namespace {
namespace companyformwindow_local {

namespace kit = win::kit;
using rt::Value;

enum Id { kFolder = 110, kInsurer = 201, kAccounting = 202, kBank = 203, kAccept = 400, kCancel = 401 };

// The edit fields: the slot each shows, its id and the characters it takes.
struct EditField {
    CompanySlot slot;
    int id;
    int width;
};
constexpr EditField kEdits[] = {
    {kEmpresa, 2101, 30},  {kFechaIni, 2102, 10}, {kCamino, 2103, 8},    {kDirEmp1, 2104, 40}, {kTelefono, 2105, 20},
    {kFax, 2106, 15},      {kCiudad, 2107, 25},   {kProvinc, 2108, 25},  {kNit, 2109, 12},     {kActEcon, 2111, 30},
    {kCdActv, 2112, 4},    {kAdmRiesg, 2113, 40}, {kEmpContab, 2115, 30}, {kBanco, 2116, 40},   {kCtaCte, 2117, 40},
};

// The combo boxes: the slot, the id and the choices.
struct ComboField {
    CompanySlot slot;
    int id;
    std::vector<std::string> choices;
};
const std::vector<ComboField>& combos() {
    static const std::vector<ComboField> list = {
        {kTNit, 2110, {"NIT", rt::uiText<u8"Cédula">}},
        {kTipoNom, 2114, {"Quincenal", "Mensual"}},
        {kTipCt, 2118, {"CC", "CA"}},
    };
    return list;
}

std::string shown(const Value& v) {
    if (v.isDate()) return rt::dateText(v.julian());
    return v.isString() ? rt::lib::rightTrimmed(v.str()) : std::string();
}

void addChoice(const kit::Control& c, const std::string& text) {
    c.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(text).c_str()));
}

class CompanyFormWindow : public CompanyFormScreen {
public:
    bool edit(CompanyForm& form) override {
        kit::Dialog d = kit::Dialog::fromResource("FOLDINIEMPR");
        // The folder and its one page, whose items are redefined before the page is made.
        Value folder =
            win::redefineFolder({.id = kFolder, .prompts = {"Datos Generales"}, .pages = {"StickIniEmp"}, .dialog = d.object()});
        const rt::ArrayData* pages = win::folderPages(folder);
        if (!pages || pages->items.empty()) return false;
        kit::Dialog page = kit::Dialog::over(pages->items[0]);
        std::vector<kit::Control> edits, boxes;
        for (const EditField& e : kEdits) edits.push_back(page.item(e.id));
        for (const ComboField& c : combos()) boxes.push_back(page.item(c.id));
        auto show = [&] {
            for (size_t i = 0; i < std::size(kEdits); ++i) edits[i].setText(shown(form.rec[kEdits[i].slot]));
            for (size_t i = 0; i < combos().size(); ++i) {
                const ComboField& c = combos()[i];
                const std::string value = shown(form.rec[c.slot]);
                boxes[i].send(CB_RESETCONTENT);
                int at = -1;
                for (size_t k = 0; k < c.choices.size(); ++k) {
                    addChoice(boxes[i], c.choices[k]);
                    if (c.choices[k] == value) at = static_cast<int>(k);
                }
                if (at < 0 && !value.empty()) {   // a stored choice the list does not offer
                    addChoice(boxes[i], value);
                    at = static_cast<int>(c.choices.size());
                }
                boxes[i].send(CB_SETCURSEL, at < 0 ? 0 : at);
            }
        };
        auto read = [&] {
            for (size_t i = 0; i < std::size(kEdits); ++i) {
                const std::string typed = edits[i].text();
                form.rec[kEdits[i].slot] = kEdits[i].slot == kFechaIni ? Value::date(rt::lib::dateFromText(typed)) : Value::string(typed);
            }
            for (size_t i = 0; i < combos().size(); ++i) {
                wchar_t buf[64] = {};
                LRESULT at = boxes[i].send(CB_GETCURSEL);
                if (at != CB_ERR) boxes[i].send(CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buf));
                form.rec[combos()[i].slot] = Value::string(win::ansiFromWide(buf));
            }
        };
        auto editOf = [&](CompanySlot slot) -> const kit::Control& {
            size_t i = 0;
            while (kEdits[i].slot != slot) ++i;
            return edits[i];
        };
        auto button = [&](const std::function<void(CompanyRecord&)>& work) {
            return [&, work] {
                if (!work) return;
                read();
                work(form.rec);
                show();
            };
        };
        page.item(kInsurer).onAction(button(form.pickInsurer));
        page.item(kAccounting).onAction(button(form.pickAccounting));
        page.item(kBank).onAction(button(form.pickBank));
        bool saved = false;
        d.item(kAccept).onAction([&] {
            read();
            if (form.save && form.save(form.rec)) {
                saved = true;
                d.end(1);
                return;
            }
            editOf(kCamino).focus();
            editOf(kCamino).send(EM_SETSEL, 0, 0);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(form.mode == 'M' ? "Modificar Empresa" : "Iniciar Empresa").c_str());
            for (size_t i = 0; i < std::size(kEdits); ++i) edits[i].send(EM_LIMITTEXT, static_cast<WPARAM>(kEdits[i].width));
            editOf(kEmpContab).send(EM_SETREADONLY, form.accountingEditable ? FALSE : TRUE);
            show();
            return true;
        });
        d.runModal();
        return saved;
    }
};

const ui::ScreenMaker kCompanyForm([] { ui::installScreen<CompanyFormScreen>(std::make_unique<CompanyFormWindow>()); });

}  // namespace companyformwindow_local
}  // namespace

}  // namespace app
