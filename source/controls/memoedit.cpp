// MEMOEDIT: the modal memo editor, a kit dialog built in memory around an editor the text
// decides: a rich text (RTF) in a TRichEdit, a formatted text (GTF) in a TFGet, any other text
// in a TMultiGet.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/controls/controls.h"
#include "source/controls/memoedit.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/winapi/wintext.h"
#include "source/gtf/gtf.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

constexpr int kEditorId = 100, kOkId = 1, kCancelId = 2, kHelpId = 3;
constexpr int kButtonWidth = 36, kButtonHeight = 13;

enum class Editor { Plain, Rich, Formatted };

Editor editorFor(const Value& text) {
    const std::string shown = text.isString() ? text.str() : std::string();
    if (gtf::isRtf(shown)) return Editor::Rich;
    if (gtf::isGtf(shown)) return Editor::Formatted;
    return Editor::Plain;
}

// The editor's object at pixel 4, 3, 100 x 100 over the working text's block. The rich editor
// takes 21 arguments with its pixel flag 8th, the others 23 with it 12th.
Value makeEditor(Editor kind, const Value& block, const Value& owner) {
    bool rich = kind == Editor::Rich;
    std::vector<Value> args(rich ? 21 : 23);
    args[0] = Value::integer(3);
    args[1] = Value::integer(4);
    args[2] = block;
    args[3] = owner;
    args[4] = Value::integer(100);
    args[5] = Value::integer(100);
    args[rich ? 7 : 11] = Value::logical(true);   // pixels
    const char* cls = rich ? "TRICHEDIT" : kind == Editor::Formatted ? "TFGET" : "TMULTIGET";
    return sel::New(rt::runtime().call(cls), args);
}

// MEMOEDIT(@cText, cTitle = "MemoEdit", nTop = 9, nLeft = 9, nBottom = 23, nRight = 68.5): true
// when the user accepted with "&Ok"; the text argument then holds the edited text.
Value fnMemoEdit(Frame& f) {
    MemoEditBox box;
    box.title = rt::lib::textOr(f, 2, box.title);
    box.top = rt::lib::numberOr(f, 3, box.top), box.left = rt::lib::numberOr(f, 4, box.left);
    box.bottom = rt::lib::numberOr(f, 5, box.bottom), box.right = rt::lib::numberOr(f, 6, box.right);
    Value text = f.arg(1);
    const bool accepted = memoEdit(text, box);
    if (accepted) {
        if (rt::Cell* c = f.count() >= 1 ? f.slots[0].cell() : nullptr) c->value = text;
    }
    return Value::logical(accepted);
}

}  // namespace

bool memoEdit(Value& text, const MemoEditBox& box) {
    namespace kit = win::kit;
    Value original = text.isString() ? text : Value::string("");
    Editor kind = editorFor(original);
    // The rich editor's library, loaded for the dialog when nobody had it.
    bool loadedRich = kind == Editor::Rich && !GetModuleHandleW(L"riched20.dll");
    HMODULE rich = loadedRich ? LoadLibraryW(L"riched20.dll") : nullptr;
    int width = static_cast<int>((box.right - box.left) * 8), height = static_cast<int>((box.bottom - box.top) * 16);
    kit::Dialog d = kit::Dialog::inMemory(box.title, width, height);
    d.font("Ms Sans Serif", 10);

    auto working = std::make_shared<Value>(kind == Editor::Rich ? Value::string("") : original);
    Value block = rt::nativeBlock([working](Frame& b) {
        if (b.count() > 0) *working = b.arg(1);
        return *working;
    });
    Value editor = makeEditor(kind, block, d.object());
    setData(editor, WindowData::nId, Value::integer(kEditorId));
    // The plain editor puts the caret at the start whenever it takes the focus.
    if (kind == Editor::Plain)
        setData(editor, WindowData::bGotFocus, rt::nativeBlock([editor](Frame&) {
            SendMessageW(windowOf(editor), EM_SETSEL, 0, 0);
            return Value();
        }));
    d.adopt(editor);

    bool accepted = false;
    int y = height - 64;
    d.add("BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {width - 250, y, kButtonWidth, kButtonHeight}, kOkId).onAction([&] {
        static const rt::Selector kSaveAsRtf("SaveAsRTF");
        sel::LostFocus(editor, {Value()});
        if (kind == Editor::Rich) *working = kSaveAsRtf(editor);
        else if (kind == Editor::Plain) *working = Value::string(windowText(windowOf(editor)));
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
        static const rt::Selector kLoadRtf("LoadRTF");
        MoveWindow(h, 4, 3, width - 17, height - 77, TRUE);
        if (kind == Editor::Rich) kLoadRtf(editor, {original});
        SetFocus(h);
        if (kind == Editor::Plain) SendMessageW(h, EM_SETSEL, 0, 0);
        return false;
    });
    d.runModal();
    if (rich) FreeLibrary(rich);
    if (accepted) text = *working;
    return accepted;
}

void registerMemoEdit() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MEMOEDIT", fnMemoEdit}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
