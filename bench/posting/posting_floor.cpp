// The posting's rows read back, and written again through the table engine alone.
#include "posting_floor.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "app/shell/tabledefs.h"
#include "memory_state.h"
#include "runtime/lib/paths.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/workarea.h"

namespace floorbench {

namespace {

namespace tb = rt::tables;
using rt::Value;

// A table open in a work area of its own for this object's life, through the engine only.
class EngineTable {
public:
    EngineTable(const std::string& file, const std::string& alias, const std::vector<std::string>& bags, bool shared) {
        // The order matters: a free area is selected, the open fills it, and its number is read
        // back while it is still the current one. Later opens may move the selection, so wa() goes
        // by that number.
        tb::AreaRegistry& r = tb::areas();
        r.selectFree();
        tb::OpenOptions o;
        o.path = file;
        o.alias = alias;
        o.shared = shared;
        if (!r.open(0, o)) throw std::runtime_error("no se pudo abrir " + file);
        area_ = r.currentNumber();
        for (const std::string& bag : bags) tb::OrderSet::of(wa()).addBag(bag);
    }
    ~EngineTable() {
        // An exception leaving a destructor would end the process, so a failing close is dropped
        // here.
        try {
            tb::areas().close(area_);
        } catch (...) {
        }
    }
    // A copy would hold the same area number and close it a second time.
    EngineTable(const EngineTable&) = delete;
    EngineTable& operator=(const EngineTable&) = delete;
    tb::WorkArea& wa() const { return *tb::areas().area(area_); }

