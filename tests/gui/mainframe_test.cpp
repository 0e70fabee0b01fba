// The main window INICIAL builds over a demo program folder with no operators: the frame, its
// twelve toolbar buttons, the menu of the menu table, the rights on the employee-files button,
// the toolbar labels after the company is chosen, the closing question, and its colours.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <filesystem>
#include <span>
#include <set>
#include <vector>

#include "app/novelties/library.h"
#include "app/demo/demo.h"
#include "app/payroll/library.h"
#include "app/shell/entry.h"
#include "app/shell/mainframe.h"
#include "app/shell/publics.h"
#include "app/shell/scopedtable.h"
#include "app/shell/screens.h"
#include "app/shell/scriptedport.h"
#include "app/shell/uiport.h"
#include "app/winport/windowport.h"
#include "runtime/lib/datetext.h"
#include "runtime/lib/uitext.h"
#include "runtime/ops.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/objdata.h"
#include "source/controls/tactivexdata.h"
#include "source/core/mdi.h"
#include "source/core/tmdichilddata.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/harness.h"
#include "tests/support/scratch_dir.h"

namespace mainframe_test {

using namespace guitest;
using rt::Value;

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        rt::runtime().call("SETRESOURCES", {Value::string("RORER.DLL")});
        app::registerShellFunctions();
        app::payroll::attachPayrollToCompanies();
        app::payroll::registerPayrollDateFunctions();
        app::payroll::registerPayrollEngineFunctions();
        app::novelties::registerNoveltyEngineFunctions();
        // The folder is made with a scripted port: what it would show waits for nobody.
        previousPort_ = app::ui::installPort(std::make_unique<app::ui::ScriptedPort>());
        previousFolder_ = std::filesystem::current_path();
        folder_ = testsupport::scratchDir();
        std::string error;
        ASSERT_TRUE(app::demo::createProgramFolder(folder_.string(), app::demo::Options{1, 0}, error)) << error;
        app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
        std::filesystem::current_path(folder_);
        rt::runtime().call("SET", {Value::integer(rt::setnum::DateFormat), Value::string("dd-mm-yyyy")});
        for (const char* n : {"PUBLICWIN", "AMBIENTE", "PUBLICAR"}) rt::runtime().call(n);
        app::setPublic("G_PRIOR", Value::string("1"));
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder_);
        app::ui::installPort(std::move(previousPort_));
    }
    // The operator's rights deny the item at V01, position 1 ("&Trabajadores").
    static void denyEmployees() {
        std::vector<Value> rights{Value::array({Value::string("V01"), Value::string("0111111111")})};
        for (int i = 2; i <= 7; ++i) rights.push_back(Value::array({Value::string("V0" + std::to_string(i)), Value::string("1111111111")}));
        app::setPublic("G_PRIOR", Value::array(std::move(rights)));
    }
    static HWND frame() { return win::windowOf(app::var("OWIN")); }
    static HWND button(const char* holder) { return win::windowOf(app::var(holder)); }
    // A mouse click on a toolbar button, as the operator makes it ("Salir" ends the frame).
    static void press(const char* holder) {
        HWND b = button(holder);
        PostMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        PostMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    }

    // Answers the company pick with the first company.
    static void chooseCompany(GuiScript& s) {
        HWND* pick = new HWND(nullptr);
        s.waitUntil([pick] { return (*pick = findWindow(L"#32770", "Seleccione una empresa")) != nullptr; })
            .then([pick] {
                HWND rows = GetDlgItem(*pick, 101);   // the register's grid: Enter takes the row at its cursor
                rt::send(rt::runtime().call("OWNDFROMHWND", {Value::handle(reinterpret_cast<uint64_t>(rows))}), "GoTop");
                postKey(rows, VK_RETURN);
                delete pick;
            })
            .waitUntil([] { return findWindow(L"#32770", "Seleccione una empresa") == nullptr; });
    }
    // The closing question: the message box whose second button is "No".
    static HWND closeQuestion() {
        for (HWND h = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); h; h = FindWindowExW(nullptr, h, L"#32770", nullptr))
            if (IsWindowVisible(h) && textOf(GetDlgItem(h, 102)) == "   &No   ") return h;
        return nullptr;
    }
    static void answerClose(GuiScript& s, int buttonId) {
        s.waitUntil([] { return closeQuestion() != nullptr; }).then([buttonId] { clickButton(GetDlgItem(closeQuestion(), buttonId)); });
    }
    // Ends the script with the frame closed by "Salir" and "Si", and runs INICIAL through it.
    static void closeAndRun(GuiScript& s) {
        s.then([] { press("OBTNB13"); });
        answerClose(s, 101);   // "Si"
        s.run([] { rt::runtime().call("INICIAL"); });
        EXPECT_FALSE(s.timedOut());
    }

