// The company screens on screen: the company pick taken by Enter and kept open until a row is
// taken, the company form's fields and its refused empty save, and the terminals' list.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <set>

#include "app/shell/companyfilesform.h"
#include "app/shell/companyform.h"
#include "app/shell/companyregister.h"
#include "app/shell/rights.h"
#include "app/shell/scopedtable.h"
#include "app/shell/tabledefs.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedport.h"
#include "app/shell/table.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/resources.h"
#include "source/base/selectors.h"
#include "source/winapi/screencapture.h"
#include "source/winapi/wintext.h"
#include "tests/gui/cellrecorder.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/gridrows.h"
#include "tests/gui/harness.h"
#include "tests/gui/librarypictures.h"
#include "tests/gui/mainbar.h"
#include "tests/support/scratch_dir.h"

namespace companyscreens_test {

using rt::Value;
namespace ui = app::ui;

// Shows the real company dialogs, drives them with posted keys and clicks while the calling code
// is blocked in them, then checks what they displayed, painted and answered. Each test runs in a
// scratch folder with a scripted port installed, so warnings are recorded in port().shown() for
// the steps to wait on. The lists get display rows together with the record numbers of a real
// table, and the two must be in the same order. Most tests queue their steps on a GuiScript before
// opening the screen; the file-building dialog is examined from inside its own callback instead.
class CompanyScreens : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::scratchDir());
        auto p = std::make_unique<ui::ScriptedPort>();
        // The raw pointer is taken before ownership moves into installPort, and it may be used
        // only until TearDown puts the previous port back.
        port_ = p.get();
        previous_ = ui::installPort(std::move(p));
        rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
        ui::installScreens();
    }
    void TearDown() override {
        ui::installScreen<app::CompanyPickScreen>(nullptr);
        ui::installScreen<app::CompanyFormScreen>(nullptr);
        ui::installScreen<app::TerminalsScreen>(nullptr);
        ui::installScreen<app::CompanyFilesScreen>(nullptr);
        ui::installPort(std::move(previous_));
        // The tables were opened by relative name in the scratch folder, so they are closed before
        // the current folder changes back.
        app::Table::closeAll();
        std::filesystem::current_path(previousFolder_);
    }
    ui::ScriptedPort& port() { return *port_; }

    // A table of text fields with those rows, open under `alias`; the records of the rows.
    static std::vector<int64_t> tableOf(const std::string& alias, const std::vector<std::pair<const char*, int>>& fields,
                                        const std::vector<std::vector<std::string>>& rows) {
        std::vector<Value> structure;
        // Each entry becomes name, type, length and decimals: {"EMPRESA", 30} turns into
        // {"EMPRESA", "C", 30, 0}.
        for (const auto& [name, len] : fields)
            structure.push_back(Value::array({Value::string(name), Value::string("C"), Value::integer(len), Value::integer(0)}));
        app::Table::create(alias + ".DBF", Value::array(std::move(structure)));
        app::Table::open(alias + ".DBF", alias, true, app::Table::OpenIn::FreeArea);
        app::Table t = app::Table::byAlias(alias);
        std::vector<int64_t> records;
        for (const auto& row : rows) {
            t.append();
            // Values are matched to fields by position, so a row may be shorter than the field
            // list but never longer.
            for (size_t i = 0; i < row.size(); ++i) t.put(fields[i].first, Value::string(row[i]));
            // Read straight after the append, while the new record is current; records[i] is thus
            // the record of rows[i].
            records.push_back(t.recNo());
        }
        // Appending and writing leave locks and the pointer on the last row. Both are reset so
        // that the screen under test starts from an unlocked table at its first record.
        t.unlockAll();
        t.goTop();
        return records;
    }
    // A control anywhere below the dialog (the form's fields are on its folder's page).
    static HWND fieldOf(HWND dlg, int id) {
        // GetDlgItem looks only at direct children, whereas EnumChildWindows also descends into
        // the pages. The callback cannot capture anything, so the wanted id and the result travel
        // through the LPARAM. Returning FALSE stops at the first match, and with no match the
        // answer is null.
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        EnumChildWindows(
            dlg,
            [](HWND h, LPARAM l) {
                auto* s = reinterpret_cast<Search*>(l);
                if (GetDlgCtrlID(h) != s->id) return TRUE;
                s->found = h;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static std::string comboText(HWND combo) {
        wchar_t buf[64] = {};
        // With nothing selected the index is CB_ERR, the text request fails and the zeroed buffer
        // gives an empty string.
        LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buf));
        return win::ansiFromWide(buf);
    }

private:
    std::filesystem::path previousFolder_;
    // Not owned: it points at the port installed by SetUp.
    ui::ScriptedPort* port_ = nullptr;
    // Kept for the length of the test so that TearDown can reinstall it.
    std::unique_ptr<ui::Port> previous_;
};

