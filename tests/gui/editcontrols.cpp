// The edit controls' test helpers (editcontrols.h).
#include "tests/gui/editcontrols.h"

#include <vector>

#include "runtime/library.h"
#include "runtime/settings.h"
#include "source/base/objdata.h"

namespace guitest::edits {

using rt::Value;

// Puts a dialog on the EDICION template; redefineGet then binds fields to its items through
// variable's blocks, runModal shows it and a script step closes it with endDialog. The resource
// library is named before the dialog is made.
Value editDialog() {
    rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
    std::vector<Value> args(20);
    args[5] = Value::string("EDICION");
    return rt::send(rt::runtime().call("TDIALOG"), "New", std::span<const Value>(args));
}

// One block reads and writes: with an argument it stores it, and either way it returns the value.
// It shares ownership of the holder, so the variable lives as long as the block.
Value variable(std::shared_ptr<Value> holder) {
    return rt::nativeBlock([holder](rt::Frame& f) {
        if (f.count() > 0) *holder = f.arg(1);
        return *holder;
    });
}

Value redefineGet(const Value& dlg, int id, const Value& block, const char* picture, bool spinner) {
    std::vector<Value> args(24);
    args[0] = Value::integer(id);
    args[1] = block;
    args[2] = dlg;
    if (picture) args[4] = Value::string(picture);
    args[15] = Value::logical(spinner);
    return rt::send(rt::runtime().call("TGET"), "ReDefine", std::span<const Value>(args));
}

void runModal(const Value& dlg, GuiScript& script) {
    script.run([&] { rt::send(dlg, "Activate", {Value(), Value(), Value(), Value(), Value(), Value::logical(true)}); });
}

void endDialog(const Value& dlg) { rt::send(dlg, "End", {Value::integer(1)}); }

// hDlg is set again at each call and is null until the dialog exists.
bool focusIsOn(HWND& hDlg, int id) {
    hDlg = findWindow(L"#32770", "Campos");
    return hDlg && GetFocus() == GetDlgItem(hDlg, id);
}

void typeText(HWND target, const std::wstring& chars) {
    for (wchar_t c : chars) postKey(target, 0, c);
}

DateFormat::DateFormat(const char* format) : saved_(rt::runtime().settings.dateFormat) {
    rt::runtime().settings.dateFormat = format;
}

DateFormat::~DateFormat() { rt::runtime().settings.dateFormat = saved_; }

namespace {
namespace editcontrols_local {

BeepRecorder* activeRecorder = nullptr;

Value recordBeep(rt::Frame&) {
    if (activeRecorder) ++activeRecorder->count;
    return Value();
}

}  // namespace editcontrols_local
}  // namespace

// The function stays bound after the recorder is gone; the destructor clears the pointer, and
// recordBeep then counts nothing. One recorder at a time: a second would take the first one's
// place.
BeepRecorder::BeepRecorder() {
    using namespace editcontrols_local;
    static constexpr rt::NamedFunction kRecorder[] = {{"MSGBEEP", recordBeep}};
    rt::defineApplication(kRecorder);
    activeRecorder = this;
}

BeepRecorder::~BeepRecorder() { editcontrols_local::activeRecorder = nullptr; }

}  // namespace guitest::edits
