// The demo program folder: everything a fresh installation holds (templates, structure table,
// menu, company register, the operators table (empty unless asked), the terminal INI) and one or more demo
// companies created the way the program creates them (ININOM, then CREA_FIC for the optional
// tables, then every index bag), so that every table opens with its index files.
#pragma once

#include <string>
#include <vector>

namespace app::demo {

struct Options {
    int companies = 1;
    int employees = 0;    // demo employees per company
    bool operators = false;   // the demo operators (kDemoOperators); else no security
    bool operator==(const Options&) const = default;
};

// The program's menu table nmMenu.ini in the current folder, with its index: every screen
// called by its entry function.
bool writeProgramMenu(std::string& error);
// The demo's two operators, each with a row per demo company: one with every right, one
// denied the employee files ("&Trabajadores", right V01 position 1). ./run.sh prints both.
struct DemoOperator {
    const char* password;
    const char* name;
    int deniedPosition;   // the position of V01 set to "0" (0: none)
};
inline constexpr DemoOperator kDemoOperators[] = {{"KESTRUNE", "ADMINISTRADOR", 0}, {"CONSULTA", "OPERADOR DE CONSULTA", 1}};

// Writes the demo operators into SACLAVES.ORG of the current program folder.
bool writeOperators(int companies, std::string& error);

// The demo companies' folders under the program folder ("DEMO1", "DEMO2", ...).
std::string companyFolder(int n);

// Builds the program folder at `nativeFolder` (created when missing). The run-time must have
// the shell's functions registered. False with the reason in `error`.
bool createProgramFolder(const std::string& nativeFolder, const Options& options, std::string& error);

// The payroll's demo data of one company, run with the program folder current and G_CAMINO on
// the company: `employees` employees in NMCTATRA. The payroll module adds its concepts,
// constants and history here.
bool addPayrollData(const std::string& companyAppFolder, int employees, std::string& error);
// The novelties' demo data of one company (novelties, a settled employee, severance advances,
// shifts), after its payroll data; nothing for fewer than six employees.
bool addNoveltyData(const std::string& companyAppFolder, int employees, std::string& error);

// The concept screen's list of formula functions NMFUNNOM.INI of the program folder (current),
// and its printing script PRUEBA\ImpBrw1.rpo (the folder made already).
bool writeConceptScreenFiles(std::string& error);

// Writes `text` as the program folder's file `name` (an application path, e.g. "PRUEBA\\X.rpu");
// false with the reason in `error`.
bool writeProgramFile(const std::string& name, const std::string& text, std::string& error);

// The head scripts of the demo's "Informes" menu (run through INFORM1; the body of each is the
// same name with "c" in place of "z"): the employee list, the payroll register and the
// payslips of a posted period. The scripts are text files under app/demo/scripts/PRUEBA.
inline constexpr const char* kEmployeeListHead = "Inf001z.rpo";
inline constexpr const char* kPayrollRegisterHead = "Inf101z.rpo";
inline constexpr const char* kPayslipsHead = "Inf102z.rpo";

// The catalogue of additional reports NMINFAD.INI, with its bags: a row per text of the
// format library's demo reports.
bool writeExtraReports(std::string& error);

// What an older installation's program folder lacks of this one, added (demogen --upgrade, run
// by ./run.sh on the demo folder it keeps): the menu rows (addMissingMenuRows), the script files
// and the format library's texts (demoscripts.h), the additional reports' rows
// (addMissingExtraReports) and the help file. Nothing the folder holds is changed: every
// table's rows and the user's own scripts, menu rows and reports stay as they are, and a
// second upgrade adds nothing. `added` lists what was added, one line each; false with the
// reason in `error` (a table in use elsewhere, a file that cannot be written).
bool upgradeProgramFolder(const std::string& nativeFolder, std::vector<std::string>& added, std::string& error);
bool addMissingMenuRows(std::vector<std::string>& added, std::string& error);
bool addMissingExtraReports(std::vector<std::string>& added, std::string& error);

// The help file of every installation, DarOziDi.chm, laid in the program folder (current) from
// beside the program, where the build puts it; false with the reason when it is not there.
inline constexpr const char* kHelpFile = "DarOziDi.chm";
bool writeHelpFile(std::string& error);

// Every table of the program folder and of its companies, each with its index files, as
// {table, {bags}} application paths; used to check a folder.
struct TableWithBags {
    std::string table;
    std::vector<std::string> bags;
};
std::vector<TableWithBags> expectedTables(int companies);

}  // namespace app::demo
