// IGUALEST, CREARDBF and CREA_FIC.
#include "app/shell/tablebuild.h"

#include <cctype>

#include "app/shell/appfiles.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/table.h"
#include "runtime/lib/fileio.h"
#include "runtime/lib/paths.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app {

namespace {

using rt::Value;
namespace fio = rt::fileio;

using rt::lib::text;

using appfiles::native;

// "<folder>NAME.DBF" -> "<folder>" and "NAME".
void splitTable(const std::string& target, std::string& folder, std::string& stem) {
    // The folder keeps its last separator, so callers can join names to it directly:
    // "DATA\NMUSERS.DBF" gives "DATA\" and "NMUSERS". A colon separates too, so "C:X.DBF" gives
    // "C:" and "X". The dot is looked for after the folder, so one in a folder name cuts nothing.
    size_t slash = target.find_last_of("\\/:");
    folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    size_t dot = name.rfind('.');
    stem = dot == std::string::npos ? name : name.substr(0, dot);
}

using appfiles::exists;

bool removeIfThere(const std::string& appPath) {
    // True means the file is not there afterwards, so one that was missing from the start counts
    // as success.
    return !exists(appPath) || fio::eraseFile(native(appPath)) == 0;
}

bool rename(const std::string& from, const std::string& to) {
    // A missing source is a success. This lets upgrade and recoverSwap handle a table without a
    // memo file by the same steps as one with it.
    if (!exists(from)) return true;
    // The new name is made in the folder the old one resolved to.
    std::string src = native(from);
    std::string folder, stem;
    splitTable(src, folder, stem);
    size_t slash = to.find_last_of("\\/:");
    // The folder part of `to` is dropped, so a file is renamed in place and cannot be moved to
    // another folder.
    std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
    return fio::renameFile(src, folder + rt::paths::nameToNative(name)) == 0;
}

// The structure and row count of a table opened exclusively; false when it cannot be.
bool readTable(const std::string& target, Value& structure, int64_t& rows) {
    // The open is exclusive, so a table in use elsewhere gives false instead of being read. The
    // current area changes here and is not put back; buildTable does that for its own callers.
    if (!Table::open(target, "EL_FILE", false, Table::OpenIn::FreeArea)) return false;
    Table t = Table::current();
    structure = t.structure();
    rows = t.recCount();
    t.close();
    return true;
}

// --- the literal structure text ---

class StructureReader {
public:
    // One cursor, at_, moves forward through the text, and a mismatch makes the whole read fail,
    // with no stepping back. The reader holds a view, so the text must outlive it, and an instance
    // is good for one read because at_ is not reset.
    explicit StructureReader(std::string_view t) : t_(t) {}
    std::optional<Value> read() {
        std::vector<Value> rows;
        if (!take('{')) return std::nullopt;
        // "{}" is valid and gives an empty array, which differs from nullopt, the answer for
        // malformed text.
        if (take('}')) return end(rows);
        // A comma promises another field, so a trailing one, as in {{"A","C",1,0},}, makes the
        // read fail.
        do {
            std::optional<Value> row = field();
            if (!row) return std::nullopt;
            rows.push_back(*row);
        } while (take(','));
        if (!take('}')) return std::nullopt;
        return end(rows);
    }

private:
    std::optional<Value> end(std::vector<Value>& rows) {
        skip();
        // Anything but white space after the closing brace rejects the text.
        if (at_ != t_.size()) return std::nullopt;
        return Value::array(std::move(rows));
    }
    std::optional<Value> field() {
        std::string name, type;
        int64_t len = 0, dec = 0;
        // The tests stop at the first mismatch, so the order of this chain is the grammar of a
        // field: name, type, length, decimals, all four required.
        if (!take('{') || !text(name) || !take(',') || !text(type) || !take(',') || !number(len) || !take(',') ||
            !number(dec) || !take('}'))
            return std::nullopt;
        // The full rt::lib::text is needed because the member function text hides the shorter name
        // inside this class.
        return Value::array({rt::lib::text(name), rt::lib::text(type), Value::integer(len), Value::integer(dec)});
    }
    void skip() {
        while (at_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[at_]))) ++at_;
    }
    bool take(char c) {
        skip();
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool text(std::string& out) {
        skip();
        // Either quote opens a string and the next one of the same kind closes it. There is no
        // escape, but 'a"b' works because the other kind is plain text.
        if (at_ >= t_.size() || (t_[at_] != '"' && t_[at_] != '\'')) return false;
        char quote = t_[at_++];
        size_t close = t_.find(quote, at_);
        if (close == std::string_view::npos) return false;
        out = std::string(t_.substr(at_, close - at_));
        at_ = close + 1;
        return true;
    }
    bool number(int64_t& out) {
        skip();
        // Six digits at most are taken, so stoll cannot overflow. Of 1234567 it takes 123456, and
        // the 7 left over then fails the test for a comma or brace. Signs are not accepted.
        size_t start = at_;
        while (at_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[at_])) && at_ - start < 6) ++at_;
        if (at_ == start) return false;
        out = std::stoll(std::string(t_.substr(start, at_ - start)));
        return true;
    }
    std::string_view t_;
    size_t at_ = 0;
};

