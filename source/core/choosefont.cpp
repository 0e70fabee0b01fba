// CHOOSEFONT: the system's font dialog (graphics/fontdialog.h), exchanging fonts as 14-element
// arrays.
#include "runtime/runtime.h"
#include "source/graphics/fontdialog.h"
#include "source/handles.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// CHOOSEFONT(aFont, @nRGB, hPrinterDC, nFlags): an array of nils when cancelled; nRGB gets the
// colour chosen when it is the last argument.
Value fnChooseFont(Frame& f) {
    FontChoice choice{.font = f.arg(1), .printer = toHandle<HDC>(f.arg(3)), .flags = static_cast<DWORD>(f.arg(4).asInt64())};
    if (f.count() >= 2) choice.colour = static_cast<COLORREF>(f.arg(2).asInt64());
    const std::optional<Value> chosen = chooseFont(choice);
    if (!chosen) return Value::array(std::vector<Value>(14));
    if (f.count() == 2) f.setRef(2, Value::integer(*choice.colour));
    return *chosen;
}

}  // namespace

void registerChooseFont() { rt::runtime().symbols.defineLibrary("CHOOSEFONT", fnChooseFont); }

}  // namespace win
