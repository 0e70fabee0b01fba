// The loop's keyboard accelerator table and the object TAccTable (SETACCTABLE in
// core/accelfuncs.cpp). A table that is replaced is destroyed at once: the loop holds
// only one and nothing else translates with the old one.
#include <windows.h>

#include <vector>

#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/core/corestate.h"
#include "source/core/taccel.h"
#include "source/core/tacceldata.h"
#include "source/handles.h"

namespace win {

// Turns lists of {key, flags, id} entries into Windows accelerator tables and keeps the one in use
// in coreState().accelTable. A TAccTable object edits only its own aItems with Add and Del, so a
// change reaches the keyboard at the next Activate, which builds a table, installs it and notes
// its handle in nHandle. Installing destroys the previous table, unless it is the same handle.
// DeActivate and End compare nHandle with the loop's table first, so an object leaves a table
// installed by another one alone.
void replaceLoopAccelTable(HACCEL table) {
    CoreState& st = coreState();
    if (st.accelTable && st.accelTable != table) DestroyAcceleratorTable(st.accelTable);
    st.accelTable = table;
}

HACCEL buildAccelTable(const rt::ArrayData& items) {
    std::vector<ACCEL> recs;
    for (const Value& e : items.items) {
        const rt::ArrayData* a = e.arr();
        // An entry that is not an array, or has fewer than three elements, is skipped and the rest
        // still count.
        if (!a || a->size() < 3) continue;
        ACCEL r{};
        r.key = static_cast<WORD>(a->items[0].asInt64());
        // FVIRTKEY is forced on, so the key is read as a virtual-key code and not as a character:
        // flags of 8 (FCONTROL) become 9.
        r.fVirt = static_cast<BYTE>(a->items[1].asInt64() | FVIRTKEY);
        r.cmd = static_cast<WORD>(a->items[2].asInt64());
        recs.push_back(r);
    }
    // With no usable entry the answer is null, and Activate then leaves the loop without a table.
    if (recs.empty()) return nullptr;
    return CreateAcceleratorTableW(recs.data(), static_cast<int>(recs.size()));
}

namespace {
namespace taccel_local {

Value mNew(Frame& f) {
    setData(f.self(), AccTableData::aItems, Value::array());
    return f.self();
}

// The entry {nVirtKey, nFlags, nId} with the same key and flags, or nullptr.
Value* findEntry(const Value& self, int64_t key, int64_t flags) {
    // The result points into the array itself, so it holds only until the list grows or shrinks.
    rt::ArrayData* a = getData(self, AccTableData::aItems).arr();
    if (!a) return nullptr;
    for (Value& e : a->items)
        if (rt::ArrayData* p = e.arr(); p && p->size() >= 3 && p->items[0].asInt64() == key && p->items[1].asInt64() == flags)
            return &e;
    return nullptr;
}

Value mAdd(Frame& f) {
    const Value& self = f.self();
    if (!getData(self, AccTableData::aItems).isArray()) setData(self, AccTableData::aItems, Value::array());
    Value entry = Value::array({f.arg(1), f.arg(2), f.arg(3)});
    // The same key and flags overwrite the old entry, so one shortcut never gets two ids through
    // Add.
    if (Value* e = findEntry(self, f.arg(1).asInt64(), f.arg(2).asInt64())) *e = entry;
    else getData(self, AccTableData::aItems).arr()->items.push_back(entry);
    return Value();
}

Value mDel(Frame& f) {
    rt::ArrayData* a = getData(f.self(), AccTableData::aItems).arr();
    if (!a) return Value();
    std::erase_if(a->items, [&](const Value& e) {
        const rt::ArrayData* p = e.arr();
        // Flags are compared as they were given to Add, before FVIRTKEY is added: an entry added
        // with 8 is not removed by 9.
        return p && p->size() >= 3 && p->items[0].asInt64() == f.arg(1).asInt64() && p->items[1].asInt64() == f.arg(2).asInt64();
    });
    return Value();
}

// Destroys the loop's table when it is the one this object built.
void dropOwnTable(const Value& self) {
    HACCEL own = toHandle<HACCEL>(getData(self, AccTableData::nHandle));
    if (own && coreState().accelTable == own) replaceLoopAccelTable(nullptr);
}

Value mActivate(Frame& f) {
    const Value& self = f.self();
    dropOwnTable(self);
    const rt::ArrayData* items = getData(self, AccTableData::aItems).arr();
    HACCEL t = items ? buildAccelTable(*items) : nullptr;
    replaceLoopAccelTable(t);
    setData(self, AccTableData::nHandle, handleValue(t));
    return Value();
}

Value mDeActivate(Frame& f) {
    dropOwnTable(f.self());
    return Value();
}

Value mEnd(Frame& f) {
    dropOwnTable(f.self());
    setData(f.self(), AccTableData::nHandle, Value());
    return Value();
}

}  // namespace taccel_local
}  // namespace

void registerTAccTable() {
    using namespace taccel_local;
    rt::ClassBuilder b("TAccTable");
    b.dataList<AccTableData>();
    b.method("New", mNew).method("Add", mAdd).method("Del", mDel).method("Activate", mActivate);
    b.method("DeActivate", mDeActivate).method("End", mEnd);
    b.build();
}

}  // namespace win