TEST_F(CompanyScreens, PickTakesTheRowByEnterAndRefusesToCloseWithoutOne) {
    // The 1 after the rows is the starting row counted from 0, so the cursor opens on "Empresa
    // Dos".
    app::CompanyPickList pick{{"Seleccione una empresa", {"EMPRESA", "PATH", "TIPO_NOM"},
                               {{"Empresa Uno", "EMP1", "Quincenal"}, {"Empresa Dos", "EMP2", "Mensual"}}, 1},
                              "Control", {}};
    // The table holds the one-letter codes Q and M while the rows above carry the words, so the
    // "Mensual" expected below can only come from the rows.
    pick.records = tableOf("Control", {{"EMPRESA", 30}, {"CAMINO", 30}, {"TIPO_NOM", 1}},
                           {{"Empresa Uno", "EMP1", "Q"}, {"Empresa Dos", "EMP2", "M"}});
    HWND dlg = nullptr, rows = nullptr;
    std::string second;
    // The starting values are ones the expectations reject, so a step that never ran cannot pass
    // for a correct answer; taken starts at -2 for the same reason.
    int64_t count = 0, startRow = -1;
    bool openAfterEscape = false;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Seleccione una empresa")) != nullptr; })
        .then([&] {
            rows = GetDlgItem(dlg, 101);
            std::vector<std::string> shown = guitest::shownRows(rows);
            count = static_cast<int64_t>(shown.size());
            startRow = guitest::cursorRow(rows);
            second = shown.size() > 1 ? shown[1] : std::string();
            // Escape tries to leave without a choice. The next step waits for the warning to reach
            // the scripted port before it looks at the dialog.
            guitest::postKey(rows, VK_ESCAPE);
        })
        .waitUntil([&] { return !port().shown().empty(); })
        .then([&] {
            openAfterEscape = IsWindowVisible(dlg) != FALSE;
            // Up moves from row 1 to row 0 before Enter takes it. The 0 expected from pick
            // therefore shows that the keys worked, since the untouched starting row would have
            // answered 1.
            guitest::postKey(rows, VK_UP);
            guitest::postKey(rows, VK_RETURN);
        });
    int taken = -2;
    script.run([&] { taken = ui::screen<app::CompanyPickScreen>()->pick(pick); });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(startRow, 1);   // the list opens on the company chosen last
    EXPECT_EQ(second, "Empresa Dos\tEMP2\tMensual");
    EXPECT_TRUE(openAfterEscape);
    // Exactly one warning: Escape raised it and the Enter that followed added none. The assertion
    // also guards the indexing below.
    ASSERT_EQ(port().shown().size(), 1u);
    EXPECT_EQ(port().shown()[0].message, "Debe seleccionar una empresa para continuar");
    EXPECT_EQ(port().shown()[0].title, rt::uiText<u8"Atención...!!!">);
    EXPECT_EQ(taken, 0);
}

// The bricks' own colour (the "BRICKS" brush of the library, its mortar apart).
COLORREF brickColour() { return librarypictures::ownColour(win::resourceModule(), "BRICKS", {}); }

