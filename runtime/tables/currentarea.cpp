// The current area for C++ callers: the table functions by name (areafuncs.cpp, fieldfuncs.cpp,
// lockfuncs.cpp, orderfuncs.cpp) answer through these, so both faces agree.
#include "runtime/expr/macro.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/orders.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/tablepath.h"

namespace rt::tables::current {

namespace {

// Raises the error with the caller's own value as its argument and hands back what raiseSubst()
// gives, which select() then returns in place of its usual empty value.
Value noAlias(const Value& which) {
    ErrorInfo e;
    e.genCode = eg::NoAlias;
    e.subCode = 1002;
    e.description = "Alias does not exist";
    e.operation = "DBSELECTAREA";
    e.args.push_back(which);
    return raiseSubst(std::move(e));
}

// The argument error of `operation` called by name with `args`: the value its handler gives.
Value argumentError(const char* operation, std::vector<Value> args) {
    ErrorInfo e;
    e.genCode = eg::Arg;
    e.subCode = 1001;
    e.description = "Argument error";
    e.operation = operation;
    e.args = std::move(args);
    return raiseSubst(std::move(e));
}

// The field at 1-based `pos` of the current area; nullptr when no table or out of range.
const FieldDesc* fieldAt(int64_t pos) {
    // The range test is made on the 64-bit position, so the later narrowing to size_t here, and to
    // int in fieldGet() and fieldPut(), only happens once pos is known to lie in 1..fieldCount().
    WorkArea* wa = currentArea();
    if (!wa || pos < 1 || pos > wa->fieldCount()) return nullptr;
    return &wa->fields()[static_cast<size_t>(pos - 1)];
}

// For operations that need a table: the name goes to requireArea(). Functions with a plain answer
// for no table, such as orderFocus(), test currentArea() themselves instead.
OrderSet& ordersOf(const char* operation) { return OrderSet::of(requireArea(operation)); }

// Order n of the current area (0: the controlling one) for `operation`; nullptr when none.
Order* orderAt(int n, const char* operation) {
    OrderSet& s = ordersOf(operation);
    return s.order(n == 0 ? s.focus() : n);
}

}  // namespace

int number() { return areas().currentNumber(); }
int numberOf(std::string_view alias) { return areas().aliasArea(alias); }

// A string is looked up as an alias, and a value that is neither string nor number gives the
// current area. Nothing is selected here.
int numberOf(const Value& v) {
    if (v.isString()) return numberOf(v.str());
    if (v.isNumber()) {
        const int64_t n = v.asInt64();
        // Zero asks for a free area's number; any other number comes back unchanged if that area
        // exists and as 0 if it does not.
        if (n == 0) return areas().lowestFree();
        return areas().area(static_cast<int>(n)) ? static_cast<int>(n) : 0;
    }
    return number();
}

// A value that is neither number nor string leaves the selection alone and raises nothing.
Value select(const Value& v) {
    if (v.isNumber()) {
        if (!areas().select(static_cast<int>(v.asInt64()))) return noAlias(v);
        return Value();
    }
    if (v.isString()) {
        // The alias is tried before the letter, so a table opened under the alias B is chosen
        // ahead of area 2.
        int n = areas().aliasArea(v.str());
        if (n == 0) {
            // A single letter A..K names areas 1..11 when no table has that alias.
            std::string s = upperName(v.str());
            // For example C gives 'C' - 'A' + 1 = 3 and K gives 11; L, or any longer unknown name,
            // ends in the alias error.
            if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'K') n = s[0] - 'A' + 1;
            else return noAlias(v);
        }
        areas().select(n);
    }
    return Value();
}

std::string alias(int n) {
    WorkArea* wa = n == 0 ? currentArea() : areas().area(n);
    return wa ? wa->alias() : std::string();
}

std::string driverName() { return currentArea() ? WorkArea::kDriverName : ""; }
std::string defaultDriver() { return areas().defaultDriver; }
void closeArea() { areas().close(areas().currentNumber()); }

bool used() { return currentArea() != nullptr; }

// Trailing blanks are cut from the path first, since names held in fixed-width text arrive padded;
// a path of blanks alone becomes empty.
bool use(OpenOptions o, bool newArea) {
    while (!o.path.empty() && o.path.back() == ' ') o.path.pop_back();
    AreaRegistry& r = areas();
    // The move to a free area comes before the open, and nothing here moves back when open()
    // returns false.
    if (newArea) r.selectFree();
    return r.open(0, o);
}

// Only the file name must have the right type. Each other option of the wrong type, or left out,
// falls back to a default instead of raising an error.
Value use(bool newArea, const Value& driver, const Value& file, const Value& alias, const Value& shared,
          const Value& readOnly) {
    if (!file.isString())
        return argumentError("DBUSEAREA", {Value::logical(newArea), driver, file, alias, shared, readOnly});
    OpenOptions o;
    o.path = file.str();
    if (alias.isString()) o.alias = alias.str();
    // Without a logical value the mode follows the exclusive setting as it stands at this call:
    // exclusive on means the table is opened unshared.
    o.shared = shared.isLogical() ? shared.asLogical() : !runtime().settings.exclusive;
    o.readOnly = readOnly.isLogical() && readOnly.asLogical();
    return Value::logical(use(std::move(o), newArea));
}