// --- upgrade ---

// Puts back a table whose swap was cut short: the table is missing but its old copy is there.
void recoverSwap(const std::string& folder, const std::string& stem, const std::string& target) {
    // If the target exists, the .OLD file is just a leftover and is not touched; upgrade removes
    // it later.
    if (exists(target) || !exists(folder + stem + ".OLD")) return;
    rename(folder + stem + ".OLD", target);
    rename(folder + stem + ".OFP", folder + stem + ".fpt");
}

BuildResult upgrade(const Value& wanted, const std::string& target, const std::string& folder, const std::string& stem,
                    int64_t rows) {
    // Both temporary files are in the table's own folder, so the swap below needs nothing but
    // renames there.
    std::string temp = folder + "TEMPORAL.DBF", tempMemo = folder + "TEMPORAL.fpt";
    // A TEMPORAL left by an earlier run is only ever a partial copy: the table is intact.
    if (!removeIfThere(temp) || !removeIfThere(tempMemo)) return BuildResult::Failed;
    Table::create(temp, wanted);
    bool copied = false;
    // If creating the copy failed, this open fails too, copied stays false and the old table is
    // left as it was.
    if (Table::open(temp, "TEMPORAL", false, Table::OpenIn::FreeArea)) {
        Table copy = Table::current();
        // APPEND FROM: the command's own function matches the fields by name and converts
        // their values.
        rt::tables::current::appendFrom(target);
        // A copy with 119 of 120 rows is rejected here, while the old table still has its name.
        // The count must be read before the copy is closed.
        copied = copy.recCount() == rows;
        copy.close();
    }
    // It always answers Failed, so each early exit can clean up and return in one statement.
    auto dropCopy = [&] {
        removeIfThere(temp);
        removeIfThere(tempMemo);
        return BuildResult::Failed;
    };
    if (!copied) return dropCopy();
    std::string memo = folder + stem + ".fpt", old = folder + stem + ".OLD", oldMemo = folder + stem + ".OFP";
    // Old leftovers go first and the table gives up its name last, so whichever step fails, the
    // target is still in place and dropping the copy is enough.
    if (!removeIfThere(old) || !removeIfThere(oldMemo) || !rename(target, old)) return dropCopy();
    if (!rename(memo, oldMemo)) {
        // The table already has its .OLD name here, so that rename is undone before the copy is
        // dropped.
        rename(old, target);
        return dropCopy();
    }
    if (!rename(temp, target) || !rename(tempMemo, memo)) {
        // New files that took the table's names are removed first, so that the old ones can have
        // them back. A TEMPORAL file still present after this is removed when the next upgrade
        // starts.
        removeIfThere(target);
        removeIfThere(memo);
        rename(old, target);
        rename(oldMemo, memo);
        return BuildResult::Failed;
    }
    removeIfThere(folder + stem + ".cdx");   // keys of the old rows: rebuilt by the reindex
    // The old files go after the new ones are in place. If the run stops here the target exists,
    // so recoverSwap leaves the .OLD copy alone.
    removeIfThere(old);
    removeIfThere(oldMemo);
    return BuildResult::Upgraded;
}

Value fnIgualEst(rt::Frame& f) { return Value::logical(sameStructure(f.arg(1), f.arg(2))); }

// Without a template name the answer is an empty array, which createTable refuses.
Value fnCrearDbf(rt::Frame& f) { return f.arg(1).isString() ? wantedStructure(f.arg(1).str()) : Value::array(); }

Value fnCreaFic(rt::Frame& f) {
    // A string is taken as a template name and anything else as the structure itself, which
    // createTable then checks.
    Value wanted = f.arg(1).isString() ? wantedStructure(f.arg(1).str()) : f.arg(1);
    return Value::logical(f.arg(2).isString() && createTable(wanted, f.arg(2).str()));
}

}  // namespace

