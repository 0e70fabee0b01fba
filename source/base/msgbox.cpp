// MSGINFO, MSGALERT, NMSGBOX, MSGSTOP, MSGYESNO, MSGABOUT, MESSAGEBEEP and WQOUT.
#include "source/base/msgbox.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "runtime/lib/valuetext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Message from the first argument whenever one is passed; the title only with exactly two.
struct BoxTexts {
    std::string text, title;
    BoxTexts(Frame& f, const char* defaultTitle) : title(defaultTitle) {
        if (f.count() >= 1) text = msgValueText(f.arg(1));
        if (f.count() == 2) title = msgValueText(f.arg(2));
    }
};

// MSGINFO, MSGALERT and MSGSTOP: one OK box each, told apart by their default title and icon.
template <const char* DefaultTitle, unsigned Icon>
Value okBox(Frame& f) {
    BoxTexts t(f, DefaultTitle);
    messageBox(t.text, t.title, Icon | MB_OK);
    return Value();
}
// Named arrays with static storage, because a string literal cannot be a template argument of
// okBox.
constexpr char kInformation[] = "Information", kAlert[] = "Alert", kStop[] = "Stop";

Value fnMsgYesNo(Frame& f) {
    BoxTexts t(f, "Select an option");
    return Value::logical(askYesNo(t.text, t.title));
}

Value fnMsgAbout(Frame& f) {
    BoxTexts t(f, "About");
    // The message is passed as the application name and the title as the extra text inside the
    // box. The null icon lets the shell show its default one.
    ShellAboutW(GetActiveWindow(), wideFromAnsi(t.text).c_str(), wideFromAnsi(t.title).c_str(), nullptr);
    return Value();
}

Value fnMessageBeep(Frame& f) {
    MessageBeep(static_cast<UINT>(f.arg(1).asInt64()));
    return Value();
}

Value fnWQOut(Frame& f) {
    // A value that is no array opens no box, while an empty array still opens one without text.
    if (const rt::ArrayData* a = f.arg(1).arr()) showValues(a->items);
    return Value();
}

}  // namespace

std::string msgValueText(const Value& value) {
    const Value& v = value.deref();
    switch (v.type()) {
        case rt::Type::Nil: return "nil";
        case rt::Type::String: return v.str();
        case rt::Type::Number:
            // Whole numbers are shown without decimals and the others with six: 5 gives "5" and
            // 2.5 gives "2.500000".
            if (v.isInteger()) return std::to_string(v.asInt64());
            else {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.6f", v.asDouble());
                return buf;
            }
        case rt::Type::Date: return rt::dateText(v.julian());
        case rt::Type::Logical: return v.asLogical() ? ".T." : ".F.";
        case rt::Type::Array: return "Array";
        case rt::Type::Object: return "Object";
        default: return "ValtoChar not suported type yet";
    }
}

int messageBox(const std::string& text, const std::string& title, unsigned style) {
    // The converted wide strings are temporaries that live until the whole call has returned, so
    // their pointers stay valid while the box is open.
    return MessageBoxW(GetActiveWindow(), wideFromAnsi(text).c_str(), wideFromAnsi(title).c_str(), style);
}

void showAlert(const std::string& text) { messageBox(text, "Alert", MB_ICONEXCLAMATION | MB_OK); }

bool askYesNo(const std::string& text, const std::string& title) {
    // Any other result counts as No, including the 0 the system returns when the box cannot be
    // created.
    return messageBox(text, title, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void showValues(std::span<const Value> values) {
    std::string text;
    // The line break goes before each value, so the text starts with an empty line. The conversion
    // is valueAsChar, not the msgValueText that the other boxes use.
    for (const Value& v : values) text += "\r\n" + rt::lib::valueAsChar(v);
    messageBox(text, "Alert", MB_ICONEXCLAMATION | MB_OK);
}

void registerMessageBoxFunctions() {
    // MSGALERT and NMSGBOX are two names for the same okBox instance.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"MSGINFO", okBox<kInformation, MB_ICONINFORMATION>}, {"MSGALERT", okBox<kAlert, MB_ICONEXCLAMATION>},
        {"NMSGBOX", okBox<kAlert, MB_ICONEXCLAMATION>}, {"MSGSTOP", okBox<kStop, MB_ICONSTOP>},
        {"MSGYESNO", fnMsgYesNo}, {"MSGABOUT", fnMsgAbout}, {"MESSAGEBEEP", fnMessageBeep}, {"WQOUT", fnWQOut},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
