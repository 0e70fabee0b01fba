// What the picture controls' files share: TBitmap's data set-up, taking over a picture, its
// size, and LoadImage by either reader (TImage reads files through the image library).
#pragma once

#include <windows.h>

#include "runtime/runtime.h"
#include "source/base/newargs.h"

namespace win {

void initBitmapData(const rt::Value& self);
// Frees the control's picture and palette (PALBMPFREE) and takes the new ones over, entered in
// the palette list with the control's window; a 0 bitmap leaves the control without picture.
void adoptPicture(const rt::Value& self, const rt::Value& bitmap, const rt::Value& palette);
SIZE pictureSize(const rt::Value& self);
rt::Value loadImageWith(rt::Frame& f, bool imageLibrary);

}  // namespace win

namespace win::tbitmap {
// TBitmap as the library's C++ makes it, instead of the class function by name.
// A new TBitmap object, as TBitmap():New(newArgs...) gives it.
rt::Value make(NewArgs newArgs);
// A bare TBitmap object, as TBitmap() gives it, for a constructor other than New.
rt::Value bare();
}  // namespace win::tbitmap
