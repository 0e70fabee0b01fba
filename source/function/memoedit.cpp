// MEMOEDIT: the modal memo editor, a kit dialog built in memory around a TMultiGet. The text
// decides the editor: rich (RTF) and formatted (GTF) texts have editors of their own; until
// those exist such a text opens read-only in the plain editor and comes back unchanged.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/wincore.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr int kEditorId = 100, kOkId = 1, kCancelId = 2, kHelpId = 3;
constexpr int kButtonWidth = 36, kButtonHeight = 13;

// The text names an editor this library does not have yet.
bool needsOtherEditor(const Value& text) {
    return callIfDefined("ISRTF", {text}).asLogical() || callIfDefined("ISGTF", {text}).asLogical();
}

// MEMOEDIT(@cText, cTitle = "MemoEdit", nTop = 9, nLeft = 9, nBottom = 23, nRight = 68.5): true
// when the user accepted with "&Ok"; the text argument then holds the edited text.
Value fnMemoEdit(Frame& f) {
    namespace kit = win::kit;
    Value original = f.arg(1).isString() ? f.arg(1) : Value::string("");
    bool readOnly = needsOtherEditor(original);
    double top = rt::lib::numberOr(f, 3, 9), left = rt::lib::numberOr(f, 4, 9);
    double bottom = rt::lib::numberOr(f, 5, 23), right = rt::lib::numberOr(f, 6, 68.5);
    int width = static_cast<int>((right - left) * 8), height = static_cast<int>((bottom - top) * 16);
    kit::Dialog d = kit::Dialog::inMemory(rt::lib::textOr(f, 2, "MemoEdit"), width, height);
    d.font("Ms Sans Serif", 10);

    auto working = std::make_shared<Value>(original);
    Value block = rt::nativeBlock([working](Frame& b) {
        if (b.count() > 0) *working = b.arg(1);
        return *working;
    });
    std::vector<Value> args(23);
    args[0] = Value::integer(3);
    args[1] = Value::integer(4);
    args[2] = block;
    args[3] = d.object();
    args[4] = Value::integer(100);
    args[5] = Value::integer(100);
    args[11] = Value::logical(true);   // pixels
    args[17] = Value::logical(readOnly);
    Value editor = sel::New(rt::runtime().call("TMULTIGET"), args);
    setData(editor, WindowData::nId, Value::integer(kEditorId));
    // The caret goes to the start whenever the editor takes the focus.
    setData(editor, WindowData::bGotFocus, rt::nativeBlock([editor](Frame&) {
        SendMessageW(windowOf(editor), EM_SETSEL, 0, 0);
        return Value();
    }));
    d.adopt(editor);

    bool accepted = false;
    int y = height - 64;
    d.add("BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {width - 250, y, kButtonWidth, kButtonHeight}, kOkId).onAction([&] {
        sel::LostFocus(editor, {Value()});
        if (!readOnly) *working = Value::string(windowText(windowOf(editor)));
        accepted = true;
        d.end(1);
    });
    d.add("BUTTON", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, {width - 167, y, kButtonWidth, kButtonHeight}, kCancelId)
        .cancel()
        .onAction([&] { d.end(2); });
    d.add("BUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP, {width - 84, y, kButtonWidth, kButtonHeight}, kHelpId)
        .onAction([] { callIfDefined("HELPTOPIC", {}); });
    d.onInit([&] {
        HWND h = windowOf(editor);
        MoveWindow(h, 4, 3, width - 17, height - 77, TRUE);
        SetFocus(h);
        SendMessageW(h, EM_SETSEL, 0, 0);
        return false;
    });
    d.runModal();
    if (accepted && !readOnly) {
        if (rt::Cell* c = f.count() >= 1 ? f.slots[0].cell() : nullptr) c->value = *working;
    }
    return Value::logical(accepted);
}

}  // namespace

void registerMemoEdit() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MEMOEDIT", fnMemoEdit}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
