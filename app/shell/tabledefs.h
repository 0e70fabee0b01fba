// The structure of every table the application creates or reads: fields, index files and
// their tags, written once as data. The program folder's templates (<NAME>.INI), the
// structure table NMBASES.INI, the demo program folder and the tests are all made from it.
//
// Widths the application's screens and code state are kept as stated; where the width or the
// key was left to the installation, the choice is made here and the `note` of the table says
// so. DBF limits: a name of at most 10 characters, C 1..254, N 1..20 with fewer decimals than
// width - 1, D 8, L 1, M 10.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace app::tables {

struct Field {
    std::string name;   // upper case
    char type;          // 'C', 'N', 'D', 'L', 'M'
    int len;
    int dec = 0;
};

// One tag of a compound index file.
struct Tag {
    std::string bag;         // index file name, extension included ("NMCTTRX1.CDX")
    std::string name;        // tag name
    std::string key;         // key expression
    std::string forExpr;     // FOR condition, empty when none
    bool unique = false;

    Tag(std::string bagFile, std::string tagName, std::string keyExpr, std::string forCondition = {},
        bool isUnique = false)
        : bag(std::move(bagFile)), name(std::move(tagName)), key(std::move(keyExpr)),
          forExpr(std::move(forCondition)), unique(isUnique) {}
};

enum class Place {
    Program,    // the program folder
    Company,    // a company folder (G_CAMINO)
    ErrorLog,   // the folder "Error" under the current folder
    Outside     // another product's table, read only
};

struct TableDef {
    std::string file;        // file name as created ("NMCTATRA.DBF", "nmvNoved.tbl")
    std::string templ;       // its template in the program folder, empty when none
    Place place;
    bool optional;           // structure kept in NMBASES.INI and upgraded in place
    std::vector<Field> fields;
    std::vector<Tag> tags;
    std::string note;        // the installation's choices for this table
};

// Every table: the system tables first, then each module's list in the order attached (the
// program and the fixtures attach the payroll's, then the novelties').
const std::vector<TableDef>& allTables();
// By file name or template name, without regard to case; nullptr when unknown.
const TableDef* findTable(std::string_view fileOrTemplate);

// The shell's own list: program folder, per-company bookkeeping, error log.
std::vector<TableDef> systemTables();

// A module above the shell (the payroll, the novelties) attaches its list at start, so the
// shell lists every table without knowing the modules. Attaching a list again changes nothing.
using ModuleTables = std::vector<TableDef> (*)();
void attachModuleTables(ModuleTables list);

// The standard employee fields (the first NCAMPCTATRB of NMCTATRA, in order) and the extra
// fields every company starts with (the first NCAMPCTTRFIJOS rows of NMCAMTRA).
const std::vector<Field>& employeeStandardFields();
const std::vector<Field>& employeeFixedExtraFields();

// The structure array DBCREATE takes: {{name, type, length, decimals}, ...}.
rt::Value structureOf(const TableDef& t);

// DBF limits for a field: empty when it respects them, else what is wrong.
std::string fieldProblem(const Field& f);

}  // namespace app::tables