// Returns the path after the extension and folder rules are applied, so the caller knows which
// file was made.
std::string create(std::string_view file, const Value& structure) {
    std::string appPath = newFilePath(withTableExtension(std::string(file)));
    createTable(appPath, structure);
    return appPath;
}

// Both types are tested before the C++ overload runs, because file.str() needs a string.
Value create(const Value& file, const Value& structure, const Value& driver) {
    if (!file.isString() || !structure.isArray()) return argumentError("DBCREATE", {file, structure, driver});
    create(file.str(), structure);
    return Value::logical(true);
}

RecNo recNo() {
    WorkArea* wa = currentArea();
    return wa ? wa->recNo() : 0;
}

RecNo recCount() {
    WorkArea* wa = currentArea();
    return wa ? wa->recCount() : 0;
}

// With no table both bof() and eof() are true, so a loop that runs until eof() ends at once
// instead of spinning.
bool bof() {
    WorkArea* wa = currentArea();
    return !wa || wa->bof();
}

bool eof() {
    WorkArea* wa = currentArea();
    return !wa || wa->eof();
}

bool found() {
    WorkArea* wa = currentArea();
    return wa && wa->found();
}

bool deleted() {
    WorkArea* wa = currentArea();
    return wa && wa->deleted();
}

// The moves go through requireArea() with their operation's name, unlike the queries above, which
// answer 0, true or false when there is no table.
void goTo(RecNo n) { requireArea("DBGOTO").goTo(n); }
void goTop() { requireArea("DBGOTOP").goTop(); }
void goBottom() { requireArea("DBGOBOTTOM").goBottom(); }
void skip(int64_t n) { requireArea("DBSKIP").skip(n); }

int fieldCount() {
    WorkArea* wa = currentArea();
    return wa ? wa->fieldCount() : 0;
}

int fieldPos(std::string_view name) {
    WorkArea* wa = currentArea();
    return wa ? wa->fieldPos(name) : 0;
}

Value fieldGet(int64_t pos) { return fieldAt(pos) ? currentArea()->getField(static_cast<int>(pos)) : Value(); }

// Returns the value as it was passed, not as read back from the field; an out-of-range position
// writes nothing and gives an empty value.
Value fieldPut(int64_t pos, const Value& v) {
    if (!fieldAt(pos)) return Value();
    currentArea()->putField(static_cast<int>(pos), v);
    return v;
}

std::string fieldName(int64_t pos) {
    const FieldDesc* fd = fieldAt(pos);
    return fd ? fd->name : std::string();
}

std::string fieldType(int64_t pos) {
    const FieldDesc* fd = fieldAt(pos);
    return fd ? std::string(1, fd->type) : std::string();
}

int64_t fieldLen(int64_t pos) {
    const FieldDesc* fd = fieldAt(pos);
    return fd ? fd->len : 0;
}

int64_t fieldDec(int64_t pos) {
    const FieldDesc* fd = fieldAt(pos);
    return fd ? fd->dec : 0;
}

// One row per field in table order: name, type, width, decimals, as in {"PRICE", "N", 10, 2}. With
// no table the array is empty.
Value structure() {
    std::vector<Value> rows;
    if (WorkArea* wa = currentArea())
        for (const FieldDesc& fd : wa->fields())
            rows.push_back(Value::array({Value::string(fd.name), Value::string(std::string(1, fd.type)),
                                         Value::integer(fd.len), Value::integer(fd.dec)}));
    return Value::array(std::move(rows));
}

void commit() {
    if (WorkArea* wa = currentArea()) wa->commit();
}

void append(bool releaseLocks) { requireArea("DBAPPEND").append(releaseLocks); }
// Deleting and recalling are the same call with opposite flags: they set or clear the current
// record's mark, and pack() is a separate step.
void deleteRecord() { requireArea("DBDELETE").putDeleted(true); }
void recall() { requireArea("DBRECALL").putDeleted(false); }
void pack() { requireArea("DBPACK").pack(); }

bool lockRecord(RecNo n) {
    WorkArea* wa = currentArea();
    return wa && wa->lockRecord(n, false);
}

bool lockRecord() {
    WorkArea* wa = currentArea();
    return wa && wa->lockRecord(wa->recNo(), false);
}

// A held file lock is given up before the record lock is requested; in the other order unlockAll()
// would drop the new lock as well. The true passed to lockRecord() is what sets this apart from
// the plain record locks above.
bool lockOnly() {
    WorkArea* wa = currentArea();
    if (!wa) return false;
    if (wa->fileLocked()) wa->unlockAll();
    return wa->lockRecord(wa->recNo(), true);
}

void unlockRecord(RecNo n) {
    if (WorkArea* wa = currentArea()) wa->unlockRecord(n);
}

void unlockAll() {
    if (WorkArea* wa = currentArea()) wa->unlockAll();
}

std::vector<RecNo> lockedRecords() {
    WorkArea* wa = currentArea();
    return wa ? wa->lockedRecords() : std::vector<RecNo>();
}

