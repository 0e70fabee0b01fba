// Moving rows between work areas by field name, with the values converted to the target's
// fields, and the text forms of rows (SDF and delimited files).
#pragma once

#include <string>
#include <vector>

#include "runtime/tables/workarea.h"

namespace rt::tables {

// Field pairs (source position, target position) of the fields both areas have by name,
// limited to `names` when it is not empty.
std::vector<std::pair<int, int>> commonFields(WorkArea& from, WorkArea& to, const std::vector<std::string>& names);
// Copies the paired fields of from's current record into to's current record, converting
// each value to the target field's type and width; values that cannot be converted stay blank.
void copyFields(WorkArea& from, WorkArea& to, const std::vector<std::pair<int, int>>& pairs);
// The value converted for field `fd`; nil when it cannot be.
Value convertFor(const FieldDesc& fd, const Value& v);
// Field names from an array argument (upper case, trimmed); empty for nil.
std::vector<std::string> namesFromArg(const Value& v);
// The structure array of an area limited to `names` (in their order), or all its fields.
Value structureOf(WorkArea& wa, const std::vector<std::string>& names);
// Opens a table in a fresh area for the commands' own use and returns its number; the
// caller's area stays current. Raises the open error when it cannot.
int openAside(const std::string& appPath, bool shared, bool readOnly);

// Closes an area a command opened for itself, whatever happens (0: none was opened).
struct AsideArea {
    int number;
    ~AsideArea() { if (number > 0) areas().close(number); }
    WorkArea* area() const { return number > 0 ? areas().area(number) : nullptr; }
};
// Creates a new table (a bare name goes to SET DEFAULT, ".dbf" when no extension) with the
// structure given and opens it exclusively aside: the target of COPY, SORT, TOTAL and JOIN.
int createAside(const std::string& appName, const Value& structure);

}  // namespace rt::tables
