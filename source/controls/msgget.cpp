// MSGGET(cTitle, cPrompt, @uValue, cBmpFile, cBmpResource): asks for one value in a small
// dialog, optionally with a picture; true when confirmed, and only then does the caller's
// variable receive the edited working copy. The field is the library's edit field (TGet) over
// the working copy, so the value's type and the get object's rules hold while typing.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/prelude.h"
#include "source/controls/controls.h"
#include "source/controls/msgget.h"
#include "source/core/tcontroldata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/base/resources.h"
#include "source/graphics/gdifuncs.h"
#include "source/graphics/bitmaps.h"
#include "source/controls/tget.h"
#include "source/core/windowface.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// A dialog's text unit in pixels (a row, a column) and the rows of its buttons.
constexpr double kRowPixels = 15.1, kColumnPixels = 7.9, kButtonRowPixels = 22;

int rows(double r) { return static_cast<int>(r * kRowPixels); }
int columns(double c) { return static_cast<int>(c * kColumnPixels); }

// TGet():New(nRow, nCol, bSetGet, oDlg, nWidth, nHeight, ..., lPixel (14), ..., cVarName (32))
// over the working copy, at a place of the dialog in pixels.
Value newField(const Value& dialog, const std::shared_ptr<Value>& copy, int x, int y) {
    std::vector<Value> args(33);
    args[0] = Value::integer(y);
    args[1] = Value::integer(x);
    args[2] = rt::nativeBlock([copy](Frame& f) {
        if (f.count() >= 1) *copy = f.arg(1);
        return *copy;
    });
    args[3] = dialog;
    args[4] = Value::integer(120);
    args[5] = Value::integer(12);
    args[13] = Value::logical(true);
    args[31] = Value::string("uTemp");
    return tget::make(args);
}

// The picture, from the file when given, else from the resource; 0 when none loads.
Value loadPicture(const Value& file, const Value& resource) {
    if (file.isString() && !file.str().empty()) return handleValue(readBitmapFile(nullptr, file.str()));
    if (!resource.isNil()) return loadBitmap(resourceModule(), resource);
    return Value::integer(0);
}

Value fnMsgGet(Frame& f) {
    Value value = f.arg(3);
    const bool confirmed = msgGet(rt::lib::textOr(f, 1), rt::lib::textOr(f, 2), value, f.arg(4), f.arg(5));
    if (confirmed) f.setRef(3, value);
    return Value::logical(confirmed);
}

}  // namespace

bool msgGet(std::string_view title, std::string_view prompt, Value& value, const Value& pictureFile, const Value& pictureResource) {
    namespace kit = win::kit;
    // A text keeps its width: the field edits every position of it.
    auto copy = std::make_shared<Value>(value.deref());
    const Value picture = loadPicture(pictureFile.deref(), pictureResource.deref());
    const bool withPicture = picture.asInt64() != 0;
    // From (10, 20) to (18, 59.5).
    kit::Dialog d = kit::Dialog::inMemory(std::string(title), columns(59.5 - 20), rows(18 - 10) - rows(1.5));
    const double shift = withPicture ? 0 : 2;
    // The field first (its id is the library's next one), then the picture and the label with
    // ids of their own.
    kit::Control edit = d.adopt(newField(d.object(), copy, columns(withPicture ? 4 : 2.3), rows(1.6)));
    kit::Control shown;
    if (withPicture) shown = d.add("STATIC", "", SS_BITMAP, {columns(1), rows(1), 20, 20}, 0);
    d.add("STATIC", std::string(prompt), SS_LEFT | SS_NOPREFIX, {columns(withPicture ? 6 : 3.3), rows(0.5), 250, 10}, 0);
    const int buttonTop = static_cast<int>(2.25 * kButtonRowPixels);
    kit::Control ok = d.add("BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {columns(7.5 - shift), buttonTop, 35, 12}, IDOK);
    ok.onAction([&] {
        // Enter leaves the focus in the field: leaving it hands what it holds to the working copy.
        if (GetFocus() == edit.handle()) ok.focus();
        d.end(1);
    });
    d.add("BUTTON", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, {columns(16.5 - shift), buttonTop, 35, 12}, IDCANCEL)
        .cancel()
        .onAction([&] { d.end(2); });
    d.onInit([&] {
        if (withPicture) shown.send(STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(picture.asInt64()));
        d.setDefaultButton(IDOK);
        return true;
    });
    const bool confirmed = d.runModal() == 1;
    setData(edit.object(), ControlData::bSetGet, Value());
    if (withPicture) deleteGdiObject(picture);
    if (confirmed) value = *copy;
    return confirmed;
}

void registerMsgGet() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MSGGET", fnMsgGet}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
