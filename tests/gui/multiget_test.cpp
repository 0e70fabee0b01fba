// The multi-line field over a memo field, the memo editor, and every edit control of a dialog
// opened and closed many times.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/basestate.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "source/winapi/printing.h"
#include "source/winapi/wintext.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"

namespace multiget_test {

using rt::Value;
using namespace guitest;
using namespace guitest::edits;

using rt::lib::text;
using rt::lib::call;

// TMultiGet():ReDefine(id, block, dialog, ..., lReadOnly at 12).
Value redefineMulti(const Value& dlg, int id, const Value& block, bool readOnly = false) {
    // The vector is indexed from 0, so parameter 12 sits at args[11]. Places left unset stay
    // default Values and reach ReDefine as omitted arguments.
    std::vector<Value> args(14);
    args[0] = Value::integer(id);
    args[1] = block;
    args[2] = dlg;
    args[11] = Value::logical(readOnly);
    return rt::send(rt::runtime().call("TMULTIGET"), "ReDefine", std::span<const Value>(args));
}

// Opens the table in a new work area under the alias NOTAS. The nil second argument leaves the
// driver to the default, and the final false asks for exclusive use.
void openNotes() {
    call("DBUSEAREA", {Value::logical(true), Value(), text("NOTAS.DBF"), text("NOTAS"), Value::logical(false)});
}

TEST(MultiLine, AMemoFieldEditedInTheFieldIsInTheTableWhenReopened) {
    // The memo text lives in the FPT beside the DBF, so both leftovers of an earlier run are
    // removed before the table is created.
    DeleteFileA("NOTAS.DBF");
    DeleteFileA("NOTAS.FPT");
    Value field = Value::array({text("NOTA"), text("M"), Value::integer(10), Value::integer(0)});
    call("DBCREATE", {text("NOTAS.DBF"), Value::array({field})});
    openNotes();
    call("DBAPPEND");
    call("FIELDPUT", {Value::integer(1), text("uno\r\ndos\r\ntres")});
    call("DBCOMMIT");
    Value dlg = editDialog();
    Value memo = redefineMulti(dlg, 104, call("FIELDBLOCK", {text("NOTA")}));
    // This second field is there to take the focus, so that the memo control can lose it before
    // the dialog ends.
    redefineGet(dlg, 101, variable(std::make_shared<Value>(text("      "))));
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; })
        .then([&] {
            SetFocus(GetDlgItem(hDlg, 104));
            // An empty selection at 0 puts the caret before the first character, whatever
            // selection the control made on gaining the focus.
            SendMessageW(GetDlgItem(hDlg, 104), EM_SETSEL, 0, 0);
            typeText(GetDlgItem(hDlg, 104), L"X");
        })
        .waitUntil([&] { return textOf(GetDlgItem(hDlg, 104)).rfind("Xuno", 0) == 0; })
        .then([&] {
            // The step before waits until "Xuno" shows, so the line is deleted from text that
            // already has the typed letter. Lines count from 1, which makes 2 the "dos" line.
            rt::send(memo, "DelLine", {Value::integer(2)});
            SetFocus(GetDlgItem(hDlg, 101));
        })
        .waitUntil([&] { return GetFocus() == GetDlgItem(hDlg, 101); })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    // Closing and reopening the table makes FIELDGET read what was stored, not what the first work
    // area still held in memory.
    call("DBCLOSEAREA");
    openNotes();
    EXPECT_EQ(call("FIELDGET", {Value::integer(1)}).str(), "Xuno\r\ntres");
    call("DBCLOSEAREA");
}

// Tries both ways in: characters typed at the window and a Paste sent to the object. The bound
// variable is checked after the dialog has ended, so a late write-back would show as well.
TEST(MultiLine, AReadOnlyFieldIgnoresTypingAndPasting) {
    Value dlg = editDialog();
    auto memo = std::make_shared<Value>(text("fijo"));
    Value m = redefineMulti(dlg, 104, variable(memo), true);
    redefineGet(dlg, 101, variable(std::make_shared<Value>(text("      "))));
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; })
        .then([&] {
            SetFocus(GetDlgItem(hDlg, 104));
            typeText(GetDlgItem(hDlg, 104), L"zz");
            rt::send(m, "Paste", {text("pegado")});
        })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_EQ(memo->str(), "fijo");
}

// MEMOEDIT(@cText): "&Ok" answers true with the edit, "&Cancel" false with the text unchanged.
bool memoEdit(rt::Cell* cell, int button, const wchar_t* typed) {
    // Each step looks the box up again by title, so no handle is shared between them. The cell is
    // passed by reference, which lets the caller compare its text after the box has closed.
    bool answer = false;
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32770", "MemoEdit") != nullptr; })
        .then([&] {
            HWND box = findWindow(L"#32770", "MemoEdit");
            typeText(GetDlgItem(box, 100), typed);
        })
        .then([&] { clickButton(GetDlgItem(findWindow(L"#32770", "MemoEdit"), button)); });
    script.run([&] { answer = rt::runtime().call("MEMOEDIT", {Value::byRef(cell)}).asLogical(); });
    return answer;
}

