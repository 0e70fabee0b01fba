// TDataBase: construction, attaching to a work area, the one-line wrappers over the object's
// area, and field names as messages. Every wrapper works in the object's own area, whichever
// area is current, and selects the previous one again afterwards.
#include "source/data/tdatabase.h"

#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/files.h"
#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/tables/workarea.h"
#include "source/data/datatools.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_export.h"
#include "source/data/xbrw_sources.h"
#include "source/data/browsehooks.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data {

namespace tb = rt::tables;

// The object is built on the first call, so code that runs during start-up can already use it.
// Callers get a reference to the same instance, and a change made through it is seen by the
// others.
BrowseHooks& browseHooks() {
    static BrowseHooks hooks;
    return hooks;
}

// Nil comes back both when the name is unknown and when its symbol has no definition. A caller
// therefore can't tell a missing function from one that ran and answered nil.
Value callIfDefined(std::string_view name, std::initializer_list<Value> args) {
    rt::Symbol* s = rt::runtime().symbols.find(name);
    if (!s || !s->defined()) return Value();
    return rt::runtime().call(*s, std::span<const Value>(args.begin(), args.size()));
}

Value bareObjectIfRegistered(std::string_view className) {
    return rt::newObject(rt::runtime().classes.find(className));
}

namespace {

// The span form exists because wrap passes on an argument list whose length is known only at run
// time. An area number of 0 or less means the object has no area, and the call then runs in the
// current one.
Value callInAreaSpan(const Value& self, std::string_view name, std::span<const Value> args) {
    const int n = areaOf(self);
    if (n <= 0) return rt::runtime().call(name, args);
    return tb::inArea(n, [&] { return rt::runtime().call(name, args); });
}

}  // namespace

Value callInArea(const Value& self, std::string_view name, std::initializer_list<Value> args) {
    return callInAreaSpan(self, name, std::span<const Value>(args.begin(), args.size()));
}

