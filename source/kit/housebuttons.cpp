// The owner-drawn buttons of templates and the house look of the common ones (housebuttons.h).
#include "source/kit/housebuttons.h"

#include <vector>

#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "runtime/selector.h"
#include "source/base/classmake.h"

namespace win::kit {

using rt::Value;

namespace {

const rt::Selector kReDefine("ReDefine"), kMouseOver("lMouseOver");

struct CommonButton {
    int id;
    const char* caption;
    const char* normal;
    const char* pressed;
};

constexpr CommonButton kCommon[] = {
    {400, "&Aceptar", "OK1", "OK2"},     {401, "&Cancelar", "Exit1", "Exit2"}, {402, "&Salir", "Exit1", "Exit2"},
    {410, "&Nuevo", "Nuevo1", "Nuevo2"}, {411, "&Modificar", "Modif1", "Modif2"}, {412, "&Borrar", "Cut1", "Cut2"},
    {413, "&Imprimir", "Impr1", "Impr2"},
};

const CommonButton* commonButton(int id) {
    for (const CommonButton& b : kCommon)
        if (b.id == id) return &b;
    return nullptr;
}

using rt::lib::num;

}  // namespace

ButtonLook houseLook(int id) {
    ButtonLook look;
    if (const CommonButton* b = commonButton(id)) {
        look.normal = b->normal;
        look.pressed = b->pressed;
    }
    return look;
}

std::string houseCaption(int id) {
    const CommonButton* b = commonButton(id);
    return b ? b->caption : std::string();
}

bool isOwnerDrawnClass(const std::wstring& windowClass) { return _wcsicmp(windowClass.c_str(), L"TSButton") == 0; }

// ReDefine(nId, aResNames, aFiles, cMsg, bAction, nHelpId, cLook, oDlg, bWhen, bValid, cToolTip,
//          cCaption, oFont, lCancel, nCaptPos, aColors, ...)
Value redefineOwnerDrawn(const Value& dialog, int id, const std::string& caption, const ButtonLook& look) {
    const COLORREF text = look.text, over = look.textOver;
    Value captionColour = rt::nativeBlock(
        [text, over](rt::Frame& f) { return num(kMouseOver(f.arg(1)).asLogical() ? over : text); }, "bClrFore");
    std::vector<Value> args(16);
    args[0] = num(id);
    args[1] = Value::array({Value::string(look.normal), Value::string(look.pressed)});
    args[6] = Value::string("BORDER");
    args[7] = dialog;
    args[11] = Value::string(caption);
    args[15] = Value::array({captionColour, look.face ? num(*look.face) : Value()});
    // TSButton is the grid's class, a layer above the library: found in the class table.
    return kReDefine(bareObject("TSButton"), std::span<const Value>(args));
}

}  // namespace win::kit
