// CDLG2CHR and CCTRL2CHR: dialog templates built in memory, piece by piece.
#include <windows.h>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/core/dlgtemplate.h"
#include "source/core/core.h"

namespace win {

using rt::lib::intOr;
using rt::lib::textOr;

namespace {

// CDLG2CHR(nItems, nTop, nLeft, nBottom, nRight, cTitle, nStyle, nPointSize, cFaceName)
rt::Value fnCDlg2Chr(rt::Frame& f) {
    DialogHeader h;
    h.items = static_cast<int>(intOr(f, 1, 0));
    h.top = static_cast<int>(intOr(f, 2, 0));
    h.left = static_cast<int>(intOr(f, 3, 0));
    h.bottom = static_cast<int>(intOr(f, 4, 0));
    h.right = static_cast<int>(intOr(f, 5, 0));
    h.title = textOr(f, 6);
    h.style = f.arg(7).asInt64();
    h.pointSize = static_cast<int>(intOr(f, 8, 0));
    h.faceName = textOr(f, 9);
    return rt::Value::string(dialogHeaderBytes(h));
}

// CCTRL2CHR(nTop, nLeft, nBottom, nRight, nId, nStyle, cClass, cCaption)
rt::Value fnCCtrl2Chr(rt::Frame& f) {
    ControlRecord c;
    c.top = static_cast<int>(intOr(f, 1, 0));
    c.left = static_cast<int>(intOr(f, 2, 0));
    c.bottom = static_cast<int>(intOr(f, 3, 0));
    c.right = static_cast<int>(intOr(f, 4, 0));
    c.id = static_cast<int>(intOr(f, 5, 0));
    c.style = f.arg(6).asInt64();
    c.className = textOr(f, 7);
    c.caption = textOr(f, 8);
    return rt::Value::string(controlRecordBytes(c));
}

}  // namespace

void registerTemplateFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"CDLG2CHR", fnCDlg2Chr}, {"CCTRL2CHR", fnCCtrl2Chr}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
