// NMDIALOG, NMDIALGET, LEER_DATOS, LON, MENUTO2, XQVPCMDO and XQVPCMPPRUN.
#include "app/reports/scriptdialogs.h"

#include <algorithm>
#include <cmath>

#include "app/reports/globals.h"
#include "app/shell/dialogs.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/windowlibrary.h"
#include "runtime/frame.h"
#include "runtime/lib/argcheck.h"
#include "runtime/lib/setfuncs.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "script/interpreter.h"
#include "script/pcm.h"

namespace app::reports {

namespace {

using rt::Value;

// Text cells of the older screens in pixels of the dialogs' font ("MS Sans Serif" 8).
constexpr double kCellWidth = 6.0, kCellHeight = 13.0;
constexpr int kEnterKey = 13;   // VK_RETURN
// LEER_DATOS's and MENUTO2's grid units to dialog units.
constexpr double kRowFactor = 1.58, kColumnFactor = 1.26, kMenuColumnFactor = 1.25;
// NMDIALOG's and NMDIALGET's text units to pixels.
constexpr double kUnitHeight = 7.6, kUnitWidth = 3.959;
// Joined to the conditions of the last row by leerDatosForm. With last key 38 it yields .T. and
// leaves the dialog open; with another key it calls End() on the dialog. The object name inside
// the text has to stay the one in kDialogVariable.
constexpr const char* kLastRowRule = ".and.iif(oDlgLeerD:nLastKey==38,.T.,oDlgLeerD:End())";
constexpr const char* kDialogVariable = "ODLGLEERD";

using rt::lib::textOf;
// The fallback covers omitted arguments and values of another type alike: a string "12" gives the
// fallback, not 12.
int intOf(const Value& v, int otherwise) { return v.deref().isNumber() ? static_cast<int>(v.deref().asInt64()) : otherwise; }

// runScript reads _EXIT after each line, so the line that opened the dialog still finishes before
// the script stops.
void stopTheScript() { rt::runtime().memvars.assign("_EXIT", Value::logical(true)); }

// Every variable the fields edit, kept to be put back when the dialog is cancelled.
std::vector<std::pair<std::string, Value>> snapshot(const EntryForm& form) {
    std::vector<std::pair<std::string, Value>> kept;
    for (const EntryField& f : form.fields) kept.emplace_back(f.variable, var(f.variable));
    return kept;
}
// Needed because the fields write their variables as they are left, so cancelling alone would not
// undo them. A variable edited by two fields is kept twice with the same value, so the order does
// not matter.
void restore(const std::vector<std::pair<std::string, Value>>& kept) {
    for (const auto& [name, value] : kept) rt::runtime().memvars.assign(name, value);
}

// The picture NMDIALGET gives a value: dates and numbers their masks, anything else "@K".
std::string dialGetPicture(const Value& v, const std::string& own) {
    // A date keeps this mask even when the script gives a picture of its own; the other types take
    // the script's picture first.
    if (v.isDate()) return "@ ##-##-####";
    if (v.isNumber()) return own.empty() ? "###############.##" : own;
    return own.empty() ? "@K" : own;
}

// PICTURE as LEER_DATOS defines it when the script has none: 20 nines for no decimals, else
// nines, a point and the decimals' nines in 20 places.
void defineDefaultPicture() {
    bool found = false;
    rt::runtime().memvars.get("PICTURE", &found);
    // A PICTURE that exists is left alone whatever it holds, and the decimals setting below is
    // then not touched either.
    if (found) return;
    bool haveDecimals = false;
    Value d = rt::runtime().memvars.get("DECIMALES", &haveDecimals);
    int decimals = haveDecimals && d.isNumber() ? static_cast<int>(d.asInt64()) : 2;
    // DECIMALES 2 gives 17 nines, the point and 2 nines, 20 characters. From 19 decimals on one
    // nine stays before the point and the text grows past 20.
    std::string picture = decimals <= 0 ? std::string(20, '9')
                                        : std::string(static_cast<size_t>(std::max(19 - decimals, 1)), '9') + "." +
                                              std::string(static_cast<size_t>(decimals), '9');
    rt::runtime().memvars.assign("PICTURE", Value::string(picture));
    rt::lib::setNumberSetting(rt::setnum::Decimals, std::max(decimals, 0));
}

// A single text becomes a list of one, so the caller has one path for both shapes. An empty array
// gives a row with a prompt and no fields.
std::vector<std::string> fieldTextsOf(const Value& cell) {
    std::vector<std::string> out;
    if (cell.deref().isArray()) {
        for (const Value& v : cell.deref().arr()->items) out.push_back(textOf(v));
    } else {
        out.push_back(textOf(cell));
    }
    return out;
}

// LEER_DATOS(aRows, cTitle, nRow, nCol, nWidth): nil; _EXIT when left with Esc.
Value fnLeerDatos(rt::Frame& f) {
    EntryForm form = leerDatosForm(f.arg(1), textOf(f.arg(2)), f.arg(3), f.arg(4), f.arg(5));
    ScriptDialogsScreen* screen = ui::screen<ScriptDialogsScreen>();
    bool accepted = screen ? screen->entry(form) : true;
    // Assigned on both outcomes, so an accepted dialog also clears an _EXIT set earlier. Without a
    // screen the form counts as accepted.
    rt::runtime().memvars.assign("_EXIT", Value::logical(!accepted));
    return Value();
}

// NMDIALGET(nHeight, nWidth, aPrompts, aFields, cTitle).
Value fnNmDialGet(rt::Frame& f) {
    const Value& prompts = f.arg(3).deref();
    const Value& fields = f.arg(4).deref();
    // Both lists must be arrays with at least one item; the type tests come first because arr() is
    // read right after them. Otherwise the user is told and the script stops without a dialog.
    if (!prompts.isArray() || !fields.isArray() || prompts.arr()->items.empty() || fields.arr()->items.empty()) {
        alert(rt::uiText<u8"Error en la creaciøn del Diálogo o alguno de sus componentes">, {kAccept}, kAttention);
        stopTheScript();
        return Value();
    }
    // The position stays at -1, so the dialog is centred, and the buttons stay on, since neither
    // is set below.
    EntryForm form;
    form.title = textOf(f.arg(5));
    form.height = static_cast<int>(intOf(f.arg(1), 20) * kUnitHeight);
    form.width = static_cast<int>(intOf(f.arg(2), 60) * kUnitWidth);
    for (const Value& p : prompts.arr()->items) {
        // A prompt is {text, row, column}: the column, a[2], becomes x and the row, a[1], becomes
        // y. Shorter entries are skipped without a message.
        if (!p.deref().isArray() || p.deref().arr()->items.size() < 3) continue;
        const std::vector<Value>& a = p.deref().arr()->items;
        form.prompts.push_back({textOf(a[0]), static_cast<int>(intOf(a[2], 0) * kUnitWidth),
                                static_cast<int>(intOf(a[1], 0) * kUnitHeight)});
    }
    for (const Value& d : fields.arr()->items) {
        // A field is {variable, row, column} with an optional picture as fourth item.
        if (!d.deref().isArray() || d.deref().arr()->items.size() < 3) continue;
        const std::vector<Value>& a = d.deref().arr()->items;
        EntryField field;
        field.variable = rt::lib::trimmed(textOf(a[0]));
        Value current = var(field.variable);
        field.picture = dialGetPicture(current, a.size() > 3 ? textOf(a[3]) : std::string());
        field.x = static_cast<int>(intOf(a[2], 0) * kUnitWidth);
        field.y = static_cast<int>(intOf(a[1], 0) * kUnitHeight);
        // Two cells are added to the value's length, which counts as at least 4: a date is (10 +
        // 2) * 6 = 72 pixels wide, a one-letter text (4 + 2) * 6 = 36.
        field.width = static_cast<int>((std::max(displayLength(current), 4) + 2) * kCellWidth);
        form.fields.push_back(field);
    }
    // Has to be taken before the screen opens, because the fields change the variables while it
    // runs.
    std::vector<std::pair<std::string, Value>> kept = snapshot(form);
    ScriptDialogsScreen* screen = ui::screen<ScriptDialogsScreen>();
    // Acceptance leaves _EXIT as it was; only a cancelled dialog puts the values back and stops
    // the script.
    if (screen && !screen->entry(form)) {
        restore(kept);
        stopTheScript();
    }
    return Value();
}

// NMDIALOG(nHeight, nWidth, aColumns, cTitle): the current work area browsed.
Value fnNmDialog(rt::Frame& f) {
    BrowseForm form;
    form.title = textOf(f.arg(4));
    form.height = static_cast<int>(intOf(f.arg(1), 20) * kUnitHeight);
    form.width = static_cast<int>(intOf(f.arg(2), 80) * kUnitWidth);
    if (f.arg(3).deref().isArray())
        for (const Value& c : f.arg(3).deref().arr()->items) {
            // A column is {title, expression} with an optional width, 10 when it is missing or not
            // a number. If the third argument is not an array the browse still opens, with no
            // columns.
            if (!c.deref().isArray() || c.deref().arr()->items.size() < 2) continue;
            const std::vector<Value>& a = c.deref().arr()->items;
            form.columns.push_back({textOf(a[0]), textOf(a[1]), a.size() > 2 ? intOf(a[2], 10) : 10});
        }
    if (ScriptDialogsScreen* screen = ui::screen<ScriptDialogsScreen>()) screen->browse(form);
    return Value();
}

Value fnLon(rt::Frame& f) { return Value::integer(displayLength(f.arg(1).deref())); }

// MENUTO2(aItems, cTitle, nRow, nCol, cVar, nCut, -, nDefault).
Value fnMenuTo2(rt::Frame& f) {
    MenuForm form;
    form.title = textOf(f.arg(2));
    if (f.arg(1).deref().isArray())
        for (const Value& v : f.arg(1).deref().arr()->items) form.items.push_back(textOf(v));
    const std::string variable = rt::lib::trimmed(textOf(f.arg(5)));
    ui::WindowLibrary* windows = ui::windowLibrary();
    // While Enter is held down a menu with a variable does not open: the variable keeps its value
    // and the script gets the same answer as after a choice.
    if (!variable.empty() && windows && windows->keyDown(kEnterKey)) return Value::logical(true);
    form.chosen = intOf(f.arg(8), 1);
    if (!variable.empty()) {
        const std::string current = rt::lib::trimmed(textOf(var(variable)));
        // An item equal to the variable's present text, blanks trimmed, replaces the default from
        // argument 8. The loop runs on, so the last of several equal items wins.
        for (size_t i = 0; i < form.items.size(); ++i)
            if (rt::lib::trimmed(form.items[i]) == current && !current.empty()) form.chosen = static_cast<int>(i + 1);
    }
    size_t longest = 0;
    std::string widest;
    for (const std::string& item : form.items)
        if (item.size() > longest) longest = item.size(), widest = item;
    double pixels = windows ? static_cast<double>(windows->textWidth(widest)) : static_cast<double>(longest) * kCellWidth;
    // A longest item of 10 characters at 6 pixels each gives 60 * 0.1157894 * 0.9871 + 4, about
    // 10.86 units. That makes the default column 34 and the width 81 pixels.
    double widthUnits = pixels * 0.1157894 * std::pow(0.9987, static_cast<double>(longest)) + 4;
    const size_t n = form.items.size();
    // The share of each item shrinks as the list grows: one item takes 4.1 units with the margin,
    // two take 5.2, three 6.05. Three items therefore start at row 8 by default and are 124 pixels
    // high.
    double heightFactor = n <= 1 ? 2.1 : n == 2 ? 1.6 : 1.35;
    double heightUnits = static_cast<double>(n) * heightFactor + 2;
    int row = intOf(f.arg(3), static_cast<int>((24 - heightUnits) / 2));
    int col = intOf(f.arg(4), static_cast<int>((80 - widthUnits) / 2));
    form.width = static_cast<int>(widthUnits * kMenuColumnFactor * kCellWidth);
    form.height = static_cast<int>(heightUnits * kRowFactor * kCellHeight);
    form.x = static_cast<int>(col * kMenuColumnFactor * kCellWidth);
    form.y = static_cast<int>(row * kRowFactor * kCellHeight);
    // The screen writes the choice back into form.chosen. Without a screen the preselected item
    // stands as the choice.
    if (ScriptDialogsScreen* screen = ui::screen<ScriptDialogsScreen>()) screen->menu(form);
    // Covers Esc, an empty list and a default beyond the last item, and keeps the index below in
    // range. The variable is left untouched, and the answer is the number 0 even when a variable
    // was named.
    if (form.chosen <= 0 || static_cast<size_t>(form.chosen) > n) return Value::integer(0);
    if (variable.empty()) return Value::integer(form.chosen);
    std::string item = form.items[static_cast<size_t>(form.chosen - 1)];
    int cut = intOf(f.arg(6), 0);
    // With a cut of 3 the item "FACTURA" is stored as "FAC"; a cut of 0 or none stores it whole.
    if (cut > 0 && item.size() > static_cast<size_t>(cut)) item.resize(static_cast<size_t>(cut));
    rt::runtime().memvars.assign(variable, Value::string(item));
    return Value::logical(true);
}

// XQVPCMDO(cModule, arguments 2 to 11): arguments 2-9, a nil, then 10 and 11.
Value fnXqvpCmdo(rt::Frame& f) {
    std::vector<Value> args;
    for (int i = 2; i <= 9; ++i) args.push_back(f.arg(i));
    // The nil takes the ninth place, so arguments 10 and 11 reach the module under their own
    // numbers; it gets eleven arguments in all.
    args.push_back(Value());
    args.push_back(f.arg(10));
    args.push_back(f.arg(11));
    return script::runModuleFile(textOf(f.arg(1)), args);
}

// XQVPCMPPRUN(cSource, up to nine arguments): PP_RUN with an array of exactly those given.
Value fnXqvpCmpPrun(rt::Frame& f) {
    std::vector<Value> args;
    // Bounded by the count, so the array's length tells the source how many arguments were passed;
    // with none it is empty.
    for (int i = 2; i <= std::min(f.count(), 10); ++i) args.push_back(f.arg(i));
    Value result = script::interpreter().runFile(f.arg(1).str(), Value::array(std::move(args)));
    pub::XRESP.setInCaller(result);
    return result;
}

}  // namespace

FieldText splitFieldText(const std::string& text) {
    FieldText out;
    // Whichever separator comes first decides: after a leading ";" the whole rest is the
    // condition, commas included, and there is no picture.
    size_t first = text.find_first_of(",;");
    if (first == std::string::npos) {
        out.name = rt::lib::trimmed(text);
        return out;
    }
    out.name = rt::lib::trimmed(text.substr(0, first));
    if (text[first] == ';') {
        out.condition = text.substr(first + 1);
        return out;
    }
    size_t semicolon = text.find(';', first + 1);
    // Only a ";" ends the picture, so its own commas survive: in "VALOR,@E 999,999.99;VALOR>0" the
    // separators are at 5 and 19, which leaves the 13 characters between them. Only the name is
    // trimmed.
    out.picture = text.substr(first + 1, semicolon == std::string::npos ? std::string::npos : semicolon - first - 1);
    if (semicolon != std::string::npos) out.condition = text.substr(semicolon + 1);
    return out;
}

// Text counts its characters up to 20, and a number the raw length of PICTURE, so "@E 999,999.99"
// counts 13. Dates, logicals and nil count 10. The value is not dereferenced here; fnLon does that
// before calling.
int displayLength(const rt::Value& v) {
    if (v.isString()) return static_cast<int>(std::min<size_t>(v.str().size(), 20));
    if (v.isNumber()) {
        bool found = false;
        Value picture = rt::runtime().memvars.get("PICTURE", &found);
        return found && picture.isString() ? static_cast<int>(picture.str().size()) : 20;
    }
    return 10;
}

EntryForm leerDatosForm(const rt::Value& rows, const std::string& title, const rt::Value& row, const rt::Value& column,
                        const rt::Value& width) {
    // Must come first: displayLength and the field pictures below read PICTURE for numbers.
    defineDefaultPicture();
    EntryForm form;
    form.title = oemToAnsiText(title);
    form.buttons = false;
    form.dialogVariable = kDialogVariable;
    struct Line {
        std::string prompt;
        std::vector<FieldText> fields;
    };
    std::vector<Line> lines;
    if (rows.deref().isArray())
        for (const Value& r : rows.deref().arr()->items) {
            // Malformed rows are dropped before rows are numbered, so they leave no gap in the
            // dialog.
            if (!r.deref().isArray() || r.deref().arr()->items.size() < 2) continue;
            Line line{textOf(r.deref().arr()->items[0]), {}};
            for (const std::string& t : fieldTextsOf(r.deref().arr()->items[1])) line.fields.push_back(splitFieldText(t));
            lines.push_back(std::move(line));
        }
    size_t longestPrompt = 0;
    int widestValues = 0;
    // The rows are measured before any is placed, because the fields of every row start after the
    // longest prompt. Fields on one row are separated by one column.
    for (const Line& l : lines) {
        longestPrompt = std::max(longestPrompt, l.prompt.size());
        int w = 0;
        for (size_t i = 0; i < l.fields.size(); ++i) w += displayLength(var(l.fields[i].name)) + (i ? 1 : 0);
        widestValues = std::max(widestValues, w);
    }
    // A longest prompt of 10 and one 20-place number give 10 + 20 + 3 = 33 columns, 249 pixels,
    // and a default column of (80 - 33) / 2 = 23. A positive width argument replaces the measured
    // part.
    int columns = intOf(width, 0) > 0 ? intOf(width, 0) + 2 : static_cast<int>(longestPrompt) + widestValues + 3;
    int height = static_cast<int>(lines.size()) + 2;
    auto px = [](double gridColumns) { return static_cast<int>(gridColumns * kColumnFactor * kCellWidth); };
    auto py = [](double gridRows) { return static_cast<int>(gridRows * kRowFactor * kCellHeight); };
    form.y = py(intOf(row, (24 - height) / 2));
    form.x = px(intOf(column, (80 - columns) / 2));
    form.width = px(columns);
    form.height = py(height);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const double y = static_cast<double>(i) + 1;
        std::string prompt = l.prompt;
        // Only ever lengthens, since longestPrompt is the maximum over the rows.
        prompt.resize(longestPrompt, ' ');
        form.prompts.push_back({prompt, px(1), py(y)});
        double x = static_cast<double>(longestPrompt) + 2;
        for (const FieldText& t : l.fields) {
            Value current = var(t.name);
            EntryField field;
            field.variable = t.name;
            field.picture = !t.picture.empty() ? t.picture : current.isNumber() ? pub::PICTURE.text() : std::string();
            field.condition = t.condition;
            // Every field of the last row gets the rule. It begins with .and., so an empty
            // condition needs .T. as its left side.
            if (i + 1 == lines.size()) field.condition = (field.condition.empty() ? ".T." : field.condition) + kLastRowRule;
            int length = displayLength(current);
            field.x = px(x);
            field.y = py(y);
            field.width = px(length + 1);
            form.fields.push_back(field);
            // The step equals the field's width in columns, so a value of length 10 puts the next
            // field 11 columns further on.
            x += length + 1;
        }
    }
    return form;
}

void registerScriptDialogFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"LEER_DATOS", fnLeerDatos}, {"LON", fnLon},           {"MENUTO2", fnMenuTo2},         {"NMDIALGET", fnNmDialGet},
        {"NMDIALOG", fnNmDialog},    {"XQVPCMDO", fnXqvpCmdo}, {"XQVPCMPPRUN", fnXqvpCmpPrun},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::reports
