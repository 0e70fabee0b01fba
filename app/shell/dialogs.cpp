// ALERT, DECIS, the message boxes and the wait message, all through the UI port.
#include "app/shell/dialogs.h"

#include <cstdio>

#include "app/shell/globals.h"
#include "app/shell/publics.h"
#include "app/shell/uiport.h"
#include "runtime/classes.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/codepage.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"

namespace app {

namespace {

using rt::Frame;
using rt::Value;
using rt::lib::textOr;

// The conversion runs first and the ";" bytes become line breaks afterwards, so "Uno;Dos" reaches
// the port as two lines. Only messages take this path; a ";" in a title or a button text stays as
// it is.
std::string alertLines(std::string_view message) {
    std::string text = oemToAnsiText(message);
    for (char& c : text)
        if (c == ';') c = '\n';
    return text;
}

// ALERT's options (its second argument; "&Aceptar" when none) and its default (fourth).
std::vector<std::string> buttonsOf(const Frame& f) {
    std::vector<std::string> buttons;
    // An element that is not a text is passed over, so the answer counts the kept buttons: from
    // {"A", 5, "B"} the button B is number 2. When arr() gives null the list stays empty and the
    // fallback below applies.
    if (rt::ArrayData* a = f.arg(2).arr())
        for (const Value& v : a->items)
            if (v.deref().isString()) buttons.push_back(v.deref().str());
    if (buttons.empty()) buttons.push_back(kAccept);
    return buttons;
}

// The default is 1-based and must name an existing button. With two buttons, 2 stays 2, while 0, 3
// or an argument that is not a number gives 1.
int defaultOf(const Frame& f, size_t buttons) {
    int def = f.arg(4).isNumber() ? static_cast<int>(f.arg(4).asInt64()) : 1;
    return def < 1 || def > static_cast<int>(buttons) ? 1 : def;
}

Value fnAlert(Frame& f) {
    std::vector<std::string> buttons = buttonsOf(f);
    // The count is taken after buttonsOf has applied its fallback, so it is at least 1 and button
    // 1 exists.
    int def = defaultOf(f, buttons.size());
    return Value::integer(alert(textOr(f, 1, rt::uiText<u8"Diálogo de Alerta">), buttons, textOr(f, 3, kAlertTitle), def));
}

// ALERTCOURR: ALERT in a monospaced font, each line trimmed.
Value fnAlertCourr(Frame& f) {
    std::vector<std::string> buttons = buttonsOf(f);
    int def = defaultOf(f, buttons.size());
    return Value::integer(alertCourier(textOr(f, 1, rt::uiText<u8"Diálogo de Alerta">), buttons, textOr(f, 3, kAlertTitle), def));
}

// A text is shown as it stands and any other value in msgValueText's form, so PARE(.T.) shows
// ".T.". The result is 0 however the dialog ended, because pare drops the button number.
Value fnPare(Frame& f) {
    pare(f.arg(1).isString() ? f.arg(1).str() : msgValueText(f.arg(1)));
    return Value::integer(0);
}

// An argument that is not a text asks an empty question; it is not spelled out as PARE does.
Value fnDecis(Frame& f) { return Value::string(decis(f.arg(1).isString() ? f.arg(1).str() : std::string()) ? "S" : "N"); }

// MSGINFO and its kin take (message, title): the message whenever an argument is passed, the
// title only when exactly two are.
template <ui::Icon icon>
Value fnMsgBox(Frame& f) {
    // The title is chosen at compile time from the template argument; an icon other than Info and
    // Alert gets "Stop".
    static constexpr const char* kDefaultTitle = icon == ui::Icon::Info    ? "Information"
                                                 : icon == ui::Icon::Alert ? "Alert"
                                                                           : "Stop";
    std::string message = f.count() >= 1 ? msgValueText(f.arg(1)) : std::string();
    std::string title = f.count() == 2 ? msgValueText(f.arg(2)) : std::string(kDefaultTitle);
    ui::port().inform(icon, title, message);
    return Value();
}

// --- the wait message's objects: ODLGMSG1 closes it, OSAYMSG1 changes its text ---

Value waitSetText(Frame& f) {
    // The text goes to the port's wait message and the receiving object is not consulted, so an
    // older label object changes whatever message the port shows now.
    ui::port().waitText(f.arg(1).isString() ? f.arg(1).str() : msgValueText(f.arg(1)));
    return Value();
}

const rt::ClassDef* waitDialogClass() {
    // The class is built on the first call and kept, so later wait messages get objects of the
    // same class. Close and End are two names for one action.
    static const rt::ClassDef* c =
        rt::ClassBuilder("TWaitMessage")
            .method("Close", rt::procedure<waitMessageClose>)
            .method("End", rt::procedure<waitMessageClose>)
            .build();
    return c;
}

const rt::ClassDef* waitLabelClass() {
    static const rt::ClassDef* c = rt::ClassBuilder("TWaitLabel")
                                       .method("SetText", waitSetText)
                                       .method("VarPut", waitSetText)
                                       .build();
    return c;
}

Value fnMiMensaj(Frame& f) {
    std::string text = f.arg(1).isString() ? f.arg(1).str() : msgValueText(f.arg(1));
    // The message is opened before the publics are set, so the objects are published only once
    // waitOpen has returned. They hold no text or handle of their own: their methods act through
    // the port.
    waitMessage(text);
    pub::ODLGMSG1.set(rt::newObject(waitDialogClass()));
    pub::OSAYMSG1.set(rt::newObject(waitLabelClass()));
    return Value();
}

}  // namespace

std::string oemToAnsiText(std::string_view text) {
    return rt::codepage::oemTextToAnsi(text);
}

int alert(std::string_view message, const std::vector<std::string>& buttons, std::string_view title, int def) {
    std::vector<std::string> shown = buttons.empty() ? std::vector<std::string>{kAccept} : buttons;
    // C++ callers reach this without defaultOf, so the range is checked again, against the list
    // that is really shown.
    if (def < 1 || def > static_cast<int>(shown.size())) def = 1;
    // Title and message are converted here but the button texts are passed on unchanged, so
    // callers must supply those in display form. The last field is what differs in alertCourier.
    ui::Choice c{oemToAnsiText(title), alertLines(message), shown, def, false};
    return ui::port().choose(c);
}

int alertCourier(std::string_view message, const std::vector<std::string>& buttons, std::string_view title, int def) {
    std::vector<std::string> shown = buttons.empty() ? std::vector<std::string>{kAccept} : buttons;
    if (def < 1 || def > static_cast<int>(shown.size())) def = 1;
    std::string text = alertLines(message), joined;
    // Each pass cuts one line, trims its blanks and appends it: "  Uno ;; Dos" gives "Uno", an
    // empty line and "Dos". A line of blanks only has no first non-blank position and adds nothing
    // but its line break, so the vertical spacing survives.
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t b = line.find_first_not_of(' '), e = line.find_last_not_of(' ');
        // Only the first line starts at 0, so the break is put between lines and not before the
        // first.
        if (start > 0) joined += '\n';
        if (b != std::string::npos) joined += line.substr(b, e - b + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ui::Choice c{oemToAnsiText(title), joined, shown, def, true};
    return ui::port().choose(c);
}

void pare(std::string_view text) { alert(text, {kAccept}, rt::uiText<u8"Atención.....!!!">); }

std::vector<std::string> textList(const Value& value) {
    const Value& v = value.deref();
    std::vector<std::string> out;
    if (v.isString()) out.push_back(v.str());
    // An element that is not a text becomes an empty text, which keeps list positions equal to
    // array positions, unlike buttonsOf. A value that is neither text nor array gives an empty
    // list.
    if (const rt::ArrayData* a = v.isArray() ? v.arr() : nullptr)
        for (const Value& item : a->items) out.push_back(item.deref().isString() ? item.deref().str() : std::string());
    return out;
}

bool decis(std::string_view question) {
    // Closing the dialog returns 0, which counts as no, just as button 2 does.
    return alert(question, {kYesWide, kNoWide}, kChooseTitle) == 1;
}

// Text and title go to the port without the OEM conversion that alert applies; the same holds for
// msgAlert and msgStop.
void msgInfo(std::string_view text, std::string_view title) {
    ui::port().inform(ui::Icon::Info, std::string(title), std::string(text));
}
void msgAlert(std::string_view text, std::string_view title) {
    ui::port().inform(ui::Icon::Alert, std::string(title), std::string(text));
}
void msgStop(std::string_view text, std::string_view title) {
    ui::port().inform(ui::Icon::Stop, std::string(title), std::string(text));
}

void waitMessage(std::string_view text) {
    std::string t(text);
    // For a text of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    t.erase(t.find_last_not_of(' ') + 1);
    ui::port().waitOpen(t);
}

void waitMessageClose() { ui::port().waitClose(); }

std::string msgValueText(const Value& value) {
    const Value& v = value.deref();
    switch (v.type()) {
        case rt::Type::Nil: return "nil";
        case rt::Type::String: return v.str();
        case rt::Type::Logical: return v.asLogical() ? ".T." : ".F.";
        case rt::Type::Date: return rt::dateText(v.julian());
        case rt::Type::Array: return "Array";
        case rt::Type::Object: return "Object";
        case rt::Type::Number: {
            // Integers are written without a decimal part: 5 gives "5", while 1.5 falls through to
            // the format below and gives "1.500000".
            if (v.isInteger()) return std::to_string(v.asInt64());
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.6f", v.asDouble());
            return buf;
        }
        default: return "ValtoChar not suported type yet";
    }
}

void registerDialogFunctions() {
    // Several names share one function: NMSGBOX is MSGALERT, and DLGMENSAJ is MIMENSAJ. A change
    // to either function changes both names.
    static constexpr rt::NamedFunction kFunctions[] = {
        {"ALERT", fnAlert}, {"ALERTCOURR", fnAlertCourr}, {"DECIS", fnDecis}, {"MSGINFO", fnMsgBox<ui::Icon::Info>},
        {"MSGALERT", fnMsgBox<ui::Icon::Alert>}, {"NMSGBOX", fnMsgBox<ui::Icon::Alert>},
        {"MSGSTOP", fnMsgBox<ui::Icon::Stop>}, {"MIMENSAJ", fnMiMensaj}, {"DLGMENSAJ", fnMiMensaj},
        {"PARE", fnPare},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app