private:
    std::unique_ptr<app::ui::Port> previousPort_;
    std::filesystem::path previousFolder_, folder_;
};

// The main window's services, without a program folder.
class MainWindowServices : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerShellFunctions();
        previousPort_ = app::ui::installPort(app::winport::makeWindowPort());
        app::ui::installScreens();
    }
    void TearDown() override { app::ui::installPort(std::move(previousPort_)); }

private:
    std::unique_ptr<app::ui::Port> previousPort_;
};

std::vector<std::string> topMenuCaptions(HWND w) {
    std::vector<std::string> out;
    HMENU m = GetMenu(w);
    for (int i = 0; m && i < GetMenuItemCount(m); ++i) {
        char buf[128] = {};
        GetMenuStringA(m, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
        out.push_back(buf);
    }
    return out;
}

TEST_F(MainFrame, BuildsTheToolbarMenuAndLabelsAndAsksBeforeClosing) {
    HWND w = nullptr;
    int buttons = 0;
    std::vector<std::string> captions;
    std::string label1, label2, title;
    bool keptAfterNo = false;
    GuiScript s;
    chooseCompany(s);
    s.waitUntil([&] { return app::var("OSAYBAR2").isObject() && !textOf(win::windowOf(app::var("OSAYBAR2"))).empty(); })
        .then([&] {
            w = frame();
            title = textOf(w);
            for (int i = 1; i <= 14; ++i)
                if (app::var("OBTNB" + std::to_string(i)).isObject()) ++buttons;
            captions = topMenuCaptions(w);
            label1 = textOf(win::windowOf(app::var("OSAYBAR1")));
            label2 = textOf(win::windowOf(app::var("OSAYBAR2")));
            std::filesystem::create_directories("shots");
            saveShown(GetDesktopWindow(), "shots/mainframe.bmp");
            press("OBTNB13");
        });
    answerClose(s, 102);   // "No"
    s.waitUntil([] { return closeQuestion() == nullptr; })
        .then([&] { keptAfterNo = IsWindow(w) && IsWindowVisible(w); });
    std::filesystem::remove("nmMenux1.cdx");
    closeAndRun(s);
    EXPECT_TRUE(std::filesystem::exists("nmMenux1.cdx")) << "the menu's index is built again at every start";
    EXPECT_EQ(title, app::kMainFrameTitle);
    EXPECT_EQ(buttons, 12);
    EXPECT_EQ(captions, (std::vector<std::string>{"&Empresa", rt::uiText<u8"&Nómina">, "N&ovedades", "Enti&dades", "&Procesos", "&Informes", "&Utilidades", "A&yuda"}));
    EXPECT_EQ(label2, "[ " + app::textVar("G_FECHA") + "    -    Quincenal ]");
    EXPECT_FALSE(label1.empty());
    EXPECT_TRUE(keptAfterNo);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MainFrame, DeniedEmployeesDisableTheirButton) {
    denyEmployees();
    bool employees = true, posting = false;
    GuiScript s;
    s.waitUntil([] { return app::var("OBTNB13").isObject() && IsWindowVisible(frame()); }).then([&] {
        employees = IsWindowEnabled(button("OBTNB2")) != FALSE;
        posting = IsWindowEnabled(button("OBTNB3")) != FALSE;
    });
    chooseCompany(s);
    closeAndRun(s);
    EXPECT_FALSE(employees);
    EXPECT_TRUE(posting);
    EXPECT_TRUE(app::logicalVar("LDISABLBTNFICHTRN"));
}

// The frame shows maximised with its client between the toolbar and the message bar by the
// time the company is asked, and restores to its own size centred on the desktop.
TEST_F(MainFrame, ShowsMaximisedLaidOutAndRestoresCentred) {
    bool zoomed = false;
    RECT client{}, bar{}, messages{}, restored{};
    GuiScript s;
    s.waitUntil([] { return findWindow(L"#32770", "Seleccione una empresa") != nullptr; }).then([&] {
        zoomed = IsZoomed(frame()) && IsWindowVisible(frame());
        auto inFrame = [](HWND h) {
            RECT r{};
            GetWindowRect(h, &r);
            MapWindowPoints(HWND_DESKTOP, frame(), reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        client = inFrame(win::windowOf(win::mdiClientObject(app::var("OWIN"))));
        bar = inFrame(win::windowOf(app::var("OBARWIN")));
        messages = inFrame(win::windowOf(win::getData(app::var("OWIN"), "oMsgBar")));
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(frame(), &placement);
        restored = placement.rcNormalPosition;
    });
    chooseCompany(s);
    closeAndRun(s);
    EXPECT_TRUE(zoomed);
    EXPECT_GT(bar.bottom, 40);
    EXPECT_NEAR(client.top, bar.bottom, 2) << "the client starts under the toolbar";
    EXPECT_NEAR(client.bottom, messages.top, 2) << "the client ends over the message bar";
    RECT desk{};
    GetWindowRect(GetDesktopWindow(), &desk);
    const struct {
        const char* what;
        LONG got, want;
    } sides[] = {{"width", restored.right - restored.left, 96 * 8 + 1},
                 {"height", restored.bottom - restored.top, 32 * 16 + 1},
                 {"left", restored.left, desk.right / 2 - (96 * 8 + 1) / 2},
                 {"top", restored.top, desk.bottom / 2 - (32 * 16 + 1) / 2}};
    for (const auto& side : sides) EXPECT_EQ(side.got, side.want) << "restored " << side.what;
}

// The toolbar and the frame in their colours: the bar's brush behind the buttons and the
// labels' pale background.
TEST_F(MainFrame, ScreenShowsTheToolbarColours) {
    COLORREF labelBack = 0, barBack = 0;
    GuiScript s;
    chooseCompany(s);
    s.waitUntil([] { return app::var("OSAYBAR2").isObject(); })
        .then([&] { RedrawWindow(frame(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); })
        // Read once the display shows the redraw: the label on the bar's pale brush.
        .waitUntil([&] {
            HWND bar = win::windowOf(app::var("OBARWIN"));
            RECT br{};
            GetWindowRect(bar, &br);
            win::gdi::WindowContext screen(nullptr);
            HWND label = win::windowOf(app::var("OSAYBAR2"));
            RECT lr{};
            GetWindowRect(label, &lr);
            labelBack = GetPixel(screen.get(), lr.left + 2, lr.bottom - 2);
            barBack = GetPixel(screen.get(), br.right - 20, br.top + 4);
            return GetRValue(labelBack) >= 0xC0 && GetGValue(labelBack) >= 0xC0 && GetBValue(labelBack) >= 0xC0 &&
                   barBack != RGB(0, 0, 255) && barBack != labelBack;
        });
    closeAndRun(s);
    // The labels lie on the bar's pale brush.
    EXPECT_GE(GetRValue(labelBack), 0xC0);
    EXPECT_GE(GetGValue(labelBack), 0xC0);
    EXPECT_GE(GetBValue(labelBack), 0xC0);
    EXPECT_NE(barBack, RGB(0, 0, 255));
    EXPECT_NE(barBack, labelBack);
}

// The menu bar has its white background from its first painting on, given before the frame
// shows: the bar carries it and the screen beyond its last item shows it.
TEST_F(MainFrame, ScreenShowsTheWhiteMenuBar) {
    COLORREF beyond = 0;
    HBRUSH background = nullptr;
    GuiScript s;
    chooseCompany(s);
    s.waitUntil([] { return app::var("OSAYBAR2").isObject(); }).then([&] {
        MENUBARINFO bar{};
        bar.cbSize = sizeof bar;
        GetMenuBarInfo(frame(), OBJID_MENU, 0, &bar);
        win::gdi::WindowContext screen(nullptr);
        beyond = GetPixel(screen.get(), bar.rcBar.right - 4, (bar.rcBar.top + bar.rcBar.bottom) / 2);
        MENUINFO mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIM_BACKGROUND;
        if (GetMenuInfo(GetMenu(frame()), &mi)) background = mi.hbrBack;
    });
    closeAndRun(s);
    EXPECT_NE(background, nullptr);
    EXPECT_EQ(beyond, RGB(255, 255, 255));
}

// Each toolbar button shows its own picture: taken from the screen, no two buttons alike pixel
// for pixel, and each has the many colours of a picture, not a plain square.
TEST_F(MainFrame, ToolbarButtonsShowTheirPictures) {
    const char* const holders[] = {"OBTNB10", "OBTNB11", "OBTNB1", "OBTNB2", "OBTNB3", "OBTNB4",
                                   "OBTNB5",  "OBTNB6",  "OBTNB7", "OBTNB12", "OBTNB14", "OBTNB13"};
    std::vector<std::vector<COLORREF>> faces;
    std::vector<std::set<COLORREF>> colours;
    GuiScript s;
    chooseCompany(s);
    s.waitUntil([] { return app::var("OSAYBAR2").isObject(); }).then([&] {
        RedrawWindow(frame(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    // The bar as the display shows it, taken again until every picture shows (the display may
    // lag the paint; the harness bounds the wait).
    s.waitUntil([&] {
        RECT bar{};
        GetWindowRect(win::windowOf(app::var("OBARWIN")), &bar);
        win::ScreenImage shot = win::captureScreen(bar);
        std::filesystem::create_directories("screenshots");
        win::saveBmp(shot, "screenshots/mainframe_toolbar.bmp");
        faces.clear();
        colours.clear();
        for (const char* holder : holders) {
            RECT r{};
            GetWindowRect(button(holder), &r);
            // The picture's square above the caption, the same size on every button.
            const int left = r.left + ((r.right - r.left) - 40) / 2, top = r.top + 4;
            std::vector<COLORREF> face;
            std::set<COLORREF> seen;
            for (int y = top; y < top + 36; ++y)
                for (int x = left; x < left + 40; ++x) {
                    face.push_back(shot.colourAt(x - bar.left, y - bar.top));
                    seen.insert(face.back());
                }
            faces.push_back(std::move(face));
            colours.push_back(std::move(seen));
        }
        return std::all_of(colours.begin(), colours.end(), [](const std::set<COLORREF>& c) { return c.size() > 12; });
    });
    closeAndRun(s);
    ASSERT_EQ(faces.size(), std::size(holders));
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_GT(colours[i].size(), 12u) << holders[i] << ": pocos colores para un dibujo";
        for (size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(faces[i], faces[j]) << holders[i] << " y " << holders[j] << " se ven iguales";
    }
}

// A second start brings the first forward: FINDWND finds the main window by part of its title
// whatever the case, SHOWAPPLICATION restores it from an icon.
TEST_F(MainWindowServices, FindsAndRestoresTheRunningMainWindow) {
    HWND w = CreateWindowExA(0, "STATIC", app::kMainFrameTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    Value found = rt::runtime().call("FINDWND", {Value::string("kestrune 2013")});
    EXPECT_EQ(win::toHandle<HWND>(found), w);
    EXPECT_TRUE(rt::runtime().call("FINDWND", {Value::string("ninguna ventana con este nombre")}).isNil());
    ShowWindow(w, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(w));
    rt::runtime().call("SHOWAPPLICATION");
    EXPECT_FALSE(IsIconic(w));
    DestroyWindow(w);
}

// Whether the system can make the web-browser control at all.
bool browserControlExists() {
    const bool started = SUCCEEDED(CoInitialize(nullptr));
    CLSID clsid{};
    IUnknown* control = nullptr;
    const bool made = SUCCEEDED(CLSIDFromProgID(L"Shell.Explorer", &clsid)) &&
                      SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                                 reinterpret_cast<void**>(&control)));
    if (control) control->Release();
    if (started) CoUninitialize();
    return made;
}

// The support window opens as a child of the frame; where the browser control cannot be made
// it says plainly why, and where it can the child holds it, made.
TEST_F(MainWindowServices, SupportWindowOpensAndSaysWhyItHasNoBrowser) {
    std::vector<Value> args(17);
    args[2] = Value::integer(479), args[3] = Value::integer(639), args[16] = Value::logical(true);
    Value frameObj = rt::send(rt::runtime().call("TMDIFRAME"), "New", std::span<const Value>(args));
    app::setPublic("OWIN", frameObj);
    Value child;
    if (browserControlExists()) {
        child = rt::runtime().call("CARGASOPORTE");
        EXPECT_EQ(findWindow(L"#32770", rt::uiText<u8"Atención.....">), nullptr);
        Value control = win::getData(child, win::MdiChildData::oControl);
        ASSERT_TRUE(control.isObject());
        EXPECT_NE(rt::runtime().call("ACTXPDISP", {win::getData(control, win::ActiveXData::hActiveX)}).asHandle(), 0u);
    } else {
        std::string said;
        GuiScript s;
        s.waitUntil([] { return findWindow(L"#32770", rt::uiText<u8"Atención.....">) != nullptr; }).then([&] {
            HWND box = findWindow(L"#32770", rt::uiText<u8"Atención.....">);
            said = messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        s.run([&] { child = rt::runtime().call("CARGASOPORTE"); });
        EXPECT_FALSE(s.timedOut());
        EXPECT_NE(said.find("Shell.Explorer"), std::string::npos) << said;
    }
    ASSERT_TRUE(child.isObject());
    EXPECT_EQ(textOf(win::windowOf(child)), rt::uiText<u8"Kestrune - Soporte En Línea">);
    DestroyWindow(win::windowOf(frameObj));
}

}  // namespace mainframe_test