// The colours each list states over the house style, as its grid paints them: the company
// pick on its bricks, its rows on pale grey, its focused row on green, its heading dark blue
// on silver; the
// register lists' heading dark blue on navy; the terminals' cursor row white on blue while the
// list has not the focus.
TEST_F(CompanyScreens, EachListPaintsItsOwnColours) {
    // Sets, because a colour recurs in many cells. Comparing a whole set also fails when an
    // unexpected colour turns up.
    struct Painted {
        std::set<int> rowBacks, headFores, headBacks;
    };
    auto paintedBy = [](HWND grid) {
        Painted p;
        guitest::CellRecorder cells;
        // Invalidating and then updating forces the paint to happen at once, while the recorder is
        // in scope, so the whole grid is captured rather than whatever was last repainted. Kind 0
        // is taken as the body cells and kind 1 as the headings.
        InvalidateRect(grid, nullptr, TRUE);
        UpdateWindow(grid);
        for (const guitest::CellCall& c : cells.ofKind(0)) p.rowBacks.insert(c.back());
        for (const guitest::CellCall& c : cells.ofKind(1)) {
            if (!c.text().empty()) p.headFores.insert(c.fore());   // the blank filler heading shows no text
            p.headBacks.insert(c.back());
        }
        return p;
    };
    const std::vector<std::vector<std::string>> companies{{"Empresa Uno", "EMP1", "Q"}, {"Empresa Dos", "EMP2", "M"}};
    app::CompanyPickList pick{{"Seleccione una empresa", {"EMPRESA", "PATH", "TIPO_NOM"}, {{"Empresa Uno", "EMP1", "Quincenal"}, {"Empresa Dos", "EMP2", "Mensual"}}, 0},
                              "Control", {}};
    pick.records = tableOf("Control", {{"EMPRESA", 30}, {"CAMINO", 30}, {"TIPO_NOM", 1}}, companies);
    app::CompanyListForm list;
    list.rows = {{"Empresa Uno", "EMP1\\", "1"}, {"Empresa Dos", "EMP2\\", "2"}};
    list.alias = "Control";
    // The pick and the register list show the same two companies, so they share one table and its
    // record numbers.
    list.records = pick.records;
    app::TerminalsForm terminals;
    terminals.rows = {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}};
    terminals.alias = "Usuarios";
    terminals.records = tableOf("Usuarios", {{"TERMINAL", 12}, {"ACTIVO", 1}}, {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}});
    Painted company, registerList, terminalList;
    int paleGrey = 0, bricks = 0;
    HWND dlg = nullptr;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Seleccione una empresa")) != nullptr; })
        // Sampled until the display shows them (the harness bounds the wait).
        .waitUntil([&] {
            paleGrey = guitest::pixelsOnScreen(GetDlgItem(dlg, 101), 14145495);
            bricks = guitest::pixelsOnScreen(dlg, brickColour());
            return paleGrey > 50 && bricks > 20;
        })
        .then([&] {
            // The colours are collected before Enter is posted, because that key takes the row and
            // closes the dialog.
            company = paintedBy(GetDlgItem(dlg, 101));
            guitest::saveShown(dlg, "selecempr.bmp");
            guitest::postKey(GetDlgItem(dlg, 101), VK_RETURN);
        })
        .waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Modificar una Empresa")) != nullptr; })
        .then([&] {
            registerList = paintedBy(GetDlgItem(dlg, 101));
            guitest::clickButton(GetDlgItem(dlg, 402));
        })
        .waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Terminales")) != nullptr; })
        .then([&] {
            // The focus is moved before painting is recorded, since the selected colour looked for
            // appears only while the list is without it.
            SetFocus(GetDlgItem(dlg, 103));   // the list without the focus shows its cursor row selected
            terminalList = paintedBy(GetDlgItem(dlg, 101));
            guitest::clickButton(GetDlgItem(dlg, 103));
        });
    // Each call blocks until its dialog is closed by the matching steps above: Enter, button 402,
    // then button 103. The order here has to follow the order of the script, which reuses dlg for
    // each window in turn.
    script.run([&] {
        ui::screen<app::CompanyPickScreen>()->pick(pick);
        ui::screen<app::CompanyListScreen>()->run(list);
        ui::screen<app::TerminalsScreen>()->list(terminals);
    });
    EXPECT_FALSE(script.timedOut());
    // COLORREF values keep red in the low byte: 14145495 is 0xD7D7D7, the pale grey of 215 in each
    // channel, and 58368 is 0x00E400, a green of 228.
    EXPECT_EQ(company.rowBacks, (std::set<int>{14145495, 58368}));
    EXPECT_EQ(company.headFores, std::set<int>{static_cast<int>(RGB(0, 0, 98))});
    EXPECT_EQ(company.headBacks, std::set<int>{static_cast<int>(RGB(192, 192, 192))});
    EXPECT_GT(paleGrey, 50);
    EXPECT_GT(bricks, 20) << "the dialog on the BRICKS brush";
    // 6422528 is 0x620000, the same dark blue as RGB(0, 0, 98), and 8388608 is 0x800000, the navy
    // RGB(0, 0, 128).
    EXPECT_EQ(registerList.headFores, std::set<int>{6422528});
    EXPECT_EQ(registerList.headBacks, std::set<int>{8388608});
    // Only membership is checked, because the row that is not selected adds a background of its
    // own. 14962768 is 0xE45050, that is RGB(80, 80, 228).
    EXPECT_TRUE(terminalList.rowBacks.count(14962768)) << "the cursor row selected, white on blue";
}

