// The memo editor (editmemo.h) and EDITMEMO, its name for the run-time.
#include "grid/editmemo.h"

#include <windows.h>

#include "grid/gridbase.h"
#include "grid/gridlib.h"
#include "source/kit/dialog.h"

namespace win::grid {

namespace {
namespace editmemo_local {

// The dialog's client size and the places its parts move to at start, in pixels.
constexpr int kWidth = 476, kHeight = 182;
// kAccept and kCancel have the values of Windows' IDOK and IDCANCEL, the command ids a dialog box
// uses for Enter and Escape.
constexpr int kEditId = 101, kAccept = 1, kCancel = 2, kHelp = 3;

// The string at 1-based position i. A list that is no array, a position outside it or an item that
// is no string gives "". Testing i >= 1 first keeps i - 1 from wrapping round at 0.
std::string text(const Value& list, size_t i) {
    const rt::ArrayData* a = list.arr();
    return a && i >= 1 && i <= a->size() && a->items[i - 1].isString() ? a->items[i - 1].str() : std::string();
}

// Edits a local copy, a non-string counting as empty. The caller's variable changes only on
// acceptance and when passed by reference; otherwise just the flag comes back.
Value fnEditMemo(Frame& f) {
    Value v = f.arg(1).deref();
    std::string memo = v.isString() ? v.str() : std::string();
    const bool accepted = editMemo(memo, f.arg(2).isString() ? f.arg(2).str() : std::string(), f.arg(3));
    if (accepted && f.isRef(1)) f.setRef(1, Value::string(memo));
    return flag(accepted);
}

}  // namespace editmemo_local
}  // namespace

bool editMemo(std::string& memo, const std::string& title, const Value& grid) {
    using namespace editmemo_local;
    const Value messages = grid.isObject() ? get(grid, D::aMsg) : gridMessages();
    const std::string shown = title.empty() ? text(messages, 32) : title;
    kit::Dialog d = kit::Dialog::inMemory(text(messages, 33) + " " + shown, kWidth, kHeight);
    d.font("Arial", 13);
    // The top is 182 - 57 + 28 = 153, so the buttons end at 179, 3 pixels above the client's
    // bottom. Their left edges, 226, 309 and 392, leave gaps of 11.
    const int buttonTop = kHeight - 57 + 28, buttonWidth = 72, buttonHeight = 26;
    kit::Control edit = d.add("EDIT", memo, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                              {6, 6, kWidth - 17, kHeight - 69}, kEditId);
    bool accepted = false;
    std::string result = memo;
    d.add("BUTTON", text(messages, 34), BS_DEFPUSHBUTTON | WS_TABSTOP, {kWidth - 250, buttonTop, buttonWidth, buttonHeight}, kAccept)
        .onAction([&] {
            // Read before the dialog ends, while the edit control still exists.
            result = edit.text();
            accepted = true;
            d.end(1);
        });
    d.add("BUTTON", text(messages, 35), BS_PUSHBUTTON | WS_TABSTOP, {kWidth - 167, buttonTop, buttonWidth, buttonHeight}, kCancel)
        .cancel()
        .onAction([&] { d.end(2); });
    d.add("BUTTON", text(messages, 36), BS_PUSHBUTTON | WS_TABSTOP, {kWidth - 84, buttonTop, buttonWidth, buttonHeight}, kHelp)
        .onAction([] {});
    d.onInit([&] {
        edit.focus();
        edit.send(EM_SETSEL, 0, 0);
        return false;
    });
    // The actions write to this function's locals by reference during this call. Its result is not
    // needed: any ending but the accept button leaves accepted false and memo untouched.
    d.runModal();
    if (accepted) memo = result;
    return accepted;
}

}  // namespace win::grid

namespace win {

void registerEditMemo() {
    static constexpr rt::NamedFunction kFunctions[] = {{"EDITMEMO", grid::editmemo_local::fnEditMemo}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
