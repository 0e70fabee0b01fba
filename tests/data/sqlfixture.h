// A small SQLite staff file for the query and recordset tests, made by the test itself, and
// browse classes with the extended browse's data and methods but no window.
#pragma once

#include <sqlite3.h>

#include <set>
#include <string>

#include "runtime/runtime.h"
#include "source/data/xbrw.h"

namespace datatest {

// STAFF(NAME VARCHAR(20), AGE INTEGER, PAY NUMERIC(9,2), BORN DATE, ACTIVE BOOLEAN, NOTES TEXT)
// with ANA 30, BEA 35, "O'BRIEN" 40, NUÑEZ 50, "O'BRIENS" 60 (names in code page 1252).
inline bool makeStaffDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
    const char* sql =
        "CREATE TABLE STAFF(NAME VARCHAR(20), AGE INTEGER, PAY NUMERIC(9,2), BORN DATE, ACTIVE BOOLEAN, NOTES TEXT);"
        "INSERT INTO STAFF VALUES('ANA', 30, 1200.5, '1994-03-01', 1, 'primera');"
        "INSERT INTO STAFF VALUES('BEA', 35, 1300, '1989-07-15', 0, '');"
        "INSERT INTO STAFF VALUES('O''BRIEN', 40, 1400.25, '1984-11-30', 1, 'nota');"
        "INSERT INTO STAFF VALUES('NU\xD1" "EZ', 50, 1500, '1974-01-02', 1, '');"
        "INSERT INTO STAFF VALUES('O''BRIENS', 60, 1600, '1964-05-05', 0, '');";
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A new browse of the window-free class NAME (registered on first use).
inline rt::Value modelBrowse(const std::string& name) {
    static std::set<std::string> made;
    if (made.insert(name).second) {
        rt::ClassBuilder b(name);
        data::xbrw::declareBrowse(b, true);
        b.build();
    }
    return rt::runtime().call(rt::upperName(name));
}

}  // namespace datatest
