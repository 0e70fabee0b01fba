// TDataBase: one work area as an object (tdatabase*.cpp). Its data, in declaration order, and
// what the files of the class share.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/dataslots.h"
#include "runtime/frame.h"
#include "runtime/runtime.h"
#include "runtime/tables/workarea.h"
#include "source/data/guarded.h"

namespace data {

// The documented data, then the object's own bookkeeping of its buffer: the record it was
// loaded from (nBufRec), the values as loaded (aLoaded) and whether that record was appended
// by this object and not saved yet (lAppended).
#define TDATABASE_DATA(X) \
    X(nArea, zero) X(lBuffer, any) X(lShared, any) X(aBuffer, any) X(bBoF, any) X(bEoF, any) X(bNetError, any) \
    X(cAlias, any) X(cFile, any) X(cDriver, any) X(lReadOnly, logicalFalse) X(lOemAnsi, any) \
    X(lTenChars, logicalFalse) X(aFldNames, any) X(aStruct, any) X(hFlds, any) X(Cargo, any) \
    X(nBufRec, zero) X(aLoaded, any) X(lAppended, logicalFalse)
RT_DATA_LIST(DataBaseData, "TDataBase", 0, TDATABASE_DATA)

using D = DataBaseData;
using rt::ArrayData;
using rt::Frame;
using rt::Value;

// A method and its TDATABASE_<NAME> function.
struct MethodEntry {
    const char* name;
    rt::NativeFn fn;
};
void addMethods(rt::ClassBuilder& b, std::span<const MethodEntry> methods);

// Entries of a structure row.
constexpr int kStructName = 1, kStructType = 2, kStructLen = 3, kStructDec = 4, kStructPicture = 7,
              kStructTag = 8, kStructBlock = 9, kStructWidth = 9;

inline Value get(const Value& self, D d) { return rt::readData(self, d); }
inline void set(const Value& self, D d, Value v) { rt::writeData(self, d, std::move(v)); }
inline bool isOn(const Value& self, D d) { return get(self, d).asLogical(); }
inline int areaOf(const Value& self) { return static_cast<int>(get(self, D::nArea).asInt64()); }

// Calls a function by name with the object's work area selected (the previous area selected
// again afterwards). With no area, the current one.
Value callInArea(const Value& self, std::string_view name, std::initializer_list<Value> args = {});
// Runs fn with the object's work area selected, as callInArea does; for the typed table calls.
template <class Fn>
auto inAreaOf(const Value& self, Fn&& fn) {
    const int n = areaOf(self);
    return n <= 0 ? fn() : rt::tables::inArea(n, fn);
}

// The picture of a number LEN wide with DEC decimals: nines, a point and the decimals' nines.
std::string numberPicture(int64_t len, int64_t dec);

// Columns: real fields first, then computed ones.
int columnCount(const Value& self);
int columnOf(const Value& self, std::string_view name);   // 1-based; 0 when unknown
Value structRow(const Value& self, int col);               // nil outside 1..columns
bool isComputed(const Value& self, int col);

// The buffer, loaded from the current record of the object's area.
void loadBuffer(const Value& self);
Value fieldGet(const Value& self, int col);
Value fieldPut(const Value& self, int col, const Value& v);
// The stop message "Record in use" titled "Please, retry"; false.
Value recordInUse();
// Runs bNetError(self) (or the stop message when there is none) and answers its result.
Value netError(const Value& self);

void registerDataBaseRecord(rt::ClassBuilder& b);    // tdatabase_record.cpp
void registerDataBaseColumns(rt::ClassBuilder& b);   // tdatabase_columns.cpp
void registerDataBaseBrowse(rt::ClassBuilder& b);    // tdatabase_browse.cpp
void registerWorkAreaTools();                        // dbtools.cpp

}  // namespace data
