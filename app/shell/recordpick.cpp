// Until the window side browses the area itself, the rows are shown through the UI port's
// pick-list.
#include "app/shell/recordpick.h"

#include "app/shell/dialogs.h"
#include "app/shell/table.h"
#include "app/shell/uiport.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app {

namespace {

using rt::Value;

std::string cellText(const Value& v) { return v.isString() ? v.str() : msgValueText(v); }

std::vector<std::string> textsOf(const Value& v) {
    std::vector<std::string> out;
    if (v.isString()) out.push_back(v.str());
    if (const rt::ArrayData* a = v.isArray() ? v.arr() : nullptr)
        for (const Value& item : a->items) out.push_back(item.isString() ? item.str() : std::string());
    return out;
}

// BROWSAUX1(current, expressions, titles, title, extra width, extra height, -, status choice)
Value fnBrowseAux1(rt::Frame& f) {
    RecordPick p;
    p.current = f.arg(1);
    p.expressions = textsOf(f.arg(2));
    p.titles = textsOf(f.arg(3));
    p.title = f.arg(4).isString() ? f.arg(4).str() : std::string();
    p.extraWidth = f.arg(5).isNumber() ? static_cast<int>(f.arg(5).asInt64()) : 0;
    p.extraHeight = f.arg(6).isNumber() ? static_cast<int>(f.arg(6).asInt64()) : 0;
    p.statusChoice = f.arg(8).isNumber() ? static_cast<int>(f.arg(8).asInt64()) : 1;
    return browseAux1(p);
}

}  // namespace

Value browseAux1(const RecordPick& pick) {
    Table t = Table::current();
    if (pick.expressions.empty() || !t.isOpen()) return pick.current;
    std::vector<Value> blocks;
    for (const std::string& e : pick.expressions) blocks.push_back(rt::compileBlock(e));
    ui::PickList list{rt::uiText<u8"Seleccione "> + pick.title, pick.titles, {}, 0};
    std::vector<int64_t> records;
    const int64_t startRec = t.recNo();
    for (t.goTop(); !t.eof(); t.skip()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < blocks.size(); ++i) row.push_back(cellText(rt::evalCompiled(blocks[i], pick.expressions[i])));
        if (t.recNo() == startRec) list.start = static_cast<int>(records.size());
        records.push_back(t.recNo());
        list.rows.push_back(std::move(row));
    }
    int chosen = ui::port().pickRow(list);
    if (chosen < 0 || chosen >= static_cast<int>(records.size())) {
        t.goTo(startRec);
        return pick.current;
    }
    t.goTo(records[static_cast<size_t>(chosen)]);
    return rt::evalCompiled(blocks.front(), pick.expressions.front());
}

void registerRecordPickFunctions() { rt::runtime().symbols.defineApplication("BROWSAUX1", fnBrowseAux1); }

}  // namespace app
