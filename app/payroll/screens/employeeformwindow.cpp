// The window side of the employee form: "FOLDEMPL", a folder of four pages ("StickEmpl1" ..
// "StickEmpl4", their pictures on the tabs) over the dialog kit, and "Actu_Reg" for one extra
// field. The edit fields are the library's TGet over the form's buffer, each with its picture;
// the coded fields are combo boxes (TComboBox) bound to the buffer's words; the family rows and
// the extra fields are grids (TSBrowse) over arrays. A store refused ("Depósito" without bank or account, a code
// taken, a row that cannot be locked) keeps the form open with the focus on the field at fault.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/payroll/employeeform.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/screens/screengrid.h"
#include "grid/sbrowseface.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/objdata.h"
#include "source/base/resources.h"
#include "source/controls/controlfaces.h"
#include "source/core/commondialogs.h"
#include "source/core/controlface.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"

namespace app::payroll {

namespace {
namespace employeeformwindow_local {

namespace kit = win::kit;
using rt::Value;

const rt::Selector kSetPrompts{"SetPrompts"}, kSetOption{"SetOption"};

enum Page { kGeneral, kLabour, kFamilyPage, kExtraPage };
enum Id {
    kFolder = 110, kAge = 106, kSeniority = 120, kShiftText = 2123, kPickDept = 202, kPickBank = 203, kPickShift = 206,
    kPickPhoto = 201, kPhoto = 230, kGrid = 101, kNew = 410, kModify = 411, kDelete = 412, kAccept = 400, kCancel = 401,
    kTypeLabel = 101, kDescLabel = 102, kValueField = 103, kValueChoice = 104
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(235, 235, 235);
constexpr COLORREF kReadOnly = RGB(225, 225, 225);
constexpr int64_t kFixedRows = RGB(255, 235, 215), kOtherRows = RGB(235, 235, 235);

// The edit fields, each with its picture: text in upper case, dates "99-99-9999", the amounts
// with thousands separators.
constexpr const char* kText = "@K!";
constexpr const char* kDate = "99-99-9999";
constexpr const char* kAmount = "@K ###,###,###";
struct FieldAt {
    int slot;
    Page page;
    int id;
    const char* picture;
};
constexpr FieldAt kEdits[] = {
    {kCodTra, kGeneral, 2101, kText},       {kApellido, kGeneral, 2102, kText},   {kApellido2, kGeneral, 2128, kText},
    {kNombre, kGeneral, 2103, kText},       {kNombre2, kGeneral, 2129, kText},    {kCedula, kGeneral, 2104, kText},
    {kFechaNac, kGeneral, 2105, kDate},     {kLugarNac, kGeneral, 2107, kText},   {kPais, kGeneral, 2108, kText},
    {kDirec1, kGeneral, 2111, kText},       {kTelef1, kGeneral, 2112, kText},     {kProfesion, kGeneral, 2114, kText},
    {kNoAscen, kGeneral, 2115, "@ 9"},      {kNoDescen, kGeneral, 2116, "@ 99"},  {kVehiculos, kGeneral, 2118, "@ 9"},
    {kFechaIng, kGeneral, 2119, kDate},     {kCargo, kGeneral, 2121, kText},      {kDepto, kGeneral, 2122, kText},
    {kBanco, kGeneral, 2124, "@K!S40"},     {kCtaCorr, kGeneral, 2125, kText},    {kSueldo, kLabour, 2101, "@K 999,999,999"},
    {kViatMes, kLabour, 2102, kAmount},     {kCorrMont, kLabour, 2103, kAmount},  {kSubsEdu, kLabour, 2104, kAmount},
    {kIbcAnt, kLabour, 2105, kAmount},      {kPrestamo, kLabour, 2106, kAmount},  {kFactPrst, kLabour, 2109, "@K ##.##"},
    {kFechFin, kLabour, 2111, kDate},       {kTurno, kLabour, 2122, "@K ##"},     {kFdoPens, kLabour, 2114, kText},
    {kEps, kLabour, 2115, kText},           {kFdoSoli, kLabour, 2116, kText},     {kCajaCmps, kLabour, 2117, kText},
    {kFdoCesan, kLabour, 2118, kText},      {kFechFdo, kLabour, 2119, kDate},     {kAportVol, kLabour, 2121, kAmount},
};

struct ComboAt {
    int slot;
    Page page;
    int id;
    std::vector<const char*> words;
};
const std::vector<ComboAt>& combos() {
    static const std::vector<ComboAt> list = {
        {kSexo, kGeneral, 2109, {"Masculino", "Femenino"}},
        {kECivil, kGeneral, 2110, {"Soltero", "Casado", rt::uiText<u8"Unión Libre">, "Divorciado", "Viudo"}},
        {kNivEd, kGeneral, 2113, {"Primaria", "Secundaria", "Intermedia", "Universitaria", "PostGrado"}},
        {kVivienda, kGeneral, 2117, {"Si", "No"}},
        {kFormaPag, kGeneral, 2123, {"Efectivo", "Cheque", rt::uiText<u8"Depósito">}},
        {kTipCt, kGeneral, 2130, {"CC", "CA"}},
        {kTipNom, kGeneral, 2126, {"Quincenal", "Mensual", "Otra"}},
        {kCondEmp, kGeneral, 2127, {"Activo", "Reposo", "Vacaciones", "Liquidado"}},
        {kTipoSldo, kLabour, 2107, {"Fijo", "Variable"}},
        {kSalIntg, kLabour, 2108, {"No", "Si"}},
        {kClsCont, kLabour, 2110, {"Indefinido", "Fijo", "Sin R.D."}},
        {kMedTiemp, kLabour, 2112, {"No", "Si"}},
        {kSitVive, kLabour, 2113, {"No", "Si"}},
        {kPensFdo, kLabour, 2120, {"No", "Si"}},
    };
    return list;
}

void setLabel(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, win::wideFromAnsi(text).c_str());
}

// A field's background, repainted at once.
void paint(const kit::Control& field, COLORREF pane) {
    win::window::setColors(field.object(), 0, pane);
    if (field.handle()) InvalidateRect(field.handle(), nullptr, TRUE);
}

// A TGet over `value` (the form's own slot) on a page, with its picture.
Value redefineGet(kit::Dialog& page, int id, Value* value, const char* picture, bool readOnly = false) {
    return win::redefineGet({.id = id,
                             .value = rt::nativeBlock([value](rt::Frame& f) {
                                 if (f.count() >= 1) *value = f.arg(1);
                                 return *value;
                             }),
                             .dialog = page.object(),
                             .picture = picture ? std::optional<std::string>(picture) : std::nullopt,
                             .readOnly = readOnly});
}

// The tabs' pictures: the resource library's bitmaps, each without the colour of its top-left
// pixel, in an image list the tab control draws from (tab n shows picture n).
struct ImageListDeleter {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

ImageList tabPictures(std::initializer_list<const char*> names) {
    ImageList list(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, static_cast<int>(names.size()), 0));
    if (!list) return list;
    for (const char* name : names) {
        win::gdi::Bitmap picture(static_cast<HBITMAP>(
            LoadImageA(win::resourceModule(), name, IMAGE_BITMAP, 16, 16, LR_CREATEDIBSECTION)));
        if (!picture) return ImageList();
        win::gdi::DeviceContext memory = win::gdi::DeviceContext::compatibleWith(nullptr);
        COLORREF corner = 0;
        {
            win::gdi::Selection in(memory, picture);
            corner = GetPixel(memory, 0, 0);
        }
        ImageList_AddMasked(list.get(), picture, corner);
    }
    return list;
}


// A grid over an array of rows of texts: columns by position, the row colours by `back`.
struct ArrayColumn {
    std::string heading;
    int width;
};
// The grid is put in `grid` (which outlives the dialog's run) before its columns are made: their
// blocks read it there rather than hold it.
void arrayGrid(Value& grid, kit::Dialog& page, const std::vector<ArrayColumn>& columns,
               std::function<int64_t(int64_t row)> back) {
    grid = win::redefineSBrowse({.id = kGrid, .dialog = page.object(), .lineStyle = 3});
    win::sbrowse::setRows(grid, Value::array());
    const Value* self = &grid;
    for (size_t c = 0; c < columns.size(); ++c) {
        Value data = rt::nativeBlock(
            [self, c](rt::Frame&) {
                const rt::ArrayData* rows = win::sbrowse::rows(*self);
                int64_t at = win::sbrowse::at(*self);
                if (!rows || at < 1 || static_cast<size_t>(at) > rows->size()) return Value::string("");
                const rt::ArrayData* row = rows->items[static_cast<size_t>(at - 1)].arr();
                return row && c < row->size() ? row->items[c] : Value::string("");
            },
            "bData");
        Value column = win::makeSColumn({.heading = columns[c].heading, .data = data});
        win::sbrowse::setColumnWidth(column, columns[c].width);
        if (back)
            win::sbrowse::setColumnBackground(column, rt::nativeBlock([back](rt::Frame& f) { return Value::integer(back(f.arg(1).asInt64())); }));
        win::sbrowse::addColumn(grid, column);
    }
}

void fillGrid(const Value& grid, std::vector<Value> rows) {
    win::sbrowse::setRows(grid, Value::array(std::move(rows)));
    screens::refreshGrid(grid);
}

// One row of the grid's array replaced, the grid staying where it is.
void updateGridRow(const Value& grid, int row, Value values) {
    rt::ArrayData* rows = win::sbrowse::rows(grid);
    if (!rows || row < 0 || static_cast<size_t>(row) >= rows->size()) return;
    rows->items[static_cast<size_t>(row)] = std::move(values);
    win::sbrowse::refresh(grid);
}

// The grid's current row, 0-based; -1 when it has none.
int gridRow(const Value& grid) {
    const rt::ArrayData* rows = win::sbrowse::rows(grid);
    int64_t at = win::sbrowse::at(grid);
    return rows && at >= 1 && static_cast<size_t>(at) <= rows->size() ? static_cast<int>(at - 1) : -1;
}

// The words a combo offers: its own, and a stored word it does not offer (a weekly employee's
// "Semanal") so that the word is shown and written back unless changed.
std::vector<std::string> comboItems(const ComboAt& c, const std::string& current) {
    std::vector<std::string> items;
    bool present = false;
    for (const char* w : c.words) {
        items.push_back(w);
        present = present || current == w;
    }
    if (!present && !current.empty()) items.push_back(current);
    return items;
}

// One run of "FOLDEMPL": the folder, its four pages and the blocks they are given, each page
// laid out by its own function. The blocks hold this object, which stays where it is made
// until the run ends and the blocks are taken back.
class EmployeeFolder {
public:
    EmployeeFolder(EmployeeForm& form, EmployeeFormScreen& screen)
        : form_(form), screen_(screen), d_(kit::Dialog::fromResource("FOLDEMPL")),
          tabs_(tabPictures({"StickEmpl1", "StickEmpl2", "StickEmpl3", "StickEmpl4"})) {}
    EmployeeFolder(const EmployeeFolder&) = delete;
    EmployeeFolder& operator=(const EmployeeFolder&) = delete;

