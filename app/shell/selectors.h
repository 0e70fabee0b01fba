// The messages that the application's C++ sends to run-time objects (property bags, INI
// objects, meters), each resolved once (runtime/selector.h): sel::SetText(label, {text}).
// Add a message here rather than sending by name.
#pragma once

#include "runtime/selector.h"

#define APP_SELECTORS(X) \
    X(Add, "Add") \
    X(aDialogs, "aDialogs") \
    X(assign_bInit, "_bInit") \
    X(assign_bLDblClick, "_bLDblClick") \
    X(assign_bPainted, "_bPainted") \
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
    X(GoBottom, "GoBottom") \
    X(hWnd, "hWnd") \
    X(IsDef, "IsDef") \
    X(lActuAutom, "lActuAutom") \
    X(LastItem, "LastItem") \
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
    X(Set, "Set") \
    X(SetBrush, "SetBrush") \
    X(SetControl, "SetControl") \
    X(SetFilter, "SetFilter") \
    X(SetText, "SetText") \
    X(SetTotal, "SetTotal") \
    X(xg_Clave, "xg_Clave")

namespace app::sel {

#define APP_SELECTOR_(id, message) inline const rt::Selector id{message};
APP_SELECTORS(APP_SELECTOR_)
#undef APP_SELECTOR_

}  // namespace app::sel
