// FICHAFAMIL and GRABAFAMIL: an employee's family members in NMFAMI.
#include <string>

#include "app/payroll/companions.h"
#include "app/payroll/companionrows.h"
#include "app/shell/calendar.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

// An employee's family members are shown, included, changed and deleted in NMFAMI. familyAction
// fills a FamilyForm, from the current row or with starting values, and its save callback goes to
// storeFamily, which checks the date, takes the row and writes it. Each of the two gets the table
// through familyTable, which uses an area already open or opens one for the call. The buffer
// functions carry the same form to and from an array of eight values.
constexpr const char* kRelationCodes = "PMEHO";   // kRelations' codes, in their order
constexpr int kNameField = 102, kDateField = 103;
constexpr const char* kBadDate = rt::uiText<u8"Fecha inválida. Escríbala como dd-mm-aaaa.">;

std::string relationCode(const std::string& word) {
    // The last word is left out of the search because it would give "O" anyway, the same as a word
    // that is not known.
    for (size_t i = 0; i + 1 < std::size(kRelations); ++i)
        if (word == kRelations[i]) return std::string(1, kRelationCodes[i]);
    return "O";
}

std::string relationWord(const std::string& code) {
    std::string c = rt::upperName(code);
    for (size_t i = 0; i < std::size(kRelations); ++i)
        if (c.size() == 1 && c[0] == kRelationCodes[i]) return kRelations[i];
    // An unknown code is shown as an empty word, not as the last relation.
    return "";
}

// The birth date typed: true with 0 for a blank one; false when it is no date.
bool birthDateOf(const std::string& typed, int64_t& jd) {
    std::string t = rt::lib::trimmed(typed);
    jd = 0;
    // An empty mask such as "  -  -    " holds only blanks and separators, so it counts as no date
    // given, which is allowed.
    if (t.find_first_not_of(" -/") == std::string::npos) return true;
    jd = payDateFromText(t);
    // payDateFromText giving 0 or less means the text is no date, which keeps it apart from a
    // blank one.
    return jd > 0;
}

TableForCall familyTable() { return TableForCall("NMFAMI", pub::NMFAMI.text(), {pub::NMFAMIX1.text()}, false); }

FamilyForm formOfRow(const Table& t, const std::string& code) {
    FamilyForm f;
    f.relation = relationWord(t.text("CLAFAM"));
    f.name = t.text("NOMBRE");
    f.birthDate = t.date("FECH_NAC") ? payDateText(t.date("FECH_NAC")) : std::string();
    // Just "V" gives the first state; an empty or other value shows as the second.
    f.state = rt::upperName(t.text("ESTADO")) == "V" ? kLifeStates[0] : kLifeStates[1];
    f.occupation = t.text("CLAOCU");
    f.address = t.text("DIREC");
    f.phone = t.text("TELEF");
    f.employee = code;
    return f;
}

}  // namespace

Value familyBufferValue(const FamilyForm& f) {
    int64_t jd = 0;
    // The result is not looked at, as this only converts; storeFamily is where a bad date is
    // refused.
    birthDateOf(f.birthDate, jd);
    return Value::array({Value::string(f.relation), Value::string(f.name), Value::date(jd), Value::string(f.state),
                         Value::string(f.occupation), Value::string(f.address), Value::string(f.phone),
                         Value::string(f.employee)});
}

FamilyForm familyFormOf(const Value& buffer) {
    FamilyForm f;
    auto at = [&](size_t i) { return bufferItem(buffer, i); };
    f.relation = at(0).str();
    f.name = at(1).str();
    // Item 2 may be a date, as familyBufferValue makes it, or plain text. A date of 0 becomes an
    // empty text, so a blank birth date survives the round trip.
    f.birthDate = at(2).isDate() ? (at(2).julian() ? payDateText(at(2).julian()) : std::string()) : at(2).str();
    f.state = at(3).str();
    f.occupation = at(4).str();
    f.address = at(5).str();
    f.phone = at(6).str();
    f.employee = at(7).str();
    return f;
}

bool storeFamily(FamilyForm& f, char action) {
    int64_t born = 0;
    // The date is checked before the table is touched, so a bad one costs no lock and adds no row.
    if (!birthDateOf(f.birthDate, born)) {
        alert(kBadDate, {kAccept}, kAttention);
        f.focus = kDateField;
        return false;
    }
    TableForCall family = familyTable();
    // A change is of the row the caller has current: none when the table was not open.
    if (!family.isOpen() || (action == 'M' && family.openedHere())) return false;
    const Table& t = *family;
    if (!takeRow(t, action)) {
        f.focus = kNameField;
        return false;
    }
    t.put("CLAFAM", Value::string(relationCode(f.relation)));
    t.put("NOMBRE", Value::string(rt::upperName(f.name)));
    t.put("FECH_NAC", Value::date(born));
    // Compared with the first state's exact word; another text is stored as "F".
    t.put("ESTADO", Value::string(f.state == kLifeStates[0] ? "V" : "F"));
    t.put("CLAOCU", Value::string(rt::upperName(f.occupation)));
    t.put("DIREC", Value::string(rt::upperName(f.address)));
    t.put("TELEF", Value::string(rt::upperName(f.phone)));
    // The employee's code is what ties the row to its employee; familyAction puts it in the form
    // for includes and changes alike.
    t.put("CODTRA", Value::string(rt::upperName(f.employee)));
    letRowGo(t);
    return true;
}

bool familyAction(char action, const std::string& code) {
    // This hold lasts until the function returns, the dialog included. The familyTable call inside
    // storeFamily therefore finds NMFAMI already open, and its openedHere test lets a change
    // through.
    TableForCall family = familyTable();
    if (!family.isOpen()) return false;
    const Table& t = *family;
    if (action == 'B') return deleteAsked(t, "Seguro desea eliminar la ficha ?", kYesNoTitle);
    CompanionsScreen* s = ui::screen<CompanionsScreen>();
    // A change needs a current row; an include goes on even at the end of the table.
    if (!s || (action == 'M' && t.eof())) return false;
    FamilyForm f;
    if (action == 'M') {
        f = formOfRow(t, code);
    } else {
        f.relation = kRelations[0];
        f.state = kLifeStates[0];
        f.employee = code;
    }
    f.save = [action](FamilyForm& typed) { return storeFamily(typed, action); };
    return s->family(f);
}

}  // namespace app::payroll
