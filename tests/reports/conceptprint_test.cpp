// The concept list's printing script as the demo ships it: run by the script runner, it tells
// the operator when the program has no browse printer, and prints nothing.
#include "app/demo/demo.h"
#include "app/shell/tabledefs.h"
#include "runtime/lib/uitext.h"
#include "tests/reports/reports_fixture.h"

namespace {

using namespace reportstest;
using rt::Value;

class ConceptPrintScript : public ReportsTest {};

TEST_F(ConceptPrintScript, WithoutTheBrowsePrinterTheOperatorIsTold) {
    std::vector<Value> fields;
    for (const app::tables::Field& f : app::tables::findTable("NMFUNNOM.INI")->fields)
        fields.push_back(Value::array({text(f.name), text(std::string(1, f.type)), num(f.len), num(f.dec)}));
    call("DBCREATE", {text("NMFUNNOM.INI"), Value::array(std::move(fields))});
    std::string error;
    ASSERT_TRUE(app::demo::writeConceptScreenFiles(error)) << error;
    ASSERT_FALSE(app::isDefined("IMPRBRW2"));
    app::setPublic("OBRWCONCEP", Value());
    run("ImpBrw1.rpo");
    ASSERT_FALSE(port().shown().empty());
    EXPECT_EQ(port().last().kind, "choose");
    EXPECT_EQ(port().last().message, rt::uiText<u8"La impresión de listas no está instalada.">);
    EXPECT_EQ(runningLine(), 1);   // the comment line is not counted
}

}  // namespace
