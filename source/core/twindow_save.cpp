// TWindow's save formats: the byte string (Save, Load, SaveFile, LoadFile), the source-like
// text (SaveToText), the program that recreates the window (cGenPrg), the empty control table
// (GenDbf) and the property and event lists they walk.
#include <string>

#include "runtime/lib/files.h"
#include "runtime/lib/numtext.h"
#include "source/base/msgbox.h"
#include "source/base/objsave.h"
#include "source/base/prelude.h"
#include "source/core/twindow.h"
#include "source/base/twindowdata.h"
#include "source/winapi/wintext.h"
#include "runtime/tables/workarea.h"

namespace win {

namespace {
namespace twindow_save_local {

// Turns a window into forms that can be stored and reads the byte string back into an existing
// window. SaveFile writes what Save answers, and LoadFile cuts the leading class name off before
// handing the rest to loadObject, while Load passes its argument on as it comes. SaveFile and
// LoadFile take their default name from one helper, so they meet at the same file while the
// variable name stays the same. The text and program forms are only written here, from the
// window's current data.
const rt::Selector kCGenPrg("cGenPrg"), kCGenPrgBrush("cGenPRG"), kCMsgDef("cMsgDef"), kAEvents("aEvents");

// SaveFile calls this directly and takes any answer that is not a string as a refusal.
Value mSave(Frame& f) { return savedOrRefused(saveObject(f.self()), "TWINDOW:SAVE"); }

// An argument that is not a string loads nothing, yet the window is still the answer.
Value mLoad(Frame& f) {
    if (f.arg(1).isString()) loadObject(f.self(), f.arg(1).str());
    return f.self();
}

// The part of a save string after the class name: what Load takes.
std::string afterClassName(const std::string& saved) {
    if (saved.size() < 5) return std::string();
    // Bytes 3 and 4 hold the name's length, low byte first: 7 and 0 mean a seven-byte name, so the
    // rest starts at offset 12. The unsigned casts keep bytes above 127 from turning negative.
    size_t nameLen = static_cast<unsigned char>(saved[3]) | static_cast<size_t>(static_cast<unsigned char>(saved[4])) << 8;
    // A length that runs past the end gives an empty string, where substr would throw.
    return 5 + nameLen <= saved.size() ? saved.substr(5 + nameLen) : std::string();
}

// The default file: the variable name without its first character, ".ffm".
Value saveFileName(const Value& self, const Value& given) {
    if (given.isString() && !given.str().empty()) return given;
    Value var = getData(self, WindowData::cVarName);
    // "oWnd" gives "Wnd.ffm", and no variable name gives ".ffm". The empty test matters because
    // substr(1) throws on an empty string.
    std::string name = var.isString() && !var.str().empty() ? var.str().substr(1) : std::string();
    return Value::string(name + ".ffm");
}

// SaveFile(cFile): true when the whole string was written.
Value mSaveFile(Frame& f) {
    // Sharing the frame works because Save reads only the object, not the file name in the first
    // argument.
    Value saved = mSave(f);
    if (!saved.isString()) return Value::logical(false);
    return Value::logical(rt::lib::memoWrite(saveFileName(f.self(), f.arg(1)).str(), saved.str()));
}

Value mLoadFile(Frame& f) {
    Value file = saveFileName(f.self(), f.arg(1));
    // A missing file leaves the window untouched and answers nil, so a caller can tell it from a
    // load, which answers the window.
    if (!rt::lib::fileExists(file.str())) {
        rt::runtime().call("MSGSTOP", {Value::string("File not found: " + file.str())});
        return Value();
    }
    loadObject(f.self(), afterClassName(rt::lib::memoRead(file.str())));
    return f.self();
}

// The result of ULOADOBJECT is the answer; this window is neither read nor changed.
Value mReadFile(Frame& f) { return rt::runtime().call("ULOADOBJECT", {f.arg(1)}); }

Value mSaveToText(Frame& f) {
    const Value& s = f.self();
    Value var = getData(s, WindowData::cVarName);
    // The name is used whole here, while the default file name drops its first character.
    std::string name = var.isString() && !var.str().empty() ? var.str() : std::string("noname");
    int indent = static_cast<int>(f.arg(1).asInt64());
    return Value::string(objectToText(s, name, indent, indent > 0));
}

std::string quoted(const Value& v) { return "\"" + (v.isString() ? v.str() : std::string()) + "\""; }

std::string str3(double n) { return rt::lib::strText(Value::number(n, 2), 3, -1); }

// cGenPrg(cFile): a program in the library's commands that recreates the window.
Value mCGenPrg(Frame& f) {
    const Value& s = f.self();
    const std::string rule = "//" + std::string(76, '-') + "//";
    Value bar = getData(s, WindowData::oBar), brush = getData(s, WindowData::oBrush);
    Value menu = getData(s, WindowData::oMenu), msgBar = getData(s, WindowData::oMsgBar);
    std::string out;
    auto line = [&](const std::string& l) { out += l + "\r\n"; };
    line("#include \"Lumtrax.ch\"");
    line("static oWnd");
    line(rule);
    line("function Main()");
    if (bar.isObject()) line("   local oBar");
    if (brush.isObject()) line("   local oBrush");
    if (Value code = kCGenPrgBrush.sendIf(brush); code.isString()) line(code.str());
    line("   DEFINE WINDOW oWnd TITLE " + quoted(getData(s, WindowData::cCaption)) + " ;");
    // Pixels become text rows of 16 and columns of 8: a top of 160 is written as 10, a left of 80
    // as 10.
    auto at = [&](WindowData d, double unit) { return str3(static_cast<double>(getData(s, d).asInt64()) / unit); };
    // The latest clause waits in last until it is known whether another follows, since only a
    // continued line may end in " ;".
    std::string last = "      FROM " + at(WindowData::nTop, 16) + ", " + at(WindowData::nLeft, 8) + " TO " +
                       at(WindowData::nBottom, 16) + ", " + at(WindowData::nRight, 8);
    if (menu.isObject()) {
        line(last + " ;");
        last = "      MENU BuildMenu()";
    }
    if (brush.isObject()) {
        line(last + " ;");
        last = "      BRUSH oBrush";
    }
    line(last);
    if (Value code = kCGenPrg.sendIf(bar); code.isString()) line(code.str());
    if (msgBar.isObject()) line("   SET MESSAGE OF oWnd TO " + quoted(kCMsgDef.sendIf(msgBar)));
    // Controls write their code in aControls order, and one that answers no string adds no line.
    if (const rt::ArrayData* a = getData(s, WindowData::aControls).deref().arr())
        for (const Value& c : a->items)
            if (Value code = kCGenPrg.sendIf(c); code.isString()) line(code.str());
    line("   ACTIVATE WINDOW oWnd");
    line("return nil");
    line(rule);
    // The file is optional; the program text is answered either way.
    if (f.arg(1).isString() && !f.arg(1).str().empty()) rt::lib::memoWrite(f.arg(1).str(), out);
    return Value::string(out);
}

// GenDbf(cFile): the empty table of the window's controls (no rows are written).
Value mGenDbf(Frame& f) {
    const Value& s = f.self();
    Value file = f.arg(1);
    if (!file.isString() || file.str().empty()) {
        // The default is the first eight characters of the window's text: "Customers" gives
        // "Customer.dbf".
        file = Value::string(windowText(windowOf(s)).substr(0, 8) + ".dbf");
    }
    // The question comes only when the file exists, and a no returns before create can replace it.
    if (rt::lib::fileExists(file.str()) &&
        !askYesNo(file.str() + "\r\nThis file already exists\r\nDo you want to overwrite it ?"))
        return Value();
    struct Field {
        const char* name;
        const char* type;
        int len;
    };
    static constexpr Field kFields[] = {{"CONTROL", "C", 15},  {"CAPTION", "C", 40},  {"ID", "N", 4},
                                        {"TOP", "N", 4},       {"LEFT", "N", 4},     {"WIDTH", "N", 4},
                                        {"HEIGHT", "N", 4},    {"STYLE", "N", 15},   {"CLRFORE", "N", 8},
                                        {"CLRBACK", "N", 8},   {"FNTNAME", "C", 15}, {"FNTWIDTH", "N", 4},
                                        {"FNTHEIGHT", "N", 4}, {"FNTBOLD", "L", 1},  {"FNTITALIC", "L", 1}};
    std::vector<Value> fields;
    // Each row becomes name, type, length and zero decimals, such as "ID", "N", 4, 0.
    for (const Field& d : kFields)
        fields.push_back(Value::array({Value::string(d.name), Value::string(d.type), num(d.len), num(0)}));
    rt::tables::current::create(file.str(), Value::array(std::move(fields)));
    return Value();
}

// Positions count from 1, so 1 reads items[0]; 0, a negative number, one past the end or a missing
// list gives nil. Testing i >= 1 first keeps a negative number from becoming a huge size_t.
Value nthOf(const Value& list, const Value& n) {
    const rt::ArrayData* a = list.deref().arr();
    int64_t i = n.asInt64();
    return a && i >= 1 && static_cast<size_t>(i) <= a->size() ? a->items[static_cast<size_t>(i - 1)] : Value();
}

// A value that is no array counts as 0, so a loop from 1 to the count does not run.
Value countOf(const Value& list) {
    const rt::ArrayData* a = list.deref().arr();
    return num(a ? static_cast<int64_t>(a->size()) : 0);
}

// The list is asked of the object on every call, so a position holds only while that list stays
// the same.
Value mProperty(Frame& f) { return nthOf(sel::aProperties(f.self()), f.arg(1)); }
Value mPropCount(Frame& f) { return countOf(sel::aProperties(f.self())); }
Value mEvent(Frame& f) { return nthOf(kAEvents(f.self()), f.arg(1)); }
Value mEveCount(Frame& f) { return countOf(kAEvents(f.self())); }

}  // namespace twindow_save_local
}  // namespace

// The functions above are local to this file, so these names are how other code reaches them.
void addWindowSaveMethods(rt::ClassBuilder& b) {
    using namespace twindow_save_local;
    b.method("Save", mSave).method("Load", mLoad).method("SaveFile", mSaveFile).method("LoadFile", mLoadFile);
    b.method("ReadFile", mReadFile).method("SaveToText", mSaveToText).method("cGenPrg", mCGenPrg);
    b.method("GenDbf", mGenDbf).method("Property", mProperty).method("PropCount", mPropCount);
    b.method("Event", mEvent).method("EveCount", mEveCount);
}

}  // namespace win
