// The shell's public variables that C++ reads and sets, declared once: the working company's
// globals set by its activation (company.cpp), the operator and terminal set at log-in and
// start (login.cpp, startup.cpp), and the rest the shell reads or sets: the tables' files, the
// start's state, the main menu and frame. Scripts see them under these names.
#pragma once

#include "app/shell/publics.h"

namespace app::pub {

// The working company.
inline constexpr PublicName G_CAMINO{"G_CAMINO"};         // its folder, ending in "\"
inline constexpr PublicName G_OLD_CAMI{"G_OLD_CAMI"};     // the folder CE reads while G_TIT_EJ is given
inline constexpr PublicName G_TIT_EJ{"G_TIT_EJ"};
inline constexpr PublicName G_EMPRESA{"G_EMPRESA"};       // its name
inline constexpr PublicName G_ID{"G_ID"};
inline constexpr PublicName G_TIPONOM{"G_TIPONOM"};       // its payroll type (CELTIPNOM)
inline constexpr PublicName G_FECHA{"G_FECHA"};           // the payroll date
inline constexpr PublicName G_FECHA_INI{"G_FECHA_INI"};   // its start (FECHA_INI of NMCOM.NOM)
inline constexpr PublicName G_ACTSAL{"G_ACTSAL"};
inline constexpr PublicName G_PATHCONTA{"G_PATHCONTA"};   // PTH_CONTAB of NMCOM.NOM
inline constexpr PublicName G_REDONDEO{"G_REDONDEO"};
inline constexpr PublicName XG_CAMINO{"XG_CAMINO"};       // the company chosen last at this terminal
inline constexpr PublicName ESCOGIO_EMPRESA{"ESCOGIO_EMPRESA"};   // a company is in (SELEEMPR)
inline constexpr PublicName HAY_EMP{"HAY_EMP"};           // the company has an employee table

// Reports and texts.
inline constexpr PublicName G_REP{"G_REP"};
inline constexpr PublicName G_REPPATH{"G_REPPATH"};
inline constexpr PublicName G_LIBREP{"G_LIBREP"};
inline constexpr PublicName G_MESES{"G_MESES"};           // the month names

// The operator and the terminal (ESTACION is a private of the start, seen from below it).
inline constexpr PublicName G_PRIOR{"G_PRIOR"};           // the operator's rights
inline constexpr PublicName USER{"USER"};
inline constexpr PublicName USERTERMIN{"USERTERMIN"};
inline constexpr PublicName ESTACION{"ESTACION"};

// The company's tables, named at start-up (startup.cpp): each holds its table's file name, the
// X-ended ones an index file's.
inline constexpr PublicName NMASCIX1{"NMASCIX1"};
inline constexpr PublicName NMASOCIA{"NMASOCIA"};
inline constexpr PublicName NMCAMTRA{"NMCAMTRA"};
inline constexpr PublicName NMCOCEX1{"NMCOCEX1"};
inline constexpr PublicName NMCONCEP{"NMCONCEP"};
inline constexpr PublicName NMCONSTA{"NMCONSTA"};
inline constexpr PublicName NMCOSTX1{"NMCOSTX1"};
inline constexpr PublicName NMCTAEXP{"NMCTAEXP"};
inline constexpr PublicName NMCTATRA{"NMCTATRA"};
inline constexpr PublicName NMCTEXX1{"NMCTEXX1"};
inline constexpr PublicName NMCTTRX1{"NMCTTRX1"};
inline constexpr PublicName NMCTTRX2{"NMCTTRX2"};
inline constexpr PublicName NMCTTRX3{"NMCTTRX3"};
inline constexpr PublicName NMCTTRX4{"NMCTTRX4"};
inline constexpr PublicName NMDECRX1{"NMDECRX1"};
inline constexpr PublicName NMDESCRI{"NMDESCRI"};
inline constexpr PublicName NMESTTRA{"NMESTTRA"};
inline constexpr PublicName NMFAMI{"NMFAMI"};
inline constexpr PublicName NMFAMIX1{"NMFAMIX1"};
inline constexpr PublicName NMFECNOM{"NMFECNOM"};
inline constexpr PublicName NMFENOX1{"NMFENOX1"};
inline constexpr PublicName NMGRTRX1{"NMGRTRX1"};
inline constexpr PublicName NMGRTRX2{"NMGRTRX2"};
inline constexpr PublicName NMGRUTRA{"NMGRUTRA"};
inline constexpr PublicName NMHISLIQ{"NMHISLIQ"};
inline constexpr PublicName NMHISLIX{"NMHISLIX"};
inline constexpr PublicName NMHISTRA{"NMHISTRA"};
inline constexpr PublicName NMHITRX1{"NMHITRX1"};
inline constexpr PublicName NMHITRX2{"NMHITRX2"};
inline constexpr PublicName NMHITRX3{"NMHITRX3"};
inline constexpr PublicName NMHITRX4{"NMHITRX4"};
inline constexpr PublicName NMHTABLA{"NMHTABLA"};
inline constexpr PublicName NMHTBLX1{"NMHTBLX1"};
inline constexpr PublicName NMLIQUID{"NMLIQUID"};
inline constexpr PublicName NMLIQUIX{"NMLIQUIX"};
inline constexpr PublicName NMPRESTM{"NMPRESTM"};
inline constexpr PublicName NMPRESTX{"NMPRESTX"};
inline constexpr PublicName NMRESPAL{"NMRESPAL"};
inline constexpr PublicName NMRTABLA{"NMRTABLA"};
inline constexpr PublicName NMRTBLX1{"NMRTBLX1"};
inline constexpr PublicName NMTRATRA{"NMTRATRA"};
inline constexpr PublicName NMTRTRX1{"NMTRTRX1"};
inline constexpr PublicName NMUSERS{"NMUSERS"};

// The start's state (startup.cpp): menus, access areas, the bags scripts fill in.
inline constexpr PublicName ABIERTA{"ABIERTA"};
inline constexpr PublicName AELMENU{"AELMENU"};
inline constexpr PublicName AITEMMEN{"AITEMMEN"};
inline constexpr PublicName AMENUS{"AMENUS"};
inline constexpr PublicName CTL_MEN{"CTL_MEN"};
inline constexpr PublicName GESTION{"GESTION"};      // the module ("NOM")
inline constexpr PublicName INDICES{"INDICES"};
inline constexpr PublicName LINICIAAPP{"LINICIAAPP"};
inline constexpr PublicName LPARMLASER{"LPARMLASER"};
inline constexpr PublicName LSELEEMPRE{"LSELEEMPRE"};
inline constexpr PublicName MASTER{"MASTER"};        // the terminal's state file
inline constexpr PublicName NCAMPCTATRB{"NCAMPCTATRB"};
inline constexpr PublicName NCAMPCTTRFIJOS{"NCAMPCTTRFIJOS"};
inline constexpr PublicName OAEXT1{"OAEXT1"};
inline constexpr PublicName OAINF{"OAINF"};
inline constexpr PublicName OALIQ{"OALIQ"};
inline constexpr PublicName OAP1{"OAP1"};
inline constexpr PublicName OAPEJEC{"OAPEJEC"};
inline constexpr PublicName OITEM{"OITEM"};
inline constexpr PublicName OMENUWIN{"OMENUWIN"};
inline constexpr PublicName OPSWUS{"OPSWUS"};
inline constexpr PublicName OWIN{"OWIN"};            // the main window
inline constexpr PublicName PATHINCLUDE{"PATHINCLUDE"};   // the scripts' include folder
inline constexpr PublicName TAPE{"TAPE"};
inline constexpr PublicName ULT_IND{"ULT_IND"};
inline constexpr PublicName ULT_REC{"ULT_REC"};
inline constexpr PublicName _FORM{"_FORM"};

// The start functions' answers, made in the caller (startfuncs.cpp).
inline constexpr PublicName HAYCUR{"HAYCUR"};
inline constexpr PublicName XCAMINO{"XCAMINO"};
inline constexpr PublicName XCOMANDO{"XCOMANDO"};
inline constexpr PublicName XNOMBRE{"XNOMBRE"};

// The terminal (terminal.cpp).
inline constexpr PublicName CPROGRAM{"CPROGRAM"};
inline constexpr PublicName OINI{"OINI"};            // the terminal's settings file, read

// The log-in (login.cpp).
inline constexpr PublicName LERRORINIC{"LERRORINIC"};   // the log-in failed
inline constexpr PublicName XG_CLAVE{"XG_CLAVE"};    // the typed password

// The operator's rights lists (rights.cpp).
inline constexpr PublicName AINFOR1{"AINFOR1"};      // the reports the operator may run
inline constexpr PublicName APROCE1{"APROCE1"};      // the processes the operator may run
inline constexpr PublicName ATRANS1{"ATRANS1"};      // the menu entries shown
inline constexpr PublicName LCAMBBASE{"LCAMBBASE"};

// Company choice and registration (company.cpp, companyregister.cpp, the list screen).
inline constexpr PublicName CMEMCAM{"CMEMCAM"};      // the company folder chosen last
inline constexpr PublicName CONTAR{"CONTAR"};
inline constexpr PublicName SALIR{"SALIR"};

// The link to the accounting (accounting.cpp).
inline constexpr PublicName AEMPRIMPOR{"AEMPRIMPOR"};   // the accounting companies to import from
inline constexpr PublicName CANIOINI{"CANIOINI"};    // the accounting's first year
inline constexpr PublicName CPERIODO{"CPERIODO"};    // the accounting's last period
inline constexpr PublicName CPROGCONTAB{"CPROGCONTAB"};   // the accounting program's folder
inline constexpr PublicName LHAYCONTABLE{"LHAYCONTABLE"};   // an accounting company is linked
inline constexpr PublicName LHAYOSTRIVAN{"LHAYOSTRIVAN"};   // another accounting is linked

// The payroll's period as the shell sees it: set by the payroll, read by the start, the
// backups and the main menu.
inline constexpr PublicName CELTIPNOM{"CELTIPNOM"};   // the payroll type's word
inline constexpr PublicName ULTDESDE{"ULTDESDE"};    // the last posted period's start
inline constexpr PublicName ULTHASTA{"ULTHASTA"};    // the last posted period's end
inline constexpr PublicName LDESCQUINC{"LDESCQUINC"};   // transport is discounted fortnightly
inline constexpr PublicName LWKSABADO{"LWKSABADO"};   // Saturday is a working day, per payroll type

// The main menu and frame: colours, disabled buttons, the bar and its brushes (mainmenu.cpp,
// mainframe.cpp, screens/mainframewindow.cpp).
inline constexpr PublicName CCLRDEGRFIN{"CCLRDEGRFIN"};
inline constexpr PublicName CCLRDEGRINI{"CCLRDEGRINI"};
inline constexpr PublicName CCLRMENU{"CCLRMENU"};
inline constexpr PublicName CCLRMENUTXT{"CCLRMENUTXT"};
inline constexpr PublicName CCLRSELBOR{"CCLRSELBOR"};
inline constexpr PublicName CCLRSELFIN{"CCLRSELFIN"};
inline constexpr PublicName CCLRSELINI{"CCLRSELINI"};
inline constexpr PublicName CCLRSELTXT{"CCLRSELTXT"};
inline constexpr PublicName LDISABLBTNACTUNOM{"LDISABLBTNACTUNOM"};
inline constexpr PublicName LDISABLBTNBACKUP{"LDISABLBTNBACKUP"};
inline constexpr PublicName LDISABLBTNREVENOM{"LDISABLBTNREVENOM"};
inline constexpr PublicName LDISABLBTNFICHTRN{"LDISABLBTNFICHTRN"};
inline constexpr PublicName CMSGADS{"CMSGADS"};
inline constexpr PublicName OBARWIN{"OBARWIN"};
inline constexpr PublicName OBRUSH{"OBRUSH"};
inline constexpr PublicName OBRUSH2BTN{"OBRUSH2BTN"};
inline constexpr PublicName OBRUSH2DLG{"OBRUSH2DLG"};
inline constexpr PublicName OBRUSHBAR{"OBRUSHBAR"};
inline constexpr PublicName OBTNB14{"OBTNB14"};
inline constexpr PublicName OBTNB8{"OBTNB8"};
inline constexpr PublicName OBTNB9{"OBTNB9"};
inline constexpr PublicName OLOGOKSR{"OLOGOKSR"};
inline constexpr PublicName OSAYBAR1{"OSAYBAR1"};
inline constexpr PublicName OSAYBAR2{"OSAYBAR2"};

// Dialogs, meters and pick lists the shell makes once and keeps (dialogs.cpp, meters.cpp,
// recordpick.cpp).
inline constexpr PublicName ODLGMSG1{"ODLGMSG1"};
inline constexpr PublicName OSAYMSG1{"OSAYMSG1"};
inline constexpr PublicName ODLGEXT{"ODLGEXT"};
inline constexpr PublicName OMETEREXT{"OMETEREXT"};
inline constexpr PublicName OTEXTEXT{"OTEXTEXT"};
inline constexpr PublicName OFONTLBX{"OFONTLBX"};

// The record being edited, shared by the shell's table screens and the payroll's editors
// (extrafields.cpp, conceptscreen.cpp, employeecontract.cpp).
inline constexpr PublicName LREG{"LREG"};            // the record being edited; 0 new, -1 none
inline constexpr PublicName MODIFICA{"MODIFICA"};    // an existing record is edited
inline constexpr PublicName SALVACAM{"SALVACAM"};    // the extra field being edited
inline constexpr PublicName SALVATIP{"SALVATIP"};    // its type letter
inline constexpr PublicName SI_SDF{"SI_SDF"};
inline constexpr PublicName XCAMPO{"XCAMPO"};        // the extra field's name
inline constexpr PublicName ODATCONTR{"ODATCONTR"};   // the contract being edited (a bag)

// Table access (tableaccess.cpp) and memo text (utilfiles.cpp).
inline constexpr PublicName F_ERROR{"F_ERROR"};      // the last file error number
inline constexpr PublicName NETER{"NETER"};
inline constexpr PublicName ULT_ALIAS{"ULT_ALIAS"};
inline constexpr PublicName MEMO_STR{"MEMO_STR"};

// The history backup (historybackup.cpp).
inline constexpr PublicName MEN4{"MEN4"};

}  // namespace app::pub