    // True when the employee was stored.
    bool run() {
        opened_ = form_.action != 'I';
        if (!makeFolder()) return false;
        makeFields();
        generalPage();
        labourPage();
        familyPage();
        extraPage();
        pagesMade_ = true;
        acceptAndCancel();
        d_.onInit([this] { return init(); });
        d_.runModal();
        releaseBlocks();
        selectPageTable(1);
        return stored_;
    }

private:
    // ---- the folder and its fields ----

    bool makeFolder() {
        const std::vector<std::string> prompts = {"Datos &Generales", "Datos &Laborales", "Datos &Familiares", "Datos A&dicionales"};
        for (const std::string& p : prompts) prompts_.push_back(Value::string(p));
        folder_ = win::redefineFolder({.id = kFolder,
                                       .prompts = prompts,
                                       .pages = {"StickEmpl1", "StickEmpl2", "StickEmpl3", "StickEmpl4"},
                                       .dialog = d_.object(),
                                       .option = 1,
                                       .change = rt::nativeBlock([this](rt::Frame& f) {
                                           if (pagesMade_) pageChanged(static_cast<int>(f.arg(1).asInt64()));
                                           return Value();
                                       })});
        const rt::ArrayData* pageObjects = win::folderPages(folder_);
        if (!pageObjects || pageObjects->size() < 4) return false;
        for (size_t i = 0; i < 4; ++i) pages_.push_back(kit::Dialog::over(pageObjects->items[i]));
        return true;
    }

