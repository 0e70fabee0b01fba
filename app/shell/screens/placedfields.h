// Library edit fields (TGet) placed inside a dialog that is already on the screen, for the
// dialogs built in memory whose controls are made when they start: each edits a value the
// screen keeps, under its picture, with the dialog's font and the id given.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "runtime/value.h"
#include "source/controls/controlfaces.h"
#include "source/core/windowface.h"
#include "source/kit/dialog.h"

namespace app::screens {

// A TGet at `at` (client pixels) of the running dialog `d` editing *value (which outlives the
// dialog's run), adopted by the dialog.
inline win::kit::Control placedField(win::kit::Dialog& d, int id, win::kit::PixelRect at, rt::Value* value,
                                     const char* picture = nullptr) {
    rt::Value get = win::makeGet({.row = at.y,
                                  .col = at.x,
                                  .width = at.w,
                                  .height = at.h,
                                  .value = rt::nativeBlock([value](rt::Frame& f) {
                                      if (f.count() >= 1) *value = f.arg(1);
                                      return *value;
                                  }),
                                  .window = d.object(),
                                  .picture = picture ? std::optional<std::string>(picture) : std::nullopt,
                                  .font = win::window::fontOf(d.object())});
    win::window::setId(get, id);
    win::kit::Control field = d.adopt(get);
    if (HWND h = field.handle()) SetWindowLongPtrW(h, GWLP_ID, id);
    return field;
}

}  // namespace app::screens
