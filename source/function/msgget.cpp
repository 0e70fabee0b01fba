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
#include "source/classes/prelude.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/wincore.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// A dialog's text unit in pixels (a row, a column) and the rows of its buttons.
constexpr double kRowPixels = 15.1, kColumnPixels = 7.9, kButtonRowPixels = 22;
constexpr int kFieldId = 101, kLabelId = 102, kPictureId = 103;

int rows(double r) { return static_cast<int>(r * kRowPixels); }
int columns(double c) { return static_cast<int>(c * kColumnPixels); }

// TGet():ReDefine(nId, bSetGet, oDlg, ..., cVarName at 23) over the working copy.
Value redefineField(const Value& dialog, const std::shared_ptr<Value>& copy) {
    std::vector<Value> args(24);
    args[0] = Value::integer(kFieldId);
    args[1] = rt::nativeBlock([copy](Frame& f) {
        if (f.count() >= 1) *copy = f.arg(1);
        return *copy;
    });
    args[2] = dialog;
    args[22] = Value::string("uTemp");
    return sel::Redefine(rt::runtime().call("TGET"), args);
}

// The picture, from the file when given, else from the resource; 0 when none loads.
Value loadPicture(const Value& file, const Value& resource) {
    if (file.isString() && !file.str().empty()) return rt::runtime().call("READBITMAP", {Value::integer(0), file});
    if (!resource.isNil()) return rt::runtime().call("LOADBITMAP", {rt::runtime().call("GETRESOURCES"), resource});
    return Value::integer(0);
}

Value fnMsgGet(Frame& f) {
    namespace kit = win::kit;
    // A text keeps its width: the field edits every position of it.
    auto copy = std::make_shared<Value>(f.arg(3).deref());
    const Value picture = loadPicture(f.arg(4), f.arg(5));
    const bool withPicture = picture.asInt64() != 0;
    // From (10, 20) to (18, 59.5).
    kit::Dialog d = kit::Dialog::inMemory(rt::lib::textOr(f, 1), columns(59.5 - 20), rows(18 - 10) - rows(1.5));
    if (withPicture) d.add("STATIC", "", SS_BITMAP, {columns(1), rows(1), 20, 20}, kPictureId);
    const double shift = withPicture ? 0 : 2;
    d.add("STATIC", rt::lib::textOr(f, 2), SS_LEFT | SS_NOPREFIX, {columns(withPicture ? 6 : 3.3), rows(0.5), 250, 10},
          kLabelId);
    d.add("EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {columns(withPicture ? 4 : 2.3), rows(1.6), 120, 12},
          kFieldId);
    kit::Control edit = d.adopt(redefineField(d.object(), copy));
    const int buttonTop = static_cast<int>(2.25 * kButtonRowPixels);
    d.add("BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {columns(7.5 - shift), buttonTop, 35, 12}, IDOK).onAction([&] {
        // Enter leaves the focus in the field: what it holds goes to the working copy now.
        if (GetFocus() == edit.handle()) sel::Assign(edit.object());
        d.end(1);
    });
    d.add("BUTTON", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, {columns(16.5 - shift), buttonTop, 35, 12}, IDCANCEL)
        .cancel()
        .onAction([&] { d.end(2); });
    d.onInit([&] {
        if (withPicture)
            SendMessageW(d.itemHandle(kPictureId), STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(picture.asInt64()));
        d.setDefaultButton(IDOK);
        return true;
    });
    const bool confirmed = d.runModal() == 1;
    setData(edit.object(), ControlData::bSetGet, Value());
    if (withPicture) rt::runtime().call("DELETEOBJECT", {picture});
    if (confirmed) f.setRef(3, *copy);
    return Value::logical(confirmed);
}

}  // namespace

void registerMsgGet() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MSGGET", fnMsgGet}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
