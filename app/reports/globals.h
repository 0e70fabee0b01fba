// The reports' public variables that C++ reads and sets, declared once: text reports, their
// pages and filters, lists and the scripts' dialogs. Scripts see them under these names.
#pragma once

#include "app/shell/publics.h"

namespace app::pub {

// Text reports: titles, criteria and columns (charreports.cpp).
inline constexpr PublicName ALTER_SOR{"ALTER_SOR"};
inline constexpr PublicName ANCHO{"ANCHO"};
inline constexpr PublicName APL{"APL"};
inline constexpr PublicName CRIT_CAMPO{"CRIT_CAMPO"};
inline constexpr PublicName CRIT_OPER{"CRIT_OPER"};
inline constexpr PublicName CRIT_VALOR{"CRIT_VALOR"};
inline constexpr PublicName EXPTOT{"EXPTOT"};
inline constexpr PublicName I_CONDICIO{"I_CONDICIO"};
inline constexpr PublicName I_CRITERIO{"I_CRITERIO"};
inline constexpr PublicName LISTA_PARA{"LISTA_PARA"};
inline constexpr PublicName NEWOPC{"NEWOPC"};
inline constexpr PublicName RC_VAR{"RC_VAR"};        // the chosen variables' names
inline constexpr PublicName SUBTITULO{"SUBTITULO"};
inline constexpr PublicName TAB_SUB{"TAB_SUB"};      // the tab that centres the subtitle
inline constexpr PublicName TAB_TIT{"TAB_TIT"};      // the tab that centres the title
inline constexpr PublicName TITULO{"TITULO"};
inline constexpr PublicName TITVAR{"TITVAR"};        // their titles
inline constexpr PublicName USR_OTRO{"USR_OTRO"};
inline constexpr PublicName VIEW_CAMINO{"VIEW_CAMINO"};

// A report's page and filter (reportfilter.cpp, reportparams.cpp).
inline constexpr PublicName CCOND1{"CCOND1"};
inline constexpr PublicName CCOND2{"CCOND2"};
inline constexpr PublicName CCONDC{"CCONDC"};
inline constexpr PublicName CCUERPO{"CCUERPO"};      // the report body's file
inline constexpr PublicName CDIRRPO{"CDIRRPO"};
inline constexpr PublicName CIF1{"CIF1"};
inline constexpr PublicName MBOOL{"MBOOL"};
inline constexpr PublicName NCONTLIN{"NCONTLIN"};    // lines printed
inline constexpr PublicName NLINEAS{"NLINEAS"};
inline constexpr PublicName NROW{"NROW"};
inline constexpr PublicName NROWPIE{"NROWPIE"};
inline constexpr PublicName NROWSTEP{"NROWSTEP"};
inline constexpr PublicName PAGE{"PAGE"};            // the page printed
inline constexpr PublicName MPREVW{"MPREVW"};        // print to the preview

// The print box and small helpers' answers (smallfuncs.cpp).
inline constexpr PublicName COLDER{"COLDER"};        // its right column
inline constexpr PublicName COLIZQ{"COLIZQ"};        // the print box's left column
inline constexpr PublicName CONTLIN{"CONTLIN"};      // its top line
inline constexpr PublicName FONDO{"FONDO"};          // its bottom line
inline constexpr PublicName MARGEN{"MARGEN"};        // the left margin
inline constexpr PublicName OP1{"OP1"};
inline constexpr PublicName TOPE{"TOPE"};            // its top line
inline constexpr PublicName _NVECES{"_NVECES"};

// The character-mode list editor's headings and field names (SUB + tag and CAM + tag give
// them; the H pair serves the history's lists).
inline constexpr PublicName RSUBTIT{"RSUBTIT"};
inline constexpr PublicName RCAMPO{"RCAMPO"};
inline constexpr PublicName HSUBTIT{"HSUBTIT"};
inline constexpr PublicName HCAMPO{"HCAMPO"};

// Report utilities (charutilities.cpp).
inline constexpr PublicName CLIPBOARD{"CLIPBOARD"};
inline constexpr PublicName DECS{"DECS"};
inline constexpr PublicName FERIADOS{"FERIADOS"};    // the holidays as a list
inline constexpr PublicName GETLIST{"GETLIST"};
inline constexpr PublicName INSERTA{"INSERTA"};
inline constexpr PublicName MENNOA{"MENNOA"};
inline constexpr PublicName TEMPFILE{"TEMPFILE"};
inline constexpr PublicName UREG{"UREG"};
inline constexpr PublicName USTR_EMP{"USTR_EMP"};
inline constexpr PublicName USTR_MAP{"USTR_MAP"};
inline constexpr PublicName XFIELD_TYPE{"XFIELD_TYPE"};
inline constexpr PublicName XID_EMP{"XID_EMP"};      // the company id chosen

// Lists and their ranges (listcontrol.cpp).
inline constexpr PublicName BCONDICION{"BCONDICION"};
inline constexpr PublicName DOS_DESDE{"DOS_DESDE"};
inline constexpr PublicName EN_SEL{"EN_SEL"};
inline constexpr PublicName II_LISTASI{"II_LISTASI"};
inline constexpr PublicName LRECIBO{"LRECIBO"};
inline constexpr PublicName ORDEN{"ORDEN"};          // the list's key order
inline constexpr PublicName TIP_SEL{"TIP_SEL"};
inline constexpr PublicName VERTICAL{"VERTICAL"};
inline constexpr PublicName W_EDC{"W_EDC"};
inline constexpr PublicName YDESDE{"YDESDE"};        // the range's start
inline constexpr PublicName YHASTA{"YHASTA"};        // the range's end
inline constexpr PublicName YKEY{"YKEY"};

// The users' and groups' editor (listeditor.cpp).
inline constexpr PublicName BCODGRUPO{"BCODGRUPO"};
inline constexpr PublicName BNOMBRE{"BNOMBRE"};
inline constexpr PublicName USTR_ID{"USTR_ID"};
inline constexpr PublicName XACC{"XACC"};
inline constexpr PublicName XID{"XID"};
inline constexpr PublicName XPASSWORD{"XPASSWORD"};
inline constexpr PublicName XUSER{"XUSER"};

// Answers of the scripts' dialogs and browses (scriptdialogs.cpp, bankfilefuncs.cpp,
// textbrowse.cpp), made in the caller where asked so.
inline constexpr PublicName PICTURE{"PICTURE"};
inline constexpr PublicName XRESP{"XRESP"};          // the dialog's answer
inline constexpr PublicName ARESP{"ARESP"};          // the bank file form's answers
inline constexpr PublicName XDOGET{"XDOGET"};        // the cell being edited

}  // namespace app::pub
