// Every script the program runs by name, found by reading the sources (names handed to
// EJECUTAR, INFORM1, XQVPCMPPRUN and the compiler), is in the demo installation and runs on the
// demo company after its first fortnight is posted, leaving what it is for. The report bodies
// and page headers print through the window library's printer and are run by the window tests
// (tests/gui/demoreports_test.cpp); here they are only found. A missing support script raises
// the interpreter's opening error; a missing library script runs nothing and says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/demo/demo.h"
#include "app/demo/demoscripts.h"
#include "app/novelties/library.h"
#include "app/payroll/library.h"
#include "app/payroll/posting.h"
#include "app/reports/formatlibrary.h"
#include "app/reports/reports.h"
#include "app/shell/company.h"
#include "app/shell/publics.h"
#include "app/shell/reindex.h"
#include "app/shell/startup.h"
#include "runtime/error.h"
#include "runtime/lib/uitext.h"
#include "runtime/memvars.h"
#include "runtime/runtime.h"
#include "script/interpreter.h"
#include "tests/app/demo_fixture.h"
#include "tests/support/source_dir.h"

namespace demoscripts_test {

using apptest::call;
using apptest::num;
using apptest::text;
using rt::Value;
namespace fs = std::filesystem;

std::string readWhole(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string baseName(std::string name) {
    const size_t at = name.find_last_of("\\/");
    return at == std::string::npos ? name : name.substr(at + 1);
}

// The script names of one source text: a string literal that is a whole script name (not a
// suffix joined to something, not in a comment line), and names written inside a literal or a
// script as the argument of a runner.
void collectNames(const std::string& source, std::set<std::string>& names) {
    static const std::regex literal(R"re((\+\s*)?"([A-Za-z0-9_.\\]+\.(rpu|rpo|qv|prg|PRG))")re");
    static const std::regex call(R"re((EJECUTAR|INFORM1|XQVPCMPPRUN|COMPILA|ENCABEZADO)\(\s*\\?["']([^"'\\]+(\\\\[^"'\\]+)*)\\?["'])re");
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m)
            if (!(*m)[1].matched) names.insert(baseName((*m)[2]));
        for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m) {
            names.insert(baseName((*m)[2]));
            // A report's body: the head's first six characters and "c.rpo".
            if ((*m)[1] == "INFORM1") names.insert(baseName((*m)[2]).substr(0, 6) + "c.rpo");
        }
    }
}

std::set<std::string> scriptNamesInSources() {
    std::set<std::string> names;
    const fs::path root = testsupport::sourceDir();
    for (const char* folder : {"app", "source", "grid"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) collectNames(readWhole(e.path()), names);
        }
    for (const app::demo::ScriptFile& f : app::demo::scriptFiles()) collectNames(std::string(f.text), names);
    return names;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class DemoScripts : public apptest::DemoFolderTest {
protected:
    app::demo::Options options() const override { return {1, 8}; }
    void SetUp() override {
        DemoFolderTest::SetUp();
        app::reports::registerReportFunctions();
        script::registerScriptFunctions();
        app::setPublic("OAPEJEC", app::newBag({{"nLinEjec", num(0)}}));
        app::setPublic("_FORM", Value::array({text("EXT")}));
        app::setPublic("OAINF", app::newBag({{"cElInf", text("")}, {"nElEstado", num(2)}, {"lFiltEst", Value::logical(false)}}));
    }
    // The demo company entered as the company pick enters it, its first fortnight posted
    // without questions as the automatic posting does.
    void postFirstFortnight() {
        previousDateFormat_ = call("SET", {num(rt::setnum::DateFormat), text("dd-mm-yyyy")});
        app::payroll::attachPayrollToCompanies();
        app::payroll::registerPayrollDateFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        const Value reportBag = app::var("OAINF");
        app::declareWindowGlobals();
        app::setPublic("OAINF", reportBag);
        app::declareWorkingGlobals();
        call("DBUSEAREA", {Value::logical(true), Value(), text("NMCOM.NOM"), text("Control"), Value::logical(true)});
        call("DBGOTO", {num(1)});
        app::activateCompany();
        call("DBCLOSEALL");
        rt::send(app::var("OAP1"), "_lActuAutom", {Value::logical(true)});
        app::payroll::postPayroll();
        call("DBCLOSEALL");
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMFECNOM.DBF"), text("FEC"), Value::logical(true)});
        call("DBGOTOP");
        postedFrom_ = call("FIELDGET", {call("FIELDPOS", {text("FECHA_DES")})});
        postedTo_ = call("FIELDGET", {call("FIELDPOS", {text("FECHA_HAS")})});
        call("DBCLOSEAREA");
    }
    // The employee table open under its name on the first employee, as the screens have it.
    static void onFirstEmployee() {
        call("DBUSEAREA", {Value::logical(true), Value(), text("DEMO1\\NMCTATRA.DBF"), text("NMCTATRA"), Value::logical(true)});
        for (const char* bag : {"DEMO1\\NMCTTRX1.CDX", "DEMO1\\NMCTTRX2.CDX", "DEMO1\\NMCTTRX3.CDX", "DEMO1\\NMCTTRX4.CDX"})
            call("ORDLISTADD", {text(bag)});
        call("ORDSETFOCUS", {num(1)});
        call("DBGOTOP");
    }
    void TearDown() override {
        if (previousDateFormat_.isString()) call("SET", {num(rt::setnum::DateFormat), previousDateFormat_});
        DemoFolderTest::TearDown();
    }
    bool shownContaining(const std::string& part) {
        for (const app::ui::Shown& s : port().shown())
            if (s.message.find(part) != std::string::npos) return true;
        return false;
    }
    // Where the installation keeps a name: SCRIPTS for the compiled and interpreted scripts,
    // the program folder for the start script, PRUEBA or the format library for the rest.
    bool installed(const std::string& name) {
        const std::string ext = upper(fs::path(name).extension().string());
        if (ext == ".PRG") return fs::is_regular_file(folder() / "SCRIPTS" / name);
        if (ext == ".QV") return fs::is_regular_file(folder() / name);
        if (fs::is_regular_file(folder() / "PRUEBA" / name)) return true;
        return !app::reports::libraryText(upper(name)).value_or("").empty();
    }
    Value previousDateFormat_, postedFrom_, postedTo_;
};

// What runs each script on the demo and what it must leave; nullptr: printed through the
// window library, run by the window tests.
using Check = std::function<void()>;

TEST_F(DemoScripts, EveryScriptTheProgramNamesIsInstalledAndRunsOnTheDemo) {
    postFirstFortnight();
    const fs::path root = folder();
    const std::map<std::string, Check> checks{
        {"Alert1.rpu",
         [&]() {
             port().answer(2);   // not now
             call("EJECUTAR", {text("Alert1.rpu")});
             EXPECT_TRUE(shownContaining("reversar")) << "Alert1.rpu did not ask";
             EXPECT_EQ(rowsOf("DEMO1\\NMFECNOM.DBF"), 1);
         }},
        {"Pruebas.rpu",
         [&]() {
             call("EJECUTAR", {text("Pruebas.rpu")});
             EXPECT_TRUE(shownContaining("Empresa: ")) << "Pruebas.rpu showed nothing";
         }},
        {"nmInici.qv",
         [&]() {
             call("EJECUTAR", {text("nmInici.qv")});
             EXPECT_TRUE(fs::is_regular_file(root / "INICIOS.LOG"));
         }},
        {"CreaFic.rpu",
         [&]() {
             for (const char* bag : {"NMLIQUIX.CDX", "NMPRESTX.CDX", "nmTurnos.cdx"}) fs::remove(root / "DEMO1" / bag);
             call("EJECUTAR", {text("CreaFic.rpu")});
             for (const char* bag : {"NMLIQUIX.CDX", "NMPRESTX.CDX", "nmTurnos.cdx"})
                 EXPECT_TRUE(fs::is_regular_file(root / "DEMO1" / bag)) << bag;
         }},
        {"Contra1A.rpu",
         [&]() {
             app::setPublic("ODATCONTR", app::newBag({{"cFechCT", text("01-02-2026")}, {"cNomTraCT", text("ANA PEREZ")},
                                                      {"cNitTraCT", text("1234")}, {"cDirTraCT", text("CALLE 1")},
                                                      {"cFecNacCT", text("")}, {"cLugNacCT", text("")}, {"cNacTraCT", text("")},
                                                      {"cCargoCT", text("ANALISTA")}, {"cSueldoCT", text("2,000,000.00")},
                                                      {"cPeriPagCT", text("Quincenal")}, {"cFecInicCT", text("")},
                                                      {"cLugTrabCT", text("")}, {"cLugContCT", text("")}}));
             call("EJECUTAR", {text("Contra1A.rpu")});
             EXPECT_NE(readWhole(root / "CONTRATO.TXT").find("Trabajador: ANA PEREZ"), std::string::npos);
         }},
        {"Inf023z2.rpo",
         [&]() {
             onFirstEmployee();
             app::setPublic("DINIPRIMA", postedFrom_);
             app::setPublic("DFECHRET", postedTo_);
             app::setPublic("NDIASPRIMA", num(0));
             call("EJECUTAR", {text("Inf023z2.rpo")});
             call("DBCLOSEALL");
             EXPECT_GT(app::var("NDIASPRIMA").asDouble(), 0) << "the posted fortnight's days";
         }},
        {"MBc001z.rpo",
         [&]() {
             const Value aresp = Value::array({text(rt::uiText<u8"Código">), postedFrom_, postedTo_, text("C:\\"),
                                               Value::logical(true)});
             port().answer(1);
             port().answer(2);
             app::setPublic("ARESP", aresp);   // DLGMEDIOFN's, which the layout reads
             call("DISCOBANCO", {Value(), Value(), Value(), Value(), text("C:\\"), Value(), aresp, text("BANCO.TXT")});
             const std::string file = readWhole(root / "DEMO1" / "BANCO.TXT");
             EXPECT_EQ(file.rfind("01N", 0), 0u) << file;
             EXPECT_NE(file.find("\r\n02"), std::string::npos) << file;
         }},
        {"ImpBrw1.rpo",
         [&]() {
             // Without the browse printer (the window library) the operator is told so.
             app::setPublic("OBRWCONCEP", Value());
             call("EJECUTAR", {text("ImpBrw1.rpo")});
             EXPECT_TRUE(shownContaining(rt::uiText<u8"no está instalada">) || app::isDefined("IMPRBRW2"));
         }},
        {"INCAPAC01.PRG",
         [&]() {
             onFirstEmployee();
             EXPECT_GT(call("PUTIBC4INCAPAC", {text("E000001"), text("11")}).asDouble(), 0);
         }},
        {"CONTAB01.PRG",
         [&]() {
             call("GENERAASTOCONTABLE");
             EXPECT_GT(app::var("NIBC4INCAPAC").asDouble(), 1);
             EXPECT_NE(readWhole(root / "DEMO1" / "ASIENTO.TXT").find("NETO POR PAGAR"), std::string::npos);
         }},
        {"Soporte.prg",
         [&]() {
             // The chat (option 1): without a window library nothing opens, the script answers.
             EXPECT_EQ(call("XQVPCMPPRUN", {text(".\\Scripts\\Soporte.prg"), num(1)}).asInt64(), 1);
         }},
        {"Inf001z.rpo", nullptr}, {"Inf001c.rpo", nullptr}, {"Inf101z.rpo", nullptr}, {"Inf101c.rpo", nullptr},
        {"Inf101e.rpo", nullptr}, {"Inf102z.rpo", nullptr}, {"Inf102c.rpo", nullptr}, {"Inf102e.rpo", nullptr},
    };
    const std::set<std::string> names = scriptNamesInSources();
    EXPECT_GE(names.size(), checks.size() - 2);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(installed(name)) << "the demo lacks the script " << name;
        const auto check = checks.find(name);
        ASSERT_NE(check, checks.end()) << "no check for the script " << name;
        if (!check->second) continue;
        try {
            rt::ErrorBlockScope failOnError(rt::breakBlock());
            check->second();
        } catch (const rt::BreakSignal& b) {
            ADD_FAILURE() << name << " failed: " << (b.value.isObject() ? rt::errorText(b.value) : std::string("?"));
        }
        call("DBCLOSEALL");
    }
}

TEST_F(DemoScripts, AMissingSupportScriptRaisesTheOpeningErrorAndNothingRuns) {
    fs::remove(folder() / "SCRIPTS" / "Soporte.prg");
    Value raised;
    try {
        rt::ErrorBlockScope failOnError(rt::breakBlock());
        call("XQVPCMPPRUN", {text(".\\Scripts\\Soporte.prg"), num(2)});
    } catch (const rt::BreakSignal& b) {
        raised = b.value;
    }
    ASSERT_TRUE(raised.isObject()) << "no error for a missing script source";
    EXPECT_EQ(rt::errorInfo(raised).subsystem, "PP");
    EXPECT_EQ(rt::errorInfo(raised).subCode, 3007);
    // A library script that is nowhere runs nothing and says nothing.
    const size_t shownBefore = port().shown().size();
    call("EJECUTAR", {text("NoExiste.rpu")});
    EXPECT_EQ(port().shown().size(), shownBefore);
}

TEST_F(DemoScripts, TheAdditionalReportsAreTextsOfTheFormatLibrary) {
    call("DBUSEAREA", {Value::logical(true), Value(), text("NMINFAD.INI"), text("INF"), Value::logical(true)});
    int rows = 0;
    for (call("DBGOTOP"); !call("EOF").asLogical(); call("DBSKIP"), ++rows) {
        const std::string name = rt::upperName(call("FIELDGET", {num(1)}).str()) + ".RPU";
        EXPECT_NE(app::reports::libraryText(name).value_or("").find("INFORM1("), std::string::npos) << name;
    }
    call("DBCLOSEAREA");
    EXPECT_EQ(rows, 2);
}

TEST_F(DemoScripts, TheOptionalBagsScriptIsWhatTheReindexBuilds) {
    // The installed CreaFic.rpu, without its comment lines, is the script the reindex would
    // write from the table definitions: a table or bag changed in one place shows here.
    std::string installed = readWhole(folder() / "PRUEBA" / app::kOptionalBagsScript), kept;
    std::istringstream lines(installed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("//", 0) != 0) kept += line + "\n";
    EXPECT_EQ(kept, app::optionalBagsScript());
}

TEST_F(DemoScripts, SourcesBecomeCrLfInCodePage1252) {
    std::string out;
    ASSERT_TRUE(app::demo::installedText("a\nCédula\n", out));
    EXPECT_EQ(out, "a\r\nC\xe9" "dula\r\n");
    EXPECT_FALSE(app::demo::installedText("\xe2\x82", out));   // cut UTF-8
}

}  // namespace demoscripts_test
