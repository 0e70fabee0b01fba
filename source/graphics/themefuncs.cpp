// Themed drawing callable by name: whether the program is themed, the parent's background
// behind a control, column-header cells and the colour message of themed dialogs.
#include <windows.h>

#include <optional>
#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/lib/process.h"
#include "runtime/library.h"
#include "source/base/drawwatch.h"
#include "source/base/gdiargs.h"
#include "source/graphics/gdifuncs.h"
#include "source/base/resources.h"
#include "source/winapi/bitmapdraw.h"
#include "source/winapi/theme.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"
#include "source/graphics/graphics.h"

namespace win {

using rt::Frame;
using rt::Value;
using namespace args;

bool programThemed() {
    // Decided once; without IsAppThemed there is no decision and the question is asked again.
    static std::optional<bool> decided;
    if (decided) return *decided;
    theme::ThemeProbes probes{
        [] { return theme::binding().isAppThemed != nullptr; },
        [] { return theme::hasManifestResource(resourceModule()); },
        [] { return theme::hasManifestResource(programInstance()); },
        [] { return theme::binding().isAppThemed() != 0; },
        [] {
            const std::wstring manifest = wideFromAnsi(rt::process::executablePath() + ".Manifest");
            return GetFileAttributesW(manifest.c_str()) != INVALID_FILE_ATTRIBUTES;
        },
    };
    std::optional<bool> answer = theme::decideThemed(probes);
    if (answer) decided = answer;
    return answer.value_or(false);
}

void drawParentBack(HWND w, HDC dc) {
    DrawWatch<ParentBack>::seen({w, dc});
    if (!programThemed()) return;
    RECT c{};
    GetClientRect(w, &c);
    theme::drawParentBackground(w, dc, c);
}

namespace {

Value fnIsAppThemed(Frame&) { return Value::logical(programThemed()); }
Value fnIsThemeActive(Frame&) { return Value::logical(theme::isThemeActive()); }

// DRAWPBACK(hWnd, hDC): the parent's themed background behind the window's client area.
Value fnDrawPBack(Frame& f) {
    drawParentBack(toHwnd(f.arg(1)), dcArg(f, 2));
    return Value();
}

// DRAWHEADER(hWnd, hDC, nTop, nLeft, nBottom, nRight, cText, lHot): a themed column-header cell.
Value fnDrawHeader(Frame& f) {
    constexpr int kHeaderItem = 1, kNormal = 1, kHot = 2;
    theme::Theme header(toHwnd(f.arg(1)), L"Header");
    if (!header) return Value();
    HDC dc = dcArg(f, 2);
    RECT r = rectArgs(f, 3);
    const int state = rt::lib::boolOr(f, 8, false) ? kHot : kNormal;
    header.background(dc, kHeaderItem, state, r);
    std::wstring text = wideFromOem(rt::lib::textOr(f, 7));
    header.text(dc, kHeaderItem, state, text.c_str(), RECT{r.left + 4, r.top + 1, r.right + 4, r.bottom + 1}, 0);
    return Value();
}

std::wstring classOf(HWND w) {
    wchar_t cls[32] = {};
    GetClassNameW(w, cls, 32);
    return cls;
}

// DRAWTHEMED(hWnd, hDC): WM_CTLCOLOR... of a themed dialog for the control hWnd.
Value fnDrawThemed(Frame& f) { return handleValue(drawThemedControl(toHwnd(f.arg(1)), dcArg(f, 2))); }

}  // namespace

HBRUSH drawThemedControl(HWND control, HDC dc) {
    HWND parent = GetParent(control);
    HWND reference = parent && GetParent(parent) ? GetParent(parent) : parent;
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    const bool groupBox = (style & 7) == 7;
    std::wstring cls = classOf(control);
    if (lstrcmpiW(cls.c_str(), L"Static") == 0) SetBkMode(dc, TRANSPARENT);
    if (lstrcmpiW(cls.c_str(), L"Button") == 0 && !groupBox && (style & 1) && reference) {
        bitmaps::copyBehind(control, reference, dc);
    }
    return static_cast<HBRUSH>(GetStockObject(groupBox ? WHITE_BRUSH : NULL_BRUSH));
}

void registerThemeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ISAPPTHEMED", fnIsAppThemed}, {"ISTHEMEACTIVE", fnIsThemeActive}, {"DRAWPBACK", fnDrawPBack},
        {"DRAWHEADER", fnDrawHeader}, {"DRAWTHEMED", fnDrawThemed},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