// A block is used as it is, with the text kept beside it. Without a block the text is compiled
// into one, and having neither is an argument error that leaves the present filter in place.
void setFilter(const Value& block, std::string_view text) {
    WorkArea& wa = requireArea("DBSETFILTER");
    Value condition = block;
    if (!condition.isBlock()) {
        if (text.empty()) {
            argumentError("DBSETFILTER", {block, Value::string(text)});
            return;
        }
        condition = compileBlock(text);
    }
    wa.setFilter(condition, std::string(text));
}

void setFilter(std::string_view text) { setFilter(Value(), text); }

void clearFilter() {
    if (WorkArea* wa = currentArea()) wa->clearFilter();
}

int orderFocus() {
    WorkArea* wa = currentArea();
    return wa ? OrderSet::of(*wa).focus() : 0;
}

int orderCount() {
    WorkArea* wa = currentArea();
    return wa ? OrderSet::of(*wa).count() : 0;
}

std::string orderName(int n) {
    Order* o = orderAt(n, "ORDNAME");
    return o ? o->def.name : std::string();
}

bool orderDescending(int n) {
    Order* o = orderAt(n, "ORDDESCEND");
    return o && o->descending();
}

// Works on the set, not on an Order, so it resolves 0 to the controlling order itself, as
// orderAt() does.
void setOrderDescending(bool descending, int n) {
    OrderSet& s = ordersOf("ORDDESCEND");
    s.setDescending(n == 0 ? s.focus() : n, descending);
}

std::string orderKey(int n) {
    Order* o = orderAt(n, "ORDKEY");
    return o ? o->def.keyExpr : std::string();
}

std::string orderFor(int n) {
    Order* o = orderAt(n, "ORDFOR");
    return o ? o->def.forExpr : std::string();
}

// Differs from orderKey() in two ways: no table gives an empty string without going through
// requireArea(), and negative numbers mean the controlling order just as 0 does.
std::string indexKey(int n) {
    WorkArea* wa = currentArea();
    if (!wa) return std::string();
    OrderSet& s = OrderSet::of(*wa);
    Order* o = s.order(n > 0 ? n : s.focus());
    return o ? o->def.keyExpr : std::string();
}

// Returns the name of the order that was in control before the call, or an empty string if there
// was none.
std::string setOrderFocus(const Value& order, const Value& bag) {
    WorkArea* wa = currentArea();
    if (!wa) return std::string();
    OrderSet& s = OrderSet::of(*wa);
    Order* was = s.order(s.focus());
    // The name is copied before setFocus() runs, because afterwards focus() would report the new
    // order.
    std::string previous = was ? was->def.name : std::string();
    if (order.isNumber()) {
        const auto n = static_cast<int>(order.asInt64());
        // With three orders 0 to 3 are accepted; 4 or -1 is ignored and the focus stays. An
        // unknown name is ignored in the same way.
        if (n >= 0 && n <= s.count()) s.setFocus(n);
    } else if (order.isString() && !order.str().empty()) {
        if (int n = s.find(order.str(), bag.isString() ? bag.str() : std::string())) s.setFocus(n);
    }
    return previous;
}

// At end of file there is no record to take a key from, so the answer is an empty value.
Value orderKeyValue() {
    WorkArea* wa = currentArea();
    if (!wa || wa->eof()) return Value();
    return OrderSet::of(*wa).currentKey();
}

int64_t orderKeyNo() {
    WorkArea* wa = currentArea();
    if (!wa) return 0;
    OrderSet& s = OrderSet::of(*wa);
    return static_cast<int64_t>(s.keyNo(s.focus(), true, true));
}

int64_t orderKeyCount() {
    WorkArea* wa = currentArea();
    if (!wa) return 0;
    OrderSet& s = OrderSet::of(*wa);
    return static_cast<int64_t>(s.keyCount(s.focus(), true, true));
}

int64_t orderKeyCount(KeyFilter which) {
    WorkArea* wa = currentArea();
    if (!wa) return 0;
    OrderSet& s = OrderSet::of(*wa);
    // The first flag is on for everything but None, the second only for FilterAndScopes;
    // orderKeyCount() without an argument and orderKeyNo() pass both as true.
    return static_cast<int64_t>(s.keyCount(s.focus(), which != KeyFilter::None, which == KeyFilter::FilterAndScopes));
}

// Negative numbers become 0 before the cast; otherwise -1 would turn into the largest unsigned
// 64-bit number.
bool orderKeyGoTo(int64_t n) { return ordersOf("ORDKEYGOTO").goKeyNo(static_cast<uint64_t>(std::max<int64_t>(0, n))); }

// Reads the soft-seek setting at each call, so a change to it takes effect from the next seek.
bool seek(const Value& key) { return seek(key, runtime().settings.softSeek); }
bool seek(const Value& key, bool softSeek, bool findLast) { return ordersOf("DBSEEK").seekKey(key, softSeek, findLast); }

bool wildSeek(std::string_view pattern) { return ordersOf("ORDWILDSEEK").wildSeek(std::string(pattern), false, false); }

}  // namespace rt::tables::current
