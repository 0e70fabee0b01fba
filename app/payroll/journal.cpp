// The balance journal: its table, its rows and their replay.
#include "app/payroll/journal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/concepts.h"
#include "app/payroll/payvars.h"
#include "app/payroll/posting.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/tableaccess.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/files.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr const char* kAppendedMark = "*ALTA*";
constexpr int kAutomaticLockTries = 50;   // with kLockPauseMs between them

std::string companyFile(const std::string& name) { return pub::G_CAMINO.text() + name; }

bool fileExists(const std::string& appPath) { return rt::lib::fileExists(appPath); }

// A field's value as the journal keeps it, and back.
std::string encode(const Value& v, char& type) {
    if (v.isDate()) {
        type = 'D';
        return dtosText(v.julian());
    }
    if (v.isLogical()) {
        type = 'L';
        return v.asLogical() ? "T" : "F";
    }
    if (v.isNumber()) {
        type = 'N';
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
        return buf;
    }
    type = 'C';
    return v.str();
}

Value decode(char type, const std::string& text) {
    switch (type) {
        case 'D': {
            if (text.find_first_not_of(' ') == std::string::npos) return Value::date(0);
            int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(4, 2)), d = std::stoi(text.substr(6, 2));
            return Value::date(dayOf(y, m, d));
        }
        case 'L': return Value::logical(text == "T");
        case 'N': return Value::number(std::strtod(text.c_str(), nullptr), 2);
        default: return Value::string(text);
    }
}

int64_t& nextOrder() {
    static int64_t order = 0;
    return order;
}

// The order number after the last write journalled for the period.
int64_t lastOrderOf(const Table& journal, int64_t periodStart) {
    journal.order(1);
    journal.seek(Value::string(dtosText(periodStart + 1)), true);
    if (journal.eof()) journal.goBottom();
    else journal.skip(-1);
    if (!journal.eof() && journal.date("DESDE") == periodStart) return static_cast<int64_t>(journal.number("ORDEN"));
    return 0;
}

rt::tables::WorkArea* areaOf(const Table& t) { return t.isOpen() ? rt::tables::areas().area(t.area()) : nullptr; }

bool writesAfter(const Table& t, const Table& journal) {
    const rt::tables::WorkArea* w = areaOf(t);
    const rt::tables::WorkArea* j = areaOf(journal);
    return w && j && w->writesAfter(*j);
}

void record(const Table& t, std::string_view tableFile, std::string_view field, const std::string& before, char type) {
    Table journal = Table::byAlias(kJournalAlias);
    if (!journal.isOpen()) return;
    int64_t start = dateVar("XDESDE");
    if (nextOrder() == 0) nextOrder() = lastOrderOf(journal, start);
    Value employee = pub::XCODTRA.get(), conceptCode = pub::XCODCON.get();
    if (!journal.append()) return;
    journal.put("DESDE", Value::date(start));
    journal.put("CODTRA", employee.isString() ? employee : Value::string(""));
    journal.put("CODCON", conceptCode.isString() ? conceptCode : Value::string(""));
    journal.put("TABLA", Value::string(std::string(tableFile)));
    journal.put("REGISTRO", Value::integer(t.recNo()));
    journal.put("CAMPO", Value::string(std::string(field)));
    journal.put("TIPO", Value::string(std::string(1, type)));
    journal.put("ANTES", Value::string(before));
    journal.put("ORDEN", Value::integer(++nextOrder()));
    // The row reaches the file before the write it describes: at once, unless `t` writes
    // nothing before the journal's rows are in the file (writeAfterJournal). A journal held by
    // the posting keeps its index pages for the next commit (a posting killed before it leaves
    // the bags marked half-written, and the reversal rebuilds them).
    if (!journal.fileLocked()) journal.commit();
    else if (!writesAfter(t, journal)) journal.flushRecords();
    journal.unlock();
}

}  // namespace

bool lockBounded(const Table& t) { return lockBounded(t, automaticMode()); }

bool lockBounded(const Table& t, bool automatic) {
    if (automatic) {
        for (int i = 0; i < kAutomaticLockTries; ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kLockPauseMs));
            if (t.lock()) return true;
        }
        return false;
    }
    return withArea(t, [] { return lockRecord(0); });
}

