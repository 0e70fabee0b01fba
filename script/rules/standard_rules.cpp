// The language's statements over the run-time functions: SET, USE, REPLACE, INDEX, @ ... SAY, ...
// An "IN" clause is also accepted as "$", which the statement set turns IN into.
#include "script/rules/rule_texts.h"

namespace script::rules {

// Turns the command-style statements of the language into ordinary function calls, assignments and
// code blocks. The numeric constants at the top select the setting that Set() changes, and the
// directives below them cover settings, screen and input, memory variables, files, work areas and
// indexes. Some directives expand to other statements of this same set, which are then expanded in
// turn. Statements that work on records pass their conditions as code blocks, so the run-time
// functions can evaluate them record by record. The screen statements share the variable GetList,
// which GET fills and READ consumes.
const char* const kStandard = R"CH(
#define _SET_EXACT 1
#define _SET_FIXED 2
#define _SET_DECIMALS 3
#define _SET_DATEFORMAT 4
#define _SET_EPOCH 5
#define _SET_PATH 6
#define _SET_DEFAULT 7
#define _SET_EXCLUSIVE 8
#define _SET_SOFTSEEK 9
#define _SET_UNIQUE 10
#define _SET_DELETED 11
#define _SET_CANCEL 12
#define _SET_DEBUG 13
#define _SET_TYPEAHEAD 14
#define _SET_COLOR 15
#define _SET_CURSOR 16
#define _SET_CONSOLE 17
#define _SET_ALTERNATE 18
#define _SET_ALTFILE 19
#define _SET_DEVICE 20
#define _SET_EXTRA 21
#define _SET_EXTRAFILE 22
#define _SET_PRINTER 23
#define _SET_PRINTFILE 24
#define _SET_MARGIN 25
#define _SET_BELL 26
#define _SET_CONFIRM 27
#define _SET_ESCAPE 28
#define _SET_INSERT 29
#define _SET_EXIT 30
#define _SET_INTENSITY 31
#define _SET_SCOREBOARD 32
#define _SET_DELIMITERS 33
#define _SET_DELIMCHARS 34
#define _SET_WRAP 35
#define _SET_MESSAGE 36
#define _SET_MCENTER 37
#define _SET_SCROLLBREAK 38
#define _SET_COUNT 38
#define _SET_CH
#define _DFSET(x, y) Set( _SET_DATEFORMAT, if( __SetCentury(), x, y ) )
#command DO <proc> => <proc>()
#command DO <proc> WITH <args,...> => <proc>( <args> )
#command END <x> => END
#command END SEQUENCE => END
#command ENDSEQUENCE => END
#command ENDDO <*x*> => ENDDO
#command ENDIF <*x*> => ENDIF
#command ENDCASE <*x*> => ENDCASE
#command ENDFOR [<*x*>] => NEXT
#command NEXT <v> [TO <x>] [STEP <s>] => NEXT
#command CALL <proc>() [WITH <args,...>] => <proc>( <args> )
#command STORE <v> TO <v1> [, <vn>] => <v1> := [<vn> := ]<v>
#command SET EXACT <x:ON,OFF,&> => Set( _SET_EXACT, <(x)> )
#command SET EXACT (<x>) => Set( _SET_EXACT, <x> )
#command SET FIXED <x:ON,OFF,&> => Set( _SET_FIXED, <(x)> )
#command SET FIXED (<x>) => Set( _SET_FIXED, <x> )
#command SET DECIMALS TO <x> => Set( _SET_DECIMALS, <x> )
#command SET DECIMALS TO => Set( _SET_DECIMALS, 0 )
#command SET DATE FORMAT [TO] <c> => Set( _SET_DATEFORMAT, <c> )
#command SET DATE [TO] AMERICAN => _DFSET( "mm/dd/yyyy", "mm/dd/yy" )
#command SET DATE [TO] ANSI => _DFSET( "yyyy.mm.dd", "yy.mm.dd" )
#command SET DATE [TO] BRITISH => _DFSET( "dd/mm/yyyy", "dd/mm/yy" )
#command SET DATE [TO] FRENCH => _DFSET( "dd/mm/yyyy", "dd/mm/yy" )
#command SET DATE [TO] GERMAN => _DFSET( "dd.mm.yyyy", "dd.mm.yy" )
#command SET DATE [TO] ITALIAN => _DFSET( "dd-mm-yyyy", "dd-mm-yy" )
#command SET DATE [TO] JAPANESE => _DFSET( "yyyy/mm/dd", "yy/mm/dd" )
#command SET DATE [TO] USA => _DFSET( "mm-dd-yyyy", "mm-dd-yy" )
#command SET CENTURY <x:ON,OFF,&> => __SetCentury( <(x)> )
#command SET CENTURY (<x>) => __SetCentury( <x> )
#command SET EPOCH TO <year> => Set( _SET_EPOCH, <year> )
#command SET PATH TO <*path*> => Set( _SET_PATH, <(path)> )
#command SET PATH TO => Set( _SET_PATH, "" )
#command SET DEFAULT TO <(path)> => Set( _SET_DEFAULT, <(path)> )
#command SET DEFAULT TO => Set( _SET_DEFAULT, "" )
#command SET EXCLUSIVE <x:ON,OFF,&> => Set( _SET_EXCLUSIVE, <(x)> )
#command SET EXCLUSIVE (<x>) => Set( _SET_EXCLUSIVE, <x> )
#command SET SOFTSEEK <x:ON,OFF,&> => Set( _SET_SOFTSEEK, <(x)> )
#command SET SOFTSEEK (<x>) => Set( _SET_SOFTSEEK, <x> )
#command SET UNIQUE <x:ON,OFF,&> => Set( _SET_UNIQUE, <(x)> )
#command SET UNIQUE (<x>) => Set( _SET_UNIQUE, <x> )
#command SET DELETED <x:ON,OFF,&> => Set( _SET_DELETED, <(x)> )
#command SET DELETED (<x>) => Set( _SET_DELETED, <x> )
#command SET CANCEL <x:ON,OFF,&> => Set( _SET_CANCEL, <(x)> )
#command SET CANCEL (<x>) => Set( _SET_CANCEL, <x> )
#command SET TYPEAHEAD TO <n> => Set( _SET_TYPEAHEAD, <n> )
#command SET COLOR TO [<*colors*>] => SetColor( #<colors> )
#command SET COLOR TO ( <c> ) => SetColor( <c> )
#command SET COLOUR TO [<*colors*>] => SET COLOR TO [<colors>]
#command SET CURSOR <x:ON,OFF,&> => SetCursor( if( Upper( <(x)> ) == "ON", 1, 0 ) )
#command SET CURSOR (<x>) => SetCursor( if( <x>, 1, 0 ) )
#command SET CONSOLE <x:ON,OFF,&> => Set( _SET_CONSOLE, <(x)> )
#command SET CONSOLE (<x>) => Set( _SET_CONSOLE, <x> )
#command SET ALTERNATE <x:ON,OFF,&> => Set( _SET_ALTERNATE, <(x)> )
#command SET ALTERNATE (<x>) => Set( _SET_ALTERNATE, <x> )
#command SET ALTERNATE TO => Set( _SET_ALTFILE, "" )
#command SET ALTERNATE TO <(file)> [<add: ADDITIVE>] => Set( _SET_ALTFILE, <(file)>, <.add.> )
#command SET DEVICE TO SCREEN => Set( _SET_DEVICE, "SCREEN" )
#command SET DEVICE TO PRINTER => Set( _SET_DEVICE, "PRINTER" )
#command SET PRINTER <x:ON,OFF,&> => Set( _SET_PRINTER, <(x)> )
#command SET PRINTER (<x>) => Set( _SET_PRINTER, <x> )
#command SET PRINTER TO => Set( _SET_PRINTFILE, "" )
#command SET PRINTER TO <(file)> [<add: ADDITIVE>] => Set( _SET_PRINTFILE, <(file)>, <.add.> )
#command SET MARGIN TO <n> => Set( _SET_MARGIN, <n> )
#command SET MARGIN TO => Set( _SET_MARGIN, 0 )
#command SET BELL <x:ON,OFF,&> => Set( _SET_BELL, <(x)> )
#command SET BELL (<x>) => Set( _SET_BELL, <x> )
#command SET CONFIRM <x:ON,OFF,&> => Set( _SET_CONFIRM, <(x)> )
#command SET CONFIRM (<x>) => Set( _SET_CONFIRM, <x> )
#command SET ESCAPE <x:ON,OFF,&> => Set( _SET_ESCAPE, <(x)> )
#command SET ESCAPE (<x>) => Set( _SET_ESCAPE, <x> )
#command SET INSERT <x:ON,OFF,&> => Set( _SET_INSERT, <(x)> )
#command SET INSERT (<x>) => Set( _SET_INSERT, <x> )
#command SET EXIT <x:ON,OFF,&> => Set( _SET_EXIT, <(x)> )
#command SET EXIT (<x>) => Set( _SET_EXIT, <x> )
#command SET INTENSITY <x:ON,OFF,&> => Set( _SET_INTENSITY, <(x)> )
#command SET INTENSITY (<x>) => Set( _SET_INTENSITY, <x> )
#command SET SCOREBOARD <x:ON,OFF,&> => Set( _SET_SCOREBOARD, <(x)> )
#command SET SCOREBOARD (<x>) => Set( _SET_SCOREBOARD, <x> )
#command SET DELIMITERS <x:ON,OFF,&> => Set( _SET_DELIMITERS, <(x)> )
#command SET DELIMITERS (<x>) => Set( _SET_DELIMITERS, <x> )
#command SET DELIMITERS TO [<c>] => Set( _SET_DELIMCHARS, <c> )
#command SET DELIMITERS TO DEFAULT => Set( _SET_DELIMCHARS, "::" )
#command SET WRAP <x:ON,OFF,&> => Set( _SET_WRAP, <(x)> )
#command SET WRAP (<x>) => Set( _SET_WRAP, <x> )
#command SET MESSAGE TO <n> [<cent: CENTER, CENTRE>] => Set( _SET_MESSAGE, <n> ) ; Set( _SET_MCENTER, <.cent.> )
#command SET MESSAGE TO => Set( _SET_MESSAGE, 0 ) ; Set( _SET_MCENTER, .F. )
#command SET FORMAT TO <proc>.<ext> => _ProcReq_( <(proc)> + "." + <(ext)> ) ; __SetFormat( {|| <proc>()} )
#command SET FORMAT TO <proc> => __SetFormat( {|| <proc>()} )
#command SET FORMAT TO => __SetFormat()
#command SET FUNCTION <n> [TO] [<c>] => __SetFunction( <n>, <c> )
#command SET KEY <n> [TO] => SetKey( <n>, NIL )
#command SET KEY <n> TO <proc> => SetKey( <n>, {|p, l, v| <proc>( p, l, v )} )
#command SET INDEX TO [<(index1)> [, <(indexn)>]] [<add: ADDITIVE>] => if !<.add.> ; ordListClear() ; end [; ordListAdd( <(index1)> )] [; ordListAdd( <(indexn)> )]
#command SET ORDER TO <n> => ordSetFocus( <n> )
#command SET ORDER TO TAG <(tag)> [IN <(bag)>] [$ <(bag)>] => ordSetFocus( <(tag)>, <(bag)> )
#command SET ORDER TO => ordSetFocus( 0 )
#command SET FILTER TO => dbClearFilter()
#command SET FILTER TO <x> => dbSetFilter( <{x}>, <"x"> )
#command SET FILTER TO <x:&> => if Empty( <(x)> ) ; dbClearFilter() ; else ; dbSetFilter( <{x}>, <(x)> ) ; end
#command SET RELATION TO => dbClearRelation()
#command SET RELATION [<add: ADDITIVE>] [TO <key1> INTO <(alias1)> [, [TO] <keyn> INTO <(aliasn)>]] => if ( !<.add.> ) ; dbClearRelation() ; end ; dbSetRelation( <(alias1)>, <{key1}>, <"key1"> ) [; dbSetRelation( <(aliasn)>, <{keyn}>, <"keyn"> )]
#command SET PROCEDURE TO [<f>] => _ProcReq_( <(f)> )
#command SET AUTOPEN <x:ON,OFF,&> => Set( 45, <(x)> )
#command SET AUTOPEN (<x>) => Set( 45, <x> )
#command SET AUTORDER TO <n> => Set( 46, <n> )
#command SET AUTOSHARE TO <n> => Set( 47, <n> )
#command SET DEBUG <x:ON,OFF,&> => Set( _SET_DEBUG, <(x)> )
#command SET DEBUG (<x>) => Set( _SET_DEBUG, <x> )
#command ? [<list,...>] => QOut( <list> )
#command ?? [<list,...>] => QQOut( <list> )
#command EJECT => __Eject()
#command TEXT => __TextSave( "" )
#command TEXT TO FILE <(f)> => __TextSave( <(f)> )
#command TEXT TO PRINTER => __TextSave( "PRINTER" )
#command CLS => Scroll() ; SetPos( 0, 0 )
#command CLEAR SCREEN => CLS
#command CLEAR => CLEAR SCREEN ; CLEAR GETS
#command CLEAR GETS => ReadKill( .T. ) ; GetList := {}
#command CLEAR TYPEAHEAD => __KeyClear()
#command CLEAR MEMORY => __MVClear()
#command CLEAR ALL => CLOSE DATABASES ; CLOSE FORMAT ; CLEAR MEMORY ; CLEAR GETS ; SET ALTERNATE OFF ; SET ALTERNATE TO
#command @ <row>, <col> => Scroll( <row>, <col>, <row> ) ; SetPos( <row>, <col> )
#command @ <top>, <left> CLEAR => Scroll( <top>, <left> ) ; SetPos( <top>, <left> )
#command @ <top>, <left> CLEAR TO <bottom>, <right> => Scroll( <top>, <left>, <bottom>, <right> ) ; SetPos( <top>, <left> )
#command @ <top>, <left>, <bottom>, <right> BOX <string> [COLOR <color>] => DispBox( <top>, <left>, <bottom>, <right>, <string> [, <color>] )
#command @ <top>, <left> TO <bottom>, <right> [COLOR <color>] => DispBox( <top>, <left>, <bottom>, <right>, 1 [, <color>] )
#command @ <top>, <left> TO <bottom>, <right> DOUBLE [COLOR <color>] => DispBox( <top>, <left>, <bottom>, <right>, 2 [, <color>] )
#command @ <row>, <col> SAY <xpr> [COLOR <color>] => DevPos( <row>, <col> ) ; DevOut( <xpr> [, <color>] )
#command @ <row>, <col> SAY <xpr> PICTURE <pic> [COLOR <color>] => DevPos( <row>, <col> ) ; DevOutPict( <xpr>, <pic> [, <color>] )
#command @ <row>, <col> GET <var> [PICTURE <pic>] [VALID <valid>] [WHEN <when>] [COLOR <color>] [SEND <msg>] => SetPos( <row>, <col> ) ; AAdd( GetList, _GET_( <var>, <"var">, <pic>, <{valid}>, <{when}> ) ) [; ATail( GetList ):colorDisp( <color> )] [; ATail( GetList ):<msg>]
#command @ <row>, <col> GET <var> [PICTURE <pic>] RANGE <lo>, <hi> [WHEN <when>] [COLOR <color>] => @ <row>, <col> GET <var> [PICTURE <pic>] VALID {|_1| RangeCheck( _1,, <lo>, <hi> )} [WHEN <when>] [COLOR <color>]
#command @ <row>, <col> SAY <say> [PICTURE <sp>] GET <var> [PICTURE <pic>] [VALID <valid>] [WHEN <when>] => @ <row>, <col> SAY <say> [PICTURE <sp>] ; @ Row(), Col() + 1 GET <var> [PICTURE <pic>] [VALID <valid>] [WHEN <when>]
#command @ <row>, <col> SAY <say> [PICTURE <sp>] GET <var> [PICTURE <pic>] RANGE <lo>, <hi> [WHEN <when>] => @ <row>, <col> SAY <say> [PICTURE <sp>] ; @ Row(), Col() + 1 GET <var> [PICTURE <pic>] RANGE <lo>, <hi> [WHEN <when>]
#command @ <row>, <col> PROMPT <prompt> [MESSAGE <msg>] => __AtPrompt( <row>, <col>, <prompt>, <msg> )
#command @ <row>, <col> SAY <xpr> [PICTURE <pic>] [COLOR <color>] ALIGN <a> => DevPos( <row>, <col> ) ; DevOutPict( PadAlign( <xpr>, <a> ), <pic> [, <color>] )
#command READ SAVE => ReadModal( GetList )
#command READ => ReadModal( GetList ) ; GetList := {}
#command MENU TO <v> => <v> := __MenuTo( {|_1| if( PCount() == 0, <v>, <v> := _1 )}, #<v> )
#command SAVE SCREEN => __XSaveScreen()
#command SAVE SCREEN TO <v> => <v> := SaveScreen( 0, 0, MaxRow(), MaxCol() )
#command SAVE TO <(f)> ALL => __MVSave( <(f)>, "*", .T. )
#command SAVE TO <(f)> ALL LIKE <p> => __MVSave( <(f)>, <(p)>, .T. )
#command SAVE TO <(f)> ALL EXCEPT <p> => __MVSave( <(f)>, <(p)>, .F. )
#command SAVE ALL LIKE <p> TO <(f)> => __MVSave( <(f)>, <(p)>, .T. )
#command SAVE ALL EXCEPT <p> TO <(f)> => __MVSave( <(f)>, <(p)>, .F. )
#command RESTORE SCREEN => __XRestScreen()
#command RESTORE SCREEN FROM <c> => RestScreen( 0, 0, MaxRow(), MaxCol(), <c> )
#command RESTORE FROM <(f)> [<add: ADDITIVE>] => __MVRestore( <(f)>, <.add.> )
#command WAIT [<c>] => __Wait( <c> )
#command WAIT [<c>] TO <v> => <v> := __Wait( <c> )
#command ACCEPT [<c>] TO <v> => <v> := __Accept( <c> )
#command INPUT [<c>] TO <v> => <v> := __Input( <c> )
#command KEYBOARD <c> => __Keyboard( <c> )
#command RELEASE <v,...> => __MVXRelease( <"v"> )
#command RELEASE ALL => __MVRelease( "*", .T. )
#command RELEASE ALL LIKE <p> => __MVRelease( #<p>, .T. )
#command RELEASE ALL EXCEPT <p> => __MVRelease( #<p>, .F. )
#command ERASE <(f)> => FErase( <(f)> )
#command DELETE [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => DBEval( {|| dbDelete()}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command DELETE => dbDelete()
#command DELETE FILE <(f)> => FErase( <(f)> )
#command DELETE TAG <(tag1)> [IN <(bag1)>] [$ <(bag1)>] [, <(tagn)> [IN <(bagn)>] [$ <(bagn)>]] => ordDestroy( <(tag1)>, <(bag1)> ) [; ordDestroy( <(tagn)>, <(bagn)> )]
#command RENAME <(old)> TO <(new)> => FRename( <(old)>, <(new)> )
#command COPY FILE <(src)> TO <(dest)> => __CopyFile( <(src)>, <(dest)> )
#command COPY STRUCTURE EXTENDED TO <(f)> => __dbCopyXStruct( <(f)> )
#command COPY STRUCTURE TO <(f)> [FIELDS <fields,...>] => __dbCopyStruct( <(f)>, { <(fields)> } )
#command COPY TO <(f)> [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] [VIA <rdd>] => __dbCopy( <(f)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.>, <rdd> )
#command COPY TO <(f)> SDF [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbSDF( .T., <(f)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command COPY TO <(f)> DELIMITED [WITH <*delim*>] [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbDelim( .T., <(f)>, <(delim)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command DIR [<(mask)>] => __Dir( <(mask)> )
#command TYPE <(f)> [TO <print: PRINTER>] => __TypeFile( <(f)>, <.print.> )
#command TYPE <(f)> [TO <print: PRINTER>] TO FILE <(dest)> => __TypeFile( <(f)>, <.print.> ) ; COPY FILE <(f)> TO <(dest)>
#command REQUEST <f,...> =>
#command CANCEL => __Quit()
#command QUIT => __Quit()
#command RUN <*cmd*> => __Run( #<cmd> )
#command RUN ( <c> ) => __Run( <c> )
#command RUN = <x> => ( run := <x> )
#command RUN := <x> => ( run := <x> )
#command ! <*cmd*> => RUN <cmd>
#command SELECT <whatever> => dbSelectArea( <(whatever)> )
#command SELECT <f>( [<p,...>] ) => dbSelectArea( <f>( <p> ) )
#command USE => dbCloseArea()
#command USE <(db)> [VIA <rdd>] [ALIAS <a>] [<new: NEW>] [<ex: EXCLUSIVE>] [<sh: SHARED>] [<ro: READONLY>] [INDEX <(index1)> [, <(indexn)>]] => dbUseArea( <.new.>, <rdd>, <(db)>, <(a)>, if( <.sh.> .or. <.ex.>, !<.ex.>, NIL ), <.ro.> ) [; dbSetIndex( <(index1)> )] [; dbSetIndex( <(indexn)> )]
#command APPEND BLANK => dbAppend()
#command APPEND FROM <(f)> [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] [VIA <rdd>] => __dbApp( <(f)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.>, <rdd> )
#command APPEND FROM <(f)> SDF [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbSDF( .F., <(f)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command APPEND FROM <(f)> DELIMITED [WITH <*delim*>] [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbDelim( .F., <(f)>, <(delim)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command PACK => __dbPack()
#command ZAP => __dbZap()
#command UNLOCK => dbUnlock()
#command UNLOCK ALL => dbUnlockAll()
#command COMMIT => dbCommitAll()
#command GOTO <n> => dbGoto( <n> )
#command GOTO TOP => dbGoTop()
#command GOTO BOTTOM => dbGoBottom()
#command GO <n> => dbGoto( <n> )
#command GO TOP => dbGoTop()
#command GO BOTTOM => dbGoBottom()
#command SKIP => dbSkip( 1 )
#command SKIP <n> => dbSkip( <n> )
#command SKIP ALIAS <a> => <a>->( dbSkip( 1 ) )
#command SKIP <n> ALIAS <a> => <a>->( dbSkip( <n> ) )
#command SEEK <exp> [<soft: SOFTSEEK>] => dbSeek( <exp>, if( <.soft.>, .T., NIL ) )
#command FIND <*text*> => dbSeek( <(text)> )
#command FIND := <x> => ( find := <x> )
#command FIND = <x> => ( find := <x> )
#command CONTINUE => __dbContinue()
#command LOCATE [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbLocate( <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command REPLACE [<f1> WITH <x1> [, <fn> WITH <xn>]] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => DBEval( {|| _FIELD-><f1> := <x1> [, _FIELD-><fn> := <xn>]}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command REPLACE <f1> WITH <x1> [, <fn> WITH <xn>] => _FIELD-><f1> := <x1> [; _FIELD-><fn> := <xn>]
#command RECALL [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => DBEval( {|| dbRecall()}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command RECALL => dbRecall()
#command CREATE <(f)> [FROM <(src)>] [VIA <rdd>] [ALIAS <a>] [<new: NEW>] => __dbCreate( <(f)>, <(src)>, <rdd>, <.new.>, <(a)> )
#command SORT [TO <(f)>] [ON <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbSort( <(f)>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command TOTAL [TO <(f)>] [ON <key>] [FIELDS <fields,...>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbTotal( <(f)>, <{key}>, { <(fields)> }, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command UPDATE [FROM <(alias)>] [ON <key>] [REPLACE <f1> WITH <x1> [, <fn> WITH <xn>]] [<rand: RANDOM>] => __dbUpdate( <(alias)>, <{key}>, <.rand.>, {|| _FIELD-><f1> := <x1> [, _FIELD-><fn> := <xn>]} )
#command JOIN [WITH <(alias)>] [TO <(f)>] [FIELDS <fields,...>] [FOR <for>] => __dbJoin( <(alias)>, <(f)>, { <(fields)> }, if( Empty( #<for> ), {|| .T.}, <{for}> ) )
#command COUNT [TO <v>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => <v> := 0 ; DBEval( {|| <v> := <v> + 1}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command SUM [<x1> [, <xn>] TO <v1> [, <vn>]] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => <v1> := [<vn> := ]0 ; DBEval( {|| <v1> := <v1> + <x1> [, <vn> := <vn> + <xn>]}, <{for}>, <{while}>, <next>, <rec>, <.rest.> )
#command AVERAGE [<x1> [, <xn>] TO <v1> [, <vn>]] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => M->__Avg := <v1> := [<vn> := ]0 ; DBEval( {|| M->__Avg := M->__Avg + 1, <v1> := <v1> + <x1> [, <vn> := <vn> + <xn>]}, <{for}>, <{while}>, <next>, <rec>, <.rest.> ) ; <v1> := <v1> / M->__Avg [; <vn> := <vn> / M->__Avg]
#command LIST [<list,...>] [<off: OFF>] [TO <print: PRINTER>] [TO FILE <(toFile)>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbList( <.off.>, { <{list}> }, .T., <{for}>, <{while}>, <next>, <rec>, <.rest.>, <.print.>, <(toFile)> )
#command DISPLAY [<list,...>] [<off: OFF>] [TO <print: PRINTER>] [TO FILE <(toFile)>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __dbList( <.off.>, { <{list}> }, .F., <{for}>, <{while}>, <next>, <rec>, <.rest.>, <.print.>, <(toFile)> )
#command REPORT FORM <frm> [HEADING <heading>] [<plain: PLAIN>] [<noeject: NOEJECT>] [<summary: SUMMARY>] [<noconsole: NOCONSOLE>] [TO <print: PRINTER>] [TO FILE <(toFile)>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __ReportForm( <(frm)>, <.print.>, <(toFile)>, <.noconsole.>, <{for}>, <{while}>, <next>, <rec>, <.rest.>, <.plain.>, <heading>, <.noeject.>, <.summary.> )
#command LABEL FORM <lbl> [<sample: SAMPLE>] [<noconsole: NOCONSOLE>] [TO <print: PRINTER>] [TO FILE <(toFile)>] [FOR <for>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest:REST>] [ALL] => __LabelForm( <(lbl)>, <.print.>, <(toFile)>, <.noconsole.>, <{for}>, <{while}>, <next>, <rec>, <.rest.>, <.sample.> )
#command CLOSE <alias> => <alias>->( dbCloseArea() )
#command CLOSE => dbCloseArea()
#command CLOSE DATABASES => dbCloseAll()
#command CLOSE ALTERNATE => Set( _SET_ALTFILE, "" )
#command CLOSE FORMAT => __SetFormat( NIL )
#command CLOSE INDEXES => dbClearIndex()
#command CLOSE PROCEDURE =>
#command CLOSE ALL => CLOSE DATABASES ; SELECT 1 ; CLOSE FORMAT
#command INDEX ON <key> TAG <(tag)> [TO <(bag)>] [FOR <for>] [<all: ALL>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest: REST>] [EVAL <eval>] [EVERY <every>] [<u: UNIQUE>] [<asc: ASCENDING>] [<desc: DESCENDING>] => ordCondSet( <"for">, <{for}>, if( <.all.>, .T., NIL ), <{while}>, <{eval}>, <every>, RecNo(), <next>, <rec>, if( <.rest.>, .T., NIL ), if( <.desc.> .and. !<.asc.>, .T., NIL ) ) ; ordCreate( <(bag)>, <(tag)>, <"key">, <{key}>, if( <.u.>, .T., NIL ) )
#command INDEX ON <key> TO <(bag)> [FOR <for>] [<all: ALL>] [WHILE <while>] [NEXT <next>] [RECORD <rec>] [<rest: REST>] [EVAL <eval>] [EVERY <every>] [<u: UNIQUE>] [<asc: ASCENDING>] [<desc: DESCENDING>] => ordCondSet( <"for">, <{for}>, if( <.all.>, .T., NIL ), <{while}>, <{eval}>, <every>, RecNo(), <next>, <rec>, if( <.rest.>, .T., NIL ), if( <.desc.> .and. !<.asc.>, .T., NIL ) ) ; ordCreate( <(bag)>, , <"key">, <{key}>, if( <.u.>, .T., NIL ) )
#command INDEX ON <key> TO <(file)> [<u: UNIQUE>] => dbCreateIndex( <(file)>, <"key">, <{key}>, if( <.u.>, .T., NIL ) )
#command REINDEX => ordListRebuild()
#command REINDEX [EVAL <eval>] [EVERY <every>] => ordCondSet( , , , , <{eval}>, <every> ) ; ordListRebuild()
)CH";

}  // namespace script::rules
