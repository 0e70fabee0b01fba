// "FOLDINIEMPR": the company form, a folder whose page "Datos Generales" (StickIniEmp) holds
// the register's fields as library edit fields under their pictures (texts in capitals, the
// start date "99-99-9999", the folder up to eight letters). "&Aceptar" saves through the logic;
// a refused save leaves the form open with the focus at the start of the folder field.
#include <array>

#include "app/shell/companyform.h"
#include "app/shell/screens.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens/datefields.h"
#include "app/shell/screens/getfields.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/classes.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"

namespace app {

namespace {
namespace companyformwindow_local {

namespace kit = win::kit;
using rt::Value;

enum Id { kFolder = 110, kInsurer = 201, kAccounting = 202, kBank = 203, kAccept = 400, kCancel = 401 };

// The edit fields: the slot each edits, its id, its width and its picture.
struct EditField {
    CompanySlot slot;
    int id;
    int width;
    const char* picture;
};
constexpr const char* kCapitals = "@K!";
constexpr EditField kEdits[] = {
    {kEmpresa, 2101, 30, kCapitals},    {kFechaIni, 2102, 10, screens::kDatePicture}, {kCamino, 2103, 30, "@K! AAAAAAAA"},
    {kDirEmp1, 2104, 40, kCapitals},    {kTelefono, 2105, 20, kCapitals},             {kFax, 2106, 15, kCapitals},
    {kCiudad, 2107, 25, kCapitals},     {kProvinc, 2108, 25, kCapitals},              {kNit, 2109, 12, kCapitals},
    {kActEcon, 2111, 30, kCapitals},    {kCdActv, 2112, 4, "9999"},                   {kAdmRiesg, 2113, 40, kCapitals},
    {kEmpContab, 2115, 30, kCapitals},  {kBanco, 2116, 40, "@K!S40"},                 {kCtaCte, 2117, 40, kCapitals},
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

std::string shown(const Value& v) { return v.isString() ? rt::lib::rightTrimmed(v.str()) : std::string(); }

// A slot as its field edits it: a text as wide as the field, a date as a date.
Value editable(const Value& v, const EditField& e) {
    if (e.slot == kFechaIni) return v.isDate() ? v : Value::date(0);
    return screens::paddedText(shown(v), static_cast<size_t>(e.width));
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
        // What the fields edit: the record's slots, each as its field takes it.
        std::array<Value, std::size(kEdits)> values;
        std::vector<kit::Control> edits, boxes;
        for (size_t i = 0; i < std::size(kEdits); ++i) {
            values[i] = editable(form.rec[kEdits[i].slot], kEdits[i]);
            edits.push_back(screens::getField(page, kEdits[i].id, &values[i], kEdits[i].picture,
                                              kEdits[i].slot == kEmpContab && !form.accountingEditable));
        }
        for (const ComboField& c : combos()) boxes.push_back(page.item(c.id));
        auto editOf = [&](CompanySlot slot) -> const kit::Control& {
            size_t i = 0;
            while (kEdits[i].slot != slot) ++i;
            return edits[i];
        };
        screens::tellsBadDate(editOf(kFechaIni));
        auto show = [&] {
            for (size_t i = 0; i < std::size(kEdits); ++i) {
                values[i] = editable(form.rec[kEdits[i].slot], kEdits[i]);
                if (edits[i].handle()) win::window::refresh(edits[i].object());
            }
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
            for (const kit::Control& e : edits) win::assignGet(e.object());
            for (size_t i = 0; i < std::size(kEdits); ++i) form.rec[kEdits[i].slot] = values[i];
            for (size_t i = 0; i < combos().size(); ++i) {
                wchar_t buf[64] = {};
                LRESULT at = boxes[i].send(CB_GETCURSEL);
                if (at != CB_ERR) boxes[i].send(CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buf));
                form.rec[combos()[i].slot] = Value::string(win::ansiFromWide(buf));
            }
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
            win::getCaretTo(editOf(kCamino).object(), 1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        d.onInit([&] {
            SetWindowTextW(d.handle(), win::wideFromAnsi(form.mode == 'M' ? "Modificar Empresa" : "Iniciar Empresa").c_str());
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
