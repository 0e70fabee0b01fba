// A small company for the engine's tests: the tables of a new company with their index files,
// a fortnightly payroll from 1 January 2024, four employees and a few concepts of every kind
// (a salary, an allowance under a threshold, overtime from variations, a contribution on the
// salary, a loan instalment that writes a balance, a total, and an item never posted).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/novelties/library.h"
#include "app/payroll/payrolltables.h"
#include "app/novelties/novelties.h"
#include "app/shell/calendar.h"
#include "app/payroll/library.h"
#include "app/payroll/payvars.h"
#include "app/shell/tabledefs.h"
#include "runtime/ops.h"
#include "tests/app/company_fixture.h"

namespace paytest {

using apptest::call;
using apptest::num;
using apptest::text;
using rt::Value;

struct ConceptRow {
    const char* code;
    const char* cond;
    const char* formula;
    const char* stat = "";
};

inline Value dateOf(int y, int m, int d) { return Value::date(rt::julianFromYMD(y, m, d)); }

class PostingTest : public apptest::CompanyTest {
protected:
    void SetUp() override {
        apptest::CompanyTest::SetUp();
        app::payroll::registerPayrollDateFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        app::applyStartSettings();
        app::declareWindowGlobals();
        app::declareWorkingGlobals();
        app::setPublic("G_CAMINO", text("EMP1\\"));
        ASSERT_TRUE(call("ININOM").asLogical());
        indexCompany();
        app::setPublic("USER", text("TERM01"));
        app::setPublic("G_TIPONOM", text("Q"));
        app::setPublic("G_FECHA", text("15-01-2024"));
        app::setPublic("G_FECHA_INI", dateOf(2024, 1, 15));
        app::setPublic("G_REDONDEO", Value::logical(true));
        app::setPublic("G_ACTSAL", Value::logical(false));
        app::setPublic("REV_ACTUAL", Value::logical(false));
        automatic(true);
    }

    void TearDown() override {
        for (const auto& s : port().shown())
            if (s.kind == "error") ADD_FAILURE() << "error dialog: " << s.title << " " << s.message;
        // A test's publics (CON_ values above all) must not reach the next test.
        rt::runtime().memvars.clearAll();
        apptest::CompanyTest::TearDown();
    }

    void automatic(bool on) { rt::send(app::var("OAP1"), "_lActuAutom", {Value::logical(on)}); }

    // Every index file of the company's tables, made from the table definitions.
    void indexCompany() {
        for (const app::tables::TableDef& t : app::tables::payrollTables()) indexTable(t);
        for (const app::tables::TableDef& t : app::novelties::noveltyTables())
            if (t.file == "NMLIQUID.DBF") indexTable(t);
        for (const app::tables::TableDef& t : app::tables::systemTables())
            if (t.file == "NMCONSTA.DBF") indexTable(t);
    }
    void indexTable(const app::tables::TableDef& t) {
        if (t.tags.empty()) return;
        std::string file = "EMP1\\" + t.file;
        if (!call("FILE", {text(file)}).asLogical()) return;
        call("DBUSEAREA", {Value::logical(true), Value(), text(file), text("IDX"), Value::logical(false)});
        for (const app::tables::Tag& tag : t.tags) call("ORDCREATE", {text("EMP1\\" + tag.bag), text(tag.name), text(tag.key)});
        call("DBCLOSEAREA");
    }

