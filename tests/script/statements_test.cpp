// Script text through the standard and statement sets: what the statement compiler receives.
#include <gtest/gtest.h>

#include "runtime/lib/uitext.h"
#include "script/preprocessor.h"

namespace {

using script::Preprocessor;

// Loads the standard commands first and the script statements after them. Each call builds a new
// object, so rules that one test adds do not reach another.
Preprocessor scriptPreprocessor() {
    Preprocessor pp;
    pp.initStandard();
    pp.loadRun();
    return pp;
}

struct Case {
    const char* source;
    const char* expected;
};

class Statements : public ::testing::TestWithParam<Case> {};

// Every row gets its own preprocessor, so the rows do not depend on their order.
TEST_P(Statements, BecomeCompilerForms) {
    Preprocessor pp = scriptPreprocessor();
    EXPECT_EQ(pp.processLine(GetParam().source, 1), GetParam().expected) << GetParam().source;
}

// One source line may become several statements joined by " ;". FOR passes its parts joined by
// "~", and a missing STEP leaves an empty tail, as in i:=1~TO~Len( a )~STEP~. Names in
// declarations travel as quoted texts in an array. In the USE row optional clauses become
// logicals: SHARED given and EXCLUSIVE absent make if( .T. .or. .F., !.F., NIL ), which yields .T.
// for shared. SET FILTER with a macro tests for an empty text at run time, since the text is not
// known earlier.
const Case kStatements[] = {
    {"PROCEDURE Main", "PP_PROC Main"},
    {"procedure Main()", "PP_PROC Main"},
    {"FUNCTION Sum( a, b )", "PP_PROC Sum ;PP__LOCALPARAMS( { \"a\",\"b\" } )"},
    {"STATIC FUNCTION Helper( x )", "PP_PROC_PRG Helper ;PP__LOCALPARAMS( { \"x\" } )"},
    {"INIT PROCEDURE Start", "PP_PROC_INIT Start"},
    {"EXIT PROCEDURE Finish", "PP_PROC_EXIT Finish"},
    {"LOCAL a := 1, b[10], c", "PP__LOCALS( { \"a := 1\",\"b[10]\",\"c\" } )"},
    {"STATIC nCount := 0", "PP__STATICS( { \"nCount := 0\" } )"},
    {"PRIVATE x", "PP__PRIVATES( { \"x\" } )"},
    {"PUBLIC gTotal", "PP__PUBLICS( { \"gTotal\" } )"},
    {"PARAMETERS p1, p2", "PP__PARAMS( { \"p1\",\"p2\" } )"},
    {"IF x > 1", "PP__IF x > 1"},
    {"ELSEIF y", "PP__ELSEIF y"},
    {"ELSE", "PP__ELSE"},
    {"ENDIF // done", "PP__ENDIF"},
    {"DO CASE", "PP__DOCASE"},
    {"CASE n == 1", "PP__CASE n == 1"},
    {"OTHERWISE", "PP__OTHERWISE"},
    {"ENDCASE", "PP__ENDCASE"},
    {"DO WHILE !Eof()", "PP__WHILE !Eof()"},
    {"ENDDO", "PP__ENDDO"},
    {"FOR i := 1 TO 10 STEP 2", "PP__FOR i:=1~TO~10~STEP~2"},
    {"FOR i = 1 TO Len( a )", "PP__FOR i:=1~TO~Len( a )~STEP~"},
    {"FOR EACH x IN aList", "PP__FOREACH x~$~aList"},
    {"NEXT i", "PP__NEXT"},
    {"LOOP", "PP__LOOP"},
    {"EXIT", "PP__EXIT"},
    {"BEGIN SEQUENCE", "PP__BEGIN"},
    {"RECOVER USING oErr", "PP__RECOVER oErr"},
    {"BREAK oErr", "PP_Break( oErr )"},
    {"TRY", "PP__TRY"},
    {"CATCH e", "PP__CATCH e"},
    {"RETURN nTotal * 2", "PP__RETURN( nTotal * 2 )"},
    {"RETURN", "PP__RETURN(  )"},
    {"DO report.prg", "PP_Run( \"report\" + \".prg\" )"},
    {"DO Calc WITH 1, 2", "Calc( 1, 2 )"},
    {"WITH OBJECT oRep", "PP__WITHOBJECT oRep"},
    {"LOCAL n AS NUMERIC", "PP__LOCALS( { \"n\" } )"},
    {"::nTotal := 0", "Self:nTotal := 0"},
    {"x := 'a' IN cList", "x := 'a' $ cList"},
    // standard set statements
    {"USE Clientes NEW SHARED INDEX cli1, cli2",
     "dbUseArea( .T., , \"Clientes\", , if( .T. .or. .F., !.F., NIL ), .F. ) ;dbSetIndex( \"cli1\" ) ;dbSetIndex( \"cli2\" )"},
    {"REPLACE nombre WITH 'x', sueldo WITH 100", "_FIELD->nombre := 'x' ;_FIELD->sueldo := 100"},
    {"SET DELETED ON", "Set( 11, \"ON\" )"},
    {"SET EXACT OFF", "Set( 1, \"OFF\" )"},
    {"SET DATE TO ITALIAN", "Set( 4, if( __SetCentury(), \"dd-mm-yyyy\", \"dd-mm-yy\" ) )"},
    {"? a, b", "QOut( a, b )"},
    {"GO TOP", "dbGoTop()"},
    {"SKIP 2", "dbSkip( 2 )"},
    {"SEEK cKey", "dbSeek( cKey, if( .F., .T., NIL ) )"},
    {"INDEX ON codigo TO emp1", "dbCreateIndex( \"emp1\", \"codigo\", {|| codigo }, if( .F., .T., NIL ) )"},
    {"CLOSE ALL", "dbCloseAll() ;dbSelectArea( 1 ) ;__SetFormat( NIL )"},
    {"STORE 0 TO a, b", "a := b := 0"},
    {"SET ORDER TO TAG codigo IN emp", "ordSetFocus( \"codigo\", \"emp\" )"},
    {"SET FILTER TO &cFiltro",
     "PP__IF Empty( cFiltro ) ;dbClearFilter() ;PP__ELSE ;dbSetFilter( {|| &cFiltro }, cFiltro ) ;PP__END"},
    {"x := 1 ; y := 2", "x := 1 ;y := 2"},
};

INSTANTIATE_TEST_SUITE_P(Table, Statements, ::testing::ValuesIn(kStatements));

// WIN is defined before loadRun, the order under which ALERT is expected to turn into MessageBox.
// The caption has an accented letter, so the expected text goes through uiText.
TEST(StatementsWithWin, AlertBecomesAMessageBox) {
    Preprocessor pp;
    pp.define("WIN");
    pp.loadRun();
    EXPECT_EQ(pp.processLine("ALERT( 'hola' )", 1), rt::uiText<u8"MessageBox( 0, CStr( 'hola' ), \"Intérprete de scripts\", 0 )">);
}

// One preprocessor takes all the lines in order, because the class header's rules must be loaded
// first and the meaning of METHOD depends on where and how it is written.
TEST(StatementsWithClasses, ClassDeclarationBecomesCalls) {
    Preprocessor pp = scriptPreprocessor();
    pp.processText("#include \"scclass.ch\"\n");
    EXPECT_EQ(pp.processLine("CLASS TEmpleado FROM TPersona", 1),
              "_SC_CLASS TEmpleado ;__SC_ClassBegin( \"TEmpleado\", { \"TPersona\" }, .F. )");
    EXPECT_EQ(pp.processLine("DATA nSueldo INIT 0", 2), "__SC_AddDataList( { \"nSueldo\" }, NIL, 0 )");
    // Inside the class body METHOD only registers the name: the parameter list is dropped and
    // CONSTRUCTOR becomes the .T. argument.
    EXPECT_EQ(pp.processLine("METHOD New( cNombre ) CONSTRUCTOR", 3), "__SC_AddMethod( \"New\", NIL, .T. )");
    EXPECT_EQ(pp.processLine("ENDCLASS", 4), "__SC_ClassEnd()");
    // With a CLASS clause after ENDCLASS the same words open the method's body. It becomes a
    // procedure named class_method, with Self as a local taken from QSelf().
    EXPECT_EQ(pp.processLine("METHOD New( cNombre ) CLASS TEmpleado", 5),
              "PP_PROC TEmpleado_New ;PP__LOCALPARAMS( { \"cNombre\" } ) ;PP__LOCALS( { \"Self := QSelf()\" } )");
}

TEST(StatementsWithLibrary, WindowStatementsCallTheWindowClasses) {
    Preprocessor pp = scriptPreprocessor();
    // The prefix function is installed before the #include is processed, so it is in place when
    // the header is read.
    pp.setLibraryHeaderPrefix([] { return std::string(); });
    pp.processText("#include \"lumtrax.ch\"\n");
    // Clauses that are not written leave empty arguments, and their commas must remain because the
    // constructor takes its values by position: the resource is the 6th here and the owner the
    // 13th.
    EXPECT_EQ(pp.processLine("DEFINE DIALOG oDlg RESOURCE \"FOLDEMPL\" OF oWnd", 1),
              "oDlg := TDialog():New( , , , , , \"FOLDEMPL\", , , , , , , oWnd, , ,  )");
    // The action is wrapped in a block that receives Self, so it is evaluated when the button
    // fires and not when it is created.
    EXPECT_EQ(pp.processLine("REDEFINE BUTTON oBtn ID 400 OF oDlg ACTION oDlg:End()", 2),
              "oBtn := TButton():ReDefine( 400, {|Self| oDlg:End()}, oDlg, , , .F., , , , .F.,  )");
    // CENTERED becomes the .T. in fourth place. Handlers that the statement does not name are
    // passed from the dialog's own variables, so blocks set earlier are kept.
    EXPECT_EQ(pp.processLine("ACTIVATE DIALOG oDlg CENTERED", 3),
              "oDlg:Activate( oDlg:bLClicked , oDlg:bMoved, oDlg:bPainted , .T., , .T., , oDlg:bRClicked  )");
    // The macro expands to plain arithmetic with red in the lowest byte: 255 + 0 + 0 is 255.
    EXPECT_EQ(pp.processLine("x := RGB( 255, 0, 0 )", 4), "x := ( 255 + ( 0 * 256 ) + ( 0 * 65536 ) )");
    // Constants are replaced by their values, but the sum is left for the compiler to work out.
    EXPECT_EQ(pp.processLine("n := CLR_HRED + VK_F1", 5), "n := 255 + 112");
}

// The edit controls' statements pass owner and size in the constructors' own argument orders.
TEST(StatementsWithLibrary, EditControlStatementsFollowTheConstructorsOrders) {
    Preprocessor pp = scriptPreprocessor();
    pp.setLibraryHeaderPrefix([] { return std::string(); });
    pp.processText("#include \"lumtrax.ch\"\n");
    // The block each control uses to reach its variable: called without an argument it reads c,
    // called with one it assigns it.
    const std::string var = "{|u| If( PCount() == 0, c, c := u )}";
    struct Case {
        const char* line;
        std::string starts;
    };
    // ReDefine starts with the resource id, New with row and column. Owner and size change places
    // between classes: TGet takes oWnd, 40, 12 while TListBox takes 40, 30, , oWnd. The MEMO
    // clause turns GET into TMultiGet, and FIELDS turns LISTBOX into TWBrowse, whose New wants the
    // size ahead of the field block.
    const Case cases[] = {
        {"REDEFINE GET oG VAR c ID 101 OF oDlg PICTURE \"@!\"", "oG := TGet():ReDefine( 101, " + var + ", oDlg, NIL, \"@!\""},
        {"@ 1, 2 GET oG VAR c OF oWnd SIZE 40, 12 PICTURE \"@!\"", "oG := TGet():New( 1, 2, " + var + ", oWnd, 40, 12, \"@!\""},
        {"REDEFINE GET oM VAR c MEMO ID 104 OF oDlg", "oM := TMultiGet():ReDefine( 104, " + var + ", oDlg, NIL"},
        {"@ 1, 2 GET oM VAR c MEMO OF oWnd SIZE 40, 30", "oM := TMultiGet():New( 1, 2, " + var + ", oWnd, 40, 30"},
        {"REDEFINE LISTBOX oL VAR c ID 201 OF oDlg ITEMS a", "oL := TListBox():ReDefine( 201, " + var + ", a, , oDlg"},
        {"@ 1, 2 LISTBOX oL VAR c OF oWnd SIZE 40, 30 ITEMS a", "oL := TListBox():New( 1, 2, " + var + ", a, 40, 30, , oWnd"},
        {"REDEFINE LISTBOX oB FIELDS a, b ID 203 OF oDlg ALIAS \"EMP\" HEADERS \"A\", \"B\" ON CHANGE f()",
         "oB := TWBrowse():ReDefine( 203, {|| { a, b } }, oDlg, { \"A\", \"B\" }, {  }, NIL, NIL, NIL, {|| f() }, , NIL, , NIL, , , NIL, .F., \"EMP\""},
        {"@ 1, 2 LISTBOX oB FIELDS a, b OF oWnd SIZE 40, 30 PIXEL ALIAS \"EMP\" SIZES 10, 20",
         "oB := TWBrowse():New( 1, 2, 40, 30, {|| { a, b } }, {  }, { 10, 20 }, oWnd, NIL, NIL, NIL, , , NIL, , NIL, , , NIL, .F., \"EMP\", .T."},
        {"REDEFINE COMBOBOX oC VAR c ID 202 OF oDlg ITEMS a", "oC := TComboBox():ReDefine( 202, " + var + ", a, oDlg, NIL"},
        {"@ 1, 2 COMBOBOX oC VAR c OF oWnd SIZE 40, 60 ITEMS a", "oC := TComboBox():New( 1, 2, " + var + ", a, 40, 60, oWnd, NIL"},
        {"REDEFINE RICHEDIT oR VAR c ID 105 OF oDlg", "oR := TRichEdit():ReDefine( 105, " + var + ", oDlg, "},
        {"@ 1, 2 RICHEDIT oR VAR c OF oWnd SIZE 40, 30", "oR := TRichEdit():New( 1, 2, " + var + ", oWnd, 40, 30, "},
    };
    int line = 1;
    for (const Case& c : cases) {
        // Only the beginning is compared, so arguments after the listed ones are not checked here.
        // An output shorter than the expected start fails the comparison, as substr then returns
        // what there is.
        std::string out = pp.processLine(c.line, line++);
        EXPECT_EQ(out.substr(0, c.starts.size()), c.starts) << c.line;
    }
}

// The control statements pass their values in the order of the classes' constructors.
TEST(StatementsWithLibrary, ControlStatementsFollowTheConstructorsArgumentOrder) {
    Preprocessor pp = scriptPreprocessor();
    pp.setLibraryHeaderPrefix([] { return std::string(); });
    pp.processText("#include \"lumtrax.ch\"\n");
    // These outputs are compared whole, so even the count of empty trailing arguments matters.
    // RADIO gathers its ids into one array, { 110, 111 }, and FOLDER gives its ON CHANGE block the
    // new and the old option as parameters.
    const std::pair<const char*, const char*> cases[] = {
        {"@ 1, 2 BUTTON oBt PROMPT \"&Ok\" OF oDlg SIZE 40, 12 PIXEL ACTION oDlg:End()",
         "oBt := TButton():New( 1, 2, \"&Ok\", oDlg, {|Self| oDlg:End()}, 40, 12, , , .F., .T., .F., , .F., , , .F.,  )"},
        {"REDEFINE CHECKBOX oChk VAR lAct ID 105 OF oDlg ON CHANGE Cambio()",
         "oChk := TCheckBox():ReDefine( 105, {|u| If( PCount() == 0, lAct, lAct := u )}, oDlg, , {|| Cambio() }, , , , , .F., ,  )"},
        {"REDEFINE RADIO oRad VAR nOpc ID 110, 111 OF oDlg",
         "oRad := TRadMenu():Redefine( {|u| If( PCount() == 0, nOpc, nOpc := u )}, oDlg, , { 110, 111 }, , , , , .F., ,  )"},
        {"REDEFINE FOLDER oFld ID 200 OF oDlg PROMPT \"&Uno\", \"&Dos\" DIALOGS \"P1\", \"P2\" ON CHANGE Cambio()",
         "oFld := TFolder():ReDefine( 200, { \"&Uno\", \"&Dos\" }, { \"P1\", \"P2\" }, oDlg, , , , "
         "{|nOption, nOldOption| Cambio()}, .F.,  )"},
        {"@ 2, 3 METER oMet VAR nVal TOTAL 100 OF oDlg SIZE 200, 18 PIXEL",
         "oMet := TMeter():New( 2, 3, {|u| If( PCount() == 0, nVal, nVal := u )}, 100, oDlg, 200, 18, .F., .T., , , .F., , , , , .F. )"},
    };
    int line = 1;
    for (const auto& [statement, expected] : cases) EXPECT_EQ(pp.processLine(statement, line++), expected);
}

// Source text: comments, continued lines, conditional sections, line numbers kept.
TEST(Texts, CommentsContinuationsAndLineNumbers) {
    Preprocessor pp = scriptPreprocessor();
    std::vector<std::pair<std::string, int>> compiled;
    // The sink receives each compiled statement with its line number, separately from the lines
    // processText returns.
    pp.setStatementSink([&](const std::string& s, int line) { compiled.emplace_back(s, line); });
    const char* src =
        "* a comment line\n"
        "PROCEDURE Main  // the entry\n"
        "   LOCAL a := 1, ;\n"
        "         b := 2, ;\n"
        "         c := 3\n"
        "   /* a comment\n"
        "      over lines */ a := a + b && trailing\n"
        "   ? \"// not a comment\", [&& nor this]\n"
        "RETURN\n";
    std::vector<std::string> out = pp.processText(src);
    // Nine source lines give nine results. A continued statement appears whole at its first line
    // and leaves the lines it used up empty, so index + 1 remains the source line.
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], "PP_PROC Main");
    EXPECT_EQ(out[2], "PP__LOCALS( { \"a := 1\",\"b := 2\",\"c := 3\" } )");
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[5], "a := a + b");
    // Comment marks inside a quoted or bracketed string are text and must survive.
    EXPECT_EQ(out[7], "QOut( \"// not a comment\", [&& nor this] )");
    EXPECT_EQ(out[8], "PP__RETURN(  )");
    // The five are the procedure header, the LOCAL, the assignment, the "?" and the RETURN; empty
    // lines do not reach the sink.
    ASSERT_EQ(compiled.size(), 5u);
    EXPECT_EQ(compiled[1].second, 3);   // the continued statement reports its first line
    EXPECT_EQ(compiled[2].second, 6);
}

