// Script statements into the statement compiler's own forms ("PP__IF cond", "PP_PROC name", ...).
#include "script/rules/rule_texts.h"

#include "runtime/lib/uitext.h"

namespace script::rules {

// Rewrites script statements line by line into forms that the statement compiler can recognise by
// prefix. Control-flow words become PP__ markers, procedure headings become PP_PROC forms, and
// variable declarations become calls that take an array of quoted names. Type annotations are
// dropped, as are MEMVAR, EXTERNAL and FIELD, which expand to nothing. The text also prepares
// input for the standard set: IN becomes $ and _GET_ becomes __GET, so a change to either form
// must be made in both sets.
const char* const kRun = rt::uiText<u8R"CH(
#xtranslate .<!msg!>( => :<msg>(
#xtranslate AS <type: ANYTYPE, ARRAY, CHARACTER, CODEBLOCK, DATE, LOGICAL, NUMERIC, OBJECT, STRING, USUAL> =>
#xtranslate AS CLASS <!cls!> =>
#xtranslate AS ARRAY OF <type: ANYTYPE, ARRAY, CHARACTER, CODEBLOCK, DATE, LOGICAL, NUMERIC, OBJECT, STRING, USUAL> =>
#xtranslate AS ARRAY OF CLASS <!cls!> =>
#xtranslate :: => Self:
#xtranslate _GET_( <var>, <name> [, [<pic>] [, [<valid>] [, [<when>]]]] ) => __GET( MEMVARBLOCK( <name> ), <name>, <pic>, <{valid}>, <{when}> )
#xtranslate IN => $

#command _SC_CLASS <*x*> => _SC_CLASS <x>
#command _SC_MEMBER <*x*> =>
#command MEMVAR <*x*> =>
#command EXTERNAL <*x*> =>
#command DO <!proc!> [WITH <args,...>] => <proc>( <args> )
#command DO <!file!>.PRG => PP_Run( <"file"> + ".prg" )
#command DO <!file!>.PRG WITH <args,...> => PP_Run( <"file"> + ".prg", { <args> } )
#command DO WHILE <cond> => PP__WHILE <cond>
#command DO CASE => PP__DOCASE
#command IF <cond> => PP__IF <cond>
#command ELSEIF <cond> => PP__ELSEIF <cond>
#command ELSE => PP__ELSE
#command ENDIF [<*x*>] => PP__ENDIF
#command END [<*x*>] => PP__END
#command SWITCH <x> => PP__SWITCH <x>
#command CASE <x> => PP__CASE <x>
#command OTHERWISE => PP__OTHERWISE
#command DEFAULT => PP__DEFAULT
#command ENDCASE [<*x*>] => PP__ENDCASE
#command FOR <v> = <a> TO <b> [STEP <c>] => PP__FOR <v>:=<a>~TO~<b>~STEP~<c>
#command FOR <v> := <a> TO <b> [STEP <c>] => PP__FOR <v>:=<a>~TO~<b>~STEP~<c>
#command FOR EACH <v> $ <x> => PP__FOREACH <v>~$~<x>
#command LOOP [<*x*>] => PP__LOOP
#command EXIT [<*x*>] => PP__EXIT
#command EXIT PROCEDURE <!name!> [()] => PP_PROC_EXIT <name>
#command NEXT [<*x*>] => PP__NEXT
#command WHILE <cond> => PP__WHILE <cond>
#command ENDDO [<*x*>] => PP__ENDDO
#command TRY => PP__TRY
#command CATCH [<v>] => PP__CATCH <v>
#command FINALLY => PP__FINALLY
#command BEGIN SEQUENCE => PP__BEGIN
#command BREAK [<x>] => PP_Break( <x> )
#command RECOVER [USING <v>] => PP__RECOVER <v>
#command WITH OBJECT <x> => PP__WITHOBJECT <x>
#command INIT PROCEDURE <!name!> [()] => PP_PROC_INIT <name>
#command STATIC <v,...> => PP__STATICS( { <"v"> } )
#command STATIC PROCEDURE <!name!> [()] => PP_PROC_PRG <name>
#command STATIC PROCEDURE <!name!>( <p,...> ) => PP_PROC_PRG <name> ; PP__LOCALPARAMS( { <"p"> } )
#command STATIC FUNCTION <!name!> [()] => PP_PROC_PRG <name>
#command STATIC FUNCTION <!name!>( <p,...> ) => PP_PROC_PRG <name> ; PP__LOCALPARAMS( { <"p"> } )
#command PROCEDURE <!name!> [()] => PP_PROC <name>
#command PROCEDURE <!name!>( <p,...> ) => PP_PROC <name> ; PP__LOCALPARAMS( { <"p"> } )
#command FUNCTION <!name!> [()] => PP_PROC <name>
#command FUNCTION <!name!>( <p,...> ) => PP_PROC <name> ; PP__LOCALPARAMS( { <"p"> } )
#command RETURN [<x>] => PP__RETURN( <x> )
#command PARAMETERS <p,...> => PP__PARAMS( { <"p"> } )
#command PRIVATE <v,...> => PP__PRIVATES( { <"v"> } )
#command DECLARE <v,...> => PP__PRIVATES( { <"v"> } )
#command PUBLIC <v,...> => PP__PUBLICS( { <"v"> } )
#command LOCAL <v,...> => PP__LOCALS( { <"v"> } )
#command FIELD <*x*> =>
#ifdef WIN
#command ALERT( <x> ) => MessageBox( 0, CStr( <x> ), "Intérprete de scripts", 0 )
#endif
)CH">;

}  // namespace script::rules
