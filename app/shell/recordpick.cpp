// BROWSAUX1 over the current work area: the status memory, the OAINF filters, the window side
// (or the UI port's pick-list without one), the search and the house style of pick-lists.
#include "app/shell/recordpick.h"

#include "app/shell/appstate.h"
#include "app/shell/dialogs.h"
#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "runtime/symbols.h"
#include "runtime/tables/workarea.h"
#include "app/shell/windowlibrary.h"

// Messages this file sends, each resolved once.
namespace {
const rt::Selector kEnd("End");
}  // namespace

namespace app {

namespace {

using rt::Value;

constexpr size_t kMostColumns = 7;
constexpr int64_t kSearchReach = 1000000;
// Report codes whose pick-lists leave settled employees out of the employee table.
constexpr const char* kActiveOnlyReports[] = {"004", "020", "021", "022"};
constexpr const char* kEmployeeAlias = "NMCTATRA";

void setFilter(const std::string& condition) {
    rt::tables::current::setFilter(rt::compileBlock(condition), condition);
}

// The employee-status filter of the current area (OAINF:lFiltEst) and the one the listed
// reports put on the employee table, which stays after the pick. True when the first was set.
bool applyStatusFilters(int statusChoice) {
    Value inf = pub::OAINF.get();
    bool statusFilter = bagEntry(inf, "lFiltEst").asLogical();
    if (statusFilter) {
        std::string condition = ".T.";
        if (statusChoice == 2) condition += ".AND.Cond_Emp<>'L'";
        if (statusChoice == 3) condition += ".AND.Cond_Emp=='L'";
        setFilter(condition);
    }
    Value report = bagEntry(inf, "cElInf");
    std::string code = report.isString() ? rt::lib::trimmed(report.str()) : std::string();
    for (const char* listed : kActiveOnlyReports) {
        Table employees = Table::byAlias(kEmployeeAlias);
        if (code == listed && employees.isOpen()) withArea(employees, [] { setFilter("Cond_Emp<>'L'"); });
    }
    return statusFilter;
}

RecordPickForm formOf(const RecordPick& pick) {
    RecordPickForm form{rt::uiText<u8"Seleccione "> + pick.title, pick.expressions, pick.titles, pick.extraWidth,
                        pick.extraHeight};
    // One to seven columns; a list of more shows its first alone.
    if (form.expressions.size() > kMostColumns) form.expressions.resize(1);
    form.titles.resize(form.expressions.size());
    return form;
}

std::string cellText(const Value& v) { return v.isString() ? v.str() : msgValueText(v); }

// Without a window side: the rows copied into the port's pick-list, the chosen one made current.
bool pickThroughPort(const Table& t, const RecordPickForm& form) {
    std::vector<Value> blocks;
    for (const std::string& e : form.expressions) blocks.push_back(rt::compileBlock(e));
    ui::PickList list{form.title, form.titles, {}, 0};
    std::vector<int64_t> records;
    const int64_t startRec = t.recNo();
    for (t.goTop(); !t.eof(); t.skip()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < blocks.size(); ++i) row.push_back(cellText(rt::evalCompiled(blocks[i], form.expressions[i])));
        if (t.recNo() == startRec) list.start = static_cast<int>(records.size());
        records.push_back(t.recNo());
        list.rows.push_back(std::move(row));
    }
    int chosen = ui::port().pickRow(list);
    if (chosen < 0 || chosen >= static_cast<int>(records.size())) {
        t.goTo(startRec);
        return false;
    }
    t.goTo(records[static_cast<size_t>(chosen)]);
    return true;
}

// Upper case in code page 1252, the data's: the accented small letters too.
std::string upperData(std::string s) {
    for (char& c : s) {
        auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
        else if (u == 0x9A || u == 0x9C || u == 0x9E) c = static_cast<char>(u - 0x10);
        else if (u == 0xFF) c = static_cast<char>(0x9F);
    }
    return s;
}

// A row's value as the search reads it: dates as SET DATE shows them, texts as they are.
std::string searchedText(const Value& v, char type) {
    if (type == 'D' && v.isDate()) return rt::dateText(v.julian());
    if (v.isNumber()) return rt::lib::trimmed(rt::lib::strText(v, -1, -1));
    return cellText(v);
}

// BROWSAUX1(current, expressions, titles, title, extra width, extra height, -, status choice)
Value fnBrowseAux1(rt::Frame& f) {
    RecordPick p;
    p.current = f.arg(1);
    p.expressions = textList(f.arg(2));
    p.titles = textList(f.arg(3));
    p.title = rt::lib::textOr(f, 4);
    p.extraWidth = static_cast<int>(rt::lib::intOr(f, 5, 0));
    p.extraHeight = static_cast<int>(rt::lib::intOr(f, 6, 0));
    p.statusChoice = static_cast<int>(rt::lib::intOr(f, 8, 1));
    return browseAux1(p);
}

Value fnPictListB(rt::Frame& f) {
    styleAsPickList(f.arg(1));
    return f.arg(1);
}

}  // namespace

