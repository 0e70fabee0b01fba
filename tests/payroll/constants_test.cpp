// The company constants loaded as public variables, by type: numbers keep the decimals of
// their text, texts are trimmed, dates come from "dd-mm-yyyy" under both date letters, and an
// unknown type leaves the variable declared without a value.
#include "app/payroll/concepts.h"
#include "tests/payroll/posting_fixture.h"

namespace {

using namespace paytest;
using app::var;

class ConstantTest : public PostingTest {};

TEST_F(ConstantTest, EveryTypeLoadsItsValue) {
    app::setPublic("VIEJA", text("de antes"));
    addRows("NMCONSTA.DBF",
            {{{"CONST", text("INT_CESANT")}, {"TIPO", text("N")}, {"VAL_CHAR", text("0.010000")}},
             {{"CONST", text("S_MINIMO")}, {"TIPO", text("N")}, {"VAL_CHAR", text("1300000.500000")}},
             {{"CONST", text("CERO")}, {"TIPO", text("N")}, {"VAL_CHAR", text("")}},
             {{"CONST", text("ciudad")}, {"TIPO", text("C")}, {"VAL_CHAR", text("  Cali  ")}},
             {{"CONST", text("F_CORTE")}, {"TIPO", text("D")}, {"VAL_CHAR", text("29-02-2024")}},
             {{"CONST", text("F_VACIA")}, {"TIPO", text("D")}, {"VAL_CHAR", text("")}},
             {{"CONST", text("F_MALA")}, {"TIPO", text("F")}, {"VAL_CHAR", text("31-02-2013")}},
             {{"CONST", text("RARA")}, {"TIPO", text("X")}, {"VAL_CHAR", text("1")}},
             {{"CONST", text("VIEJA")}, {"TIPO", text("L")}, {"VAL_CHAR", text(".T.")}},
             {{"CONST", text("")}, {"TIPO", text("N")}, {"VAL_CHAR", text("5")}}},
            {"NMCOSTX1.CDX"});
    EXPECT_EQ(call("INICONST").asInt64(), 0);
    EXPECT_DOUBLE_EQ(var("INT_CESANT").asDouble(), 0.01);
    EXPECT_DOUBLE_EQ(var("S_MINIMO").asDouble(), 1300000.5);
    EXPECT_EQ(var("S_MINIMO").decimals(), 6);
    EXPECT_TRUE(var("CERO").isNumber());
    EXPECT_DOUBLE_EQ(var("CERO").asDouble(), 0);
    EXPECT_EQ(var("CIUDAD").str(), "Cali");
    EXPECT_EQ(var("F_CORTE").julian(), rt::julianFromYMD(2024, 2, 29));
    for (const char* empty : {"F_VACIA", "F_MALA"}) {
        EXPECT_TRUE(var(empty).isDate()) << empty;
        EXPECT_EQ(var(empty).julian(), 0) << empty;
    }
    EXPECT_TRUE(rt::runtime().memvars.exists("RARA"));
    EXPECT_FALSE(var("RARA").isNumber());
    EXPECT_EQ(var("VIEJA").str(), "de antes");   // declared already: an unknown type assigns nothing
}

}  // namespace
