// Each match and result marker kind: a rule, a statement, the text it becomes.
#include <gtest/gtest.h>

#include "script/preprocessor.h"

namespace {

// Runs a table of rewrite cases through the script preprocessor. Each row's rule text is loaded
// into a preprocessor of its own, one statement goes through it, and the result must equal the
// expected text exactly. Rows therefore cannot see each other's rules, and several repeat a
// directive to show one marker kind with different input. Where the expected text equals the
// source, the row shows that the rule must not match.
struct MarkerCase {
    const char* rules;      // directive lines
    const char* source;     // one statement
    // Spacing counts: a marker that outputs nothing still leaves the spaces around it, so "Do(
    // <-x-> )" becomes "Do(  )" with two.
    const char* expected;   // its output
};

std::string run(const MarkerCase& c) {
    script::Preprocessor pp;
    // The braces fill the options in declaration order, so exchanging two bool fields there would
    // change this call without a compile error.
    pp.processText(c.rules, {false, true});
    return pp.processLine(c.source, 1);
}

class Markers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(Markers, RewriteStatement) {
    const MarkerCase& c = GetParam();
    // Rows have only an index for a name and MarkerCase has no printer, so the rule and statement
    // are streamed to tell which row failed.
    EXPECT_EQ(run(c), c.expected) << c.rules << "\n" << c.source;
}

// In the R row the optional clause matches twice, for b and c, so the bracketed result group is
// written twice after the first assignment. In the U row NEW comes before ALIAS although the rule
// lists it last, and the absent EXCLUSIVE gives .F. in its place. The & in a restricted list
// admits a macro, which comes out as cVal without quotes.
const MarkerCase kMarkerCases[] = {
    // regular
    {"#command SHOW <x> => QOut( <x> )", "SHOW a + b * 2", "QOut( a + b * 2 )"},
    {"#command SHOW <x> => QOut( <x> )", "show 1", "QOut( 1 )"},
    // list
    {"#command SHOW <x,...> => QOut( <x> )", "SHOW a, b, c", "QOut( a, b, c )"},
    // restricted
    {"#command SET EXACT <x:ON,OFF,&> => Set( 1, <(x)> )", "SET EXACT on", "Set( 1, \"on\" )"},
    {"#command SET EXACT <x:ON,OFF,&> => Set( 1, <(x)> )", "SET EXACT &cVal", "Set( 1, cVal )"},
    {"#command SET EXACT <x:ON,OFF,&> => Set( 1, <(x)> )", "SET EXACT maybe", "SET EXACT maybe"},
    // wild
    {"#command NOTE <*x*> => ", "NOTE anything ( at all", ""},
    {"#command TEXTOUT <*x*> => Out( #<x> )", "TEXTOUT a, b ; c", "Out( \"a, b\" ) ;c"},
    // extended and smart stringify
    {"#command USE <(db)> => dbUseArea( <(db)> )", "USE c:\\data\\test.dbf", "dbUseArea( \"c:\\data\\test.dbf\" )"},
    {"#command USE <(db)> => dbUseArea( <(db)> )", "USE (cFile)", "dbUseArea( (cFile) )"},
    {"#command USE <(db)> => dbUseArea( <(db)> )", "USE \"x.dbf\"", "dbUseArea( \"x.dbf\" )"},
    // minimal
    {"#command CALLIT <!f!> => <f>()", "CALLIT doIt", "doIt()"},
    {"#command CALLIT <!f!> => <f>()", "CALLIT 1", "CALLIT 1"},
    // dumb and normal stringify
    {"#command S <x> => #<x>", "S a+b", "\"a+b\""},
    {"#command S [<x>] => #<x>", "S", "\"\""},
    {"#command S <x,...> => { <\"x\"> }", "S a, b", "{ \"a\",\"b\" }"},
    {"#command S <x,...> => { <\"x\"> }", "S &v, b", "{ v,\"b\" }"},
    // blockify and logify
    {"#command B <x> => Eval( <{x}> )", "B a + 1", "Eval( {|| a + 1 } )"},
    {"#command B [<x>] => Eval( <{x}> )", "B", "Eval(  )"},
    {"#command L [<n: NEW>] => Open( <.n.> )", "L NEW", "Open( .T. )"},
    {"#command L [<n: NEW>] => Open( <.n.> )", "L", "Open( .F. )"},
    {"#command G <v> [<ro: READONLY, NO MODIFY>] => Get( <v>, <.ro.> )", "G x NO MODIFY", "Get( x, .T. )"},
    {"#command G <v> [<ro: READONLY, NO MODIFY>] => Get( <v>, <.ro.> )", "G x NO", "G x NO"},
    // the marker that outputs nothing
    {"#command D <x> => Do( <-x-> )", "D 1", "Do(  )"},
    // optional clauses in any order, repeated result group
    {"#command R <f> WITH <v> [, <fn> WITH <vn>] => _F-><f> := <v> [; _F-><fn> := <vn>]",
     "R a WITH 1, b WITH 2, c WITH 3", "_F->a := 1 ;_F->b := 2 ;_F->c := 3"},
    {"#command U <db> [ALIAS <a>] [<ex: EXCLUSIVE>] [<new: NEW>] => Use( <.new.>, <(db)>, <(a)>, <.ex.> )",
     "U test NEW ALIAS t", "Use( .T., \"test\", \"t\", .F. )"},
    // nested optional clauses
    {"#command SI [TO <(i1)> [, <(in)>]] => Clr() [; Add( <(i1)> )] [; Add( <(in)> )]",
     "SI TO a, b, c", "Clr() ;Add( \"a\" ) ;Add( \"b\" ) ;Add( \"c\" )"},
    {"#command SI [TO <(i1)> [, <(in)>]] => Clr() [; Add( <(i1)> )] [; Add( <(in)> )]", "SI", "Clr()"},
    // abbreviation to four letters for #command, not for #xcommand
    {"#command DISPLAY <x> => Show( <x> )", "DISP 1", "Show( 1 )"},
    {"#command DISPLAY <x> => Show( <x> )", "DIS 1", "DIS 1"},
    {"#xcommand DISPLAY <x> => Show( <x> )", "DISP 1", "DISP 1"},
    // translate anywhere in the statement
    {"#translate DOUBLE( <x> ) => (<x>*2)", "y := 1 + DOUBLE( a )", "y := 1 + (a*2)"},
    {"#xtranslate :: => Self:", "::nValue := ::Calc()", "Self:nValue := Self:Calc()"},
    // defines, plain and pseudo-function
    {"#define LIMIT 10", "x := LIMIT", "x := 10"},
    {"#define LIMIT 10", "x := limit", "x := limit"},
    {"#define MAX(a,b) iif(a > b, a, b)", "y := MAX(x, 3)", "y := iif(x > 3, x, 3)"},
    {"#define EMPTYONE", "x := EMPTYONE", "x :="},
    // expression boundaries at the next keyword
    {"#command FOR <v> := <a> TO <b> => F( <v>, <a>, <b> )", "FOR i := 1 TO n + 1", "F( i, 1, n + 1 )"},
    {"#command IX ON <k> TO <(f)> => Ix( <{k}>, <(f)> )", "IX ON Upper(name) + code TO people",
     "Ix( {|| Upper(name) + code }, \"people\" )"},
    // strings are left alone
    {"#define LIMIT 10", "? \"LIMIT\", 'LIMIT', LIMIT", "? \"LIMIT\", 'LIMIT', 10"},
};

// Tests are numbered from 0 in table order, so a row inserted in the middle shifts the numbers of
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, Markers, ::testing::ValuesIn(kMarkerCases));

}  // namespace
