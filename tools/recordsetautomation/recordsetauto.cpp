// The in-process automation object "Nomina.Recordset": a recordset over one table of a SQLite
// file, with the members the extended browse calls, by name (IDispatch), over the same rows
// the query classes use (source/data/sqltable.h):
//
//   Open(cFile, cTable, cWhere, cSort)      true when read; LastError says why not
//   RecordCount, AbsolutePosition (1.., -2 before the first, -3 after the last; put),
//   Bookmark (the position; put), BOF, EOF, MoveFirst, MoveLast, MoveNext, MovePrevious, Move(n)
//   Fields -> Count, Item(n from 0 | name) -> Name, Type, DefinedSize, Precision,
//   NumericScale, Value (put: written by Update)
//   Sort (put: the rows read again in that order), Find(cCriteria, nSkip): "FIELD op value"
//   with op LIKE ("*"), =, >=, >; a text between quotes (quotes doubled), a date between "#",
//   a number; compared by the database with the value bound; at EOF when not found
//   LockType (3; put), Update, UpdateBatch, Close
// Registration is per user, as for the PDF printer's object (tools/pdfautomation).
#include <windows.h>
#include <oaidl.h>
#include <olectl.h>

#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "source/data/sqltable.h"
#include "tools/comserver/classfactory.h"
#include "tools/comserver/classkeys.h"