    int currentPage() const { return win::folderOption(folder_); }
    kit::Dialog& page(Page p) { return pages_[static_cast<size_t>(p)]; }

    // The fields: each a TGet over its slot of the buffer, which it writes as it is left; the
    // coded fields combo boxes over the buffer's words.
    void makeFields() {
        std::vector<Value> fieldObjects;
        for (const FieldAt& e : kEdits) {
            edits_.push_back(page(e.page).adopt(redefineGet(page(e.page), e.id, &form_.values[static_cast<size_t>(e.slot)], e.picture)));
            fieldObjects.push_back(edits_.back().object());
        }
        fieldList_ = Value::array(fieldObjects);
        for (const ComboAt& c : combos()) {
            const int slot = c.slot;
            Value box = win::redefineComboBox({.id = c.id,
                                               .value = rt::nativeBlock([this, slot](rt::Frame& f) {
                                                   if (f.count() >= 1 && f.arg(1).isString())
                                                       form_.values[static_cast<size_t>(slot)] = f.arg(1);
                                                   return Value::string(form_.text(slot));
                                               }),
                                               .items = comboItems(c, form_.text(c.slot)),
                                               .dialog = page(c.page).object()});
            boxes_.push_back(page(c.page).adopt(box));
            if (c.slot == kFormaPag) payment_ = boxes_.back();
        }
        win::control::onChange(payment_.object(), win::kit::voidBlock([this] { applyPayment(); }));
    }