bool openBounded(const std::string& alias, const std::string& file, const std::string& mode,
                 const std::vector<std::string>& indexFiles) {
    if (!automaticMode()) return openTable(alias, file, mode, indexFiles);
    if (aliasInUse(alias)) return false;
    bool shared = mode.empty() || (mode[0] != 'E' && mode[0] != 'e');
    for (int i = 0; i < kOpenTries; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kOpenPauseMs));
        Table slot = Table::firstFree();
        if (slot.area() < 1 || slot.area() > kBookkeptAreas) return false;
        slot.select();
        rt::runtime().netErr = false;
        if (Table::open(file, alias, shared, Table::OpenIn::CurrentArea)) return setIndex(indexFiles);
    }
    return false;
}

namespace {

// The tables a replay writes to: each one borrowed from the area that holds it under its usual
// alias, or opened for the replay as the posting opens it (with its index files, so that the
// values put back reach its orders) and closed when the replay ends, however it ends: a table
// left open would refuse the exclusive opens of the next posting, or hand it a table without
// its orders. Borrowed tables get their current record back. Each is held under its file lock
// while the replay runs (the reversal holds the company), so that the values put back stay in
// memory and go to the file together at commitAll, with no lock call per row; a table whose
// lock is refused is written row by row.
class ReplayTables {
public:
    ReplayTables() = default;
    ReplayTables(const ReplayTables&) = delete;
    ReplayTables& operator=(const ReplayTables&) = delete;
    ~ReplayTables() {
        try {
            commitAll();
        } catch (...) {
            // Reported through the error block; what did not reach the files is replayed again.
        }
        for (const Table& t : held_)
            if (t.isOpen() && t.fileLocked()) t.unlockFile();
        while (!opened_.empty()) opened_.pop_back();   // the last opened closes first
        for (const Borrowed& b : borrowed_)
            if (b.t.isOpen()) b.t.goTo(b.rec);
    }

    // Every table written so far: its values in the file.
    void commitAll() const {
        for (const Table& t : used_)
            if (t.isOpen()) t.commit();
    }

    // The table of the file a journal row names (in the company folder); unopened when it
    // cannot be opened.
    Table tableFor(const std::string& tableFile) {
        std::string base = tableFile.substr(0, tableFile.find('.'));
        std::string alias = base == "NMPRESTM" ? "PRESTAMO" : base;
        Table t = Table::byAlias(alias);
        if (t.isOpen()) {
            bool ours = false, known = false;
            for (const auto& o : opened_) ours = ours || (o->isOpen() && (*o)->area() == t.area());
            for (const Borrowed& b : borrowed_) known = known || b.t.area() == t.area();
            if (!ours && !known) {
                borrowed_.push_back({t, t.recNo()});
                use(t);
            }
            return t;
        }
        std::string file = companyFile(tableFile);
        std::vector<std::string> indexes;
        if (base == "NMPRESTM") {
            // The loans table under the company's own names, as the balance functions open it.
            if (!pub::NMPRESTM.text().empty()) file = pub::NMPRESTM.text();
            if (!pub::NMPRESTX.text().empty()) indexes.push_back(pub::NMPRESTX.text());
        } else if (const tables::TableDef* def = tables::findTable(tableFile)) {
            for (const tables::Tag& tag : def->tags) {
                std::string bag = companyFile(tag.bag);
                if (std::find(indexes.begin(), indexes.end(), bag) == indexes.end()) indexes.push_back(bag);
            }
        }
        opened_.push_back(std::make_unique<TableForCall>(alias, file, indexes, false));
        const TableForCall& opened = *opened_.back();
        if (!opened.isOpen()) return Table();
        use(*opened);
        return *opened;
    }

private:
    void use(const Table& t) {
        used_.push_back(t);
        if (!t.fileLocked() && t.lockFile()) held_.push_back(t);
    }

    struct Borrowed {
        Table t;
        int64_t rec;
    };
    std::vector<std::unique_ptr<TableForCall>> opened_;
    std::vector<Borrowed> borrowed_;
    std::vector<Table> used_;   // opened or borrowed, in that order
    std::vector<Table> held_;   // those whose file lock the replay took
};

}  // namespace