Value wantedStructure(const std::string& templ) {
    std::string wanted = rt::upperName(templ);
    std::optional<Value> structure;
    bool found = false;
    {
        // The block ends the life of this table object before readTable opens another table below.
        ScopedTable bases("NMBASES.INI", "NMBASES", true);
        if (bases.open())
            for (bases->goTop(); !bases->eof(); bases->skip()) {
                std::string name = bases->getAt(1).str();
                // Table text is padded with spaces, so they are cut before comparing. For an
                // all-blank name find_last_not_of gives npos, npos + 1 wraps to 0, and the whole
                // name is erased.
                name.erase(name.find_last_not_of(' ') + 1);
                if (rt::upperName(name) != wanted) continue;
                // Kept apart from the parsed structure so that a listed template with unreadable
                // text is reported below, rather than quietly replaced by the template's own
                // structure. The first matching row decides.
                found = true;
                structure = parseStructureText(bases->getAt(2).str());
                break;
            }
    }
    if (found && !structure) {
        alert("La estructura de " + templ + rt::uiText<u8" en NMBASES.INI no es válida.">, {kAccept}, kAttention);
        return Value::array();
    }
    if (!found) {
        Value st;
        int64_t rows = 0;
        if (readTable(templ, st, rows)) structure = st;
    }
    return structure ? *structure : Value::array();
}

bool createTable(const Value& wanted, const std::string& target) {
    // An empty structure means that no template was found. Stopping here keeps buildTable from
    // touching an existing table on such a request.
    if (!wanted.isArray() || wanted.arr()->size() == 0) return false;
    // Unchanged counts as success as well: the table already has the wanted structure.
    return buildTable(wanted, target) != BuildResult::Failed;
}

bool createOptionalTable(const std::string& templ, const std::string& target) {
    return createTable(wantedStructure(templ), target);
}

bool sameStructure(const Value& a, const Value& b) {
    rt::ArrayData* x = a.deref().arr();
    rt::ArrayData* y = b.deref().arr();
    if (!x || !y || x->size() != y->size()) return false;
    // Fields are compared by position, so the same fields in another order count as a different
    // structure and lead to an upgrade.
    for (size_t i = 0; i < x->size(); ++i) {
        rt::ArrayData* p = x->items[i].deref().arr();
        rt::ArrayData* q = y->items[i].deref().arr();
        if (!p || !q || p->size() < 4 || q->size() < 4) return false;
        if (rt::upperName(p->items[0].deref().str()) != rt::upperName(q->items[0].deref().str())) return false;
        // Just the first letter of the type counts, in either case, so "Character" equals "C".
        if (rt::upperName(p->items[1].deref().str()).substr(0, 1) != rt::upperName(q->items[1].deref().str()).substr(0, 1))
            return false;
        if (p->items[2].asInt64() != q->items[2].asInt64() || p->items[3].asInt64() != q->items[3].asInt64()) return false;
    }
    return true;
}

std::optional<Value> parseStructureText(std::string_view text) { return StructureReader(text).read(); }

BuildResult buildTable(const Value& wanted, const std::string& target) {
    std::string folder, stem;
    splitTable(target, folder, stem);
    // The steps below open tables in other areas. Each outcome goes into result instead of
    // returning early, so the caller's area is selected again on all of them.
    Table previous = Table::current();
    // This must come before the test for a missing target. Otherwise a table whose swap was cut
    // short would be created again empty, with its rows left behind in the .OLD copy.
    recoverSwap(folder, stem, target);
    BuildResult result;
    if (!exists(target)) {
        Table::create(target, wanted);
        // Success is judged by whether the file is there afterwards.
        result = exists(target) ? BuildResult::Created : BuildResult::Failed;
    } else {
        Value current;
        int64_t rows = 0;
        // A table that cannot be opened exclusively is reported as Failed and left as it is, since
        // its structure is unknown.
        if (!readTable(target, current, rows)) result = BuildResult::Failed;
        else if (sameStructure(current, wanted)) result = BuildResult::Unchanged;
        else result = upgrade(wanted, target, folder, stem, rows);
    }
    previous.select();
    return result;
}

void registerTableBuildFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"IGUALEST", fnIgualEst}, {"CREARDBF", fnCrearDbf}, {"CREA_FIC", fnCreaFic},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
