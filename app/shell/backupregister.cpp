// The register's rows for the company pick, InfoEmp.mem and RESTNMCOM.
#include "app/shell/backupregister.h"

#include <algorithm>
#include <set>

#include "app/shell/backupfiles.h"
#include "app/shell/scopedtable.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/trim.h"
#include "runtime/symbols.h"

namespace app::backup {

namespace {

using rt::Value;

constexpr const char* kRegister = "NMCOM.NOM";

// Field 1 gives "CCAMP01" and field 12 "CCAMP12". companyInfoOf() writes these names and
// restoreRegisterRows() looks them up, so a change here makes InfoEmp.mem files already in backups
// unreadable.
std::string infoVariable(int field) {
    std::string n = std::to_string(field);
    return "CCAMP" + (n.size() < 2 ? "0" + n : n);
}

// Whether a field of that type letter takes the value as it stands.
bool fits(char type, const Value& v) {
    // Expects the upper-case letter fieldType() gives. Its 0 for an unknown field falls to the
    // default, so nothing is put there.
    switch (type) {
        case 'C': case 'M': return v.isString();
        case 'N': case 'F': case 'I': case 'Y': case 'B': return v.isNumber();
        case 'D': return v.isDate();
        case 'L': return v.isLogical();
        default: return false;
    }
}

// `pos` counts from 1, as field numbers do, while the items count from 0. Each field is itself an
// array whose second item is the type, of which only the first letter matters; a shape other than
// that gives 0.
char fieldType(const Value& structure, int pos) {
    const rt::ArrayData* fields = structure.arr();
    if (!fields || pos < 1 || static_cast<size_t>(pos) > fields->items.size()) return 0;
    const rt::ArrayData* field = fields->items[pos - 1].arr();
    if (!field || field->items.size() < 2 || !field->items[1].isString() || field->items[1].str().empty()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(field->items[1].str()[0])));
}

// The program folder's subfolders that hold a company's data.
std::vector<std::string> companyCandidates() {
    std::vector<rt::fileio::Entry> entries;
    std::vector<std::string> out;
    if (rt::fileio::listFolder(rt::paths::resolve("."), "*.*", entries) != 0) return out;
    static const std::set<std::string> kNotCompanies = {".", "..", "FOTOS", "ERROR", "PRUEBA", "GENERCLA"};
    for (const rt::fileio::Entry& e : entries)
        if (e.isFolder() && !kNotCompanies.count(rt::upperName(e.name))) out.push_back(e.name);
    return out;
}

}  // namespace

bool readRegister(std::vector<RegisterEntry>& rows) {
    ScopedTable reg(kRegister, "EMP", true);
    if (!reg.open()) return false;
    // Emptied only once the table is open, so a failed call leaves the caller's rows as they were.
    rows.clear();
    for (reg->goTop(); !reg->eof(); reg->skip())
        if (!reg->deleted()) rows.push_back({reg->text("EMPRESA"), companyFolderName(reg->text("CAMINO"))});
    // Stable, so companies with the same name keep their order in the register.
    std::stable_sort(rows.begin(), rows.end(), [](const RegisterEntry& a, const RegisterEntry& b) { return a.name < b.name; });
    return true;
}

bool companyInfoOf(const std::string& folder, rt::MemValues& info) {
    ScopedTable reg(kRegister, "EMP", true);
    if (!reg.open()) return false;
    for (reg->goTop(); !reg->eof(); reg->skip()) {
        // Both sides go through companyFolderName(), so "Demo1\" in the register matches "DEMO1".
        // The first undeleted match wins, and `info` is untouched when there is none.
        if (reg->deleted() || companyFolderName(reg->text("CAMINO")) != companyFolderName(folder)) continue;
        info.clear();
        for (int i = 1, n = reg->fieldCount(); i <= n; ++i) info.emplace_back(infoVariable(i), reg->getAt(i));
        return true;
    }
    return false;
}

bool writeCompanyInfo(const std::string& folder, const rt::MemValues& info) {
    return rt::writeMemValues(rt::paths::resolve(folder + "\\" + kCompanyInfo), info);
}

std::vector<std::string> restoreRegisterRows() {
    std::vector<std::string> added;
    std::vector<RegisterEntry> rows;
    if (!readRegister(rows)) return added;
    std::set<std::string> named;
    // Collected before rows are added, in the upper-case form that companyFolderName() also gives
    // the candidates below.
    for (const RegisterEntry& r : rows) named.insert(r.folder);
    ScopedTable reg(kRegister, "EMP", true);
    if (!reg.open()) return added;
    Value structure = reg->structure();
    for (const std::string& folder : companyCandidates()) {
        rt::MemValues info;
        // A folder already named is skipped before its file is read; one whose InfoEmp.mem is
        // absent or unreadable is skipped as well.
        if (named.count(companyFolderName(folder)) ||
            rt::readMemValues(rt::paths::resolve(folder + "\\" + kCompanyInfo), info) != rt::MemFileStatus::Ok)
            continue;
        // A row that cannot be appended costs only this folder; the others still get their turn.
        if (!reg->appendAlone()) continue;
        for (int i = 1, n = reg->fieldCount(); i <= n; ++i) {
            // Values are matched by field position, not by field name, so a copy fits a register
            // whose fields stand in the same order. A value that is missing or of another type
            // leaves the new row's field alone.
            auto it = std::find_if(info.begin(), info.end(), [&](const auto& e) { return e.first == infoVariable(i); });
            if (it != info.end() && fits(fieldType(structure, i), it->second)) reg->putAt(i, it->second);
        }
        // The row names the folder it was found in, whatever the copy said.
        reg->put("CAMINO", Value::string(folder));
        reg->unlockAll();
        // Reports the normalised name, while CAMINO keeps the spelling found on disk.
        added.push_back(companyFolderName(folder));
    }
    reg->commit();
    return added;
}

}  // namespace app::backup
