// NOM0311 and ADDCONCEPT's adding and changing: the screen's tables, the edit dialog's model
// and the name pickers.
#include "app/payroll/conceptscreen.h"

#include "app/payroll/conceptviews.h"
#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/reporthooks.h"
#include "app/shell/recordpick.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// Runs the concept list and its edit dialog by filling models with callbacks and handing them to
// the ConceptsScreen in use. The list calls back into editConcept, which works on the row current
// in NMCONCEP, so the list and the dialog share that table's position. The dialog in turn calls
// back to pick names or accounts, try the texts out and save through storeConcept. The public
// variables MODIFICA and LREG carry the edited row's number while the dialog is open.
constexpr const char* kPrintScript = "ImpBrw1.rpo";
constexpr const char* kPrintedList = "OBRWCONCEP";
constexpr const char* kNoIntegration = "NO INTEGRAR";
constexpr const char* kTemporaryIndexes[] = {"nmHitrx4.ntt", "nmTrtrx4.ntt"};

// A picker's table and the columns of its pick-list.
struct PickerSource {
    const char* alias;
    const char* fileVar;   // the public holding the table's path
    const char* title;
    const char* fields[3];
    const char* headings[3];
};

// The picker's enum value is the index, so the rows must stand in NamePicker's order:
// EmployeeFields 0, Functions 1, Constants 2.
const PickerSource& sourceOf(NamePicker which) {
    static const PickerSource kSources[] = {
        {"NMESTTRA", "NMESTTRA", "Campos Tabla Trabajadores", {"FIELD_NAME", "FIELD_TYPE", "FIELD_DESC"},
         {"Campo", "Tipo", rt::uiText<u8"Descripción">}},
        {"NMFUNNOM", "NMFUNNOM", "Funciones", {"CAMPO", "DESCRIP", "TIPO"},
         {rt::uiText<u8"Función">, rt::uiText<u8"Descripción">, "Tipo"}},
        {"NMCONSTA", "NMCONSTA", "Constantes", {"CONST", "TIPO", "VAL_CHAR"}, {"Nombre", "Tipo", "Valor"}},
    };
    return kSources[static_cast<int>(which)];
}

std::string padded(const std::string& s, size_t width) { return padRight(rt::lib::rightTrimmed(s), width); }

// The edit buffer of the current concept: NMCONCEP's row and NMDESCRI's row of the same
// record number (the formula as typed, with its prompts, is the description's).
ConceptEntry entryOfCurrent(const Table& concepts) {
    ConceptEntry e;
    e.code = concepts.text("CODCON");
    e.title = concepts.text("NOMCON");
    e.condition = concepts.text("COND");
    e.formula = concepts.text("FORMULA");
    e.account = concepts.text("CODCONTAB");
    Table descriptions = Table::byAlias("NMDESCRI");
    // With NMDESCRI closed, the formula stays the converted one from NMCONCEP and the description
    // stays empty.
    if (descriptions.isOpen()) {
        AreaKeeper keep;
        descriptions.goTo(concepts.recNo());
        // Equal record numbers are not enough: the codes must agree too, otherwise another
        // concept's formula would be shown for editing.
        if (!descriptions.eof() && rt::upperName(descriptions.text("CODCON")) == rt::upperName(e.code)) {
            e.formula = descriptions.text("CALC");
            e.description = rt::lib::rightTrimmed(descriptions.text("RESUMEN"));
        }
    }
    return e;
}

// Only the start of the path is compared, in upper case, so "No integrar" followed by anything
// means not integrated, while an empty path counts as integrated.
bool accountingIntegrated() {
    std::string path = rt::upperName(pub::G_PATHCONTA.text());
    return path.rfind(kNoIntegration, 0) != 0;
}

// MODIFICA and LREG tell the duplicate test which row is the concept's own while it is edited.
class EditingMark {
public:
    // An addition passes -1, which leaves MODIFICA false and names no row as the concept's own.
    explicit EditingMark(int64_t row) {
        pub::MODIFICA.set(Value::logical(row > 0));
        pub::LREG.set(Value::integer(row));
    }
    // Both publics return to the values an addition uses, also when the dialog ends by an
    // exception, so no later test takes an old row for the one being edited.
    ~EditingMark() {
        pub::MODIFICA.set(Value::logical(false));
        pub::LREG.set(Value::integer(-1));
    }
    EditingMark(const EditingMark&) = delete;
    EditingMark& operator=(const EditingMark&) = delete;
};

}  // namespace

std::optional<std::string> appendPicked(const std::string& text, const std::string& picked) {
    std::string base = rt::lib::rightTrimmed(text);
    std::string name = rt::lib::trimmed(picked);
    // Both sides are right-trimmed before comparing, because the edited text arrives padded and
    // would otherwise differ from the same text returned by the list.
    if (name.empty() || rt::lib::rightTrimmed(picked) == base) return padded(text, kConceptTextWidth);
    std::string joined = base.empty() ? name : base + " " + name;
    // The blank counts towards the limit: a base of 245 and a name of 4 give 250 and pass, a name
    // of 5 gives 251 and is refused. The size is in bytes.
    if (joined.size() > kConceptTextWidth) return std::nullopt;
    return padRight(joined, kConceptTextWidth);
}

