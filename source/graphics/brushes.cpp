// The screens' face of TBrush and TFont: the named options laid out as the classes' New take them.
#include "source/graphics/brushes.h"

#include "runtime/selector.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/tfont.h"

namespace win {

using rt::Value;

namespace {
namespace brushes_local {

using rt::Value;

const rt::Selector kEnd("End");

// A flag the classes read as given or not: nil when off, as a call that leaves it out.
Value flagOrNil(bool on) { return on ? Value::logical(true) : Value(); }

}  // namespace brushes_local
}  // namespace

// TBrush: New(cStyle, nRGBColor, cBmpFile, cBmpRes, hBitmap)
Value brushFromResource(const std::string& name) { return brush::make({Value(), Value(), Value(), Value::string(name)}); }
Value brushFromFile(const std::string& path) { return brush::make({Value(), Value(), Value::string(path)}); }
Value solidBrush(int64_t colour) { return brush::make({Value(), Value::integer(colour)}); }

// TFont: New(cFaceName, nWidth, nHeight, lFromUser, lBold, nEscapement, nOrientation, nWeight,
// lItalic, lUnderline)
Value makeFont(const FontOptions& o) {
    if (!o.underline && !o.bold) return font::make({Value::string(o.face), Value::integer(0), Value::integer(o.height)});
    return font::make({Value::string(o.face), Value::integer(0), Value::integer(o.height), Value(), brushes_local::flagOrNil(o.bold),
                          Value(), Value(), Value(), Value(), brushes_local::flagOrNil(o.underline)});
}

void release(const Value& object) { brushes_local::kEnd(object); }

}  // namespace win
