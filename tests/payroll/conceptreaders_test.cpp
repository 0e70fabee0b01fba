// Which stored texts can see the concepts table's current record: any doubt counts as a yes.
#include "app/payroll/conceptreaders.h"

#include <gtest/gtest.h>

namespace {

using app::payroll::mayReadConceptsRecord;

TEST(ConceptReadersTest, OnlyTextsThatCannotReachTheTableAreLeftWithoutTheMove) {
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {"SUELDO/2", false},
        {"VAR1*CON_P03*1.25", false},
        {"round (SUELDO*0.003/2, 0)", false},
        {"GRUPO('COOP') .AND. .NOT.(SUELDO>0)", false},
        {"ACUMULAE('A01', DFECINIPER-90, DFECINIPER-1)*0.01", false},
        {"PCONCEP('A02')+MAX(CON_A14*0.1, 50000)", false},
        {"X := 5", false},
        {"NMCONCEP->CODCON", true},
        {"nmConcep->CodCon=='A02'", true},
        {"EMP->SUELDO", true},                               // any alias: it may be the concepts'
        {"'NMCONCEP'", true},                                // named, even in a text
        {"TABLA('RETFT', CON_P06, 'BASICO')", true},         // reads the current concept's code
        {"ACTUAL('ROUND(SUELDO*0.05,0)', 'PRESTAMO')", true},  // runs a text it is given
        {"EVAL(bCalc)", true},
        {"EVAL\t(bCalc)", true},                               // any white space may stand before the call
        {"RECNO\n()", true},
        {"RECNO \r\n ()", true},
        {"ROUND\t(SUELDO, 0)", false},
        {"FIELDGET(1)", true},
        {"ROUNDX(1)", true},
        {"XROUND(1)", true},
        {"&cFormula", true},
        {"oBag:nValue", true},                               // a message may run any method
    };
    for (const auto& c : cases) EXPECT_EQ(mayReadConceptsRecord(c.text), c.reads) << c.text;
}

}  // namespace