namespace {

using rt::lib::text;
std::string upper(std::string_view s) { return rt::upperName(s); }

// The default lock-refusal block: the stop message, answering false.
Value defaultNetErrorBlock() {
    return rt::nativeBlock([](Frame&) { return recordInUse(); });
}

// SetArea: the object takes the area's table, structure and buffer.
void attach(const Value& self, int n) {
    // An area with no open table sets nArea to 0 and leaves the other data as it was. The wrappers
    // then fall back to the current area.
    tb::WorkArea* wa = tb::areas().area(n);
    set(self, D::nArea, Value::integer(wa ? n : 0));
    if (!wa) return;
    set(self, D::cAlias, text(wa->alias()));
    set(self, D::cFile, text(wa->path()));
    set(self, D::cDriver, text(tb::areas().defaultDriver));
    set(self, D::lShared, Value::logical(wa->shared()));
    set(self, D::lReadOnly, Value::logical(wa->readOnly()));
    // These three settings get a default only while they don't yet hold a value of the right type,
    // so a caller's own choice survives attaching to another area.
    if (!get(self, D::lBuffer).isLogical()) set(self, D::lBuffer, Value::logical(true));
    if (!get(self, D::lOemAnsi).isLogical()) set(self, D::lOemAnsi, Value::logical(false));
    if (!get(self, D::bNetError).isBlock()) set(self, D::bNetError, defaultNetErrorBlock());

    Value st = tb::inArea(n, [] { return db::structure(); });
    Value names = Value::array();
    Value lookup = Value::hash();
    int col = 0;
    // Each row is widened to nine entries before the picture and tag columns are written, as the
    // picture is stored by plain index. The kStruct constants count from 1, hence the minus one.
    // The column number also starts at 1, which leaves 0 free to mean an unknown name.
    for (Value& row : st.arr()->items) {
        ++col;
        ArrayData* r = row.arr();
        r->items.resize(kStructWidth);
        const std::string name = r->items[0].str();
        if (r->items[1].str() == "N")
            r->items[kStructPicture - 1] = text(numberPicture(r->items[2].asInt64(), r->items[3].asInt64()));
        names.arr()->items.push_back(text(name));
        // The key is in upper case because dbOnError upper-cases a message before it looks for the
        // column.
        lookup.hsh()->put(text(upper(name))) = Value::integer(col);
    }
    tb::inArea(n, [&] {
        fillOrderTags(st, kStructTag);
        return 0;
    });
    set(self, D::aStruct, st);
    set(self, D::aFldNames, names);
    set(self, D::hFlds, lookup);
    set(self, D::aBuffer, Value::array());
    // Loading comes last because it reads the object's area and so needs nArea in place. The
    // buffer was emptied just before, so no values of a previously attached table remain.
    loadBuffer(self);
}

// An argument that is missing or of another type leaves the stored value alone. Open with just an
// alias and a file, for example, keeps the driver and both flags the object already had.
void storeByType(Frame& f) {
    const Value self = f.self();
    if (f.arg(1).isString()) set(self, D::cAlias, f.arg(1));
    if (f.arg(2).isString()) set(self, D::cFile, f.arg(2));
    if (f.arg(3).isString()) set(self, D::cDriver, text(upper(f.arg(3).str())));
    if (f.arg(4).isLogical()) set(self, D::lShared, f.arg(4));
    if (f.arg(5).isLogical()) set(self, D::lReadOnly, f.arg(5));
}

Value dbNew(Frame& f) {
    const Value self = f.self();
    set(self, D::cAlias, text(""));
    set(self, D::cFile, text(""));
    set(self, D::cDriver, text(tb::areas().defaultDriver));
    set(self, D::lShared, Value::logical(!rt::runtime().settings.exclusive));
    // With two or more arguments the values are only stored and no table is opened; a later Use
    // does that. The count decides, not the contents, so two nils also take this path.
    if (f.count() >= 2) {
        storeByType(f);
        return self;
    }
    const Value& a = f.arg(1);
    if (a.isNumber() || a.isNil()) {
        // Nil, zero and negative numbers all select the current area. If no table is open there,
        // the object stays unattached.
        const int n = a.isNumber() && a.asInt64() > 0 ? static_cast<int>(a.asInt64()) : tb::areas().currentNumber();
        if (tb::areas().area(n)) attach(self, n);
    } else if (a.isString()) {
        // An open alias wins over a file of the same name. A file that exists is only remembered
        // here, to be opened by Use.
        if (int n = tb::areas().aliasArea(a.str())) attach(self, n);
        else if (rt::lib::fileExists(a.str())) set(self, D::cFile, a);
    }
    return self;
}

// A free alias for a table the object opens: "TDF..." when it has none, from its first three
// letters when its own is taken.
std::string aliasToOpen(const Value& self) {
    // A free alias is used unchanged. If "CUSTOMERS" is already open, the new alias is built from
    // "CUS"; an alias shorter than three letters is passed on whole.
    const std::string alias = get(self, D::cAlias).str();
    if (alias.empty()) return newAlias("TDF");
    if (tb::areas().aliasArea(alias)) return newAlias(alias.substr(0, 3));
    return alias;
}

Value dbUse(Frame& f) {
    const Value self = f.self();
    const std::string alias = aliasToOpen(self);
    set(self, D::cAlias, text(alias));
    // Unlike the wrappers, this doesn't select the previous area again: the lines below look for
    // the opened table in the current area.
    db::use(true, get(self, D::cDriver), get(self, D::cFile), text(alias), Value::logical(isOn(self, D::lShared)),
            Value::logical(isOn(self, D::lReadOnly)));
    tb::WorkArea* wa = tb::areas().current();
    // A current area may exist even if the open failed, so the alias is compared first. Without
    // that test the object could attach to somebody else's table.
    if (wa && upper(wa->alias()) == upper(alias)) attach(self, tb::areas().currentNumber());
    return Value::logical(wa != nullptr);
}

// Use reads its settings from the object and not from the frame, so storing the arguments first is
// enough.
Value dbOpen(Frame& f) {
    storeByType(f);
    return dbUse(f);
}

Value dbSetArea(Frame& f) {
    // Without a number the object takes the current area.
    const int n = f.arg(1).isNumber() ? static_cast<int>(f.arg(1).asInt64()) : tb::areas().currentNumber();
    attach(f.self(), n);
    return f.self();
}

// Reopens the table in its own area when that area was closed; the current area stays.
Value dbActivate(Frame& f) {
    const Value self = f.self();
    const int n = areaOf(self);
    // An object without an area answers false, and one whose table is still open answers true with
    // nothing done. Reopening works after Close, which keeps nArea, but not after Deactivate,
    // which sets it to 0.
    if (n <= 0 || tb::areas().area(n)) return Value::logical(n > 0);
    tb::inArea(n, [&] {
        return db::use(false, get(self, D::cDriver), get(self, D::cFile), get(self, D::cAlias),
                       Value::logical(isOn(self, D::lShared)), Value::logical(isOn(self, D::lReadOnly)));
    });
    return Value::logical(tb::areas().area(n) != nullptr);
}

Value dbDeactivate(Frame& f) {
    const Value self = f.self();
    // The test matters because inAreaOf runs in the current area when the object has none, which
    // would close an unrelated table.
    if (areaOf(self) > 0) inAreaOf(self, [] { db::closeArea(); });
    set(self, D::nArea, Value::integer(0));
    return Value();
}

// A wrapper calling FN in the object's area with the method's arguments; RELOAD: the buffer
// follows the record the call moved to.
template <size_t N>
struct Name {
    // A string literal can't be a template argument itself, so its characters are copied into this
    // public array. The copy includes the closing zero, which lets the array be read as an
    // ordinary C string.
    char s[N];
    constexpr Name(const char (&t)[N]) { std::copy_n(t, N, s); }
};

// Each combination of name and flag yields a separate plain function, which is what the method
// table needs, since its entries carry no extra data.
template <Name Fn, bool Reload = false>
Value wrap(Frame& f) {
    const Value self = f.self();
    Value r = callInAreaSpan(self, Fn.s, rt::lib::allArgs(f));
    // The result is taken before the reload, so the caller gets the table function's own answer.
    if constexpr (Reload) loadBuffer(self);
    return r;
}

Value dbAppend(Frame& f) {
    const Value self = f.self();
    inAreaOf(self, [] { db::append(); });
    const Value ok;   // DBAPPEND answers nil
    // On success the buffer is tied to the new record without being loaded, so aBuffer keeps the
    // values it held. On failure nBufRec and lAppended stay as they were.
    if (!rt::runtime().netErr) {
        set(self, D::nBufRec, Value::integer(inAreaOf(self, [] { return db::recNo(); })));
        set(self, D::lAppended, Value::logical(true));
    }
    return ok;
}

Value dbClose(Frame& f) {
    const Value self = f.self();
    // nArea is kept after closing, so Activate can reopen the table in the same area. A second
    // Close finds no table there and does nothing.
    if (areaOf(self) > 0 && tb::areas().area(areaOf(self))) inAreaOf(self, [] { db::closeArea(); });
    return Value();
}

Value dbCreate(Frame& f) {
    return db::create(f.arg(1), f.arg(2), f.arg(3).isString() ? f.arg(3) : get(f.self(), D::cDriver));
}

// The caller gives just the structure; file and driver come from the object, whereas Create takes
// the file as an argument.
Value dbDbCreate(Frame& f) {
    const Value self = f.self();
    return db::create(get(self, D::cFile), f.arg(1), get(self, D::cDriver));
}

Value dbGoTo(Frame& f) {
    const Value self = f.self();
    callInArea(self, "DBGOTO", {f.arg(1)});
    loadBuffer(self);
    return Value();
}

Value dbBookMark(Frame& f) {
    // An explicit nil counts as no argument and reads the record number. Any other value moves
    // there, reloads the buffer and answers nil, as GoTo does.
    if (f.count() == 0 || f.arg(1).isNil()) return Value::integer(inAreaOf(f.self(), [] { return db::recNo(); }));
    return dbGoTo(f);
}

Value dbKeyGoTo(Frame& f) {
    const Value self = f.self();
    Value r = callInArea(self, "ORDKEYGOTO", {f.arg(1)});
    loadBuffer(self);
    return r;
}

Value dbSetOrder(Frame& f) { return callInArea(f.self(), "ORDSETFOCUS", {f.arg(1), f.arg(2)}); }
Value dbIndexKey(Frame& f) { return Value::string(inAreaOf(f.self(), [] { return db::indexKey(); })); }
Value dbUsed(Frame& f) { return Value::logical(areaOf(f.self()) > 0 && tb::areas().area(areaOf(f.self()))); }

// Field names as messages: NAME reads, _NAME writes; anything else is the generic error.
Value dbOnError(Frame& f) {
    const Value self = f.self();
    std::string msg = upper(f.message);
    const bool assign = !msg.empty() && msg[0] == '_';
    if (assign) msg.erase(0, 1);
    // The underscore is already gone, so reading and assigning a name are judged by the same
    // length. A name that is too long gives nil and raises no error.
    if (isOn(self, D::lTenChars) && msg.size() > 9) return Value();
    // Column 0 means no such field and falls through to the error, which gets the message as it
    // was sent, with its underscore and letter case.
    if (const int col = columnOf(self, msg)) return assign ? fieldPut(self, col, f.arg(1)) : fieldGet(self, col);
    return rt::raiseMessageNotFound(self, f.message, rt::lib::allArgs(f));
}

// The names are also used to build the TDATABASE_ functions, so renaming an entry changes both the
// method and its function.
constexpr MethodEntry kMethods[] = {
    {"New", dbNew}, {"Open", dbOpen}, {"Use", dbUse}, {"SetArea", dbSetArea}, {"Activate", dbActivate},
    {"Deactivate", dbDeactivate}, {"AddIndex", wrap<"ORDLISTADD">}, {"Append", dbAppend}, {"Bof", wrap<"BOF">},
    {"Close", dbClose}, {"CloseIndex", wrap<"ORDLISTCLEAR">}, {"Commit", wrap<"DBCOMMIT">}, {"Create", dbCreate},
    {"CreateIndex", wrap<"ORDCREATE">}, {"ClearRelation", wrap<"DBCLEARRELATION">}, {"DbCreate", dbDbCreate},
    {"Deleted", wrap<"DELETED">}, {"DeleteIndex", wrap<"ORDDESTROY">}, {"Eof", wrap<"EOF">},
    {"Found", wrap<"FOUND">}, {"GoTo", dbGoTo}, {"GoTop", wrap<"DBGOTOP", true>},
    {"GoBottom", wrap<"DBGOBOTTOM", true>}, {"IndexKey", dbIndexKey}, {"IndexName", wrap<"ORDNAME">},
    {"IndexBagName", wrap<"ORDBAGNAME">}, {"IndexOrder", wrap<"INDEXORD">}, {"LastRec", wrap<"LASTREC">},
    {"Lock", wrap<"FLOCK">}, {"UnLock", wrap<"DBUNLOCK">}, {"Pack", wrap<"DBPACK", true>},
    {"RecCount", wrap<"RECCOUNT">}, {"RecNo", wrap<"RECNO">}, {"KeyNo", wrap<"ORDKEYNO">},
    {"KeyGoTo", dbKeyGoTo}, {"KeyCount", wrap<"ORDKEYCOUNT">}, {"BookMark", dbBookMark},
    {"SetOrder", dbSetOrder}, {"OrdDescend", wrap<"ORDDESCEND">}, {"Used", dbUsed}, {"Zap", wrap<"DBZAP", true>},
};

}  // namespace

