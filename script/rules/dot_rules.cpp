// The dot prompt: one statement at a time, control structures kept as a stack of flags.
#include "script/rules/rule_texts.h"

namespace script::rules {

// Holds the directives for interactive statements, where IF, CASE and their closing words become
// separate calls so that a block can span several entered lines. These are #command rules rather
// than #xcommand, so keywords may be abbreviated. ENDIF, END and ENDCASE drop any text after them.
// DO test.PRG WITH 1, 2 becomes PP_Run( "test" + ".prg", { 1, 2 } ), and CLS clears from row 2 to
// the row above the last, then puts the cursor at 2, 0.
const char* const kDot = R"CH(
#xtranslate _GET_( <var>, <name> [, [<pic>] [, [<valid>] [, [<when>]]]] ) => __GET( MEMVARBLOCK( <name> ), <name>, <pic>, <{valid}>, <{when}> )

#command CLS => Scroll( 2, 0, MaxRow() - 1, MaxCol() ) ; SetPos( 2, 0 )
#command BROWSE => Browse( 1, 0, MaxRow() - 1, MaxCol() )
#command EXIT => __Quit()
#command QUIT => __Quit()
#command IF <cond> => __SETIF( <cond> )
#command ELSEIF <cond> => __SETELSEIF( <cond> )
#command ELSE => __SETELSE()
#command ENDIF [<*x*>] => __SETEND()
#command END [<*x*>] => __SETEND()
#command DO <!file!>.PRG [WITH <args,...>] => PP_Run( <"file"> + ".prg", { <args> } )
#command DO CASE => __SETDOCASE()
#command CASE <cond> => __SETCASE( <cond> )
#command OTHERWISE => __SETOTHERWISE()
#command ENDCASE [<*x*>] => __SETENDCASE()
#command CD <(dir)> => DirChange( <(dir)> )
)CH";

}  // namespace script::rules