std::string pickName(NamePicker which, const std::string& text) {
    const PickerSource& s = sourceOf(which);
    TableForCall table(s.alias, textVar(s.fileVar), {}, false);
    if (!table.isOpen()) return text;
    Value chosen;
    {
        AreaKeeper keep;
        table->select();
        RecordPick pick{Value::string(text), {s.fields[0], s.fields[1], s.fields[2]}, {s.headings[0], s.headings[1], s.headings[2]},
                        s.title};
        chosen = browseAux1(pick);
    }
    // An answer that is not a string is replaced by the text itself, which appendPicked takes as
    // no choice.
    std::optional<std::string> joined = appendPicked(text, chosen.isString() ? chosen.str() : text);
    if (!joined) {
        callIfDefined("MSGBEEP");
        msgStop(kPickedTooLong, kAttention);
        return text;
    }
    return *joined;
}

bool editConcept(char mode) {
    Table concepts = Table::byAlias("NMCONCEP");
    if (!concepts.isOpen()) return false;
    // Deletion leaves before the screen is looked up, as it needs no edit dialog.
    if (mode == 'B') return askAndDeleteConcept();
    bool adding = mode == 'I';
    // A change needs a live current row; an addition can start from an empty table.
    if (!adding && (concepts.eof() || concepts.deleted())) return false;
    ConceptsScreen* screen = ui::screen<ConceptsScreen>();
    if (!screen) return false;
    ConceptForm form;
    form.mode = adding ? 'I' : 'M';
    if (!adding) form.entry = entryOfCurrent(concepts);
    // For an addition both texts are still empty here and become 250 blanks, the full width the
    // dialog edits.
    form.entry.condition = padded(form.entry.condition, kConceptTextWidth);
    form.entry.formula = padded(form.entry.formula, kConceptTextWidth);
    form.accountPicker = accountingIntegrated();
    // The mode is captured by value, so saving uses the normalised 'I' or 'M' and does not depend
    // on the form.
    form.save = [mode = form.mode](const ConceptEntry& e) { return storeConcept(e, mode); };
    form.pick = pickName;
    form.tryOut = [](const ConceptEntry& e) {
        tryConcept(e.code, e.condition, e.formula);
    };
    form.pickAccount = [](const std::string& account) {
        Value chosen = pickAccountCode(account);
        // A blank or missing choice keeps the account already in the dialog.
        return chosen.isString() && !rt::lib::trimmed(chosen.str()).empty() ? chosen.str() : account;
    };
    // The mark must outlive the call to edit, since checks and trials run from inside the dialog.
    EditingMark mark(adding ? -1 : concepts.recNo());
    // Remembered before the dialog opens, because its callbacks may move NMCONCEP.
    int64_t row = concepts.recNo();
    bool stored = screen->edit(form);
    // A store leaves its concept current (an addition, the new row); otherwise the list
    // stays where it was.
    if (!stored) concepts.goTo(row);
    return stored;
}

namespace {

void showConcepts() {
    // Declared before the tables, so it is destroyed last, after each of them has ended. An early
    // return below releases just the tables reached so far, in reverse order.
    AreaKeeper keep;
    // Every table the screen and its dialogs read; any of them missing ends it.
    TableForCall history("NMHISTRA", pub::NMHISTRA.text(),
                         {pub::NMHITRX1.text(), pub::NMHITRX2.text(), pub::NMHITRX3.text()}, false);
    if (!history.isOpen()) return;
    TableForCall functions("NMFUNNOM", pub::NMFUNNOM.text(), {}, false);
    if (!functions.isOpen()) return;
    TableForCall variations("NMTRATRA", pub::NMTRATRA.text(), {pub::NMTRTRX1.text()}, false);
    if (!variations.isOpen()) return;
    TableForCall structure("NMESTTRA", pub::NMESTTRA.text(), {}, false);
    if (!structure.isOpen()) return;
    TableForCall employees("NMCTATRA", pub::NMCTATRA.text(), {pub::NMCTTRX1.text()}, false);
    if (!employees.isOpen()) return;
    TableForCall descriptions("NMDESCRI", pub::NMDESCRI.text(), {pub::NMDECRX1.text()}, false);
    if (!descriptions.isOpen()) return;
    TableForCall settlements("NMLIQUID", pub::NMLIQUID.text(), {pub::NMLIQUIX.text()}, false);
    if (!settlements.isOpen()) return;
    TableForCall concepts("NMCONCEP", pub::NMCONCEP.text(), {pub::NMCOCEX1.text()}, false);
    if (!concepts.isOpen()) return;
    if (ConceptsScreen* screen = ui::screen<ConceptsScreen>()) {
        concepts->select();
        concepts->goTop();
        ConceptsList list{"NMCONCEP", [](char mode) { editConcept(mode); },
                          [] { showConceptTexts(); },
                          [](const Value& grid) {
                              // The script prints the grid it finds under this name.
                              setPublic(kPrintedList, grid);
                              runScript(kPrintScript);
                              // Emptied after the script returns, so the public does not keep the
                              // grid alive once the list has closed.
                              setPublic(kPrintedList, Value());
                          }};
        screen->list(list);
    }
}

}  // namespace

void conceptsScreen() {
    // The tables have to be finished with before the erasing below, and they are, because their
    // objects end inside showConcepts.
    showConcepts();
    std::string folder = pub::G_CAMINO.text();
    for (const char* file : kTemporaryIndexes) {
        std::string path = rt::paths::resolve(folder + file);
        if (rt::fileio::exists(path)) rt::fileio::eraseFile(path);
    }
}

}  // namespace app::payroll