// Bound as GETSYSFONT by the print test, so the face name is fixed and does not depend on the
// application's own function.
Value systemFace(rt::Frame&) { return text("Arial"); }

// The texts an enhanced metafile draws, in order.
std::vector<std::string> pageTexts(const std::filesystem::path& page) {
    std::vector<std::string> out;
    HENHMETAFILE h = GetEnhMetaFileW(page.c_str());
    // A page that is missing or cannot be opened gives an empty list, so the caller's size check
    // fails instead of the enumeration running on a null handle.
    if (!h) return out;
    EnumEnhMetaFile(
        nullptr, h,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM l) -> int {
            // Returning 1 keeps the enumeration going. A 0 here would stop it at the first record
            // that is not wide text.
            if (r->iType != EMR_EXTTEXTOUTW) return 1;
            const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
            // offString counts bytes from the start of the record, so the sum is done on a BYTE
            // pointer before the cast to wide characters. The length comes from nChars, not from a
            // terminator.
            const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
            reinterpret_cast<std::vector<std::string>*>(l)->push_back(
                win::ansiFromWide(std::wstring_view(chars, t->emrtext.nChars)));
            return 1;
        },
        &out, nullptr);
    DeleteEnhMetaFile(h);
    return out;
}

TEST(MultiLine, PrintPutsSixtyLinesToAPageInAJobNamedNotes) {
    static constexpr rt::NamedFunction kBound[] = {{"GETSYSFONT", systemFace}};
    rt::defineApplication(kBound);
    win::printing::hideOwnPrinters(false);
    call("PRINTERINIT");   // our file printer, the default one
    std::string lines;
    for (int i = 1; i <= 65; ++i) lines += "Linea " + std::to_string(i) + (i < 65 ? "\r\n" : "");
    Value window = rt::send(call("TWINDOW"), "New", {Value::integer(1), Value::integer(1), Value::integer(20),
                                                     Value::integer(60), text("Notas")});
    std::vector<Value> args(23);
    args[0] = Value::integer(5);
    args[1] = Value::integer(5);
    args[2] = variable(std::make_shared<Value>(Value::string(lines)));
    args[3] = window;
    args[4] = Value::integer(300);
    args[5] = Value::integer(200);
    args[11] = Value::logical(true);
    Value memo = rt::send(call("TMULTIGET"), "New", std::span<const Value>(args));
    const std::filesystem::path folder = win::printing::filePrinterFolder();
    // Pages of an earlier run are removed first. An old Notes-3 would otherwise fail the check
    // that no third page exists, and old first pages could hide a print that wrote nothing.
    for (int n = 1; n <= 3; ++n) std::filesystem::remove(folder / ("Notes-" + std::to_string(n) + ".emf"));
    rt::send(memo, "Print");
    DestroyWindow(win::windowOf(window));
    std::vector<std::string> first = pageTexts(folder / "Notes-1.emf"), second = pageTexts(folder / "Notes-2.emf");
    // This has to be an ASSERT, since front and back on an empty vector are undefined.
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(first.front(), "Linea 1");
    EXPECT_EQ(first.back(), "Linea 60");
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second.back(), "Linea 65");
    EXPECT_FALSE(std::filesystem::exists(folder / "Notes-3.emf"));
    for (int n = 1; n <= 2; ++n) std::filesystem::remove(folder / ("Notes-" + std::to_string(n) + ".emf"));
}

TEST(MemoEditor, OkGivesTheEditAndCancelLeavesTheText) {
    auto* cell = new rt::Cell(text("nota"));
    // Holds a reference to the cell for the whole test, because the references made inside
    // memoEdit are temporaries and the cell is read again after each call.
    Value keep = Value::byRef(cell);
    // The typed text lands in front of "nota", giving "Mi nota". The second round starts from that
    // result, so after Cancel the cell must still hold "Mi nota" and not the original text.
    EXPECT_TRUE(memoEdit(cell, 1, L"Mi "));
    EXPECT_EQ(cell->value.str(), "Mi nota");
    EXPECT_FALSE(memoEdit(cell, 2, L"otra "));
    EXPECT_EQ(cell->value.str(), "Mi nota");
}

// Kept outside the test because recordHelp is bound as a plain function and cannot capture a local
// variable.
int helpCalls = 0;
Value recordHelp(rt::Frame&) {
    ++helpCalls;
    return Value();
}
// A text is rich when it holds "\\rtf" (the rich editor's test, bound here by name).
Value richWhenMarked(rt::Frame& f) { return Value::logical(f.arg(1).isString() && f.arg(1).str().find("\\rtf") != std::string::npos); }

