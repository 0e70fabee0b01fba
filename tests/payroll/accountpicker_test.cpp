// The account picker: the chart of accounts of the company's linked accounting product, its
// detail accounts offered, and the messages when the link is missing or broken.
#include <filesystem>
#include <fstream>

#include "runtime/lib/uitext.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
namespace fs = std::filesystem;

// Lays a linked company's chart of accounts on disk as tables with an index, then calls PONEPUC
// and checks both the code it returns and what the scripted port was shown. SetUp builds the
// chart; link writes the NMCOM.NOM rows that lead from EMP1 to it and must run before pick.
// Answers are queued on the port before the call, because the picker runs inside it.
Value field(const char* name, const char* type, int len) {
    return Value::array({text(name), text(type), num(len), num(0)});
}

class AccountPickerTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        fs::create_directories("VUVAD/EMP01");
        std::ofstream("VUVAD/qvctl.org") << "x";
        // Code order differs from row order here, so a choice by position depends on the index
        // made below. Account 11 is the one row with APLICA filled, and it is not offered.
        table("VUVAD\\EMP01\\qvmae.dbf", {field("CODIGO", "C", 12), field("APLICA", "C", 1), field("APU_NOM", "C", 6)},
              {{"5105", "", "N1"}, {"1105", "", "N2"}, {"11", "X", "N3"}});
        // table() has closed the file, and ORDCREATE indexes the current work area, so the chart
        // is opened again first.
        call("DBUSEAREA", {Value::logical(true), Value(), text("VUVAD\\EMP01\\qvmae.dbf"), text("M"), Value::logical(false)});
        call("ORDCREATE", {text("VUVAD\\EMP01\\qvmaex1.cdx"), text("QVMAEX1"), text("CODIGO")});
        call("DBCLOSEAREA");
        table("VUVAD\\EMP01\\qvnom.dbf", {field("APU_NOM", "C", 6), field("NOMBRE", "C", 40)},
              {{"N1", "Sueldos"}, {"N2", "Caja general"}});
    }
    void link(const char* product, const char* path) {
        // EMP1 comes second, so taking the first link would give the wrong company name. CAMINO
        // lacks the backslash that ends G_CAMINO.
        table("NMCOM.NOM", {field("CAMINO", "C", 30), field("PRG_CONTAB", "C", 12), field("PTH_CONTAB", "C", 15),
                            field("EMP_CONTAB", "C", 30)},
              {{"OTRA", "ZAVERERU\\", "X", "Otra"}, {"EMP1", product, path, "Contable Uno"}});
        app::setPublic("G_CAMINO", text("EMP1\\"));
    }
    // Texts go in by position, r[0] to field 1, so this suits character columns. The table is
    // closed at the end for the picker to open it itself.
    void table(const std::string& file, std::vector<Value> fields, const std::vector<std::vector<std::string>>& rows) {
        call("DBCREATE", {text(file), Value::array(std::move(fields))});
        call("DBUSEAREA", {Value::logical(true), Value(), text(file), text("T"), Value::logical(false)});
        for (const auto& r : rows) {
            call("DBAPPEND");
            for (size_t i = 0; i < r.size(); ++i) call("FIELDPUT", {num(static_cast<double>(i + 1)), text(r[i])});
        }
        call("DBCLOSEAREA");
    }
    Value pick(const char* code) { return call("PONEPUC", {Value(), text(code)}); }
};

TEST_F(AccountPickerTest, DetailAccountsOfTheLinkedCompany) {
    link("VUVAD\\", "EMP01\\");
    // Pick answers count from 0: without account 11, 0 is 1105 and 1 is 5105.
    port().answer(1);   // the second row in code order: 5105
    EXPECT_EQ(pick("1105").str(), "5105");
    EXPECT_EQ(port().last().kind, "pick");
    EXPECT_EQ(port().last().title, rt::uiText<u8"Seleccione Código Contable para Integración con Kestrune Ostrivane Plus...">);
    EXPECT_EQ(port().last().message, "Plan contable de:   Contable Uno");
    EXPECT_TRUE(pick("1105").isNil());   // left without a choice
}

TEST_F(AccountPickerTest, MessagesWhenTheLinkIsBroken) {
    const struct {
        const char* product;
        const char* path;
        const char* firstWords;
    } cases[] = {
        {"NOHAY\\", "EMP01\\", "El programa Kestrune al cual desea integar"},
        {"VUVAD\\", "", "Edite la Ficha General de la Empresa"},
        {"VUVAD\\", "EMP02\\", "VUVAD\\EMP02\\  -  Directorio NO existe"},
    };
    for (const auto& c : cases) {
        fs::remove("NMCOM.NOM");
        link(c.product, c.path);
        EXPECT_TRUE(pick("").isNil()) << c.firstWords;
        // Searching from position 0 matches at the start alone, so the rest of the message may
        // vary.
        EXPECT_EQ(port().last().message.rfind(c.firstWords, 0), 0u) << port().last().message;
    }
    link("VUVAD\\", "EMP01\\");
    port().answer(0);
    EXPECT_EQ(pick("9999").str(), "1105");
    // The pick is the last thing shown, so the warning about 9999 is one place before it.
    EXPECT_EQ(port().shown()[port().shown().size() - 2].message,
              rt::uiText<u8"El Código registrado anteriormente no existe ahora en el P.U.C.">);
}

}  // namespace
