// MSGGET(cTitle, cPrompt, @uValue, cBmpFile, cBmpResource): asks for one value in a small
// dialog, optionally with a picture; true when confirmed, and only then does the caller's
// variable receive the edited working copy.
//
// The field is a plain edit control: ValueField below turns the value into its text and the
// text back into a value of the same type. It is the one place the edit-field class takes over.
#include <windows.h>

#include <string>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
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

// The working copy's text and its way back, keeping the value's type (a text keeps its width).
class ValueField {
public:
    explicit ValueField(Value original) : original_(std::move(original)) {}

    std::string text() const {
        const Value& v = original_;
        if (v.isString()) {
            std::string s = v.str();
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        }
        if (v.isNumber()) {
            std::string s = rt::numberText(v);
            s.erase(0, s.find_first_not_of(' '));
            return s;
        }
        if (v.isDate()) return rt::dateText(v.julian());
        if (v.isLogical()) return v.asLogical() ? "T" : "F";
        return std::string();
    }

    Value valueOf(const std::string& typed) const {
        const Value& v = original_;
        if (v.isNumber()) return rt::runtime().call("VAL", {Value::string(typed)});
        if (v.isDate()) return rt::runtime().call("CTOD", {Value::string(typed)});
        if (v.isLogical()) return Value::logical(!typed.empty() && std::string("TtYySs").find(typed[0]) != std::string::npos);
        std::string s = typed;
        if (v.isString() && s.size() < v.str().size()) s.resize(v.str().size(), ' ');
        return Value::string(s);
    }

private:
    Value original_;
};

// The picture, from the file when given, else from the resource; 0 when none loads.
Value loadPicture(const Value& file, const Value& resource) {
    if (file.isString() && !file.str().empty()) return rt::runtime().call("READBITMAP", {Value::integer(0), file});
    if (!resource.isNil()) return rt::runtime().call("LOADBITMAP", {rt::runtime().call("GETRESOURCES"), resource});
    return Value::integer(0);
}

Value fnMsgGet(Frame& f) {
    namespace kit = win::kit;
    const ValueField field(f.arg(3));
    const Value picture = loadPicture(f.arg(4), f.arg(5));
    const bool withPicture = picture.asInt64() != 0;
    // From (10, 20) to (18, 59.5).
    kit::Dialog d = kit::Dialog::inMemory(rt::lib::textOr(f, 1), columns(59.5 - 20), rows(18 - 10) - rows(1.5));
    if (withPicture) d.add("STATIC", "", SS_BITMAP, {columns(1), rows(1), 20, 20}, kPictureId);
    const double shift = withPicture ? 0 : 2;
    d.add("STATIC", rt::lib::textOr(f, 2), SS_LEFT | SS_NOPREFIX, {columns(withPicture ? 6 : 3.3), rows(0.5), 250, 10},
          kLabelId);
    kit::Control edit = d.add("EDIT", field.text(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                              {columns(withPicture ? 4 : 2.3), rows(1.6), 120, 12}, kFieldId);
    const int buttonTop = static_cast<int>(2.25 * kButtonRowPixels);
    std::string typed;
    d.add("BUTTON", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {columns(7.5 - shift), buttonTop, 35, 12}, IDOK).onAction([&] {
        typed = edit.text();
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
    if (withPicture) rt::runtime().call("DELETEOBJECT", {picture});
    if (confirmed) f.setRef(3, field.valueOf(typed));
    return Value::logical(confirmed);
}

}  // namespace

void registerMsgGet() {
    static constexpr rt::NamedFunction kFunctions[] = {{"MSGGET", fnMsgGet}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
