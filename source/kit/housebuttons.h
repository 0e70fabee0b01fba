// The owner-drawn buttons of dialog templates (an item of window class "TSButton"): the
// library's owner-drawn button redefined on the item, with its bitmaps and a caption whose
// colour changes under the mouse. The one table of the common buttons' ids, captions and
// bitmaps is here: a kit::Dialog gives every such item of its template the house look
// (Dialog::item and the items no screen asked for when the dialog starts); a screen that
// wants another look says so with Dialog::button.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "runtime/value.h"

namespace win::kit {

struct ButtonLook {
    std::string normal, pressed;          // resource bitmaps; the pressed one shows under the mouse too
    COLORREF text = RGB(0, 0, 0);         // the caption's colour
    COLORREF textOver = RGB(255, 0, 0);   // ... while the mouse is over the button
    std::optional<COLORREF> face;         // the background; the system's button face when none
};

// The common buttons and their house look, bordered, caption black and red (255) under the
// mouse: 400 "&Aceptar" (OK1/OK2), 401 "&Cancelar" and 402 "&Salir" (Exit1/Exit2), 410
// "&Nuevo" (Nuevo1/Nuevo2), 411 "&Modificar" (Modif1/Modif2), 412 "&Borrar" (Cut1/Cut2),
// 413 "&Imprimir" (Impr1/Impr2). Any other id: the same colours without bitmaps.
ButtonLook houseLook(int id);
// The caption of a common button, taken when its template item has none; empty for another id.
std::string houseCaption(int id);

// Whether a template item of that window class is an owner-drawn button.
bool isOwnerDrawnClass(const std::wstring& windowClass);

// The owner-drawn button object of item `id` of `dialog` (TSButton's ReDefine) with that
// caption (code page 1252) and look; bound to its window by the dialog when it starts.
rt::Value redefineOwnerDrawn(const rt::Value& dialog, int id, const std::string& caption, const ButtonLook& look);

}  // namespace win::kit
