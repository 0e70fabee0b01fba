// Class declarations (CLASS ... ENDCLASS, DATA, METHOD, MESSAGE, ...) into calls that build the class.
#include "script/rules/rule_texts.h"

namespace script::rules {

// Holds, as one string constant, the directives that turn class declarations into plain function
// calls. A CLASS line becomes a call that opens the class with its name and parents, the member
// lines after it become calls carrying names as strings, code blocks and a scope value, and
// ENDCLASS becomes the call that closes it. Those member calls carry no class name, so they depend
// on running between the opening and the closing call. Method bodies written with a CLASS clause
// take another path and become procedures named after class and method.
const char* const kClass = R"CH(
#define SC_CLASS_CH_
#define SC_SETUP_CH_
#define SC_EXTENSION
#define SC_V52_UNDOC
#define SC_COMPAT_V53
#define SC_COMPAT_XP
#define SC_COMPAT_FS
#define SC_OO_CH_
#define SC_MSGLISTALL 0
#define SC_MSGLISTCLASS 1
#define SC_MSGLISTPURE 2
#define SC_OO_CLSTP_EXPORTED 1
#define SC_OO_CLSTP_PUBLISHED 2
#define SC_OO_CLSTP_PROTECTED 4
#define SC_OO_CLSTP_HIDDEN 8
#define SC_OO_CLSTP_CTOR 16
#define SC_OO_CLSTP_READONLY 32
#define SC_OO_CLSTP_SHARED 64
#define SC_OO_CLSTP_CLASS 128
#define SC_OO_CLSTP_SUPER 256
#define SC_OO_CLSTP_CLASSCTOR 512
#define SC_OO_CLSTP_SYNC 1024
#define SC_OO_CLSTP_SYMBOL 2048
#define SC_OO_CLS_INSTANCED 1
#define SC_OO_CLS_CLASSCTOR 2
#define SC_OO_CLS_ONERROR_SYMB 3
#define SC_OO_CLS_DESTRUC_SYMB 4
#define SC_OO_CLS_REALLOCINIT 5
#define SC_OO_MSG_METHOD 0
#define SC_OO_MSG_DATA 1
#define SC_OO_MSG_CLASSDATA 2
#define SC_OO_MSG_INLINE 3
#define SC_OO_MSG_VIRTUAL 4
#define SC_OO_MSG_SUPER 5
#define SC_OO_MSG_ONERROR 6
#define SC_OO_MSG_DESTRUCTOR 7
#define SC_OO_PROPERTY 8
#define SC_OO_MSG_PROPERTY 9
#define SC_OO_MSG_CLASSPROPERTY 10
#define SC_OO_MSG_DELEGATE 11
#define SC_OO_DATA_SYMBOL 1
#define SC_OO_DATA_VALUE 2
#define SC_OO_DATA_TYPE 3
#define SC_OO_DATA_SCOPE 4
#define SC_OO_DATA_PERSISTENT 5
#define SC_OO_CLSD_SYMBOL 1
#define SC_OO_CLSD_VALUE 2
#define SC_OO_CLSD_TYPE 3
#define SC_OO_CLSD_SCOPE 4
#define SC_OO_MTHD_SYMBOL 1
#define SC_OO_MTHD_PFUNCTION 2
#define SC_OO_MTHD_DELEGNAME 3
#define SC_OO_MTHD_SCOPE 4
#define SC_OO_MTHD_PERSISTENT 5
#define SC_OO_MTHD_DELEGOBJ 6
#define SC_OO_CLSM_SYMBOL 1
#define SC_OO_CLSM_PFUNCTION 2
#define SC_OO_CLSM_SCOPE 3
#define SC_OO_MCLSCTOR_INSTANCE 1
#define SC_OO_MCLSCTOR_CLONE 2
#define FOREACH_BEGIN 1
#define FOREACH_ENUMERATE 2
#define FOREACH_END 3
#define __SC_CLS_PAR(x) { x }
#define __SC_CLS_NOINI
#define SC_CLS_LXO 1
#define SC_CLS_CSY 2
#define SC_CLS_VO 3
#define SC_CLS_TOP 4
#define SC_CLS_XB 5
#xtranslate ( _SC_SELF ) => QSelf()
#xtranslate ( _SC_SUPER <!s!> ) => __SC_Super( QSelf(), <"s"> )
#xtranslate __CLSSETMODULE( <x> ) => __SC_SetModule( <x> )
#xtranslate __ERR( <msg> ) => __SC_Error( <msg> )
#xtranslate @ <!cls!>:<!m!>() => __SC_MethodPtr( <"cls">, <"m"> )
#xtranslate SCCLSCHOICE( <a>, <b>, <c>, <d>, <e> ) => __SC_Choice( <a>, <b>, <c>, <d>, <e> )
#xtranslate SCCLSCHOICE( .T., .F., .F., .F., .F. ) => SC_OO_CLSTP_EXPORTED
#xtranslate SCCLSCHOICE( .F., .T., .F., .F., .F. ) => SC_OO_CLSTP_PROTECTED
#xtranslate SCCLSCHOICE( .F., .F., .T., .F., .F. ) => SC_OO_CLSTP_HIDDEN
#xtranslate SCCLSCHOICE( .F., .F., .F., .F., .F. ) => NIL
#xtranslate CREATE CLASS <*x*> => CLASS <x>
#xtranslate _SC_MEMBER DATA <!n!> => __SC_AddData( <"n"> )
#xtranslate _SC_MEMBER METHOD <!n!> => __SC_AddMethod( <"n"> )
#xtranslate DECLMETH <!cls!> <!m!> => <cls>_<m>
#xtranslate :: => Self:
#xtranslate ::Super: => __SC_Super( Self ):
#xtranslate ::Parent: => __SC_Super( Self ):
#xtranslate :_SC_SEND <!m!> => :<m>
#xtranslate :_SC_CALL <!m!>( => :<m>(
#xtranslate EXPORTED: => __SC_Scope( SC_OO_CLSTP_EXPORTED )
#xtranslate EXPORT: => __SC_Scope( SC_OO_CLSTP_EXPORTED )
#xtranslate VISIBLE: => __SC_Scope( SC_OO_CLSTP_EXPORTED )
#xtranslate PUBLIC: => __SC_Scope( SC_OO_CLSTP_EXPORTED )
#xtranslate HIDDEN: => __SC_Scope( SC_OO_CLSTP_HIDDEN )
#xtranslate PRIVATE: => __SC_Scope( SC_OO_CLSTP_HIDDEN )
#xtranslate PROTECTED: => __SC_Scope( SC_OO_CLSTP_PROTECTED )
#xtranslate PUBLISHED: => __SC_Scope( SC_OO_CLSTP_PUBLISHED )
#xtranslate = _SC_INIT <x> => := <x>
#xtranslate , _SC_NIL => , NIL
#xtranslate := _SC_INIT <x> => := <x>
#xtranslate END CLASS => ENDCLASS
#xcommand _SC_MEMBER <!n!> <*x*> => __SC_AddData( <"n"> )
#xcommand OVERRIDE METHOD <!m!> [IN] CLASS <!cls!> WITH [METHOD] <!f!> [SCOPE <s>] => __SC_Override( <"cls">, <"m">, <"f">, <s> )
#xcommand OVERRIDE CLASS <!cls!> METHOD <!m!> WITH <!f!> [SCOPE <s>] => __SC_Override( <"cls">, <"m">, <"f">, <s> )
#xcommand EXTEND CLASS <!cls!> WITH DATA <!d!> => __SC_ExtendData( <"cls">, <"d"> )
#xcommand EXTEND CLASS <!cls!> WITH DATA <!d!> INIT <v> => __SC_ExtendData( <"cls">, <"d">, <v> )
#xcommand EXTEND CLASS <!cls!> WITH VAR <!d!> => __SC_ExtendData( <"cls">, <"d"> )
#xcommand EXTEND CLASS <!cls!> WITH VAR <!d!> INIT <v> => __SC_ExtendData( <"cls">, <"d">, <v> )
#xcommand EXTEND CLASS <!cls!> WITH CLASSDATA <!d!> => __SC_ExtendClassData( <"cls">, <"d"> )
#xcommand EXTEND CLASS <!cls!> WITH CLASSDATA <!d!> INIT <v> => __SC_ExtendClassData( <"cls">, <"d">, <v> )
#xcommand EXTEND CLASS <!cls!> WITH CLASSVAR <!d!> => __SC_ExtendClassData( <"cls">, <"d"> )
#xcommand EXTEND CLASS <!cls!> WITH CLASSVAR <!d!> INIT <v> => __SC_ExtendClassData( <"cls">, <"d">, <v> )
#xcommand EXTEND CLASS <!cls!> WITH METHOD <!m!> => __SC_ExtendMethod( <"cls">, <"m">, @<m>() )
#xcommand EXTEND CLASS <!cls!> WITH MESSAGE <!m!> METHOD <!f!> => __SC_ExtendMethod( <"cls">, <"m">, @<f>() )
#xcommand EXTEND CLASS <!cls!> WITH MESSAGE <!m!> INLINE <code,...> => __SC_ExtendInline( <"cls">, <"m">, {|Self| <code>} )
#xcommand EXTEND CLASS <!cls!> WITH MESSAGE <!m!>( <p,...> ) INLINE <code,...> => __SC_ExtendInline( <"cls">, <"m">, {|Self, <p>| <code>} )
#xcommand EXTEND CLASS <!cls!> WITH ACCESS <!m!> METHOD <!f!> => __SC_ExtendMethod( <"cls">, <"m">, @<f>() )
#xcommand EXTEND CLASS <!cls!> WITH ASSIGN <!m!> METHOD <!f!> => __SC_ExtendMethod( <"cls">, "_" + <"m">, @<f>() )
#xcommand ENABLE TYPE CLASS <type,...> => __SC_EnableType( { <"type"> } )
#xcommand ENABLE CLASS TYPE ALL => __SC_EnableType()
#xcommand ASSOCIATE CLASS <!cls!> WITH TYPE <type: ARRAY, BLOCK, CHARACTER, DATE, HASH, LOGICAL, NIL, NUMERIC, POINTER, SYMBOL> => __SC_Associate( <"cls">, <"type"> )
#xcommand EXTERNAL <!f!> [, <!fn!>] =>
#xcommand CLASS <!cls!> [FROM <sup,...>] [<st: STATIC>] => _SC_CLASS <cls> ; __SC_ClassBegin( <"cls">, { <"sup"> }, <.st.> )
#xcommand CLASS <!cls!> INHERIT <sup,...> [<st: STATIC>] => _SC_CLASS <cls> ; __SC_ClassBegin( <"cls">, { <"sup"> }, <.st.> )
#xcommand CLASS <!cls!> OF <sup,...> [<st: STATIC>] => _SC_CLASS <cls> ; __SC_ClassBegin( <"cls">, { <"sup"> }, <.st.> )
#xcommand CLASS <!cls!> FUNCTION <!f!> [FROM <sup,...>] [<st: STATIC>] => _SC_CLASS <cls> ; __SC_ClassBegin( <"cls">, { <"sup"> }, <.st.>, <"f"> )
#xcommand VAR <!v!> [INIT <init>] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddData( <"v">, <init>, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand VAR <v,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddDataList( { <"v"> }, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand VAR <!v!> [INIT <init>] SETGET [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddSetGet( <"v">, <init>, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand VAR <!v!> IS <!n!> OF <!sup!> => __SC_AddAlias( <"v">, <"n">, <"sup"> )
#xcommand VAR <!v!> IS <!n!> TO <!o!> => __SC_AddDelegate( <"v">, <"n">, <"o"> )
#xcommand VAR <!v!> TO <!o!> => __SC_AddDelegate( <"v">, <"v">, <"o"> )
#xcommand METHOD <!m!> [()] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!>( <p,...> ) [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] CONSTRUCTOR [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), .T. )
#xcommand METHOD <!m!>( <p,...> ) CONSTRUCTOR [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), .T. )
#xcommand METHOD <!m!> [()] INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, {|Self| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!>( <p,...> ) INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, {|Self, <p>| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] VIRTUAL => __SC_AddVirtual( <"m"> )
#xcommand METHOD <!m!>( <p,...> ) VIRTUAL => __SC_AddVirtual( <"m"> )
#xcommand METHOD <!m!> [()] DEFERRED => __SC_AddVirtual( <"m"> )
#xcommand METHOD <!m!>( <p,...> ) DEFERRED => __SC_AddVirtual( <"m"> )
#xcommand METHOD <!m!> [()] BLOCK <b> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, <b>, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] EXTERN <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] SETGET [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddSetGet( <"m">, , SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] OPERATOR <op> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddOperator( <"op">, <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] IS <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand METHOD <!m!> [()] TO <!o!> => __SC_AddDelegate( <"m">, <"m">, <"o"> )
#xcommand METHOD <!m!> [()] IS <!n!> TO <!o!> => __SC_AddDelegate( <"m">, <"n">, <"o"> )
#xcommand METHOD <!m!> [()] FROM <!sup!> => __SC_AddAlias( <"m">, <"m">, <"sup"> )
#xcommand METHOD <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand METHOD <!m!>( <p,...> ) CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALPARAMS( { <"p"> } ) ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand METHOD PROCEDURE <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand METHOD FUNCTION <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand EXPORT <!v!> [INIT <init>] => __SC_AddData( <"v">, <init>, SC_OO_CLSTP_EXPORTED )
#xcommand EXPORT <v,...> => __SC_AddDataList( { <"v"> }, SC_OO_CLSTP_EXPORTED )
#xcommand PROTECT <!v!> [INIT <init>] => __SC_AddData( <"v">, <init>, SC_OO_CLSTP_PROTECTED )
#xcommand PROTECT <v,...> => __SC_AddDataList( { <"v"> }, SC_OO_CLSTP_PROTECTED )
#xcommand HIDDEN <!v!> [INIT <init>] => __SC_AddData( <"v">, <init>, SC_OO_CLSTP_HIDDEN )
#xcommand HIDDEN <v,...> => __SC_AddDataList( { <"v"> }, SC_OO_CLSTP_HIDDEN )
#xcommand CLASSVAR <!v!> [INIT <init>] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] [<sh: SHARED>] => __SC_AddClassData( <"v">, <init>, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), <.sh.> )
#xcommand CLASSVAR <v,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] [<sh: SHARED>] => __SC_AddClassDataList( { <"v"> }, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), <.sh.> )
#xcommand DATA <v,...> [INIT <init>] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddDataList( { <"v"> }, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), <init> )
#xcommand CLASSDATA <v,...> [INIT <init>] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] [<sh: SHARED>] => __SC_AddClassDataList( { <"v"> }, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), <.sh.>, <init> )
#xcommand SYNC METHOD <!m!> [()] => __SC_AddMethod( <"m">, SC_OO_CLSTP_SYNC )
#xcommand CLASSMETHOD <!m!> [()] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddClassMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand CLASSMETHOD <!m!>( <p,...> ) [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddClassMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand CLASSMETHOD <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand CONSTRUCTOR <!m!> [()] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), .T. )
#xcommand CONSTRUCTOR <!m!>( <p,...> ) [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ), .T. )
#xcommand INLINE METHOD <!m!> [()] => __SC_InlineBegin( <"m"> ) ; PP_PROC DECLMETH _SC_INLINE <m>
#xcommand INLINE METHOD <!m!>( <p,...> ) => __SC_InlineBegin( <"m"> ) ; PP_PROC DECLMETH _SC_INLINE <m> ; PP__LOCALPARAMS( { <"p"> } )
#xcommand ENDMETHOD => PP__RETURN( Self )
#xcommand OPERATOR <op> [ARG <a>] INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddOperatorInline( <"op">, {|Self [, <a>]| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] METHOD <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!>( <p,...> ) METHOD <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] IS <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!>( <p,...> ) IS <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] TO <!o!> => __SC_AddDelegate( <"m">, <"m">, <"o"> )
#xcommand MESSAGE <!m!> [()] IS <!n!> TO <!o!> => __SC_AddDelegate( <"m">, <"n">, <"o"> )
#xcommand MESSAGE <!m!> [()] INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, {|Self| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!>( <p,...> ) INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, {|Self, <p>| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] VIRTUAL => __SC_AddVirtual( <"m"> )
#xcommand MESSAGE <!m!> [()] DEFERRED => __SC_AddVirtual( <"m"> )
#xcommand MESSAGE <!m!> [()] BLOCK <b> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, <b>, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] EXTERN <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] SETGET [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddSetGet( <"m">, , SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] OPERATOR <op> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddOperator( <"op">, <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] FROM <!sup!> => __SC_AddAlias( <"m">, <"m">, <"sup"> )
#xcommand MESSAGE <!m!> [()] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand MESSAGE <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand DELEGATE <!m!> [()] TO <!o!> => __SC_AddDelegate( <"m">, <"m">, <"o"> )
#xcommand DELEGATE <m,...> TO <!o!> => __SC_AddDelegateList( { <"m"> }, <"o"> )
#xcommand DELEGATE <!m!> [()] IS <!n!> TO <!o!> => __SC_AddDelegate( <"m">, <"n">, <"o"> )
#xcommand DELEGATE <!m!> [()] TO <!o!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddDelegate( <"m">, <"m">, <"o">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ACCESS <!m!> [()] [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ACCESS <!m!> [()] METHOD <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ACCESS <!m!> [()] INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( <"m">, {|Self| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ACCESS <!m!> [()] IS <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ACCESS <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand ASSIGN <!m!>( <v> ) [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethod( "_" + <"m">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ASSIGN <!m!>( <v> ) METHOD <!f!> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddMethodAs( "_" + <"m">, <"f">, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ASSIGN <!m!>( <v> ) INLINE <code,...> [<ex: EXPORTED, VISIBLE, EXPORT>] [<prot: PROTECTED>] [<hid: HIDDEN>] [<ro: READONLY, RO>] [<pub: PUBLISHED>] => __SC_AddInline( "_" + <"m">, {|Self, <v>| <code>}, SCCLSCHOICE( <.ex.>, <.prot.>, <.hid.>, <.ro.>, <.pub.> ) )
#xcommand ASSIGN <!m!>( <p> ) CLASS <!cls!> => PP_PROC DECLMETH <cls> _<m> ; PP__LOCALPARAMS( { <"p"> } ) ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand ON ERROR <!m!> [()] => __SC_OnError( <"m"> )
#xcommand ERROR HANDLER <!m!> [()] => __SC_OnError( <"m"> )
#xcommand ERROR HANDLER <!m!>( <p,...> ) => __SC_OnError( <"m"> )
#xcommand DESTRUCTOR <!m!> [()] => __SC_Destructor( <"m"> )
#xcommand DESTRUCTOR <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand ENDCLASS [<*x*>] => __SC_ClassEnd()
#xcommand PROCEDURE <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand PROCEDURE <!m!>( <p,...> ) CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALPARAMS( { <"p"> } ) ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand PROCEDURE <!m!> [()] DECLCLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand PROCEDURE <!m!>( <p,...> ) DECLCLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALPARAMS( { <"p"> } ) ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand DECLARED METHOD <!m!> [()] CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALS( { "Self := QSelf()" } )
#xcommand DECLARED METHOD <!m!>( <p,...> ) CLASS <!cls!> => PP_PROC DECLMETH <cls> <m> ; PP__LOCALPARAMS( { <"p"> } ) ; PP__LOCALS( { "Self := QSelf()" } )
)CH";

}  // namespace script::rules