    kit::Control& editOf(int slot) {
        size_t i = 0;
        while (kEdits[i].slot != slot) ++i;
        return edits_[i];
    }
    void show(int slot) { win::window::refresh(editOf(slot).object()); }
    // The field being typed in gives its buffer to the form (a field left has already).
    void readAll() {
        for (const kit::Control& e : edits_) win::assignGet(e.object());
    }
    void pick(int slot, const std::function<std::string(const std::string&)>& picker) {
        readAll();
        form_.setText(slot, picker(form_.text(slot)));
        show(slot);
    }

    // The field has given its buffer to the form before its valid block runs. Once the form
    // ends (stored, or left) the field losing the focus checks nothing: its rules are for the
    // entry, and the row may just have been stored.
    std::function<bool()> rule(std::function<bool()> check) {
        return [this, check = std::move(check)] { return ending_ || check(); };
    }

    // The bank fields follow the payment: enabled and white for "Depósito" only.
    void applyPayment() {
        bool on = bankFieldsEnabled(form_);
        for (int slot : {kBanco, kCtaCorr}) {
            editOf(slot).enable(on);
            paint(editOf(slot), on ? kWhite : kGrey);
        }
        for (int id : {2130, static_cast<int>(kPickBank)}) page(kGeneral).enableItem(id, on);
    }

    // MICLRGETS: the four tabs enabled and every field whitened.
    void openPages() {
        openFormPages(fieldList_, folder_);
        for (kit::Control& e : edits_) InvalidateRect(e.handle(), nullptr, TRUE);
        opened_ = true;
        applyPayment();
    }

    // ---- "Datos Generales" ----

    void showAge() {
        setLabel(page(kGeneral).handle(), kAge, ageText(form_.values[kFechaNac].julian(), rt::lib::localNow().julian));
    }
    void showSeniority() { setLabel(page(kGeneral).handle(), kSeniority, seniorityText(form_.values[kFechaIng].julian())); }

