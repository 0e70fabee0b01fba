// TDataBase feeding an extended browse: the browse's navigation, seek and row-leave blocks
// call the object, and its columns read and write the object's fields. Only messages are sent
// to the browse, so any object with the browse's data and AddCol can be bound.
#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/data/tdatabase.h"

namespace data {

namespace {

constexpr int kTableObjectSource = 16;   // the browse's nDataType for a table object
constexpr int64_t kEsc = 27;

Value text(std::string_view s) { return Value::string(s); }

// A block sending MSG to the object with the block's arguments.
Value sendBlock(const Value& self, std::string msg) {
    return rt::nativeBlock([self, msg](Frame& b) {
        return rt::send(self, msg, std::span<const Value>(b.slots, static_cast<size_t>(b.count())));
    });
}

// A block that reads with READ when called without a value, else sends SETTER with it.
Value readOrSetBlock(const Value& self, std::string read, std::string setter) {
    return rt::nativeBlock([self, read, setter](Frame& b) {
        if (b.count() == 0 || b.arg(1).isNil()) return rt::send(self, read);
        return rt::send(self, setter, {b.arg(1)});
    });
}

void bindNavigation(const Value& self, const Value& brw) {
    rt::send(brw, "_oDbf", {self});
    rt::send(brw, "_bGoTop", {sendBlock(self, "GoTop")});
    rt::send(brw, "_bGoBottom", {sendBlock(self, "GoBottom")});
    rt::send(brw, "_bSkip", {sendBlock(self, "Skipper")});
    rt::send(brw, "_bBof", {sendBlock(self, "Bof")});
    rt::send(brw, "_bEof", {sendBlock(self, "Eof")});
    rt::send(brw, "_bBookMark", {readOrSetBlock(self, "BookMark", "BookMark")});
    rt::send(brw, "_bKeyNo", {readOrSetBlock(self, "KeyNo", "KeyGoTo")});
    rt::send(brw, "_bKeyCount", {sendBlock(self, "KeyCount")});
    rt::send(brw, "_nDataType", {Value::integer(kTableObjectSource)});
    rt::send(brw, "_bOnRowLeave", {sendBlock(self, "Save")});
    rt::send(brw, "_bSeek", {rt::nativeBlock([self, brw](Frame& b) {
                  const bool wild = rt::send(brw, "lSeekWild").asLogical();
                  return rt::send(self, "Seek", {b.arg(1), Value(), Value::logical(wild)});
              })});
}

// One column headed NAME: a field through its block (type, length, decimals and, sortable,
// its ordering tag), any other name through the object's message of that name.
void addColumn(const Value& self, const Value& brw, const std::string& name, bool sortable) {
    Value col = rt::send(brw, "AddCol");
    if (!col.isObject()) return;
    rt::send(col, "_cHeader", {text(name)});
    const int field = columnOf(self, name);
    if (field) {
        rt::send(col, "_bEditValue", {rt::send(self, "FieldBlock", {Value::integer(field)})});
        Value row = structRow(self, field);
        auto& r = row.arr()->items;
        rt::send(col, "_cDataType", {r[kStructType - 1]});
        rt::send(col, "_nDataLen", {r[kStructLen - 1]});
        rt::send(col, "_nDataDec", {r[kStructDec - 1]});
        if (sortable && r[kStructTag - 1].isString() && !r[kStructTag - 1].str().empty())
            rt::send(col, "_cSortOrder", {r[kStructTag - 1]});
    } else {
        rt::send(col, "_bEditValue", {readOrSetBlock(self, name, "_" + name)});
    }
    // An edit not ended by Esc assigns the edited value to the column.
    rt::send(col, "_bOnPostEdit", {rt::nativeBlock([](Frame& b) {
                  if (b.arg(3).asInt64() != kEsc) rt::send(b.arg(1), "Value", {b.arg(2)});
                  return Value();
              })});
}

// SetXBrowse(oBrw, aCols, lSortable = .F., lAutoCols = no columns given)
Value dbSetXBrowse(Frame& f) {
    const Value self = f.self();
    const Value brw = f.arg(1);
    if (!brw.isObject()) return Value();
    bindNavigation(self, brw);
    const bool sortable = rt::lib::boolOr(f, 3, false);
    const bool autoCols = rt::lib::boolOr(f, 4, !f.arg(2).isArray());
    std::vector<std::string> names;
    if (f.arg(2).isArray())
        for (const Value& v : f.arg(2).arr()->items)
            if (v.isString()) names.push_back(v.str());
    if (autoCols && names.empty())
        for (int col = 1; col <= columnCount(self); ++col)
            names.push_back(structRow(self, col).arr()->items[kStructName - 1].str());
    for (const std::string& name : names) addColumn(self, brw, name, sortable);
    return brw;
}

// xBrowse(oWnd, cTitle, lSortable, lAutoCols = .T., xOnClose): the one-call browser without a
// window; an extended browse given is bound; any other window gets a new browse, bound and
// created. xOnClose .T. closes the table when the window closes, a block runs with the browse.
Value dbXBrowse(Frame& f) {
    const Value self = f.self();
    const Value wnd = f.arg(1);
    const Value title = f.arg(2).isString() ? f.arg(2) : get(self, D::cFile);
    const Value sortable = Value::logical(rt::lib::boolOr(f, 3, false));
    const Value autoCols = Value::logical(rt::lib::boolOr(f, 4, true));
    if (!wnd.isObject()) return callIfDefined("XBROWSE", {self, title, sortable});
    if (rt::isKindOf(wnd, "TXBrowse")) return rt::send(self, "SetXBrowse", {wnd, Value(), sortable, autoCols});
    Value host = wnd;
    if (rt::isKindOf(wnd, "TMdiFrame")) {
        host = callIfDefined("TMDICHILD", {});
        if (!host.isObject()) return Value();
        rt::send(host, "New", {Value(), Value(), Value(), Value(), title, Value(), Value(), wnd});
    }
    Value brw = callIfDefined("TXBROWSE", {});
    if (!brw.isObject()) return Value();
    brw = rt::send(brw, "New", {host});
    rt::send(self, "SetXBrowse", {brw, Value(), sortable, autoCols});
    rt::send(brw, "CreateFromCode");
    const Value onClose = f.arg(5);
    if (onClose.asLogical() || onClose.isBlock()) {
        rt::send(host, "_bValid", {rt::nativeBlock([self, brw, onClose](Frame&) {
                     if (onClose.isBlock()) rt::runtime().evalBlock(onClose, {brw});
                     else rt::send(self, "Close");
                     return Value::logical(true);
                 })});
    }
    if (!rt::isKindOf(host, "TDialog")) rt::send(host, "_oClient", {brw});
    rt::send(host, "Activate");
    return brw;
}

constexpr MethodEntry kMethods[] = {
    {"SetXBrowse", dbSetXBrowse}, {"xBrowse", dbXBrowse}, {"_xBrowse", dbXBrowse},
};

}  // namespace

void registerDataBaseBrowse(rt::ClassBuilder& b) { addMethods(b, kMethods); }

}  // namespace data
