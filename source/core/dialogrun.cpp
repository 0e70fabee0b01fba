// Modal and modeless dialog runs and the two dialog procedures; their functions callable by
// name are in core/dialogfuncs.cpp.
//
// Modal binding stack: each DIALOGBOX* pushes {0, object} and pops it when the system call
// returns, so the stack follows the nesting exactly. A dialog's first message binds the
// innermost entry still without a handle. At most 50 entries: a deeper dialog is refused
// before it is created (an unbound dialog could never be closed by its object).
#include "source/core/dialogrun.h"

#include <cstring>

#include "runtime/runtime.h"
#include "source/base/dispatch.h"
#include "source/base/prelude.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace dialogrun_local {

using rt::Value;

// The template name: an integer resource id, or a resource name.
struct ResourceName {
    std::wstring text;
    LPCWSTR ptr = nullptr;
    explicit ResourceName(const Value& v) {
        if (v.isNumber()) {
            ptr = MAKEINTRESOURCEW(static_cast<WORD>(v.asInt64()));
        } else {
            text = wideFromAnsi(v.str());
            ptr = text.c_str();
        }
    }
};

INT_PTR dialogAnswer(const Value& r, bool numbersAsIs) {
    const Value& v = r.deref();
    if (numbersAsIs && v.isNumber()) return static_cast<INT_PTR>(v.asInt64());
    if (v.isNumber()) return v.asInt64() != 0;
    return v.asLogical() ? TRUE : FALSE;
}

Value sendHandleEvent(const Value& obj, HWND hDlg, UINT msg, WPARAM w, LPARAM l) {
    if (!obj.isObject() || !sel::HandleEvent.answeredBy(obj)) return Value::logical(false);
    Value lv = msg == WM_INITDIALOG ? handleValue(hDlg) : Value::integer(l);
    return guarded([&] { return sel::HandleEvent(obj, {Value::integer(msg), Value::handle(w), lv}); });
}

INT_PTR CALLBACK modalProc(HWND hDlg, UINT msg, WPARAM w, LPARAM l) {
    std::vector<ModalBinding>& stack = baseState().modalStack;
    Value obj;
    for (size_t i = stack.size(); i-- > 0;)
        if (stack[i].hDlg == hDlg) {
            obj = stack[i].dialog;
            break;
        }
    if (!obj.isObject())
        for (size_t i = stack.size(); i-- > 0;)
            if (!stack[i].hDlg) {
                stack[i].hDlg = hDlg;
                obj = stack[i].dialog;
                break;
            }
    if (!obj.isObject()) return FALSE;
    return dialogAnswer(sendHandleEvent(obj, hDlg, msg, w, l), true);
}

INT_PTR CALLBACK modelessProc(HWND hDlg, UINT msg, WPARAM w, LPARAM l) {
    Value obj = coreState().pendingModeless;
    if (!obj.isObject()) return FALSE;
    return dialogAnswer(sendHandleEvent(obj, hDlg, msg, w, l), false);
}

// Sets the running flag and the binding for one modal run; both come back on destruction.
class ModalRun {
public:
    explicit ModalRun(const Value& dialog) : running_(coreState().running) {
        CoreState& st = coreState();
        std::vector<ModalBinding>& stack = baseState().modalStack;
        st.modalStackFull = stack.size() >= kMaxModalNesting;
        if (st.modalStackFull) return;
        st.running = true;
        stack.push_back(ModalBinding{nullptr, dialog});
        pushed_ = true;
    }
    ~ModalRun() {
        if (!pushed_) return;
        baseState().modalStack.pop_back();
        coreState().running = running_;
    }
    bool refused() const { return !pushed_; }
private:
    bool running_;
    bool pushed_ = false;
};

// A movable, zero-filled copy of a template, as the indirect calls want.
class TemplateBlock {
public:
    explicit TemplateBlock(const std::string& bytes) : h_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + 4)) {
        if (!h_) return;
        p_ = GlobalLock(h_);
        if (p_) std::memcpy(p_, bytes.data(), bytes.size());
    }
    ~TemplateBlock() {
        if (p_) GlobalUnlock(h_);
        if (h_) GlobalFree(h_);
    }
    const DLGTEMPLATE* get() const { return static_cast<const DLGTEMPLATE*>(p_); }
private:
    HGLOBAL h_;
    void* p_ = nullptr;
};

}  // namespace dialogrun_local
}  // namespace

int dialogBox(HINSTANCE module, const Value& name, HWND owner, const Value& dialog) {
    using namespace dialogrun_local;
    ModalRun run(dialog);
    if (run.refused()) return 65535;
    ResourceName res(name);
    INT_PTR r = DialogBoxParamW(module, res.ptr, owner, modalProc, 0);
    baseState().rethrowPending();
    return static_cast<int>(r & 0xFFFF);
}

int dialogBoxIndirect(const std::string& templ, HWND owner, const Value& dialog) {
    using namespace dialogrun_local;
    if (templ.empty()) return 0;
    ModalRun run(dialog);
    if (run.refused()) return 65535;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    TemplateBlock block(templ);
    SetCursor(old);
    if (!block.get()) return 65535;
    INT_PTR r = DialogBoxIndirectParamW(programInstance(), block.get(), owner, modalProc, 0);
    baseState().rethrowPending();
    return static_cast<int>(r & 0xFFFF);
}

HWND createDialog(HINSTANCE module, const Value& name, HWND owner, const Value& dialog) {
    using namespace dialogrun_local;
    coreState().pendingModeless = dialog;
    ResourceName res(name);
    HWND h = CreateDialogParamW(module, res.ptr, owner, modelessProc, 0);
    coreState().pendingModeless = Value();
    baseState().rethrowPending();
    return h;
}

HWND createDialogIndirect(const std::string& templ, HWND owner, const Value& dialog) {
    using namespace dialogrun_local;
    if (templ.empty()) return nullptr;
    TemplateBlock block(templ);
    if (!block.get()) return nullptr;
    coreState().pendingModeless = dialog;
    HWND h = CreateDialogIndirectParamW(programInstance(), block.get(), owner, modelessProc, 0);
    coreState().pendingModeless = Value();
    baseState().rethrowPending();
    return h;
}

}  // namespace win
