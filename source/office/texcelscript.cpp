// TExcelScript (texcelscript.h): making the object, books and files, and what it answers to
// messages it lacks.
#include "source/office/texcelscript.h"

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/selector.h"
#include "runtime/symbols.h"
#include "source/office/toleauto.h"
#include "source/office/office.h"

namespace win {

namespace excel {

Value get(const Value& object, const char* member, std::initializer_list<Value> args) {
    return ole::invoke(object, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::span<const Value>(args.begin(), args.size()));
}

void put(const Value& object, const char* member, const Value& value) {
    const Value args[] = {value};
    ole::invoke(object, member, DISPATCH_PROPERTYPUT, args);
}

Value cell(const Value& self, const Value& row, const Value& col) { return sheetGet(self, "Cells", {row, col}); }
Value range(const Value& self, const Value& address) { return sheetGet(self, "Range", {address}); }

void readActiveCell(const Value& self) { setData(self, X::oCell, get(getData(self, X::oExcel), "ActiveCell")); }

Value callFunction(const char* name, std::initializer_list<Value> args) { return rt::runtime().call(name, args); }

}  // namespace excel

namespace {
namespace texcelscript_local {

using namespace excel;

const rt::Selector kNew("New");
const rt::Selector kGetActiveObject("GetActiveObject");
const rt::Selector kClear("Clear");
const rt::Selector kEnd("End");

using rt::lib::text;

// New(): the running application, else a new one; a clipboard object, cleared.
Value mNew(Frame& f) {
    const Value& self = f.self();
    setData(self, X::lExcel, flag(true));
    setData(self, X::aExcelCols, Value::array());
    setData(self, X::aData, Value::array());
    Value app;
    bool started = false;
    if (!succeeds([&] { app = kGetActiveObject(callFunction("TOLEAUTO", {}), {text("Excel.Application")}); })) {
        started = succeeds([&] { app = kNew(callFunction("TOLEAUTO", {}), {text("Excel.Application")}); });
    }
    if (!started && !ole::dispatchOf(app)) {
        callFunction("ALERT", {Value::string(rt::uiText<u8"No está Excel Instalado en esta Pc.">)});
        setData(self, X::lExcel, flag(false));
        return self;
    }
    setData(self, X::oExcel, app);
    setData(self, X::lStarted, flag(started));
    Value clip = kNew(callFunction("TCLIPBOARD", {}));
    kClear.sendIf(clip);
    setData(self, X::oClip, clip);
    return self;
}

// What Create, Open and Add share once the book is there: the active book and sheet, A1
// selected and read.
void takeBook(const Value& self, bool withShapes) {
    const Value app = getData(self, X::oExcel);
    setData(self, X::oBook, get(app, "ActiveWorkbook"));
    setData(self, X::oSheet, get(app, "ActiveSheet"));
    if (withShapes) setData(self, X::oShape, sheetGet(self, "Shapes"));
}

void textDefaults(const Value& self) {
    setData(self, X::cFont, text("Arial"));
    setData(self, X::nSize, num(10));
    setData(self, X::lBold, flag(false));
    setData(self, X::lItalic, flag(false));
    setData(self, X::lUnderLine, flag(false));
    setData(self, X::nAlign, num(1));
}

void selectA1(const Value& self) {
    get(range(self, text("A1")), "Select");
    readActiveCell(self);
}

// Create and Open: the book made by Workbooks:<member>(args), the text defaults, its format,
// A1 selected.
Value takeNewBook(Frame& f, const char* member, std::initializer_list<Value> args, bool opened) {
    const Value& self = f.self();
    setData(self, X::cFile, f.arg(1));
    setData(self, X::oWorkBooks, get(getData(self, X::oExcel), "Workbooks"));
    get(getData(self, X::oWorkBooks), member, args);
    takeBook(self, true);
    textDefaults(self);
    setData(self, X::lDefault, flag(!opened));
    if (opened) setData(self, X::lOpen, flag(true));
    setData(self, X::nFormat, get(getData(self, X::oBook), "FileFormat"));
    selectA1(self);
    return self;
}

// Create(cFile): a new workbook with the text defaults.
Value mCreate(Frame& f) { return takeNewBook(f, "Add", {}, false); }

// Open(cFile): the workbook of the file; only the items given are applied to cells.
Value mOpen(Frame& f) { return takeNewBook(f, "Open", {f.arg(1)}, true); }

// Add(cFile) -> the file as a template, else opened, else a message and false.
Value mAdd(Frame& f) {
    const Value& self = f.self();
    if (!getData(self, X::lExcel).asLogical()) return flag(false);
    const Value app = getData(self, X::oExcel);
    const Value file = f.arg(1);
    if (!succeeds([&] { get(get(app, "Workbooks"), "Add", {file}); }) &&
        !succeeds([&] { get(get(app, "Workbooks"), "Open", {file}); })) {
        callFunction("MSGALERT", {Value::string("No se puede leer la hoja:" + file.str()), text("Verifique por favor...")});
        return flag(false);
    }
    setData(self, X::cFile, file);
    setData(self, X::oWorkBooks, get(app, "Workbooks"));
    takeBook(self, false);
    textDefaults(self);
    setData(self, X::lDefault, flag(false));
    setData(self, X::lOpen, flag(true));
    selectA1(self);
    return flag(true);
}

Value mSave(Frame& f) {
    const Value& self = f.self();
    if (getData(self, X::lOpen).asLogical()) get(getData(self, X::oBook), "Save");
    else get(getData(self, X::oBook), "SaveAs", {getData(self, X::cFile), getData(self, X::nFormat)});
    return Value();
}

Value mSaveAs(Frame& f) {
    get(getData(f.self(), X::oBook), "SaveAs", {f.arg(1), f.arg(2)});
    return Value();
}

// ReadOnly(lTell) -> true when the book is read-only; a message when asked to tell.
Value mReadOnly(Frame& f) {
    const Value& self = f.self();
    const bool readOnly = get(getData(self, X::oBook), "ReadOnly").asLogical();
    if (readOnly && f.arg(1).asLogical())
        callFunction("MSGINFO", {Value::string(" El archivo " + getData(self, X::cFile).str() +
                                               rt::uiText<u8" está abierto en otra sesión">)});
    return flag(readOnly);
}

// End(lQuit = .T.): quits the application only when this object started it; otherwise (or
// with lQuit false) closes only its own book. The clipboard object is ended.
Value mEnd(Frame& f) {
    const Value& self = f.self();
    const bool quit = f.arg(1).isLogical() ? f.arg(1).asLogical() : true;
    const Value app = getData(self, X::oExcel);
    if (ole::dispatchOf(app)) {
        if (quit && getData(self, X::lStarted).asLogical()) get(app, "Quit");
        else if (ole::dispatchOf(getData(self, X::oBook))) get(getData(self, X::oBook), "Close");
    }
    kEnd.sendIf(getData(self, X::oClip));
    return Value();
}

Value mVisualizar(Frame& f) {
    put(getData(f.self(), X::oExcel), "Visible", f.arg(1));
    return Value();
}

// A message the class lacks is no error: the user is told.
Value onUnknown(Frame& f) {
    std::string name = rt::upperName(f.message);
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    callFunction("MSGINFO", {Value::string("La propiedad " + name + " no existe "), text("Aviso al usuario")});
    return Value();
}

}  // namespace texcelscript_local
}  // namespace

void registerTExcelScript() {
    using namespace texcelscript_local;
    rt::ClassBuilder b("TExcelScript");
    b.dataList<ExcelScriptData>();
    b.method("New", mNew).method("Create", mCreate).method("Open", mOpen).method("Add", mAdd);
    b.method("Save", mSave).method("SaveAs", mSaveAs).method("ReadOnly", mReadOnly).method("End", mEnd);
    b.method("Visualizar", mVisualizar);
    registerCellMethods(b);
    registerSheetMethods(b);
    b.onError(onUnknown);
    b.build();
}

}  // namespace win
