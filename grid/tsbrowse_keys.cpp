// TSBrowse's movement keys, typed search and the header double click, as far as moving needs
// them: arrows, pages, Ctrl+Home/End and Ctrl+PgUp/PgDn, Home/End; a character searches the
// active order; a double click on a header takes that column's order. The grid's full key and
// mouse handling replaces these.
#include "grid/gridbase.h"
#include "grid/tsbrowse.h"

namespace win {

namespace {

using grid::D;

const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kPageUp("PageUp"), kPageDown("PageDown"), kGoTop("GoTop"),
    kGoBottom("GoBottom"), kGoLeft("GoLeft"), kGoRight("GoRight"), kGoHome("GoHome"), kGoEnd("GoEnd"),
    kPanLeft("PanLeft"), kPanRight("PanRight"), kSeek("Seek"), kNAtCol("nAtCol"), kSetOrder("SetOrder"),
    kDeleteRow("DeleteRow");

bool ctrlDown() { return GetKeyState(VK_CONTROL) < 0; }

Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    bool ctrl = ctrlDown();
    switch (f.arg(1).asInt64()) {
        case VK_UP: kGoUp(s); break;
        case VK_DOWN: kGoDown(s); break;
        case VK_PRIOR: (ctrl ? kGoTop : kPageUp)(s); break;
        case VK_NEXT: (ctrl ? kGoBottom : kPageDown)(s); break;
        case VK_HOME: (ctrl ? kGoTop : kGoHome)(s); break;
        case VK_END: (ctrl ? kGoBottom : kGoEnd)(s); break;
        case VK_LEFT: (ctrl ? kPanLeft : kGoLeft)(s); break;
        case VK_RIGHT: (ctrl ? kPanRight : kGoRight)(s); break;
        case VK_DELETE: kDeleteRow(s); break;
        default: return sel::KeyDown.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
    }
    return num(0);
}

Value mKeyChar(Frame& f) {
    const Value& s = f.self();
    int64_t key = f.arg(1).asInt64();
    if (grid::isOn(s, D::lSeek) && key != VK_RETURN && key >= 8 && !grid::isOn(s, D::lAppendMode)) {
        kSeek(s, {f.arg(1)});
        return num(0);
    }
    return sel::KeyChar.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// LDblClick(nRow, nCol): on the header the column's order.
Value mLDblClick(Frame& f) {
    const Value& s = f.self();
    if (f.arg(1).asInt64() < grid::count(s, D::nHeightHead)) {
        kSetOrder(s, {kNAtCol(s, {f.arg(2)})});
        return num(0);
    }
    return sel::LDblClick.sendSuper(s, f.methodClass, rt::lib::allArgs(f));
}

// GetDlgCode: in a dialog the arrows, Enter and Tab stay with the grid.
Value mGetDlgCode(Frame&) { return num(DLGC_WANTALLKEYS); }

}  // namespace

void addSBrowseKeyMethods(rt::ClassBuilder& b) {
    b.method("KeyDown", mKeyDown).method("KeyChar", mKeyChar).method("LDblClick", mLDblClick);
    b.method("GetDlgCode", mGetDlgCode);
}

}  // namespace win
