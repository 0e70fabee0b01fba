// What the picture controls (TBitmap, TIcon, TBtnBmp) share: joining the parent, the paint
// brackets of Display, and painting through a memory buffer copied to the window at the end.
#pragma once

#include <windows.h>

#include "source/base/objdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"

namespace win {

// Created at once when the parent has its window (and listed among its controls), else left
// to the parent's initialisation.
inline void createOrDefer(const rt::Value& self, const rt::Value& parent) {
    if (windowOf(parent)) {
        sel::Create(self);
        rt::Value controls = getData(parent, WindowData::aControls);
        if (!controls.isArray()) setData(parent, WindowData::aControls, controls = rt::Value::array());
        controls.arr()->items.push_back(self);
    } else if (parent.isObject()) {
        sel::DefControl(parent, {self});
    }
}

// Display(): begin paint, Paint, end paint; 0.
inline rt::Value displayInBrackets(const rt::Value& self) {
    sel::BeginPaint(self);
    sel::Paint(self);
    sel::EndPaint(self);
    return rt::Value::integer(0);
}

// Paint inside the paint brackets: `draw(dc, client)` on a buffer of the client's size, then
// the user's paint block on it, then the buffer to the window.
template <class Draw>
rt::Value paintBuffered(const rt::Value& self, Draw draw) {
    HDC target = toHandle<HDC>(getData(self, WindowData::hDC));
    RECT client{};
    GetClientRect(windowOf(self), &client);
    if (!target || client.right <= 0 || client.bottom <= 0) return rt::Value::integer(0);
    gdi::DeviceContext buffer = gdi::DeviceContext::compatibleWith(target);
    gdi::Bitmap canvas(CreateCompatibleBitmap(target, client.right, client.bottom));
    gdi::Selection onCanvas(buffer, canvas);
    draw(buffer.get(), client);
    evalIfBlock(self, WindowData::bPainted, {handleValue(buffer.get()), getData(self, WindowData::cPS), self});
    BitBlt(target, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    return rt::Value::integer(0);
}

}  // namespace win