// The company folder picker of the operators' editor lies on the "BRICKS" brush and answers
// the folder taken by Enter.
TEST_F(CompanyScreens, TheFolderPickerLiesOnBricks) {
    app::registerRightsFunctions();
    // The structure comes from the program's own table definitions, so the field names written
    // below have to exist there.
    app::Table::create("NMCOM.NOM", app::tables::structureOf(*app::tables::findTable("NMCOM.NOM")));
    {
        app::ScopedTable t("NMCOM.NOM", "W", false);
        for (const char* f : {"DEMO1", "DEMO2"}) {
            t->append();
            t->put("EMPRESA", Value::string(std::string("Empresa ") + f));
            t->put("CAMINO", Value::string(f));
        }
        t->unlock();
    }
    int bricks = 0;
    HWND dlg = nullptr;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Seleccione Empresa")) != nullptr; })
        .waitUntil([&] { return (bricks = guitest::pixelsOnScreen(dlg, brickColour())) > 20; })
        .then([&] {
            guitest::postKey(GetDlgItem(dlg, 101), VK_RETURN);
        });
    std::string chosen;
    // The picker is told to start from "DEMO2\\" and Enter is pressed without moving. A cursor
    // left on the first company would answer "DEMO1\\". The table stores the folder without a
    // backslash, yet the answer carries one.
    script.run([&] { chosen = rt::runtime().call("BROWSEMPR", {Value::string("DEMO2\\"), Value(), Value(), Value::string("Empresa")}).str(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_GT(bricks, 20) << "the dialog on the BRICKS brush";
    EXPECT_EQ(chosen, "DEMO2\\");
}

TEST_F(CompanyScreens, FormShowsTheRecordAndRefusesAnEmptySave) {
    app::CompanyRecord rec = app::newCompanyRecord();
    // Folder and city are filled in but the company name is not, which is enough for the save to
    // be refused.
    rec[app::kCamino] = Value::string("EMPX");
    rec[app::kCiudad] = Value::string(rt::uiText<u8"Bogotá">);
    HWND dlg = nullptr;
    std::string tabs, folderShown, cityShown, dateShown, payType, taxKind, message;
    bool openAfterSave = false, focusOnFolder = false;
    int colours = 0;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Iniciar Empresa")) != nullptr; })
        .then([&] {
            HWND tab = GetDlgItem(dlg, 110);
            wchar_t prompt[64] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = prompt;
            // TCM_GETITEMW writes into the caller's buffer, so pszText and a matching cchTextMax
            // must be set before the message is sent.
            item.cchTextMax = 64;
            SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            tabs = win::ansiFromWide(prompt);
            // The tab control and the buttons sit directly on the dialog, but the fields are on a
            // page inside it, hence fieldOf instead of GetDlgItem.
            folderShown = guitest::textOf(fieldOf(dlg, 2103));
            cityShown = guitest::textOf(fieldOf(dlg, 2107));
            dateShown = guitest::textOf(fieldOf(dlg, 2102));
            payType = comboText(fieldOf(dlg, 2114));
            taxKind = comboText(fieldOf(dlg, 2110));
        })
        .waitUntil([&] { return (colours = guitest::saveShown(dlg, "foldiniempr.bmp")) >= 3; })
        .then([&] { guitest::clickButton(GetDlgItem(dlg, 400)); })
        .waitUntil([&] { return !port().shown().empty(); })
        .then([&] {
            // Read only after the port has recorded a warning; shown()[0] would not exist before
            // that.
            message = port().shown()[0].message;
            openAfterSave = IsWindowVisible(dlg) != FALSE;
            focusOnFolder = GetFocus() == fieldOf(dlg, 2103);
            guitest::clickButton(GetDlgItem(dlg, 401));
        });
    // Starts as true so that the false expected below has to come from editCompany.
    bool saved = true;
    script.run([&] { saved = app::editCompany(rec, 'I'); });
    EXPECT_EQ(tabs, "Datos Generales");
    EXPECT_GE(colours, 3);
    // "EMPX" has four letters, so four blanks fill it up to eight.
    EXPECT_EQ(folderShown, "EMPX    ");   // the folder's eight letters
    // "Bogotá" has six letters, so nineteen blanks make up the 25; the accented letter must be
    // capitalised too.
    EXPECT_EQ(cityShown, rt::uiText<u8"BOGOTÁ"> + std::string(19, ' '));   // "@K!": capitals, the field's 25
    EXPECT_EQ(dateShown, rt::runtime().call("DTOC", {rec[app::kFechaIni]}).str());
    EXPECT_EQ(payType, "Quincenal");
    EXPECT_EQ(taxKind, "NIT");
    EXPECT_EQ(message, rt::uiText<u8"Debe indicar, por lo menos, Nombre, Fecha y Ubicación de los Datos">);
    EXPECT_TRUE(openAfterSave);
    EXPECT_TRUE(focusOnFolder);
    EXPECT_FALSE(saved);
}

// The form's fields typed as a user does: the start date over the proposed one, capitals, the
// folder's letters only (a digit refused), the activity code's digits; a start date that does
// not exist keeps the focus and its text as typed, and the message bar says why.
TEST_F(CompanyScreens, FormFieldsTakeWhatTheirPicturesAllowAndABadStartDateIsTold) {
    // The dates below are typed and shown day first, so the keys 31022026 stand for 31-02-2026.
    guitest::edits::DateFormat dayFirst("dd-mm-yyyy");
    guitest::MainWindowWithBar main;
    auto* screen = ui::screen<app::CompanyFormScreen>();
    ASSERT_NE(screen, nullptr);
    app::CompanyForm form;
    form.rec = app::newCompanyRecord();
    // A known proposed date, 1 January 2026, so the value saved at the end can only be the one
    // typed over it.
    form.rec[app::kFechaIni] = rt::runtime().call("STOD", {Value::string("20260101")});
    app::CompanyRecord saved;
    // Takes the place of storing the company: it keeps a copy of the record for the checks and
    // answers true, so the form counts as accepted.
    form.save = [&](app::CompanyRecord& r) {
        saved = r;
        return true;
    };
    HWND dlg = nullptr;
    std::string told, refusedShown;
    bool keptFocus = false;
    auto typeInto = [&](int id, const wchar_t* keys) {
        // Moving the focus also makes the field being left run its check. Home then puts the caret
        // at the first position, so typing replaces the mask or the old date from the start
        // instead of continuing where the caret was.
        SetFocus(fieldOf(dlg, id));
        guitest::postKey(fieldOf(dlg, id), VK_HOME);
        guitest::edits::typeText(fieldOf(dlg, id), keys);
    };
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Iniciar Empresa")) != nullptr; })
        .then([&] { typeInto(2102, L"31022026"); })
        .waitUntil([&] { return !main.told().empty() && GetFocus() == fieldOf(dlg, 2102); })
        .then([&] {
            told = main.told();
            // The wait before this step already required the focus to be on field 2102, so getting
            // here is the proof.
            keptFocus = true;
            refusedShown = guitest::textOf(fieldOf(dlg, 2102));
            // No Tab or Enter follows: the next wait expects the focus to move on by itself once
            // the eighth digit of a valid date is in.
            typeInto(2102, L"15032026");
        })
        .waitUntil([&] { return GetFocus() != fieldOf(dlg, 2102); })
        .then([&] { typeInto(2101, L"nueva s.a."); })
        .then([&] { typeInto(2103, L"nue1va"); })
        .then([&] { typeInto(2112, L"a12b"); })
        .then([] { Sleep(100); })
        .then([&] { guitest::clickButton(GetDlgItem(dlg, 400)); });
    bool accepted = false;
    script.run([&] { accepted = screen->edit(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(told, rt::uiText<u8"Fecha inválida: escríbala como dd-mm-aaaa.">);
    EXPECT_TRUE(keptFocus);
    EXPECT_EQ(refusedShown, "31-02-2026");   // as typed, to be mended
    ASSERT_TRUE(accepted);
    EXPECT_EQ(rt::runtime().call("DTOS", {saved[app::kFechaIni]}).str(), "20260315");
    // Pairs each slot with what must remain of the keys: "nueva s.a." is capitalised, "nue1va"
    // loses its digit and becomes "NUEVA", and "a12b" keeps only "12".
    struct Typed {
        app::CompanySlot slot;
        std::string stored;
    };
    for (const Typed& t : {Typed{app::kEmpresa, "NUEVA S.A."}, Typed{app::kCamino, "NUEVA"}, Typed{app::kCdActv, "12"}}) {
        ASSERT_TRUE(saved[t.slot].isString());
        // The stored text may be padded to its field's width, so it is trimmed before comparing.
        EXPECT_EQ(rt::runtime().call("ALLTRIM", {saved[t.slot]}).str(), t.stored);
    }
}

TEST_F(CompanyScreens, TerminalListShowsEveryTerminalAndChatCloses) {
    app::TerminalsForm form;
    form.rows = {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}};
    form.alias = "Usuarios";
    form.records = tableOf("Usuarios", {{"TERMINAL", 12}, {"ACTIVO", 1}}, {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}});
    int chats = 0;
    form.chat = [&] { ++chats; };
    HWND dlg = nullptr;
    std::vector<std::string> lines;
    RECT at{};
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Terminales")) != nullptr; })
        .then([&] {
            lines = guitest::shownRows(GetDlgItem(dlg, 101));
            GetWindowRect(dlg, &at);
            // This is the script's last step, so button 102 must both call chat and close the
            // dialog; otherwise list would not return.
            guitest::clickButton(GetDlgItem(dlg, 102));
        });
    script.run([&] { ui::screen<app::TerminalsScreen>()->list(form); });
    EXPECT_EQ(lines, (std::vector<std::string>{"OTRATERM.001\tS", "ABCDEFGH.123\tN"}));
    EXPECT_EQ(chats, 1);
    EXPECT_EQ(at.left, 220);   // placed at 220, 380
    EXPECT_EQ(at.top, 380);
}

TEST_F(CompanyScreens, TerminalControlSwitchesTheRowTakenByEnterOnItsGrid) {
    app::TerminalsForm form;
    form.rows = {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}};
    form.alias = "Usr";
    form.records = tableOf("Usr", {{"TERMINAL", 12}, {"ACTIVO", 1}}, {{"OTRATERM.001", "S"}, {"ABCDEFGH.123", "N"}});
    std::vector<int> toggled;
    // The row arrives counted from 0 and is translated to its table record. A record that cannot
    // be locked is reported with false and left unchanged.
    form.toggle = [&](int row) {
        toggled.push_back(row);
        app::Table t = app::Table::byAlias("Usr");
        t.goTo(form.records[static_cast<size_t>(row)]);
        if (!t.lock()) return false;
        // Flips the flag: row 1 holds "N", so it becomes "S", which this grid displays as "Si".
        t.put("ACTIVO", Value::string(t.text("ACTIVO") == "S" ? "N" : "S"));
        t.unlockAll();
        return true;
    };
    HWND dlg = nullptr, grid = nullptr;
    std::vector<std::string> before, after;
    guitest::GuiScript script;
    script.waitUntil([&] { return (dlg = guitest::findWindow(L"#32770", "Control de Terminales")) != nullptr; })
        .then([&] {
            grid = GetDlgItem(dlg, 101);
            before = guitest::shownRows(grid);
            // The cursor starts on row 0, so Down then Enter takes row 1, which is the only entry
            // expected in toggled.
            guitest::postKey(grid, VK_DOWN);
            guitest::postKey(grid, VK_RETURN);
        })
        .waitUntil([&] { return !toggled.empty(); })
        .then([&] {
            // The rows are read again from the grid itself, so the check covers the refreshed
            // display and not just the table.
            after = guitest::shownRows(grid);
            // Here Escape does close the dialog, unlike in the company pick, where a row has to be
            // taken.
            guitest::postKey(grid, VK_ESCAPE);
        });
    script.run([&] { ui::screen<app::TerminalsScreen>()->control(form); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(before, (std::vector<std::string>{"OTRATERM.001\tSi", "ABCDEFGH.123\tNo"}));
    EXPECT_EQ(toggled, std::vector<int>{1});
    EXPECT_EQ(after, (std::vector<std::string>{"OTRATERM.001\tSi", "ABCDEFGH.123\tSi"}));
}

}  // namespace companyscreens_test

namespace companyscreens_test {

// The dialog that builds a new company's files: its title, the later pairs hidden until their
// step, a meter half full drawn dark grey on yellow without a percentage, closed at the end.
TEST_F(CompanyScreens, FileBuildingDialogShowsItsPairsOneStepAtATime) {
    // Vectors rather than plain flags, so that comparing with a single element also checks that
    // the callback ran exactly once.
    std::vector<bool> secondShown, thirdShown;
    // CLR_INVALID is no real colour, so a sample that was never taken cannot match.
    COLORREF filled = CLR_INVALID, empty = CLR_INVALID;
    HWND dialog = nullptr;
    // The callback runs while the dialog is up, so the windows can be examined directly with no
    // queued script.
    ui::screen<app::CompanyFilesScreen>()->run([&](const app::CompanyFilesScreen::ShowPair& showPair) {
        dialog = guitest::findWindow(L"#32770", "Creando archivos. Por favor espere.....");
        const app::MeterPair first = showPair(1);
        const app::MeterPair second = showPair(2);
        secondShown.push_back(IsWindowVisible(win::windowOf(second.meter)) != FALSE);
        // The third pair's objects are only asked for when shown: look at the dialog's children.
        int visibleMeters = 0;
        // Walks the dialog's direct children. Two pairs shown make four visible windows, so a
        // fifth would mean the third pair had appeared early.
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c)) ++visibleMeters;
        thirdShown.push_back(visibleMeters > 4);   // two labels and two meters
        // Setting 5 fills half of the meter, so the boundary lies in the middle.
        win::sel::Set(first.meter, {Value::integer(5)});
        // Read once the display shows the meter set (bounded).
        guitest::pumpUntil([&] {
            RECT r{};
            GetWindowRect(win::windowOf(first.meter), &r);
            const win::ScreenImage image = win::captureScreen(r);
            // Samples at a quarter and at three quarters of the width, halfway up, fall clearly on
            // either side of that boundary. A percentage drawn in the centre would lie between
            // them.
            filled = image.colourAt(image.width / 4, image.height / 2);
            empty = image.colourAt(image.width * 3 / 4, image.height / 2);
            return filled == RGB(64, 64, 64) && empty == RGB(255, 255, 0);
        });
    });
    ASSERT_NE(dialog, nullptr);
    // The handle was valid inside the callback, so this shows that run destroyed the dialog before
    // returning.
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(secondShown, std::vector<bool>{true});
    EXPECT_EQ(thirdShown, std::vector<bool>{false});
    EXPECT_EQ(filled, RGB(64, 64, 64));
    EXPECT_EQ(empty, RGB(255, 255, 0));
}

}  // namespace companyscreens_test