std::string numberPicture(int64_t len, int64_t dec) {
    // Length 5 gives "99999"; a length of 0 or less still gives one nine.
    if (dec <= 0) return std::string(static_cast<size_t>(std::max<int64_t>(len, 1)), '9');
    // The point takes one place of the length: 8 with 2 decimals gives "99999.99". At least one
    // nine stays before the point, so 3 with 2 decimals gives "9.99", one place wider than the
    // field.
    return std::string(static_cast<size_t>(std::max<int64_t>(len - dec - 1, 1)), '9') + "." +
           std::string(static_cast<size_t>(dec), '9');
}

void addMethods(rt::ClassBuilder& b, std::span<const MethodEntry> methods) {
    for (const MethodEntry& m : methods) {
        b.method(m.name, m.fn);
        // The same native function serves both forms: "GoTop" becomes the method and also
        // TDATABASE_GOTOP.
        rt::runtime().symbols.defineLibrary("TDATABASE_" + rt::upperName(m.name), m.fn);
    }
}

void registerDataTools() {
    static bool done = false;
    if (done) return;
    // The flag is set before the work starts, so a repeated or nested call returns at once and
    // nothing is registered twice.
    done = true;
    rt::ClassBuilder b("TDataBase");
    b.dataList<DataBaseData>();
    addMethods(b, kMethods);
    registerDataBaseRecord(b);
    registerDataBaseColumns(b);
    registerDataBaseBrowse(b);
    b.onError(dbOnError);
    // The builder collects data, methods and the error handler first, so anything new for the
    // class belongs above this call.
    b.build();
    registerWorkAreaTools();
    xbrw::registerColumnClasses();
    xbrw::registerSourceFunctions();
    xbrw::registerExportFunctions();
    xbrw::registerPictureFunctions();
    xbrw::registerFieldColumnFunction();
    xbrw::registerQueryClasses();
    xbrw::registerRecordsetClasses();
    xbrw::registerTableObjectFunctions();
}

}  // namespace data