// The two bound functions steer the editor: ISRTF decides which control it opens and HELPTOPIC
// records the help button. Button 3 must call help once and leave the box open, since button 1 is
// pressed in it afterwards.
TEST(MemoEditor, ARichTextOpensInTheRichEditorAndHelpCallsTheHelpTopic) {
    static constexpr rt::NamedFunction kBound[] = {{"HELPTOPIC", recordHelp}, {"ISRTF", richWhenMarked}};
    rt::defineApplication(kBound);
    auto* cell = new rt::Cell(text("{\\rtf1 hola}"));
    Value keep = Value::byRef(cell);
    std::wstring editorClass;
    std::string shown;
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32770", "MemoEdit") != nullptr; })
        .then([&] {
            HWND box = findWindow(L"#32770", "MemoEdit");
            editorClass = classOf(GetDlgItem(box, 100));
            // The window text of the rich control is the plain "hola", without the markup. This
            // shows that the source was loaded as rich text and not displayed as it stands.
            shown = textOf(GetDlgItem(box, 100));
            clickButton(GetDlgItem(box, 3));
        })
        .waitUntil([] { return helpCalls > 0; })
        .then([&] { clickButton(GetDlgItem(findWindow(L"#32770", "MemoEdit"), 1)); });
    bool answer = false;
    script.run([&] { answer = rt::runtime().call("MEMOEDIT", {Value::byRef(cell)}).asLogical(); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(editorClass, L"RichEdit20A");
    EXPECT_EQ(shown, "hola");
    // Checked before str is used below. Ok must hand back rich text, so both the marker and the
    // word are searched for; the exact markup is not compared, as the control writes its own.
    ASSERT_TRUE(cell->value.isString());
    EXPECT_NE(cell->value.str().find("\\rtf"), std::string::npos);
    EXPECT_NE(cell->value.str().find("hola"), std::string::npos);
    EXPECT_EQ(helpCalls, 1);
}

// Counts only the entries that hold an object, so the size of the list itself does not affect the
// result.
size_t liveWindows() {
    size_t n = 0;
    for (const Value& w : win::baseState().windows) n += w.isObject() ? 1 : 0;
    return n;
}

// Takes the tracker's report, the live windows and the timers before the first round and expects
// the same after twenty. Repeating the dialog makes a small leak add up, and each round's Values
// go out of scope before the comparison.
TEST(EditControls, ADialogOfEveryEditControlOpenedAndClosed20TimesLeavesNothingBehind) {
    std::string report = trackerReport();
    size_t windows = liveWindows(), timers = win::coreState().timers.size();
    for (int round = 0; round < 20; ++round) {
        Value dlg = editDialog();
        auto c = std::make_shared<Value>(text("abc   "));
        auto n = std::make_shared<Value>(Value::integer(2));
        Value items = Value::array({text("uno"), text("dos"), text("tres")});
        redefineGet(dlg, 101, variable(c), "@!");
        redefineGet(dlg, 102, variable(std::make_shared<Value>(Value::number(1.5, 2))), "999.99", true);
        Value withButton = redefineGet(dlg, 103, variable(std::make_shared<Value>(text("x  "))));
        // Gives this field an action block, so the round also covers a field that has one.
        win::setData(withButton, "bAction", rt::nativeBlock([](rt::Frame&) { return Value(); }));
        redefineMulti(dlg, 104, variable(std::make_shared<Value>(text("uno\r\ndos"))));
        for (int id : {201, 202, 203}) {
            // The two classes take their parameters in different places: the dialog is the fifth
            // argument for the list box, 201, and the fourth for the combo boxes, 202 and 203. All
            // three share the variable n and the same items.
            std::vector<Value> args(id == 201 ? 16 : 17);
            args[0] = Value::integer(id);
            args[1] = variable(n);
            args[2] = items;
            args[id == 201 ? 4 : 3] = dlg;
            rt::send(rt::runtime().call(id == 201 ? "TLISTBOX" : "TCOMBOBOX"), "ReDefine", std::span<const Value>(args));
        }
        GuiScript script;
        script.waitUntil([] { return findWindow(L"#32770", "Campos") != nullptr; }).then([&] { endDialog(dlg); });
        runModal(dlg, script);
        // Stops at the first round whose script ran out of time, rather than repeating the wait in
        // the remaining rounds.
        ASSERT_FALSE(script.timedOut());
    }
    EXPECT_EQ(trackerReport(), report);
    EXPECT_EQ(liveWindows(), windows);
    EXPECT_EQ(win::coreState().timers.size(), timers);
}

}  // namespace multiget_test
