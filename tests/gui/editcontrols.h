// Shared by the edit controls' GUI tests: the EDICION template of RORER.DLL (fields 101-103, a
// multi-line field 104, a list 201, a drop-down list 202, a drop-down combo 203, buttons 400
// and 401), variables the tests read back, and recorders for the functions called by name.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "runtime/runtime.h"
#include "tests/gui/harness.h"

namespace guitest::edits {

// A new TDialog over the EDICION template.
rt::Value editDialog();
// A block over a variable the test keeps.
rt::Value variable(std::shared_ptr<rt::Value> holder);
// TGet():ReDefine(id, block, dialog, nil, picture, ..., lSpinner).
rt::Value redefineGet(const rt::Value& dlg, int id, const rt::Value& block, const char* picture = nullptr,
                      bool spinner = false);
// Runs the dialog modally with the script ticking.
void runModal(const rt::Value& dlg, GuiScript& script);
// Ends the dialog (nResult 1).
void endDialog(const rt::Value& dlg);
// True once the dialog is up and the control `id` has the focus; sets hDlg.
bool focusIsOn(HWND& hDlg, int id);
// Posts each character as WM_CHAR.
void typeText(HWND target, const std::wstring& chars);

// SET DATE for the test's scope.
class DateFormat {
public:
    explicit DateFormat(const char* format);
    ~DateFormat();

private:
    std::string saved_;
};

// MSGBEEP bound for the test's scope: counts its calls.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    int count = 0;
};

}  // namespace guitest::edits