    // Rows appended to a company table: field name -> value for each row.
    void addRows(const std::string& file, const std::vector<std::vector<std::pair<std::string, Value>>>& rows,
                 const std::vector<std::string>& bags) {
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("ADD"), Value::logical(false)});
        for (const std::string& b : bags) call("ORDLISTADD", {text("EMP1\\" + b)});
        for (const auto& row : rows) {
            call("DBAPPEND");
            for (const auto& [name, value] : row) call("FIELDPUT", {call("FIELDPOS", {text(name)}), value});
        }
        call("DBCOMMIT");
        call("DBCLOSEAREA");
    }

    void addEmployee(const std::string& code, double salary, double loan, Value hired = dateOf(2023, 6, 1)) {
        addRows("NMCTATRA.DBF",
                {{{"CODTRA", text(code)}, {"SUELDO", Value::number(salary, 2)}, {"PRESTAMO", Value::number(loan, 2)},
                  {"FECHA_ING", hired}}},
                {"NMCTTRX1.CDX", "NMCTTRX2.CDX", "NMCTTRX3.CDX", "NMCTTRX4.CDX"});
    }
    void addConcepts(const std::vector<ConceptRow>& rows) {
        std::vector<std::vector<std::pair<std::string, Value>>> r;
        for (const ConceptRow& c : rows)
            r.push_back({{"CODCON", text(c.code)}, {"COND", text(c.cond)}, {"FORMULA", text(c.formula)}, {"STAT", text(c.stat)}});
        addRows("NMCONCEP.DBF", r, {"NMCOCEX1.CDX"});
    }
    void addVariation(const std::string& employee, const std::string& code, Value cut, double v1,
                      Value from = dateOf(2024, 1, 1)) {
        addRows("NMTRATRA.DBF",
                {{{"CODTRA", text(employee)}, {"CODCON", text(code)}, {"CORTE", cut}, {"DESDE", from}, {"HASTA", cut},
                  {"IMPORTE1", Value::number(v1, 2)}}},
                {"NMTRTRX1.CDX"});
    }

    // The standard company: four employees, seven concepts.
    void standardCompany() {
        addEmployee("E01", 3000, 120);
        addEmployee("E02", 900, 0);
        addEmployee("E03", 1500, 75);
        addEmployee("E04", 2000, 500, dateOf(2030, 1, 1));   // hired after the periods posted here
        addConcepts({{"A01", "", "SUELDO/2"},
                     {"A02", "SUELDO<1000", "35.4"},
                     {"A03", "", "VAR1*12.5", "V"},
                     {"A04", "", "IIF(CON_D02<0, 1, 0)"},   // computes D02 before the loop reaches it
                     {"D01", "", "CON_A01*0.04"},
                     {"D02", "PRESTAMO>0", "ACTUAL('50','PRESTAMO')"},
                     {"H01", "", "CON_A01+CON_A02+CON_A03+CON_D01+CON_D02"},
                     {"P01", "", "SUELDO"}});
        addVariation("E01", "A03", dateOf(2024, 1, 15), 4);
        addVariation("E02", "A03", dateOf(2024, 1, 15), 9, dateOf(2023, 12, 20));   // starts before the period
    }

    // The rows of a table not deleted, each as a text of its fields, in record order.
    std::vector<std::string> rowsOf(const std::string& file) {
        std::vector<std::string> out;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\" + file), text("SNAP"), Value::logical(true)});
        int64_t fields = call("FCOUNT").asInt64();
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP")) {
            std::string row;
            for (int64_t i = 1; i <= fields; ++i) row += paytextOf(call("FIELDGET", {num(i)})) + "|";
            out.push_back(row);
        }
        call("DBCLOSEAREA");
        return out;
    }
    static std::string paytextOf(const Value& v) {
        if (v.isDate()) return app::payDateText(v.julian());
        if (v.isNumber()) return rt::numberDigits(v, 2);
        if (v.isLogical()) return v.asLogical() ? "T" : "F";
        return v.str();
    }

    // The company's posting state: history, periods, employees (balances) and the payroll date.
    struct State {
        std::vector<std::string> history, periods, employees;
        std::string payDate;
        bool operator==(const State&) const = default;
        friend void PrintTo(const State& s, std::ostream* os) {
            *os << "\n  G_FECHA " << s.payDate;
            for (const auto* part : {&s.periods, &s.history, &s.employees})
                for (const std::string& row : *part) *os << "\n  " << row;
        }
    };
    State state() {
        return {rowsOf("NMHISTRA.DBF"), rowsOf("NMFECNOM.DBF"), rowsOf("NMCTATRA.DBF"), app::textVar("G_FECHA")};
    }

    // A history amount: employee, concept; nullopt when there is no row.
    std::optional<double> amount(const std::string& employee, const std::string& code) {
        std::optional<double> r;
        call("DBUSEAREA", {Value::logical(true), Value(), text("EMP1\\NMHISTRA.DBF"), text("H"), Value::logical(true)});
        for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"))
            if (rt::upperName(call("FIELDGET", {num(1)}).str()) == employee &&
                rt::upperName(call("FIELDGET", {num(2)}).str()) == code)
                r = call("FIELDGET", {num(5)}).asDouble();
        call("DBCLOSEAREA");
        return r;
    }

    // The questions put to the operator from the `from`-th thing shown on, "|"-separated.
    std::string questionsSince(size_t from) {
        std::string asked;
        for (size_t i = from; i < port().shown().size(); ++i) {
            const auto& s = port().shown()[i];
            if (!s.buttons.empty() && s.kind != "error") asked += s.kind + ": " + s.message + "|";
        }
        return asked;
    }

    bool shownText(const std::string& part) {
        for (const auto& s : port().shown())
            if (s.message.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace paytest
