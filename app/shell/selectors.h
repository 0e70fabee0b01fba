// The messages that the application's C++ sends to run-time objects (property bags, INI
// objects, meters), each resolved once (runtime/selector.h): sel::SetText(label, {text}).
// Add a message here rather than sending by name.
#pragma once

#include "runtime/selector.h"

// Holds one table of messages and expands it into constants of app::sel, one rt::Selector for each
// row. The first column is the C++ name and must be unique; the second is the message text. A text
// that starts with an underscore gets the prefix assign_ in its C++ name, so nTotal and
// assign_nTotal stand for two different messages, "nTotal" and "_nTotal". Every row but the last
// needs its trailing backslash, or the macro ends early.
#define APP_SELECTORS(X) \
    X(Add, "Add") \
    X(AddColumn, "AddColumn") \
    X(aDialogs, "aDialogs") \
    X(aEnable, "aEnable") \
    X(aPrompts, "aPrompts") \
    X(assign_bChange, "_bChange") \
    X(assign_bGotFocus, "_bGotFocus") \
    X(assign_bInit, "_bInit") \
    X(assign_bKeyDown, "_bKeyDown") \
    X(assign_bLDblClick, "_bLDblClick") \
    X(assign_bLostFocus, "_bLostFocus") \
    X(assign_bPainted, "_bPainted") \
    X(assign_bPostEnd, "_bPostEnd") \
    X(assign_bRClicked, "_bRClicked") \
    X(assign_bResized, "_bResized") \
    X(assign_Cargo, "_Cargo") \
    X(assign_dFechLiq, "_dFechLiq") \
    X(assign_lActive, "_lActive") \
    X(assign_lEndGauge, "_lEndGauge") \
    X(assign_lInfoRes, "_lInfoRes") \
    X(assign_nActual, "_nActual") \
    X(assign_nHeight, "_nHeight") \
    X(assign_NLINEJEC, "_NLINEJEC") \
    X(assign_nTotal, "_nTotal") \
    X(Center, "Center") \
    X(Do, "Do") \
    X(End, "End") \
    X(Get, "Get") \
    X(GetColumn, "GetColumn") \
    X(GoBottom, "GoBottom") \
    X(GoTop, "GoTop") \
    X(hWnd, "hWnd") \
    X(IsDef, "IsDef") \
    X(lActuAutom, "lActuAutom") \
    X(LastItem, "LastItem") \
    X(LoadBMP, "LoadBMP") \
    X(nAt, "nAt") \
    X(New, "New") \
    X(NewBar, "NewBar") \
    X(nId, "nId") \
    X(nLastKey, "nLastKey") \
    X(nLinEjec, "nLinEjec") \
    X(nTotal, "nTotal") \
    X(oMenu, "oMenu") \
    X(Open, "Open") \
    X(oWndClient, "oWndClient") \
    X(ReDefine, "ReDefine") \
    X(Refresh, "Refresh") \
    X(Set, "Set") \
    X(SetArray, "SetArray") \
    X(SetBrush, "SetBrush") \
    X(SetColor, "SetColor") \
    X(SetControl, "SetControl") \
    X(SetFilter, "SetFilter") \
    X(SetFocus, "SetFocus") \
    X(SetPrompts, "SetPrompts") \
    X(SetText, "SetText") \
    X(SetTotal, "SetTotal") \
    X(UpStable, "UpStable") \
    X(xg_Clave, "xg_Clave")

namespace app::sel {

// The row X(nAt, "nAt") becomes inline const rt::Selector nAt{"nAt"}. Without inline, each source
// file that includes the header would get its own copy of the constant.
#define APP_SELECTOR_(id, message) inline const rt::Selector id{message};
// The helper macro is dropped after this expansion, while APP_SELECTORS stays defined for whoever
// includes the header.
APP_SELECTORS(APP_SELECTOR_)
#undef APP_SELECTOR_

}  // namespace app::sel