    void generalPage() {
        kit::Dialog& general = page(kGeneral);
        editOf(kCodTra).valid(rule([this] { return codeAccepted(form_, currentPage() == 4); }));
        for (int slot : {kApellido, kNombre})
            editOf(slot).valid(rule([this, slot] { return !rt::lib::trimmed(form_.text(slot)).empty(); }));
        editOf(kCedula).valid(rule([this] {
            if (!opened_ && keyFieldsFilled(form_)) openPages();
            return true;
        }));
        editOf(kFechaNac).valid(rule([this] {
            showAge();
            return true;
        }));
        editOf(kFechaIng).valid(rule([this] {
            showSeniority();
            return true;
        }));
        editOf(kBanco).valid(rule([this] {
            if (bankFieldsEnabled(form_) && rt::lib::trimmed(form_.text(kBanco)).empty()) pick(kBanco, pickBank);
            return true;
        }));
        general.item(kPickBank).onAction([this] { pick(kBanco, pickBank); });
        general.item(kPickDept).onAction([this] { pick(kDepto, pickDepartment); });
        makePhoto(general);
    }

    // The photo: a picture control (TBitmap) over the template's frame, stretched to it.
    void makePhoto(kit::Dialog& general) {
        const std::string photoFile = rt::lib::trimmed(form_.text(kFoto));
        photo_ = win::redefineBitmap({.id = kPhoto,
                                      .file = !photoFile.empty() && fileExists(photoFile) ? std::optional(photoFile) : std::nullopt,
                                      .dialog = general.object(),
                                      .stretch = true});
        general.adopt(photo_);
        general.item(kPickPhoto).onAction([this] {
            const std::string file = rt::lib::trimmed(win::chooseFile({.filterOrName = "Fotos (*.bmp)|*.bmp",
                                                                        .title = "Seleccione una foto", .filterIndex = 1,
                                                                        .folder = "..\\darozidi\\fotos"}));
            if (file.empty()) return;
            form_.setText(kFoto, file);
            win::loadBitmapFile(photo_, file);
            win::window::refresh(photo_);
        });
    }

    // ---- "Datos Laborales" ----

    void shiftShown() {
        std::optional<std::string> label = shiftLabel(form_.text(kTurno));
        if (!label) {
            form_.values[kTurno] = Value::string("  ");
            show(kTurno);
        }
        setLabel(page(kLabour).handle(), kShiftText, label.value_or(""));
    }

    void labourPage() {
        kit::Dialog& labour = page(kLabour);
        editOf(kTurno).valid(rule([this] {
            shiftShown();
            return true;
        }));
        labour.item(kPickShift).onAction([this] {
            pick(kTurno, pickShift);
            shiftShown();
        });
        for (int which = 0; which < 5; ++which)
            labour.item(201 + which).onAction([this, which] {
                pick(kFdoPens + which, [which](const std::string& current) { return pickEntity(which, current); });
            });
    }

    // ---- "Datos Familiares" ----

    void showFamily() {
        familyShown_ = familyRows(form_.text(kCodTra));
        std::vector<Value> rows;
        for (const FamilyRow& r : familyShown_)
            rows.push_back(Value::array({Value::string(r.relation), Value::string(r.name), Value::string(r.birth),
                                         Value::string(r.state), Value::string(r.address)}));
        fillGrid(family_, std::move(rows));
    }
    void familyAct(char action) {
        int row = gridRow(family_);
        int64_t record = action == 'I' || row < 0 ? 0 : familyShown_[static_cast<size_t>(row)].record;
        runFamilyDialog(action, record, rt::lib::trimmed(form_.text(kCodTra)));
        showFamily();
    }

    void familyPage() {
        kit::Dialog& familyPage = page(kFamilyPage);
        arrayGrid(family_, familyPage,
                  {{"Parentesco", 65}, {"Nombre", 235}, {"Nacimiento", 65}, {"Estado", 55}, {rt::uiText<u8"Dirección">, 235}},
                  nullptr);
        kit::Control familyList = familyPage.adopt(family_);
        familyList.onDoubleClick([this] { familyAct('M'); });
        screens::onGridKeys(family_, [this](int64_t key) {
            if (key != VK_RETURN) return true;
            familyAct('M');
            return false;
        });
        familyPage.item(kNew).onAction([this] { familyAct('I'); });
        familyPage.item(kModify).onAction([this] { familyAct('M'); });
        familyPage.item(kDelete).onAction([this] { familyAct('B'); });
    }

