// TDataBase feeding an extended browse: the browse's navigation, seek and row-leave blocks
// call the object, and its columns read and write the object's fields. Only messages are sent
// to the browse, so any object with the browse's data and AddCol can be bound.
#include "runtime/classes.h"
#include "runtime/lib/values.h"
#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/data/tdatabase.h"
#include "source/data/xbrw.h"
#include "source/data/browsehooks.h"

namespace data {

namespace {

constexpr int kTableObjectSource = 16;   // the browse's nDataType for a table object
constexpr int64_t kEsc = 27;

using rt::lib::text;

using xbrw::dataBlock;
using xbrw::sendBlock;

// A block that reads with READ when called without a value, else sends SETTER with it.
Value readOrSetBlock(const Value& self, const rt::Selector& read, const rt::Selector& setter) {
    return rt::nativeBlock([self, &read, &setter](Frame& b) {
        if (b.count() == 0 || b.arg(1).isNil()) return read(self);
        return setter(self, {b.arg(1)});
    });
}


void bindNavigation(const Value& self, const Value& brw) {
    xsel::set_oDbf(brw, {self});
    xsel::set_bGoTop(brw, {sendBlock(self, xsel::GoTop)});
    xsel::set_bGoBottom(brw, {sendBlock(self, xsel::GoBottom)});
    xsel::set_bSkip(brw, {sendBlock(self, xsel::Skipper)});
    xsel::set_bBof(brw, {sendBlock(self, xsel::Bof)});
    xsel::set_bEof(brw, {sendBlock(self, xsel::Eof)});
    xsel::set_bBookMark(brw, {readOrSetBlock(self, xsel::BookMark, xsel::BookMark)});
    xsel::set_bKeyNo(brw, {readOrSetBlock(self, xsel::KeyNo, xsel::KeyGoTo)});
    xsel::set_bKeyCount(brw, {sendBlock(self, xsel::KeyCount)});
    xsel::set_nDataType(brw, {Value::integer(kTableObjectSource)});
    xsel::set_bOnRowLeave(brw, {sendBlock(self, xsel::Save)});
    xsel::set_bSeek(brw, {rt::nativeBlock([self, brw](Frame& b) {
                  const bool wild = xsel::lSeekWild(brw).asLogical();
                  return xsel::Seek(self, {b.arg(1), Value(), Value::logical(wild)});
              })});
}

// One column headed NAME: a field through its block (type, length, decimals and, sortable,
// its ordering tag), any other name through the object's message of that name.
void addColumn(const Value& self, const Value& brw, const std::string& name, bool sortable) {
    Value col = xsel::AddCol(brw);
    if (!col.isObject()) return;
    xsel::set_cHeader(col, {text(name)});
    const int field = columnOf(self, name);
    if (field) {
        xsel::set_bEditValue(col, {xsel::FieldBlock(self, {Value::integer(field)})});
        Value row = structRow(self, field);
        auto& r = row.arr()->items;
        xsel::set_cDataType(col, {r[kStructType - 1]});
        xsel::set_nDataLen(col, {r[kStructLen - 1]});
        xsel::set_nDataDec(col, {r[kStructDec - 1]});
        if (sortable && r[kStructTag - 1].isString() && !r[kStructTag - 1].str().empty())
            xsel::set_cSortOrder(col, {r[kStructTag - 1]});
    } else {
        xsel::set_bEditValue(col, {dataBlock(self, name)});
    }
    // An edit not ended by Esc assigns the edited value to the column.
    xsel::set_bOnPostEdit(col, {rt::nativeBlock([](Frame& b) {
                  if (b.arg(3).asInt64() != kEsc) xsel::Value(b.arg(1), {b.arg(2)});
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
    if (!wnd.isObject()) return askLibrary(browseHooks().browseTable, self, title, sortable.asLogical());
    if (rt::isKindOf(wnd, "TXBrowse")) return xsel::SetXBrowse(self, {wnd, Value(), sortable, autoCols});
    Value host = wnd;
    if (rt::isKindOf(wnd, "TMdiFrame")) {
        // Absent: the window classes are the window library's; absent where the data layer runs alone.
        host = bareObjectIfRegistered("TMdiChild");
        if (!host.isObject()) return Value();
        xsel::New(host, {Value(), Value(), Value(), Value(), title, Value(), Value(), wnd});
    }
    // Absent: the browses are the window library's; absent where the data layer runs alone.
    Value brw = bareObjectIfRegistered("TXBrowse");
    if (!brw.isObject()) return Value();
    brw = xsel::New(brw, {host});
    xsel::SetXBrowse(self, {brw, Value(), sortable, autoCols});
    xsel::CreateFromCode(brw);
    const Value onClose = f.arg(5);
    if (onClose.asLogical() || onClose.isBlock()) {
        xsel::set_bValid(host, {rt::nativeBlock([self, brw, onClose](Frame&) {
                     if (onClose.isBlock()) rt::runtime().evalBlock(onClose, {brw});
                     else xsel::Close(self);
                     return Value::logical(true);
                 })});
    }
    if (!rt::isKindOf(host, "TDialog")) xsel::set_oClient(host, {brw});
    xsel::Activate(host);
    return brw;
}

constexpr MethodEntry kBrowseMethods[] = {
    {"SetXBrowse", dbSetXBrowse}, {"xBrowse", dbXBrowse}, {"_xBrowse", dbXBrowse},
};

}  // namespace

void registerDataBaseBrowse(rt::ClassBuilder& b) { addMethods(b, kBrowseMethods); }

}  // namespace data