namespace {

using data::sql::Cell;
using data::sql::Table;

// {3B8D2F61-7C4E-4A19-B5D2-9E0F6A1C7D83}
constexpr CLSID kClsid = {0x3b8d2f61, 0x7c4e, 0x4a19, {0xb5, 0xd2, 0x9e, 0x0f, 0x6a, 0x1c, 0x7d, 0x83}};
// The text id must stay equal to kClsid: registration uses this table, while DllGetClassObject
// answers for the binary form.
constexpr comserver::ClassKeys kClasses[] = {
    {L"{3B8D2F61-7C4E-4A19-B5D2-9E0F6A1C7D83}", L"Nomina.Recordset", L"Recordset del sistema de nómina", false},
};

// Set by DllMain when the library is loaded and handed to the registration.
HMODULE module = nullptr;
// Counted by Dispatch's constructor and destructor, so field collections and fields hold the
// library loaded just as recordsets do.
LONG liveObjects = 0;
LONG locks = 0;

// These values are only reported to the program; inside, Rows::pos uses 0 and count + 1 for the
// same two places.
constexpr LONG kBeforeFirst = -2, kAfterLast = -3;

// Passing -1 makes the measured length include the terminator: L"AB" measures 3 and gives a string
// of 2. A null pointer or a failed conversion gives an empty string, and the text ends at its
// first zero.
std::string narrow(const wchar_t* w, UINT cp = CP_ACP) {
    if (!w) return {};
    const int n = WideCharToMultiByte(cp, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(cp, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// Returns a new BSTR that the caller owns. An empty string gives a BSTR of length 0; null comes
// back only when the allocation fails.
BSTR wide(const std::string& s, UINT cp = CP_ACP) {
    const int n = MultiByteToWideChar(cp, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (b && n > 0) MultiByteToWideChar(cp, 0, s.c_str(), static_cast<int>(s.size()), b, n);
    return b;
}

// The argument at `i` counted from the first (DISPPARAMS hold them last first).
const VARIANT* argAt(const DISPPARAMS* p, UINT i) {
    if (!p || i >= p->cArgs) return nullptr;
    // Of three arguments the first, i = 0, is rgvarg[2]. An index past the last gives null, which
    // is how the callers recognise an omitted argument.
    const VARIANT* v = &p->rgvarg[p->cArgs - 1 - i];
    while (v && V_VT(v) == (VT_VARIANT | VT_BYREF)) v = V_VARIANTREF(v);
    return v;
}

// `out` keeps its old value when the argument is missing or has no text form, so a caller that
// wants a blank default must clear it beforehand.
bool argText(const DISPPARAMS* p, UINT i, std::string& out) {
    const VARIANT* v = argAt(p, i);
    if (!v) return false;
    VARIANT t;
    VariantInit(&t);
    if (FAILED(VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_BSTR))) return false;
    out = narrow(V_BSTR(&t));
    VariantClear(&t);
    return true;
}

// The fallback serves both a missing argument and one that is not a number. The converted VT_I4
// owns no memory, so there is nothing to clear.
LONG argLong(const DISPPARAMS* p, UINT i, LONG fallback) {
    const VARIANT* v = argAt(p, i);
    if (!v) return fallback;
    VARIANT t;
    VariantInit(&t);
    if (FAILED(VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_I4))) return fallback;
    return V_I4(&t);
}

// A cell as a VARIANT, by its field's type.
void toVariant(const Cell& c, const data::sql::Field& f, VARIANT* out) {
    // The result starts as VT_EMPTY, and a return below that sets nothing leaves it so.
    VariantInit(out);
    switch (c.kind) {
    case Cell::Int:
        V_VT(out) = VT_I8;
        V_I8(out) = c.i;
        return;
    case Cell::Real:
        V_VT(out) = VT_R8;
        V_R8(out) = c.d;
        return;
    case Cell::Bool:
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = c.i ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    case Cell::Date: {
        SYSTEMTIME st{};
        int y = 0, m = 0, d = 0;
        double when = 0;
        // The cell holds its date as text, such as "2024-03-15", and must yield three numbers. A
        // text that does not, or a date the system refuses, reads as VT_EMPTY.
        if (std::swscanf(std::wstring(c.s.begin(), c.s.end()).c_str(), L"%d-%d-%d", &y, &m, &d) == 3) {
            st.wYear = static_cast<WORD>(y);
            st.wMonth = static_cast<WORD>(m);
            st.wDay = static_cast<WORD>(d);
            if (SystemTimeToVariantTime(&st, &when)) {
                V_VT(out) = VT_DATE;
                V_DATE(out) = when;
                return;
            }
        }
        return;
    }
    case Cell::Text:
        V_VT(out) = VT_BSTR;
        V_BSTR(out) = wide(c.s);
        return;
    default:
        // A cell of no kind listed above reads as an empty text in C and M fields and as VT_EMPTY
        // in the others, so text fields still give the program a string.
        if (f.type == 'C' || f.type == 'M') {
            V_VT(out) = VT_BSTR;
            V_BSTR(out) = SysAllocString(L"");
        }
        return;
    }
}

// Chooses the cell's kind by the VARIANT's own type, not by the field's. A null pointer, VT_EMPTY,
// VT_NULL or a failed conversion returns the cell as it was built.
Cell fromVariant(const VARIANT* v) {
    Cell c;
    if (!v) return c;
    switch (V_VT(v)) {
    case VT_BOOL:
        c.kind = Cell::Bool;
        c.i = V_BOOL(v) ? 1 : 0;
        return c;
    case VT_DATE: {
        SYSTEMTIME st{};
        if (VariantTimeToSystemTime(V_DATE(v), &st)) {
            char buf[16];
            // This is the form toVariant parses. Ten characters and the terminator fit the buffer,
            // and the time of day is dropped.
            wsprintfA(buf, "%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
            c.kind = Cell::Date;
            c.s = buf;
        }
        return c;
    }
    // These types stay Real even for a whole value: a VT_R8 of 5 is stored as 5.0, not as an Int.
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL: {
        VARIANT t;
        VariantInit(&t);
        if (SUCCEEDED(VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_R8))) {
            c.kind = Cell::Real;
            c.d = V_R8(&t);
        }
        return c;
    }
    case VT_BSTR:
        c.kind = Cell::Text;
        c.s = narrow(V_BSTR(v));
        return c;
    case VT_EMPTY:
    case VT_NULL: return c;
    default: {
        VARIANT t;
        VariantInit(&t);
        // The remaining types, chiefly the integer widths, are widened to 64 bits.
        if (SUCCEEDED(VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_I8))) {
            c.kind = Cell::Int;
            c.i = V_I8(&t);
        }
        return c;
    }
    }
}

// IUnknown and IDispatch by a table of member names; Invoke goes to `call`.
class Dispatch : public IDispatch {
public:
    struct Member {
        const wchar_t* name;
        DISPID id;
    };
    // Only the pointer to the member table is kept, so the table must outlive the object; the
    // derived classes pass static ones.
    explicit Dispatch(const Member* members, size_t count) : members_(members), count_(count) {
        InterlockedIncrement(&liveObjects);
    }
    // Virtual because Release deletes through this base, and the derived classes hold a share of
    // the Rows to give up.
    virtual ~Dispatch() { InterlockedDecrement(&liveObjects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            // The pointer handed out carries its own reference, which the receiver must release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ no longer exists once the object has deleted
        // itself.
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            // Only the first name is a member, matched without regard to case. Further names would
            // be those of arguments, which have no ids here, so asking for them returns
            // DISP_E_UNKNOWNNAME even when the first was found.
            for (size_t m = 0; i == 0 && m < count_; ++m)
                if (lstrcmpiW(names[i], members_[m].name) == 0) ids[i] = members_[m].id;
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // Stands in when the caller wants no result, so `call` can write without testing for null.
        // Clearing it afterwards releases any string or object that was put there.
        VARIANT spare;
        VariantInit(&spare);
        // Both kinds of property put arrive as `put`; a method call and a property read are not
        // told apart.
        const HRESULT hr = call(id, (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0, params,
                                result ? result : &spare);
        VariantClear(&spare);
        return hr;
    }

protected:
    // `result` is never null here. A member that produces no value leaves it untouched, and one
    // that does overwrites it without releasing what it held.
    virtual HRESULT call(DISPID id, bool put, DISPPARAMS* params, VARIANT* result) = 0;
    static void setLong(VARIANT* r, LONG n) {
        V_VT(r) = VT_I4;
        V_I4(r) = n;
    }
    static void setBool(VARIANT* r, bool b) {
        V_VT(r) = VT_BOOL;
        V_BOOL(r) = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // Takes over the caller's reference without adding one: a new Dispatch already starts with the
    // one that goes to the program.
    static void setObject(VARIANT* r, IDispatch* d) {
        V_VT(r) = VT_DISPATCH;
        V_DISPATCH(r) = d;
    }

private:
    const Member* members_;
    size_t count_;
    // The count starts at 1 for whoever made the object.
    LONG refs_ = 1;
};

// The recordset's state, shared by it, its field collections and fields.
struct Rows {
    // Null before a successful Open, after a failed load and after Close. The count is then 0, and
    // both bof() and eof() are true.
    std::unique_ptr<Table> table;
    // The first four are kept after loading so that a new Sort can run the same query again;
    // `error` is what LastError returns.
    std::string file, name, where, sort, error;
    LONG pos = 0;   // 1..n; 0 before the first; n + 1 after the last
    // Only stored for the program to put and read back; saving does not consult it.
    LONG lockType = 3;

    LONG count() const { return table ? static_cast<LONG>(table->rows()) : 0; }
    bool bof() const { return count() == 0 || pos < 1; }
    bool eof() const { return count() == 0 || pos > count(); }
    // Holds the position within 0..count + 1: with 5 rows, 9 becomes 6 and -4 becomes 0.
    void moveTo(LONG to) { pos = to < 1 ? 0 : (to > count() ? count() + 1 : to); }
    bool load() {
        error.clear();
        table = Table::open(file, name, where, sort, error);
        // Must follow the assignment, because the limits come from the new table. Without rows the
        // position becomes 1, which is count + 1, the place after the last.
        moveTo(1);
        return table != nullptr;
    }
};

// One numbering serves the three classes: the recordset from 1, the collection from 100, a field
// from 200. kValue is DISPID_VALUE, the default member, so a field used without naming a member
// means its Value.
enum : DISPID {
    kOpen = 1, kRecordCount, kAbsolutePosition, kBookmark, kBof, kEof, kMoveFirst, kMoveLast, kMoveNext,
    kMovePrevious, kMove, kFields, kSort, kFind, kLockType, kUpdate, kUpdateBatch, kClose, kLastError,
    kCount = 100, kItem,
    kName = 200, kType, kDefinedSize, kPrecision, kNumericScale, kValue = DISPID_VALUE,
};

// Keeps a column number and the shared Rows, not a row. One Field object therefore follows the
// recordset as it moves, and goes on working after the rows are read again.
class Field final : public Dispatch {
public:
    Field(std::shared_ptr<Rows> rows, size_t index) : Dispatch(kMembers, std::size(kMembers)), rows_(std::move(rows)), index_(index) {}

private:
    static constexpr Member kMembers[] = {{L"Name", kName},     {L"Type", kType},
                                          {L"DefinedSize", kDefinedSize}, {L"Precision", kPrecision},
                                          {L"NumericScale", kNumericScale}, {L"Value", kValue}};
    HRESULT call(DISPID id, bool put, DISPPARAMS* params, VARIANT* r) override {
        // The column is checked on each call, since the recordset may have been closed or opened
        // on a table with fewer fields since this object was made.
        if (!rows_->table || index_ >= rows_->table->fields().size()) return DISP_E_MEMBERNOTFOUND;
        const data::sql::Field& f = rows_->table->fields()[index_];
        switch (id) {
        case kName: V_VT(r) = VT_BSTR; V_BSTR(r) = wide(f.name); return S_OK;
        // Only N looks at the decimals: with 2 it gives 131, with 0 it gives 3. A letter other
        // than N, D, L and M gives 200.
        case kType: setLong(r, f.type == 'N' ? (f.dec ? 131 : 3) : f.type == 'D' ? 7 : f.type == 'L' ? 11 : f.type == 'M' ? 201 : 200); return S_OK;
        case kDefinedSize:
        case kPrecision: setLong(r, f.type == 'M' ? 0 : f.len); return S_OK;
        case kNumericScale: setLong(r, f.dec); return S_OK;
        case kValue:
            // Off the rows a read leaves the result untouched and a put is ignored, both without
            // an error.
            if (rows_->bof() || rows_->eof()) return S_OK;
            if (put) {
                // pos counts from 1 and the table's rows from 0, so at pos 3 the cell is in row 2.
                rows_->table->setCell(static_cast<size_t>(rows_->pos - 1), index_, fromVariant(argAt(params, 0)));
                return S_OK;
            }
            toVariant(rows_->table->cell(static_cast<size_t>(rows_->pos - 1), index_), f, r);
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }
    std::shared_ptr<Rows> rows_;
    size_t index_;
};

// Item makes a new Field on each request. The collection and its fields share the Rows, so they
// remain usable after the program lets go of the recordset.
class Fields final : public Dispatch {
public:
    explicit Fields(std::shared_ptr<Rows> rows) : Dispatch(kMembers, std::size(kMembers)), rows_(std::move(rows)) {}

private:
    static constexpr Member kMembers[] = {{L"Count", kCount}, {L"Item", kItem}};
    HRESULT call(DISPID id, bool, DISPPARAMS* params, VARIANT* r) override {
        const size_t n = rows_->table ? rows_->table->fields().size() : 0;
        if (id == kCount) {
            setLong(r, static_cast<LONG>(n));
            return S_OK;
        }
        // Item is also the default member, so a call on the collection itself with an index or a
        // name lands here.
        if (id != kItem && id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
        const VARIANT* which = argAt(params, 0);
        if (!which) return DISP_E_BADPARAMCOUNT;
        LONG index = -1;
        // A text is always taken as a name, even "0"; other types are converted to a number from
        // 0. A value that cannot be converted becomes -1 and is refused below.
        if (V_VT(which) == VT_BSTR) index = rows_->table ? rows_->table->fieldIndex(narrow(V_BSTR(which))) : -1;
        else index = argLong(params, 0, -1);
        if (index < 0 || static_cast<size_t>(index) >= n) return DISP_E_BADINDEX;
        auto* f = new (std::nothrow) Field(rows_, static_cast<size_t>(index));
        if (!f) return E_OUTOFMEMORY;
        setObject(r, f);
        return S_OK;
    }
    std::shared_ptr<Rows> rows_;
};

// "FIELD op value" read back into its parts.
bool parseCriteria(const std::string& s, std::string& field, std::string& op, Cell& value) {
    // Only the first two spaces separate, so the value may hold spaces: NAME LIKE 'ANA MA*' gives
    // NAME, LIKE and the whole quoted text.
    const size_t i = s.find(' ');
    if (i == std::string::npos) return false;
    const size_t j = s.find(' ', i + 1);
    if (j == std::string::npos) return false;
    field = s.substr(0, i);
    op = s.substr(i + 1, j - i - 1);
    // Lets the program write the operator in either case; whether it is a known one is not checked
    // here.
    CharUpperBuffA(op.data(), static_cast<DWORD>(op.size()));
    const std::string v = s.substr(j + 1);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        value.kind = Cell::Text;
        for (size_t k = 1; k + 1 < v.size(); ++k) {
            value.s += v[k];
            // Of two quotes in a row the first is kept and the second skipped: 'O''HIGGINS' gives
            // O'HIGGINS. The bound on k keeps the closing quote from being taken as half of a
            // pair.
            if (v[k] == '\'' && k + 2 < v.size() && v[k + 1] == '\'') ++k;
        }
    } else if (v.size() >= 2 && v.front() == '#' && v.back() == '#') {
        value.kind = Cell::Date;
        // The text between the marks is passed on as written, without checking that it is a date.
        value.s = v.substr(1, v.size() - 2);
    } else if (v.find('.') != std::string::npos) {
        // Without quotes or marks, a point decides the kind: 12.5 is Real and 12 is Int. A text
        // that does not start with a number reads as 0.
        value.kind = Cell::Real;
        value.d = std::strtod(v.c_str(), nullptr);
    } else {
        value.kind = Cell::Int;
        value.i = std::strtoll(v.c_str(), nullptr, 10);
    }
    return true;
}

// Owns no rows directly: its state is in a Rows that it shares with each Fields object it gives
// out, so a move or reload here is seen by fields already handed out.
class Recordset final : public Dispatch {
public:
    Recordset() : Dispatch(kMembers, std::size(kMembers)), rows_(std::make_shared<Rows>()) {}

private:
    static constexpr Member kMembers[] = {
        {L"Open", kOpen},         {L"RecordCount", kRecordCount}, {L"AbsolutePosition", kAbsolutePosition},
        {L"Bookmark", kBookmark}, {L"BOF", kBof},                 {L"EOF", kEof},
        {L"MoveFirst", kMoveFirst}, {L"MoveLast", kMoveLast},     {L"MoveNext", kMoveNext},
        {L"MovePrevious", kMovePrevious}, {L"Move", kMove},       {L"Fields", kFields},
        {L"Sort", kSort},         {L"Find", kFind},               {L"LockType", kLockType},
        {L"Update", kUpdate},     {L"UpdateBatch", kUpdateBatch}, {L"Close", kClose},
        {L"LastError", kLastError},
    };
    HRESULT call(DISPID id, bool put, DISPPARAMS* params, VARIANT* r) override {
        Rows& rows = *rows_;
        switch (id) {
        case kOpen:
            argText(params, 0, rows.file);
            argText(params, 1, rows.name);
            // Cleared first because argText leaves its target alone when an argument is missing;
            // an omitted condition or order must not carry over from an earlier Open. An omitted
            // file or table name does keep its earlier value.
            rows.where.clear();
            rows.sort.clear();
            argText(params, 2, rows.where);
            argText(params, 3, rows.sort);
            // A failed open is a false result, not a COM error; the reason goes to LastError.
            setBool(r, rows.load());
            return S_OK;
        case kRecordCount: setLong(r, rows.count()); return S_OK;
        case kAbsolutePosition:
        case kBookmark:
            if (put) {
                const LONG to = argLong(params, 0, 0);
                // A position outside 1..count is ignored and the current one stays, so putting
                // back a -2 or -3 read earlier moves nothing.
                if (to >= 1 && to <= rows.count()) rows.moveTo(to);
                return S_OK;
            }
            // The empty case is tested first because such a recordset is at both ends at once; it
            // reports -3.
            setLong(r, rows.count() == 0 ? kAfterLast : rows.bof() ? kBeforeFirst : rows.eof() ? kAfterLast : rows.pos);
            return S_OK;
        case kBof: setBool(r, rows.bof()); return S_OK;
        case kEof: setBool(r, rows.eof()); return S_OK;
        case kMoveFirst: rows.moveTo(1); return S_OK;
        case kMoveLast: rows.moveTo(rows.count()); return S_OK;
        // From the last of 5 rows this goes to 6, where EOF is true; a further MoveNext stays
        // there.
        case kMoveNext: rows.moveTo(rows.pos + 1); return S_OK;
        case kMovePrevious: rows.moveTo(rows.pos - 1); return S_OK;
        case kMove: rows.moveTo(rows.pos + argLong(params, 0, 0)); return S_OK;
        case kFields: {
            auto* f = new (std::nothrow) Fields(rows_);
            if (!f) return E_OUTOFMEMORY;
            setObject(r, f);
            return S_OK;
        }
        case kSort:
            if (put) {
                rows.sort.clear();
                argText(params, 0, rows.sort);
                // Before Open there is nothing to read again, so the order is only stored. A
                // reload goes back to the first row; if it fails, the put still returns S_OK, the
                // recordset is left without a table and LastError has the reason.
                if (rows.table) rows.load();
                return S_OK;
            }
            V_VT(r) = VT_BSTR;
            V_BSTR(r) = wide(rows.sort);
            return S_OK;
        case kFind: {
            std::string text, field, op;
            Cell value;
            // A closed recordset, a missing argument and criteria without two spaces all give the
            // same error, and the position stays.
            if (!rows.table || !argText(params, 0, text) || !parseCriteria(text, field, op, value)) return DISP_E_TYPEMISMATCH;
            // The search begins nSkip rows from the current one, and at the current row itself
            // when nSkip is 0. At pos 3 with a skip of 1, `from` is 4 and the table is given row
            // 3; a start before the first row is raised to 1.
            const LONG from = rows.pos + argLong(params, 1, 0) < 1 ? 1 : rows.pos + argLong(params, 1, 0);
            const auto found = rows.table->find(field, op, value, static_cast<size_t>(from - 1));
            // The table answers with a row counted from 0, hence the + 1; without an answer the
            // position goes past the last row, so EOF tells the program.
            rows.moveTo(found ? static_cast<LONG>(*found) + 1 : rows.count() + 1);
            return S_OK;
        }
        case kLockType:
            // A value that is not a number keeps the present setting.
            if (put) rows.lockType = argLong(params, 0, rows.lockType);
            else setLong(r, rows.lockType);
            return S_OK;
        case kUpdate:
            // Saves the current row only. Off the rows nothing is written and the result is left
            // untouched.
            if (rows.table && !rows.bof() && !rows.eof()) setBool(r, rows.table->save(static_cast<size_t>(rows.pos - 1), rows.error));
            return S_OK;
        case kUpdateBatch: {
            bool ok = true;
            for (size_t i = 0; rows.table && i < rows.table->rows(); ++i)
                if (rows.table->changed(i)) ok = rows.table->save(i, rows.error) && ok;
            setBool(r, ok);
            return S_OK;
        }
        case kClose:
            // Only the table and position go; the file, name, condition and order stay stored.
            // Field objects still held by the program then answer DISP_E_MEMBERNOTFOUND.
            rows.table.reset();
            rows.pos = 0;
            return S_OK;
        case kLastError:
            V_VT(r) = VT_BSTR;
            V_BSTR(r) = wide(rows.error);
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }
    std::shared_ptr<Rows> rows_;
};

// The factory receives the object's first reference, or null when it cannot be allocated.
IUnknown* newRecordset() { return static_cast<IDispatch*>(new (std::nothrow) Recordset); }
comserver::ClassFactory factory(newRecordset, locks);

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        // Nothing here is kept per thread, so the notices of threads starting and ending are
        // turned off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return comserver::classObject(clsid, iid, out, {{kClsid, factory}});
}

// Unloading while an object or lock remains would take away the code behind interfaces the program
// still holds.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 && locks == 0 ? S_OK : S_FALSE; }
// Relies on `module`, which DllMain has set by the time an export can be called.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return comserver::registerServer(module, kClasses); }
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return comserver::unregisterServer(kClasses); }