TEST(Texts, ConditionalSections) {
    Preprocessor pp;
    pp.setEvaluator([](const std::string& e) {
        return rt::Value::logical(e == "1 > 0");
    });
    // DEMO is defined, so the #ifndef part is skipped along with the #ifdef nested in it: d stays
    // out although its own condition holds. The inner #endif closes only the inner section, which
    // leaves the #else to the outer one and lets e through. After #undef, g is dropped.
    const char* src =
        "#define DEMO\n"
        "#define LIMIT 0\n"
        "#ifdef DEMO\n"
        "a\n"
        "#else\n"
        "b\n"
        "#endif\n"
        "#ifndef DEMO\n"
        "c\n"
        "#ifdef DEMO\n"
        "d\n"
        "#endif\n"
        "#else\n"
        "e\n"
        "#endif\n"
        "#if 1 > LIMIT\n"
        "f\n"
        "#endif\n"
        "#undef DEMO\n"
        "#ifdef DEMO\n"
        "g\n"
        "#endif\n";
    // With both options off the result holds just the lines that produced something, without empty
    // places for the others.
    std::vector<std::string> out = pp.processText(src, {false, false});
    EXPECT_EQ(out, (std::vector<std::string>{"a", "e", "f"}));
}

TEST(Texts, CommentAcrossAnEightKilobyteBoundaryIsRemovedWhole) {
    std::string src = "x := 1\n";
    src += std::string(8190 - src.size(), ' ');
    src += "/* starts before the boundary\n and ends after it */ y := 2\n";
    Preprocessor pp;
    std::vector<std::string> out = pp.processText(src, {false, false});
    EXPECT_EQ(out, (std::vector<std::string>{"x := 1", "y := 2"}));
}