void styleAsPickList(const Value& grid) {
    if (grid.isObject()) {
        const std::pair<const char*, int64_t> looks[] = {
            {"_nClrFocuFore", kPickFocusFore}, {"_nClrFocuBack", kPickFocusBack}, {"_nClrHeadFore", kPickHeadFore},
            {"_nClrHeadBack", kPickHeadBack}, {"_nLineStyle", kPickLineStyle},
        };
        for (const auto& [message, value] : looks) rt::send(grid, message, {Value::integer(value)});
    }
    Value font = pub::OFONTLBX.get();
    if (font.isObject()) kEnd(font);
    if (ui::WindowLibrary* windows = ui::windowLibrary()) {
        const Value fontArgs[] = {Value::string("Ms Sans Serif"), Value::integer(0), Value::integer(-8)};
        pub::OFONTLBX.set(windows->makeFont(fontArgs));
    }
}

Value browseAux1(const RecordPick& pick) {
    Table t = Table::current();
    if (pick.expressions.empty() || !t.isOpen()) return pick.current;
    // The list opens at the first record when the status asked differs from the last one.
    int& lastStatus = appState().lastPickStatus;
    bool fromTop = pick.statusChoice != lastStatus;
    lastStatus = pick.statusChoice;
    bool statusFilter = applyStatusFilters(pick.statusChoice);
    if (fromTop) t.goTop();

    RecordPickForm form = formOf(pick);
    bool taken = false;
    try {
        RecordPickScreen* window = ui::screen<RecordPickScreen>();
        taken = window ? window->pick(form) : pickThroughPort(t, form);
    } catch (...) {
        if (statusFilter) withArea(t, [] { rt::tables::current::clearFilter(); });
        throw;
    }
    if (statusFilter) {
        withArea(t, [] { rt::tables::current::clearFilter(); });
        t.goTo(t.recNo());   // the record read again without the filter
    }
    if (!taken) return pick.current;
    return withArea(t, [&] { return rt::evalText(pick.expressions.front()); });
}

bool searchRecords(const std::string& expression, const std::string& typed) {
    Table t = Table::current();
    if (!t.isOpen() || expression.empty()) return false;
    // The typed text is already in the data's code page: compared as it is, upper-cased.
    const std::string wanted = upperData(rt::lib::trimmed(typed));
    const std::string type = rt::typeOfText(expression);
    const char kind = type.empty() ? 'U' : type.front();
    const Value block = rt::compileBlock(expression);
    auto holds = [&] { return upperData(searchedText(rt::evalCompiled(block, expression), kind)).find(wanted) != std::string::npos; };

    const int64_t start = t.recNo();
    int64_t reach = kSearchReach;
    for (; !t.eof() && reach > 0; t.skip(), --reach)
        if (holds()) return true;
    for (t.goTop(); !t.eof() && t.recNo() != start && reach > 0; t.skip(), --reach)
        if (holds()) return true;
    t.goTo(start);
    return false;
}

void registerRecordPickFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"BROWSAUX1", fnBrowseAux1}, {"PICTLISTB", fnPictListB}};
    rt::defineApplication(kFunctions);
}

}  // namespace app