    // Every field of every record in natural order, with `each` seeing the area on it.
    template <class Each>
    void forEachRecord(Each each) const {
        // The loop skips from wherever the area stands, so the callback must leave w on the record
        // it was given. Records marked deleted are passed too; callers that don't want them test
        // deleted().
        tb::WorkArea& w = wa();
        for (w.goTop(); !w.eof(); w.skip(1)) each(w);
    }

private:
    int area_ = 0;
};

// Engine fields count from 1 and the vector from 0, so row[0] is field 1; writeFloor puts the
// values back with k + 1.
std::vector<Value> fieldsOf(tb::WorkArea& w) {
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(w.fieldCount()));
    for (int i = 1; i <= w.fieldCount(); ++i) row.push_back(w.getField(i));
    return row;
}

// Drops the padding at the right, so that codes, table names and field names can serve as map keys
// and file names.
std::string text(tb::WorkArea& w, const char* field) {
    std::string s = w.getField(w.fieldPos(field)).str();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Compares each tag's bag only with the last one added, so tags of one bag must stand together in
// the definition: bags A, A, B give A, B. A table without a definition gives an empty list.
std::vector<std::string> bagsOf(const std::string& folder, const char* tableFile) {
    std::vector<std::string> bags;
    const app::tables::TableDef* def = app::tables::findTable(tableFile);
    if (!def) return bags;
    for (const app::tables::Tag& tag : def->tags)
        if (bags.empty() || bags.back() != folder + tag.bag) bags.push_back(folder + tag.bag);
    return bags;
}

// The loan table's own bag (it is not among the payroll's definitions).
std::vector<std::string> balanceBags(const std::string& folder, const std::string& tableFile) {
    if (tableFile == "NMPRESTM.DBF") return {folder + "NMPRESTX.CDX"};
    return bagsOf(folder, tableFile.c_str());
}

std::string aliasOf(const std::string& tableFile) { return "F_" + tableFile.substr(0, tableFile.find('.')); }

// An empty table of the payroll's definition with its bags, in `folder`.
void makeEmpty(const std::string& folder, const char* tableFile) {
    const app::tables::TableDef* def = app::tables::findTable(tableFile);
    if (!def) throw std::runtime_error(std::string("tabla desconocida ") + tableFile);
    tb::createTable(folder + tableFile, app::tables::structureOf(*def));
    // Opened unshared and with no bags, as the loop below creates them tag by tag. The table
    // closes on return, before writeFloor opens it shared.
    EngineTable t(folder + tableFile, aliasOf(tableFile), {}, false);
    for (const app::tables::Tag& tag : def->tags) tb::OrderSet::of(t.wa()).create(folder + tag.bag, tag.name, tag.key, false);
}

void copyInto(const std::string& from, const std::string& to, const std::string& file) {
    std::filesystem::copy_file(rt::paths::resolve(from + file), rt::paths::resolve(to) + "/" + file,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

PostedWrites capturePostedWrites(const std::string& company) {
    PostedWrites out;
    // An index and not a pointer, because out.employees may move its elements as it grows.
    std::map<std::string, size_t> byEmployee;   // code -> index in out.employees
    auto employeeOf = [&](const std::string& code) -> EmployeeWrites& {
        // The size is taken before the new entry is added, so the third distinct code gets index
        // 2; a known code keeps its own. The reference returned holds only until another new code
        // arrives.
        auto [it, added] = byEmployee.emplace(code, out.employees.size());
        if (added) out.employees.emplace_back();
        return out.employees[it->second];
    };
    {
        // Every employee in code order (the posting's), rows or not: the commit points count them.
        EngineTable employees(company + "NMCTATRA.DBF", "F_EMP", {company + "NMCTTRX1.CDX"}, true);
        // This pass fixes the order of out.employees. A code found later only in the history or
        // the journal goes at the end.
        employees.forEachRecord([&](tb::WorkArea& w) { employeeOf(text(w, "CODTRA")); });
    }
    {
        EngineTable history(company + "NMHISTRA.DBF", "F_HIS", {}, true);
        history.forEachRecord([&](tb::WorkArea& w) {
            if (w.deleted()) return;
            employeeOf(text(w, "CODTRA")).history.push_back(fieldsOf(w));
            ++out.historyRows;
        });
    }
    // Without a journal there are no balances to read, and the result carries the employees and
    // their history alone.
    if (!std::filesystem::exists(rt::paths::resolve(company + "NMJORSAL.DBF"))) return out;
    std::map<std::string, std::unique_ptr<EngineTable>> targets;
    EngineTable journal(company + "NMJORSAL.DBF", "F_JOR", {}, true);
    journal.forEachRecord([&](tb::WorkArea& w) {
        if (w.deleted()) return;
        BalanceWrite b{text(w, "TABLA"), static_cast<int64_t>(w.getField(w.fieldPos("REGISTRO")).asDouble()), text(w, "CAMPO"), Value()};
        // Each balance table is opened at the first journal row naming it and stays open until the
        // function returns.
        std::unique_ptr<EngineTable>& target = targets[b.table];
        if (!target) target = std::make_unique<EngineTable>(company + b.table, aliasOf(b.table), std::vector<std::string>{}, true);
        tb::WorkArea& t = target->wa();
        t.goTo(b.record);
        // This is the value in the table now, so two journal rows on the same record and field
        // both get the final one. If the field isn't found, the value stays empty and writeFloor
        // skips the write.
        if (int pos = t.fieldPos(b.field); pos > 0) b.value = t.getField(pos);
        EmployeeWrites& e = employeeOf(text(w, "CODTRA"));
        // Journal row and balance are added together, which keeps index i the same in both
        // vectors; writeFloor pairs them by it.
        e.journal.push_back(fieldsOf(w));
        e.balances.push_back(std::move(b));
        ++out.journalRows;
    });
    return out;
}

FloorFigures writeFloor(const PostedWrites& writes, const std::string& company, const std::string& floorFolder,
                        int employeesPerCommit) {
    std::error_code ec;
    // Whatever floorFolder held is deleted, so it must never be the company folder. It must end in
    // a separator, since file names are appended directly.
    std::filesystem::remove_all(rt::paths::resolve(floorFolder), ec);
    std::filesystem::create_directories(rt::paths::resolve(floorFolder));
    makeEmpty(floorFolder, "NMHISTRA.DBF");
    makeEmpty(floorFolder, "NMJORSAL.DBF");
    std::vector<std::string> balanceTables;
    for (const EmployeeWrites& e : writes.employees)
        for (const BalanceWrite& b : e.balances)
            if (std::find(balanceTables.begin(), balanceTables.end(), b.table) == balanceTables.end()) balanceTables.push_back(b.table);
    for (const std::string& table : balanceTables) {
        copyInto(company, floorFolder, table);
        // An empty folder gives the bare bag names, which copyInto needs to build both paths.
        for (const std::string& bag : balanceBags("", table)) copyInto(company, floorFolder, bag);
    }

    FloorFigures f;
    // The engine's counts keep running, so they are noted here, after the tables are made and
    // copied, and subtracted at the end.
    const tb::EngineCounters before = tb::engineCounters();
    const uint64_t faultsBefore = postingbench::pageFaults();
    const auto start = std::chrono::steady_clock::now();
    {
        // Opened and held as the posting holds them; committed journal first.
        EngineTable journal(floorFolder + "NMJORSAL.DBF", "F_JOR", bagsOf(floorFolder, "NMJORSAL.DBF"), true);
        EngineTable history(floorFolder + "NMHISTRA.DBF", "F_HIS", bagsOf(floorFolder, "NMHISTRA.DBF"), true);
        std::map<std::string, std::unique_ptr<EngineTable>> targets;
        for (const std::string& table : balanceTables)
            targets[table] = std::make_unique<EngineTable>(floorFolder + table, aliasOf(table), balanceBags(floorFolder, table), true);
        // One order serves locking, committing and unlocking: journal, balance tables, history.
        std::vector<tb::WorkArea*> held{&journal.wa()};
        for (auto& [name, t] : targets) held.push_back(&t->wa());
        held.push_back(&history.wa());
        for (tb::WorkArea* w : held) w->lockFile();
        // As the posting: the balances write nothing before the journal's rows are in the file,
        // so the rows wait in memory with them until the commits.
        for (auto& [name, t] : targets) t->wa().writeAfter(&journal.wa());
        std::map<std::string, std::map<std::string, int>> fieldPositions;
        int sinceCommit = 0;
        for (const EmployeeWrites& e : writes.employees) {
            for (size_t i = 0; i < e.journal.size(); ++i) {
                tb::WorkArea& j = journal.wa();
                j.append(false);
                for (size_t k = 0; k < e.journal[i].size(); ++k) j.putField(static_cast<int>(k + 1), e.journal[i][k]);
                // The journal row reaches the file before the balance it describes (writeAfter).
                const BalanceWrite& b = e.balances[i];
                tb::WorkArea& t = targets[b.table]->wa();
                // Zero means not looked up yet, so a field's position is normally searched once
                // per table and not once per row.
                int& pos = fieldPositions[b.table][b.field];
                if (pos == 0) pos = t.fieldPos(b.field);
                t.goTo(b.record);
                if (pos > 0) t.putField(pos, b.value);
            }
            tb::WorkArea& h = history.wa();
            for (const std::vector<Value>& row : e.history) {
                h.append(false);
                for (size_t k = 0; k < row.size(); ++k) h.putField(static_cast<int>(k + 1), row[k]);
                ++f.rows;
            }
            // Employees without rows count too. With 25 employees and 10 per commit, this commits
            // after 10 and 20, and the commit after the loop takes the last 5. Zero or less leaves
            // only that final one.
            if (++sinceCommit == employeesPerCommit) {
                for (tb::WorkArea* w : held) w->commit();
                sinceCommit = 0;
            }
        }
        // A journal row and its balance field count as one row.
        f.rows += writes.journalRows;
        // The last rows are flushed while the file locks are still held.
        for (tb::WorkArea* w : held) w->commit();
        for (tb::WorkArea* w : held) w->unlockAll();
        // Unlinks the balance tables from the journal's area before the block's end closes them
        // all.
        for (auto& [name, t] : targets) t->wa().writeAfter(nullptr);
    }
    // Read after the block, so the closes made by the destructors are inside the time.
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.pageFaults = postingbench::pageFaults() - faultsBefore;
    const tb::EngineCounters after = tb::engineCounters();
    f.work.opens = after.opens - before.opens;
    f.work.locks = after.locks - before.locks;
    f.work.indexInserts = after.indexInserts - before.indexInserts;
    f.work.reads = after.reads - before.reads;
    f.work.writes = after.writes - before.writes;
    return f;
}

}  // namespace floorbench