    // ---- "Datos Adicionales" ----

    static Value extraRow(const ExtraField& e) {
        return Value::array({Value::string(e.name), Value::string(e.description), Value::string(shownText(e.value, e.decimals))});
    }
    void showExtras() {
        std::vector<Value> rows;
        for (const ExtraField& e : form_.extras) rows.push_back(extraRow(e));
        fillGrid(extras_, std::move(rows));
    }
    void editExtraRow() {
        int row = gridRow(extras_);
        if (row >= 0 && editExtraField(form_, static_cast<size_t>(row), screen_))
            updateGridRow(extras_, row, extraRow(form_.extras[static_cast<size_t>(row)]));
    }

    void extraPage() {
        arrayGrid(extras_, page(kExtraPage), {{"Campo", 78}, {"Detalle", 260}, {"Contenido", 400}},
                  [](int64_t row) { return row <= kFixedExtraFields ? kFixedRows : kOtherRows; });
        win::sbrowse::freeze(extras_, 1);
        kit::Control extraList = page(kExtraPage).adopt(extras_);
        extraList.onDoubleClick([this] { editExtraRow(); });
        screens::onGridKeys(extras_, [this](int64_t key) {
            if (key != VK_RETURN) return true;
            editExtraRow();
            return false;
        });
    }

    void pageChanged(int shown) {
        selectPageTable(shown);
        if (shown == 3) showFamily();
        if (shown == 4) showExtras();
    }

    // ---- "&Aceptar" and "&Cancelar" of every page ----

    void focusOn(int slot) {
        kSetOption(folder_, {Value::integer(1)});
        editOf(slot).focus();
    }

    void accept(Page from) {
        readAll();
        selectPageTable(1);
        if (int empty = emptyKeyField(form_); empty >= 0) return focusOn(empty);
        if (from == kGeneral)
            if (int fault = refuseIncompleteDeposit(form_); fault >= 0) return focusOn(fault);
        switch (saveEmployee(form_)) {
        case SaveOutcome::Saved:
            stored_ = ending_ = true;
            if (!d_.end(1)) ending_ = false;
            return;
        case SaveOutcome::KeyMissing: return focusOn(std::max(emptyKeyField(form_), 0));
        case SaveOutcome::BankMissing: return focusOn(kBanco);
        case SaveOutcome::AccountMissing: return focusOn(kCtaCorr);
        case SaveOutcome::CodeTaken: return focusOn(kCodTra);
        default: return;   // not locked or not appended: the entry stays as typed
        }
    }

    void cancel() {
        readAll();
        selectPageTable(1);
        if (keyFieldsFilled(form_) && !offerPendingChanges(form_)) return;
        ending_ = true;
        if (!d_.end(2)) ending_ = false;
    }

    void acceptAndCancel() {
        for (int p = kGeneral; p <= kExtraPage; ++p) {
            page(static_cast<Page>(p)).item(kAccept).onAction([this, p] { accept(static_cast<Page>(p)); });
            page(static_cast<Page>(p)).item(kCancel).cancel().onAction([this] { cancel(); });
        }
    }

    // ---- the folder shown ----

    // The salary in bold.
    void boldSalary() {
        LOGFONTW face{};
        if (HFONT shown = reinterpret_cast<HFONT>(editOf(kSueldo).send(WM_GETFONT)))
            GetObjectW(shown, sizeof face, &face);
        else
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
        face.lfWeight = FW_BOLD;
        bold_.reset(CreateFontIndirectW(&face));
        editOf(kSueldo).send(WM_SETFONT, reinterpret_cast<WPARAM>(bold_.get()), TRUE);
    }

