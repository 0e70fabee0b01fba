// Data of a class written in C++, reached from C++ by slot number instead of by name.
//
// Such a class declares its instance data once, in a list macro of X(name, kind) entries, the
// kind one of the rt::data constants below (its declared type and default). RT_DATA_LIST turns
// the list into an enum of the data (E::name) and a description that ClassBuilder::dataList
// declares in registration order; build() then confirms that every entry sits at the slot its
// enum gives, so the numbers are fixed and checked when the class is registered. A class lays
// out its first parent's data first (classbuilder.cpp), so a slot keeps its number in every
// subclass reached through first parents, the classes of scripts included. An object whose
// class laid the data elsewhere (a second parent, or a script class that only shares the name)
// is served by name, as a send would be; an object without the data at all raises the error a
// send of that data would raise (BASE/1004 read, BASE/1005 write), naming the class and the data.
//
//   #define TPOINT_DATA(X) X(nRow, zero) X(cLabel, any)
//   RT_DATA_LIST(PointData, "TPoint", 0, TPOINT_DATA)    // a subclass starts at rt::dataEnd<PointData>
//   rt::ClassBuilder("TPoint").dataList<PointData>().build();
//   rt::readData(obj, PointData::nRow);
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>

#include "runtime/classes.h"
#include "runtime/value.h"

namespace rt {

// A default that can stand in a constant list.
struct DataInit {
    enum Kind { Nil, True, False, Number } kind = Nil;
    int64_t number = 0;
    Value value() const;
};
inline constexpr DataInit kNil{}, kTrue{DataInit::True}, kFalse{DataInit::False}, kZero{DataInit::Number, 0};

// A declared type ("Logical" and "Numeric" refuse other values) and a default.
struct DataKind {
    std::string_view typeName;
    DataInit init;
};
namespace data {
inline constexpr DataKind any{"", kNil}, logical{"Logical", kNil}, logicalTrue{"Logical", kTrue},
    logicalFalse{"Logical", kFalse}, numeric{"Numeric", kNil}, zero{"Numeric", kZero}, character{"Character", kNil},
    array{"Array", kNil};
}  // namespace data

struct DataEntry {
    std::string_view name;
    DataKind kind;
};

// An enum made by RT_DATA_LIST (the overloads that take one leave names to the by-name calls).
template <class E>
concept DataEnum = std::is_enum_v<E>;

// The enum's description, found through the function RT_DATA_LIST defines beside the enum.
template <class E>
using DataListOf = decltype(dataListOf(E{}));
// The first slot after the list: where a subclass's own list starts.
template <class E>
inline constexpr int dataEnd = DataListOf<E>::first + static_cast<int>(std::size(DataListOf<E>::entries));

template <DataEnum E>
constexpr int slotOf(E e) { return DataListOf<E>::first + static_cast<int>(e); }
template <DataEnum E>
constexpr std::string_view nameOf(E e) { return DataListOf<E>::entries[static_cast<size_t>(e)].name; }

// The object's cell for the data NAME expected at SLOT. nullptr for a value that is no object
// (a missing companion reads as nil); raises BASE/1004 (BASE/1005 when `forWrite`) naming the
// class and the data when the object's class does not declare it.
Value* dataCell(const Value& obj, int slot, std::string_view name, bool forWrite);

// The data's value: nil for a value that is no object; an object without the data raises
// BASE/1004 and answers what the error block substitutes.
Value readDataAt(const Value& obj, int slot, std::string_view name);

template <DataEnum E>
Value readData(const Value& obj, E e) {
    return readDataAt(obj, slotOf(e), nameOf(e));
}
template <DataEnum E>
void writeData(const Value& obj, E e, Value v) {
    if (Value* cell = dataCell(obj, slotOf(e), nameOf(e), true)) *cell = std::move(v);
}

// The slot of NAME in class C; std::logic_error naming the class and the data when C does not
// declare it.
int slotIn(const ClassDef* c, std::string_view name);

}  // namespace rt

#define RT_DATA_ENUM_(name, kind) name,
#define RT_DATA_ENTRY_(name, kind) ::rt::DataEntry{#name, ::rt::data::kind},

// enum class E with one enumerator per entry of LIST, in order, and its description: the class
// that declares the data and the slot of the first entry.
#define RT_DATA_LIST(E, CLASSNAME, FIRST, LIST)                                      \
    enum class E : int { LIST(RT_DATA_ENUM_) };                                      \
    struct E##List {                                                                 \
        static constexpr std::string_view className = CLASSNAME;                     \
        static constexpr int first = FIRST;                                          \
        static constexpr ::rt::DataEntry entries[] = {LIST(RT_DATA_ENTRY_)};         \
    };                                                                               \
    constexpr E##List dataListOf(E) { return {}; }
