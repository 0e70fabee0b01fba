// Fields by name and position, the structure, and creating tables.
#include <cctype>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/lib/paths.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"
#include "runtime/tables/tableerrors.h"
#include "runtime/tables/tablefile.h"
#include "runtime/tables/tablefuncs.h"
#include "runtime/tables/tablepath.h"

namespace rt::tables {

namespace {

// The 1-based field position of argument i in the current area; 0 when out of range.
int fieldArg(Frame& f, int i, WorkArea*& wa) {
    // Set before any check, so `wa` may be null when the result is 0. Callers test the position
    // first and touch `wa` only when it is nonzero.
    wa = currentArea();
    if (!wa || !f.arg(i).isNumber()) return 0;
    int64_t n = f.arg(i).asInt64();
    // The range is checked on the 64-bit number before narrowing, so a huge value can't wrap round
    // into a valid position.
    return (n >= 1 && n <= wa->fieldCount()) ? static_cast<int>(n) : 0;
}

Value fnFieldGet(Frame& f) {
    WorkArea* wa;
    int n = fieldArg(f, 1, wa);
    return n ? wa->getField(n) : Value();
}

// Answers the argument as passed, not the field read back. A position out of range writes nothing
// and gives an empty Value.
Value fnFieldPut(Frame& f) {
    WorkArea* wa;
    int n = fieldArg(f, 1, wa);
    if (!n) return Value();
    wa->putField(n, f.arg(2));
    return f.arg(2);
}

// An argument that isn't text gives 0, which `fieldArg` in turn refuses as a position.
Value fnFieldPos(Frame& f) {
    return Value::integer(f.arg(1).isString() ? current::fieldPos(f.arg(1).str()) : 0);
}

Value fnFieldName(Frame& f) {
    WorkArea* wa;
    int n = fieldArg(f, 1, wa);
    // Positions count from 1 and the vector from 0: position 1 reads element 0.
    return Value::string(n ? wa->fields()[static_cast<size_t>(n - 1)].name : std::string());
}

Value fnFieldType(Frame& f) {
    WorkArea* wa;
    int n = fieldArg(f, 1, wa);
    // The letter comes straight from the descriptor, so an integer field answers "I", not the "N"
    // of its values.
    return Value::string(n ? std::string(1, wa->fields()[static_cast<size_t>(n - 1)].type) : std::string());
}

Value fnFieldLen(Frame& f) {
    WorkArea* wa;
    int n = fieldArg(f, 1, wa);
    return Value::integer(n ? wa->fields()[static_cast<size_t>(n - 1)].len : 0);
}

Value fnFieldDec(Frame& f) {
    WorkArea* wa;
    int n = fieldArg(f, 1, wa);
    return Value::integer(n ? wa->fields()[static_cast<size_t>(n - 1)].dec : 0);
}

Value fnFCount(Frame&) { return Value::integer(current::fieldCount()); }

// DBSTRUCT(): {{name, type, width, decimals}, ...} of the current area; {} when none.
Value fnDbStruct(Frame&) { return current::structure(); }

// Takes the date from the header of the open table; without an area it answers day 0.
Value fnLUpdate(Frame&) {
    WorkArea* wa = currentArea();
    if (!wa) return Value::date(0);
    const DbfHeader& h = wa->table().header();
    return Value::date(julianFromYMD(h.year, h.month, h.day));
}

}  // namespace

// Only appends name, type, width and decimals to `h.fields`; offsets and the header and record
// lengths keep their defaults. After a bad row `h` still holds the rows before it, so a caller
// must drop it on false, as `createTable` does.
bool structureFromArray(const Value& aStruct, DbfHeader& h, std::string& why) {
    ArrayData* rows = aStruct.deref().arr();
    if (!rows || rows->size() == 0) {
        why = rt::uiText<u8"la estructura está vacía">;
        return false;
    }
    for (const Value& rowValue : rows->items) {
        ArrayData* row = rowValue.deref().arr();
        // The size test must come first, because the tests after it index items 0 to 2. A fourth
        // item is optional.
        if (!row || row->size() < 3 || !row->items[0].isString() || !row->items[1].isString() ||
            row->items[1].str().empty() || !row->items[2].isNumber()) {
            why = rt::uiText<u8"fila de estructura no válida">;
            return false;
        }
        FieldDesc fd;
        // Trailing blanks go, so "CITY  " becomes "CITY"; case and inner blanks stay as given.
        fd.name = row->items[0].str();
        while (!fd.name.empty() && fd.name.back() == ' ') fd.name.pop_back();
        // Only the first letter counts: "numeric" gives 'N'. The cast matters because `toupper` is
        // undefined for negative char values.
        fd.type = static_cast<char>(std::toupper(static_cast<unsigned char>(row->items[1].str()[0])));
        fd.len = static_cast<int>(row->items[2].asInt64());
        // A row without numeric decimals gets 0: {"QTY", "N", 8} is 8 wide with no decimals.
        fd.dec = row->size() >= 4 && row->items[3].isNumber() ? static_cast<int>(row->items[3].asInt64()) : 0;
        h.fields.push_back(std::move(fd));
    }
    return true;
}

// Creates a table; raises the create error (generic 20) naming the file on failure.
void createTable(const std::string& appPath, const Value& aStruct) {
    DbfHeader h;
    std::string why;
    // Stays -1 when the array is refused, so no file is attempted and the error below reports the
    // structure with `why`.
    int rc = -1;
    if (structureFromArray(aStruct, h, why)) rc = TableFile::create(paths::resolve(appPath), h, why);
    if (rc == 0) return;
    ErrorInfo e = tableError(eg::Create, sub::Create,
                             rc < 0 ? rt::uiText<u8"Estructura no válida ("> + why + ")" : rt::uiText<u8"Error de creación">, appPath);
    // Only a positive code comes from the system; a negative one marks a bad structure and is
    // reported as 0.
    e.osCode = rc > 0 ? rc : 0;
    e.operation = "DBCREATE";
    fail(e);
}

namespace {

// DBCREATE(cFile, aStruct, cDriver, lNew, cAlias): creates the table (and its memo file);
// with lNew given, opens it too (in a new area when .T.).
Value fnDbCreate(Frame& f) {
    if (!f.arg(1).isString() || !f.arg(2).isArray()) return lib::raiseArgError(f, 1001);
    std::string appPath = current::create(f.arg(1).str(), f.arg(2));
    // Any logical opens the table, .F. included; only a missing or non-logical argument stops
    // after creating it.
    if (f.arg(4).isLogical()) {
        OpenOptions o;
        o.path = appPath;
        if (f.arg(5).isString()) o.alias = f.arg(5).str();
        o.shared = !runtime().settings.exclusive;
        // Must precede the open, or the new table would go to the area selected until now.
        if (f.arg(4).asLogical()) areas().selectFree();
        return Value::logical(areas().open(0, o));
    }
    return Value::logical(true);
}

}  // namespace

void registerFieldFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"FIELDGET", fnFieldGet}, {"FIELDPUT", fnFieldPut}, {"FIELDPOS", fnFieldPos}, {"FIELDNAME", fnFieldName},
        {"FIELD", fnFieldName}, {"FIELDTYPE", fnFieldType}, {"FIELDLEN", fnFieldLen}, {"FIELDDEC", fnFieldDec},
        {"FCOUNT", fnFCount}, {"DBSTRUCT", fnDbStruct}, {"LUPDATE", fnLUpdate}, {"DBCREATE", fnDbCreate},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace rt::tables