    bool init() {
        d_.setTitle(formTitle(form_));
        ShowWindow(editOf(kPrestamo).handle(), SW_HIDE);
        boldSalary();
        if (ImageList_GetImageCount(tabs_.get()) == 4)
            SendMessageW(win::windowOf(folder_), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(tabs_.get()));
        showAge();
        showSeniority();
        if (form_.action == 'I') {
            for (int p = 2; p <= win::folderPageCount(folder_); ++p) win::enableFolderPage(folder_, p, false);
            kSetPrompts(folder_, {Value::array(prompts_)});
            for (kit::Control& e : edits_) paint(e, kGrey);
            applyPayment();
            editOf(kCodTra).focus();
        } else {
            openPages();
            shiftShown();
            editOf(kCodTra).enable(false);
            editOf(kApellido).focus();
        }
        return false;
    }

    // The blocks given here hold this object: taken back before it goes.
    void releaseBlocks() {
        screens::releaseGridHooks(family_);
        screens::releaseGridHooks(extras_);
        win::control::onChange(payment_.object(), Value());
        win::control::onChange(folder_, Value());
        for (const kit::Control& c : boxes_) win::control::setSetGet(c.object(), Value());
        for (const kit::Control& e : edits_) win::control::setSetGet(e.object(), Value());
    }

    EmployeeForm& form_;
    EmployeeFormScreen& screen_;
    kit::Dialog d_;
    const ImageList tabs_;
    std::vector<Value> prompts_;
    Value folder_;
    std::vector<kit::Dialog> pages_;
    std::vector<kit::Control> edits_;
    Value fieldList_;
    std::vector<kit::Control> boxes_;
    kit::Control payment_;
    win::gdi::Font bold_;
    Value photo_, family_, extras_;
    std::vector<FamilyRow> familyShown_;
    bool opened_ = false, ending_ = false, stored_ = false;
    bool pagesMade_ = false;   // a page shown before its grids exist fills nothing
};

class EmployeeFormWindow : public EmployeeFormScreen {
public:
    bool edit(EmployeeForm& form) override {
        EmployeeFolder folder(form, *this);
        return folder.run();
    }

    bool editExtra(ExtraEdit& e) override {
        kit::Dialog d = kit::Dialog::fromResource("Actu_Reg");
        Value taken = e.value;
        kit::Control field = d.adopt(redefineGet(d, kValueField, &taken, e.picture.empty() ? nullptr : e.picture.c_str(),
                                                 e.readOnly));
        kit::Control choice = d.item(kValueChoice);
        d.onInit([&] {
            setLabel(d.handle(), kTypeLabel, e.typeWord);
            setLabel(d.handle(), kDescLabel, e.description);
            RECT r{};
            GetWindowRect(field.handle(), &r);
            SetWindowPos(field.handle(), nullptr, 0, 0, e.width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
            if (e.readOnly) paint(field, kReadOnly);
            if (!e.choices.empty()) {
                ShowWindow(field.handle(), SW_HIDE);
                ShowWindow(choice.handle(), SW_SHOW);
                const std::string current = shownText(e.value, -1);
                int at = 0;
                for (size_t i = 0; i < e.choices.size(); ++i) {
                    choice.send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::wideFromAnsi(e.choices[i]).c_str()));
                    if (rt::lib::trimmed(e.choices[i]) == rt::lib::trimmed(current)) at = static_cast<int>(i);
                }
                choice.send(CB_SETCURSEL, static_cast<WPARAM>(at));
                choice.focus();
            } else {
                field.focus();
            }
            return false;
        });
        d.item(kAccept).onAction([&] {
            if (!e.choices.empty()) {
                LRESULT at = choice.send(CB_GETCURSEL);
                if (at >= 0 && static_cast<size_t>(at) < e.choices.size()) taken = Value::string(e.choices[static_cast<size_t>(at)]);
            } else {
                win::assignGet(field.object());
            }
            d.end(1);
        });
        d.item(kCancel).cancel().onAction([&] { d.end(2); });
        const int ended = d.runModal();
        win::control::setSetGet(field.object(), Value());
        if (ended != 1) return false;
        e.value = taken;
        return true;
    }
};

const ui::ScreenMaker kEmployeeForm([] { ui::installScreen<EmployeeFormScreen>(std::make_unique<EmployeeFormWindow>()); });

}  // namespace employeeformwindow_local
}  // namespace

}  // namespace app::payroll
