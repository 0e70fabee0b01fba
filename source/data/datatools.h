// The table object TDataBase and the work-area tools, registered once with the run-time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace data {

// TDataBase, its TDATABASE_... functions, AGETWORKAREAS, CGETNEWALIAS, GETORDNAMES, DUPRECORD,
// AODATA, ORDERTAGINFO, the extended browse's TXBrwColumn and TXbrRow and XBRWSETDATASOURCE. A
// second call does nothing.
void registerDataTools();

// ORDERTAGINFO over the current work area: each row of aStruct (widened to nCol entries) whose
// field an order's key names gets that order's name in entry nCol.
void fillOrderTags(const rt::Value& aStruct, int nCol);

// CGETNEWALIAS: `base` in upper case when no area has that alias, else followed by the first
// free number 002..999; "" when all are taken.
std::string newAlias(std::string_view base);

// AODATA: an object's data names (messages with an "_" assignment, named as the class declares
// them), sorted exactly; none for what is no object.
std::vector<std::string> objectDataNames(const rt::Value& object);

}  // namespace data
