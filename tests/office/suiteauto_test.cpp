// The office-suite stand-in: a hidden sheet document loaded from the desktop, cells written by
// position, number formats found or added, the dispatcher's commands, the clipboard's text,
// and the document stored through the three filters; the 97-2003 workbook is read back with
// ssconvert and the PDF with pdftotext when they are installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "source/data/officeauto.h"
#include "tests/office/commandoutput.h"
#include "tests/office/autovalues.h"

namespace {

using office::AutoObject;
using office::AutoValue;
using office::CallKind;
using office::CallResult;
namespace fs = std::filesystem;

using officetest::text;
using officetest::number;
AutoValue object(std::shared_ptr<AutoObject> o) { return AutoValue::ofObject(std::move(o)); }

// Makes the call, records a failure with the object's path and the member, and returns the whole
// value so that both numbers and objects can be used.
AutoValue expectCall(const std::shared_ptr<AutoObject>& o, const std::string& member, std::vector<AutoValue> args = {},
               CallKind kind = CallKind::Method) {
    CallResult r = o->invoke(member, kind, args);
    EXPECT_EQ(r.status, CallResult::Status::Ok) << o->path() << " " << member << ": " << r.error;
    return r.value;
}
// For calls that must answer with an object, so they can be nested: the inner result is the object
// the outer call is made on. The kind is checked apart from the status, as a call can succeed with
// another kind of value.
std::shared_ptr<AutoObject> obj(const std::shared_ptr<AutoObject>& o, const std::string& member, std::vector<AutoValue> args = {}) {
    AutoValue v = expectCall(o, member, std::move(args));
    EXPECT_EQ(v.kind, AutoValue::Kind::Object) << member;
    return v.object;
}

using officetest::commandOutput;

// The clipboard callback holds this object's address, so a Suite must not be copied or moved once
// built.
struct Suite {
    std::shared_ptr<office::Session> session = std::make_shared<office::Session>();
    std::shared_ptr<AutoObject> manager;
    std::string clipboard;
    Suite() {
        session->readClipboard = [this] { return clipboard; };
        manager = office::makeSuiteServiceManager(session);
    }
    // A property structure {Name, Value}.
    AutoValue prop(const std::string& name, AutoValue value) {
        // The structure comes from the manager itself and is filled by two property puts, as a
        // script would do it.
        auto p = obj(manager, "Bridge_GetStruct", {text("com.sun.star.beans.PropertyValue")});
        expectCall(p, "Name", {text(name)}, CallKind::Put);
        expectCall(p, "Value", {std::move(value)}, CallKind::Put);
        return object(p);
    }
    // The braces fill AutoValue's members in the order they are declared, with the items last; a
    // change to that order has to be followed here.
    AutoValue props(std::vector<AutoValue> items) { return {AutoValue::Kind::Array, 0, {}, {}, std::move(items)}; }
};

TEST(SuiteServer, FilledDocumentStoresAsXlsHtmlAndPdf) {
    Suite s;
    // The process number keeps the files of two runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("suite_tests_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto desktop = obj(s.manager, "createInstance", {text("com.sun.star.frame.Desktop")});
    auto doc = obj(desktop, "loadComponentFromURL",
                   {text("private:factory/scalc"), text("_blank"), number(0), s.props({s.prop("Hidden", AutoValue::ofLogical(true))})});
    auto sheet = obj(obj(doc, "getSheets"), "getByIndex", {number(0)});
    auto formats = obj(doc, "getNumberFormats");
    auto locale = obj(s.manager, "Bridge_GetStruct", {text("com.sun.star.lang.Locale")});
    // An unknown format gives -1. After addNew the same query must return the new key, so the
    // lookup finds what was added.
    EXPECT_EQ(expectCall(formats, "queryKey", {text("#,##0.00"), object(locale), AutoValue::ofLogical(false)}).number, -1);
    const AutoValue key = expectCall(formats, "addNew", {text("#,##0.00"), object(locale)});
    EXPECT_EQ(expectCall(formats, "queryKey", {text("#,##0.00"), object(locale), AutoValue::ofLogical(false)}).number, key.number);
    // Column index 1 is B. The format is set while the column is still empty, and the amounts
    // pasted later must show with it.
    expectCall(obj(obj(sheet, "getColumns"), "getByIndex", {number(1)}), "NumberFormat", {key}, CallKind::Put);
    // The position is column first, then row, both from zero: (0, 0) is A1 and (1, 0) is B1.
    expectCall(obj(sheet, "getCellByPosition", {number(0), number(0)}), "setString", {text("Nombre")});
    expectCall(obj(sheet, "getCellByPosition", {number(1), number(0)}), "setString", {text("Sueldo")});
    // Rows pasted by the text filter: CR LF ends one row.
    s.clipboard = "Núñez\t1500.5\r\nO'BRIEN\t250\r\n";
    // Dispatcher commands name no cells: they act on the frame's current selection, so each one
    // below that needs a place has its own select before it.
    auto controller = obj(doc, "getCurrentController");
    auto frame = obj(controller, "getFrame");
    auto dispatcher = obj(s.manager, "createInstance", {text("com.sun.star.frame.DispatchHelper")});
    // Row 1 holds the headings, so the paste starts at A2 and its two records fill A2:B3.
    expectCall(controller, "select", {object(obj(sheet, "getCellRangeByName", {text("A2")}))});
    expectCall(dispatcher, "executeDispatch",
         {object(frame), text(".uno:Paste"), text(""), number(0),
          s.props({s.prop("FilterName", text("Text")), s.prop("FilterOptions", text("9,,MS_1252,0,2/2/2/2"))})});
    // The old filter's character set is refused rather than garbling the names.
    std::vector<AutoValue> garbling{object(frame), text(".uno:Paste"), text(""), number(0),
                                    s.props({s.prop("FilterOptions", text("9,,MS_1257,0,2/2"))})};
    EXPECT_EQ(dispatcher->invoke("executeDispatch", CallKind::Method, garbling).status, CallResult::Status::Failed);
    // B4 lies just under the two pasted amounts, so the sum is 1500.5 + 250 = 1750.5.
    expectCall(controller, "select", {object(obj(sheet, "getCellRangeByName", {text("B4")}))});
    expectCall(dispatcher, "executeDispatch",
         {object(frame), text(".uno:EnterString"), text(""), number(0), s.props({s.prop("StringName", text("=SUM(B2:B3)"))})});
    expectCall(controller, "select", {object(obj(sheet, "getCellRangeByName", {text("A1:B1")}))});
    expectCall(dispatcher, "executeDispatch", {object(frame), text(".uno:Bold"), text(""), number(0), s.props({s.prop("Bold", AutoValue::ofLogical(true))})});
    // With A2 selected the split falls between the headings and the first record.
    expectCall(controller, "select", {object(obj(sheet, "getCellRangeByName", {text("A2")}))});
    expectCall(dispatcher, "executeDispatch", {object(frame), text(".uno:FreezePanes"), text(""), number(0), s.props({})});
    // Position (1, 1) is B2: the pasted text became the number 1500.5 and is shown by the column's
    // format, with a comma for thousands and two decimals.
    EXPECT_EQ(expectCall(obj(sheet, "getCellByPosition", {number(1), number(1)}), "getString").text, "1,500.50");

    const std::string base = "file://" + (dir / "libro").string();
    // The same open document is stored three times; the filter is named in the properties and not
    // left to the extension.
    for (const auto& [ext, filter] : {std::pair{"xls", "MS Excel 97"}, {"html", "XHTML Calc File"}, {"pdf", "calc_pdf_Export"}})
        expectCall(doc, "storeToURL", {text(base + "." + ext), s.props({s.prop("FilterName", text(filter))})});
    for (const char* ext : {"xls", "html", "pdf"}) EXPECT_TRUE(fs::exists(dir / (std::string("libro.") + ext))) << ext;

    // The shell returns 0 only if the program can be run. Where it is missing just this block is
    // left out, and the checks above still count.
    if (std::system("ssconvert --version >/dev/null 2>&1") == 0) {
        // With --recalc the converter works the formulas out again, so the total has to come from
        // a formula stored in the workbook. Its warnings are dropped to keep them out of the CSV.
        const std::string csv = commandOutput("ssconvert --recalc -T Gnumeric_stf:stf_csv " + (dir / "libro.xls").string() + " fd://1 2>/dev/null");
        // The last line starts with a comma because A4 is empty. The amounts appear as plain
        // numbers here, unlike the formatted text of B2.
        EXPECT_EQ(csv, "Nombre,Sueldo\nNúñez,1500.5\nO'BRIEN,250\n,1750.5\n");
    }
    if (std::system("pdftotext -v >/dev/null 2>&1") == 0) {
        // Only single words are looked for, as the spacing of the extracted layout is not fixed.
        const std::string pdf = commandOutput("pdftotext -layout " + (dir / "libro.pdf").string() + " - 2>/dev/null");
        EXPECT_NE(pdf.find("Sueldo"), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("Núñez"), std::string::npos) << pdf;
    }
    // The checks in this test are EXPECTs, which do not leave the function, so a failed one still
    // gets here and the directory is removed.
    fs::remove_all(dir);
}

}  // namespace