bool openJournal() {
    nextOrder() = 0;
    if (Table::byAlias(kJournalAlias).isOpen()) return true;
    std::string file = companyFile(kJournalFile);
    const tables::TableDef* def = tables::findTable(kJournalFile);
    if (!def) return false;
    AreaKeeper keep;
    if (!fileExists(file)) {
        Table::create(file, tables::structureOf(*def));
        if (!openTable(kJournalAlias, file, "E", {})) return false;
        for (const tables::Tag& tag : def->tags) Table::current().createOrder(companyFile(tag.bag), tag.name, tag.key);
        closeOpenedTable(kJournalAlias);
    }
    std::vector<std::string> bags;
    for (const tables::Tag& tag : def->tags) bags.push_back(companyFile(tag.bag));
    return openTable(kJournalAlias, file, "S", bags);
}

void writeAfterJournal(const Table& t) {
    rt::tables::WorkArea* w = areaOf(t);
    const rt::tables::WorkArea* j = areaOf(Table::byAlias(kJournalAlias));
    if (w && j && w != j) w->writeAfter(j);
}

void stopWritingAfterJournal(const Table& t) {
    if (rt::tables::WorkArea* w = areaOf(t)) w->writeAfter(nullptr);
}

bool journalActive() {
    static const PublicVar writesBalances("G_ACTSAL");   // asked at every balance write
    return postingRun().active && writesBalances.get().asLogical();
}

bool writeBalance(const Table& t, std::string_view tableFile, std::string_view field, const Value& value) {
    if (!lockBounded(t)) return false;
    if (journalActive()) {
        char type = 'C';
        std::string before = encode(t.get(field), type);
        record(t, tableFile, field, before, type);
    }
    t.put(field, value);
    if (!t.fileLocked()) t.commit();   // a held table's writes go out at its next movement
    t.unlock();
    return true;
}

void journalAppendedRow(const Table& t, std::string_view tableFile) {
    if (journalActive()) record(t, tableFile, kAppendedMark, "", 'C');
}

bool replayJournal(int64_t periodStart) {
    if (!openJournal()) return false;
    Table journal = Table::byAlias(kJournalAlias);
    // Held for the replay (the reversal holds the company): no lock call per row.
    struct Hold {
        Table t;
        bool held;
        ~Hold() {
            if (held && t.isOpen()) t.unlockFile();
        }
    } hold{journal, !journal.fileLocked() && journal.lockFile()};
    std::vector<int64_t> rows;
    journal.order(1);
    journal.seek(Value::string(dtosText(periodStart)), true);
    for (; !journal.eof() && journal.date("DESDE") == periodStart; journal.skip()) rows.push_back(journal.recNo());
    bool complete = true;
    // Every value goes back first, last write first, and reaches the files; only then are the
    // journal rows deleted. A replay cut short anywhere leaves rows whose values are back
    // already or not yet: repeating it puts the same values back.
    std::vector<int64_t> replayed;
    const bool automatic = automaticMode();
    {
        ReplayTables tables;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            journal.goTo(*it);
            if (journal.eof() || journal.deleted()) continue;
            std::string tableFile = rt::upperName(journal.text("TABLA"));
            std::string field = rt::upperName(journal.text("CAMPO"));
            Table target = tables.tableFor(tableFile);
            if (!target.isOpen()) {
                complete = false;
                continue;
            }
            target.goTo(static_cast<int64_t>(journal.number("REGISTRO")));
            if (target.eof() || !lockBounded(target, automatic)) {
                complete = false;
                continue;
            }
            if (field == kAppendedMark) target.remove();
            else target.put(field, decode(journal.text("TIPO").empty() ? 'C' : journal.text("TIPO")[0], journal.get("ANTES").str()));
            if (!target.fileLocked()) target.commit();   // a held table's go out with commitAll
            target.unlock();
            replayed.push_back(*it);
        }
        tables.commitAll();
    }
    for (int64_t rec : replayed) {
        journal.goTo(rec);
        if (!lockBounded(journal, automatic)) {
            complete = false;
            continue;
        }
        journal.remove();
        if (!journal.fileLocked()) journal.commit();
        journal.unlock();
    }
    journal.commit();
    return complete;
}

}  // namespace app::payroll