TEST(Texts, DirectivesAbbreviateToFourLetters) {
    Preprocessor pp;
    pp.processText("#defi TOPE 5\n#comm SHOW <x> => QOut( <x> )\n#xtra DOBLE( <x> ) => (<x>*2)\n");
    // Three rules work together on this line: SHOW gives QOut, DOBLE( TOPE ) gives (TOPE*2), and
    // TOPE becomes 5.
    EXPECT_EQ(pp.processLine("SHOW DOBLE( TOPE )", 1), "QOut( (5*2) )");
    EXPECT_THROW(pp.processText("#def X\n"), script::PPError);   // three letters: not a directive
    // TOPE is still defined from the first text, since definitions last from one processText call
    // to the next, even after the error in between.
    std::vector<std::string> out = pp.processText("#ifdef TOPE\nsi\n#endi\n", {false, false});
    EXPECT_EQ(out, (std::vector<std::string>{"si"}));
}

TEST(Texts, ProgressEveryFiftyLines) {
    Preprocessor pp;
    std::vector<int> shown;
    pp.setProgress([&](int line) { shown.push_back(line); });
    std::string src;
    for (int i = 0; i < 120; ++i) src += "x := 1\n";
    pp.processText(src);
    EXPECT_EQ(shown, (std::vector<int>{50, 100}));
}

// #uncommand takes away the #command rule and leaves the #xcommand one, so HELLO gives QOut( 2 ).
// Once #xuncommand removes that as well, the word passes through unchanged. The arrow after the
// pattern may be left out when removing.
TEST(Texts, UncommandRemovesARule) {
    Preprocessor pp;
    pp.processText("#command HELLO => QOut( 1 )\n#xcommand HELLO => QOut( 2 )\n#uncommand HELLO =>\n");
    EXPECT_EQ(pp.processLine("HELLO", 1), "QOut( 2 )");
    pp.processText("#xuncommand HELLO\n");
    EXPECT_EQ(pp.processLine("HELLO", 1), "HELLO");
}

}  // namespace
