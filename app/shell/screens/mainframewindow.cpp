// The main window's window side: the menu object of the menu table (MENUBEGIN, MENUADDITEM,
// MENUEND), the MDI frame OWIN with its toolbar of twelve owner-drawn buttons, the toolbar
// labels, the message bar with the terminal and web items, the logo and the closing question.
// Every object is one the library's classes make, kept in the public variables scripts know.
#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/shell/dialogs.h"
#include "runtime/lib/values.h"
#include "app/shell/mainframe.h"
#include "app/shell/mainmenu.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/selectors.h"
#include "app/shell/table.h"
#include "app/shell/terminal.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/selectors.h"
#include "source/base/resources.h"
#include "source/handles.h"
#include "source/kit/dialog.h"

namespace app {

namespace {
namespace mainframewindow_local {

using rt::Value;

constexpr const char* kWebAddress = "www.kestrune.com";
constexpr int64_t kBarTextColour = 7733248;
constexpr int64_t kFrameBackColour = 16711680;
constexpr int64_t kWebColour = 8388608;
constexpr int64_t kWhite = 16777215;
constexpr int kBarButtonWidth = 44, kBarButtonHeight = 60, kSupportWidth = 54;
constexpr int kLabelColumn = 589, kLabelWidth = 288;
constexpr int kMessageBarHeight = 23;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;

// A screen function of another part of the program, called by name when it is there.
void runEntry(const char* name, std::initializer_list<Value> args = {}) {
    if (!callIfDefined(name, args))
        alert(std::string(rt::uiText<u8"La opción ">) + name + rt::uiText<u8" no está disponible en esta versión.">, {kAccept},
              kAttention);
}

// Every table closed once the action is over, however it ends.
void runClosingTables(const char* name, std::initializer_list<Value> args) {
    struct CloseAll {
        ~CloseAll() { Table::closeAll(); }
    } closeAll;
    runEntry(name, args);
}

bool hasBitmapResource(const char* name) { return FindResourceA(win::resourceModule(), name, MAKEINTRESOURCEA(2)) != nullptr; }
bool hasIconResource(const char* name) {
    return FindResourceA(win::resourceModule(), name, MAKEINTRESOURCEA(14)) != nullptr;   // RT_GROUP_ICON
}

// ---- the menu ----

class MenuWindowMaker : public MenuMaker {
public:
    void begin(const MenuColours* c) override {
        if (!c) {
            call("MENUBEGIN");
            return;
        }
        call("MENUBEGIN", {Value::logical(false), Value::logical(false), Value(), num(c->menu), num(c->text), num(c->stripEnd),
                           num(c->stripStart), num(c->selectionStart), num(c->selectionEnd), num(c->selectionText),
                           num(c->selectionBorder)});
    }
    Value addItem(const MenuEntry& e) override {
        bool submenu = e.kind == MenuEntry::Kind::Submenu;
        Value item = call("MENUADDITEM", {text(e.text), text(e.message), Value::logical(false), Value::logical(true),
                                          submenu ? Value() : e.action, Value(),
                                          e.resource.empty() || !hasBitmapResource(e.resource.c_str()) ? Value() : text(e.resource)});
        if (!submenu) app::sel::assign_Cargo(item, {num(e.enabled() ? e.right : 0)});
        return item;
    }
    void addSeparator() override { call("MENUADDITEM", {text("")}); }
    Value end() override { return call("MENUEND"); }
    void disable(const Value& item) override {
        win::sel::Disable(item);
        app::sel::assign_lActive(item, {Value::logical(false)});
    }
};

// ---- the frame ----

struct BarButton {
    const char* holder;      // the public that keeps it
    const char* bitmap;
    const char* tip;
    bool groupStart;
    std::function<void()> action;
    int width = 0;           // 0: the bar's
};

class MainFrameWindow : public MainFrameScreen {
public:
    void run(const std::string& title) override;
    void showToolbarTexts(const ToolbarTexts& texts) override;

private:
    Value makeFrame(const std::string& title);
    void makeToolbar(const Value& frame);
    void makeMessageBar(const Value& frame);
    void supportMenu(const Value& button);
    Value makeLabel(const Value& bar, double row, int height);
};

Value brushFromResource(const char* name) {
    if (!hasBitmapResource(name)) return Value();
    return win::sel::New(call("TBRUSH"), {Value(), Value(), Value(), text(name)});
}

Value MainFrameWindow::makeFrame(const std::string& title) {
    // 3. Fonts, brushes, cursor, icon and logo.
    setPublic("OBRUSHBAR", brushFromResource("Marco9D"));
    setPublic("OBRUSH2DLG", brushFromResource("FBrush01"));
    setPublic("OBRUSH2BTN", brushFromResource("Brush03"));
    // The installation's picture files, else the library's stand-ins of the same name.
    Value background = fileExists("Fondo01.bmp") ? win::sel::New(call("TBRUSH"), {Value(), Value(), text("Fondo01.bmp")})
                                                 : brushFromResource("Fondo01");
    setPublic("OBRUSH", background.isObject() ? background : win::sel::New(call("TBRUSH"), {Value(), num(kFrameBackColour)}));
    Value icon = hasIconResource("kestrnsf") ? win::sel::New(call("TICON"), {Value(), Value(), text("kestrnsf")}) : Value();
    // 4. The frame with the menu of the menu table.
    Value menu = call("ACTIVAMENU");
    setPublic("OMENUWIN", menu);
    std::vector<Value> args(17);
    args[0] = num(0), args[1] = num(0), args[2] = num(32), args[3] = num(96);
    args[4] = text(title);
    args[6] = menu;
    args[7] = var("OBRUSH");
    args[8] = icon;
    args[9] = num(0);
    args[10] = num(kFrameBackColour);
    Value frame = win::sel::New(call("TMDIFRAME"), std::span<const Value>(args));
    setPublic("OWIN", frame);
    return frame;
}

void MainFrameWindow::supportMenu(const Value& button) {
    auto item = [](const char* caption, const char* bitmap, int n) {
        std::vector<Value> a(7);
        a[0] = text(caption);
        a[4] = win::kit::voidBlock([n] { runEntry("XQVPCMPPRUN", {text(".\\Scripts\\Soporte.prg"), num(n)}); });
        if (hasBitmapResource(bitmap)) a[6] = text(bitmap);
        call("MENUADDITEM", {a[0], a[1], a[2], a[3], a[4], a[5], a[6]});
    };
    Value menu = call("MENUBEGIN", {Value::logical(true)});
    item("Chat", "Mn_Chat", 1);
    item("Foro", "Mn_Foro", 2);
    call("MENUEND");
    RECT r{};
    GetClientRect(win::windowOf(button), &r);
    win::sel::Activate(menu, {num(r.bottom), num(0), button});
}

void MainFrameWindow::makeToolbar(const Value& frame) {
    std::vector<Value> barArgs(12);
    barArgs[0] = frame, barArgs[1] = num(kBarButtonWidth), barArgs[2] = num(kBarButtonHeight);
    barArgs[3] = Value::logical(true), barArgs[4] = text("TOP");
    Value bar = win::sel::New(call("TSBAR"), std::span<const Value>(barArgs));
    Value brush = var("OBRUSHBAR");
    if (brush.isObject()) app::sel::SetBrush(bar, {brush});
    app::sel::assign_bRClicked(bar, {win::kit::voidBlock([] {})});
    setPublic("OBARWIN", bar);
    const std::vector<BarButton> buttons{
        {"OBTNB10", "CALCUL", "Calculadora", false, [] { call("WINEXEC", {text("Calc.exe"), num(9)}); }},
        {"OBTNB11", "CALENDAR", "Calendario", false, [] { runEntry("MICALENDAR"); }},
        {"OBTNB1", "CambFec", "Cambio de Fecha", true, [] { runEntry("MOD0601"); }},
        {"OBTNB2", "Ficha1", "Fichas de Trabajadores", false, [] { runEntry("DATOSEMPL"); }},
        {"OBTNB3", "ActuNomi", rt::uiText<u8"Actualizar Nómina">, false, [] { runClosingTables("NOM0501", {}); }},
        {"OBTNB4", "RevActu", rt::uiText<u8"Revesar Actualización">, false,
         [] { runClosingTables("EJECUTAR", {text("Alert1.rpu")}); }},
        {"OBTNB5", "Automan2", "Automantenimiento general", true, [] { runEntry("NOM0505"); }},
        {"OBTNB6", "Reindex", "Reindexa Archivos del Sistema", false, [] { runEntry("SOLOINDEX"); }},
        {"OBTNB7", "Backup1", "Respaldar/Restaurar - Backup general", false, [] { runEntry("SELEBACRES"); }},
        {"OBTNB12", "Help2", rt::uiText<u8"Manual de Operación">, true,
         [] { call("HELPINDEX", {text("DarOziDi.chm"), text("HTMLHelp")}); }},
        {"OBTNB14", "Soporte01", rt::uiText<u8"Soporte en Línea">, false, nullptr, kSupportWidth},
        {"OBTNB13", "Salir", rt::uiText<u8"Cerrar la aplicación">, true, [] { win::sel::End(var("OWIN")); }},
    };
    for (const BarButton& b : buttons) {
        std::vector<Value> a(25);
        a[0] = bar;
        if (b.width) a[1] = Value::array({num(b.width), num(kBarButtonHeight)});
        if (hasBitmapResource(b.bitmap)) a[3] = Value::array({text(b.bitmap)});
        a[9] = text(b.tip);
        a[18] = brush;
        a[20] = Value::logical(b.groupStart);
        if (b.action) {
            a[5] = win::kit::voidBlock(b.action);
        } else {
            a[5] = rt::nativeBlock([this](rt::Frame& f) {   // evaluated with the button
                supportMenu(f.arg(1).isObject() ? f.arg(1) : var("OBTNB14"));
                return Value();
            });
        }
        Value button = app::sel::NewBar(call("TSBUTTON"), std::span<const Value>(a));
        setPublic(b.holder, button);
    }
    setPublic("OBTNB8", Value());
    setPublic("OBTNB9", Value());
    // The buttons the operator's rights switch off.
    const std::pair<const char*, const char*> rights[] = {{"LDISABLBTNFICHTRN", "OBTNB2"},
                                                          {"LDISABLBTNACTUNOM", "OBTNB3"},
                                                          {"LDISABLBTNREVENOM", "OBTNB4"},
                                                          {"LDISABLBTNBACKUP", "OBTNB7"}};
    for (const auto& [flag, holder] : rights)
        if (logicalVar(flag)) win::sel::Disable(var(holder));
}

void MainFrameWindow::makeMessageBar(const Value& frame) {
    std::vector<Value> a(11);
    a[0] = frame, a[1] = text(rt::uiText<u8"Seleccione su opción">);
    a[2] = Value::logical(false), a[3] = Value::logical(false), a[4] = Value::logical(true), a[5] = Value::logical(true);
    Value bar = win::sel::New(call("TMSGBAR"), std::span<const Value>(a));
    app::sel::assign_lInfoRes(bar, {Value::logical(false)});
    app::sel::assign_nHeight(bar, {num(kMessageBarHeight)});
    win::sel::Adjust(bar);
    auto item = [&bar](const std::string& text, int width, const Value& font, const Value& colour, std::function<void()> click,
                       const char* bitmap, const std::string& tip) {
        std::vector<Value> i(11);
        i[0] = bar, i[1] = rt::Value::string(text), i[2] = num(width), i[3] = font, i[4] = colour, i[6] = Value::logical(true);
        i[7] = win::kit::voidBlock(std::move(click));
        if (hasBitmapResource(bitmap)) i[8] = rt::lib::text(bitmap);
        if (!tip.empty()) i[10] = rt::lib::text(tip);
        return win::sel::New(call("TMSGITEM"), std::span<const Value>(i));
    };
    item(terminalItemText(textVar("USER")), 105, Value(), Value(), [] { runEntry("LASTERMINLS"); }, "Contr_Ter2", "");
    Value web = win::sel::New(call("TFONT"),
                         {text("Arial"), num(0), num(-13), Value(), Value::logical(true), Value(), Value(), Value(),
                          Value(), Value::logical(true)});
    item(kWebAddress, 190, web, num(kWebColour),
         [] {
             Value online = call("ESTAMOSCONECTADOSAINTERNET");
             if (online.isLogical() && online.asLogical()) {
                 call("SHELLEXECUTE", {Value(), text("open"), text(kWebAddress), text(""), text(""), num(1)});
             } else {
                 msgInfo(rt::uiText<u8"No está conectado a Internet.\r\n\r\nPor favor conéctese y vuelva a intentarlo.">,
                         kAttention);
             }
         },
         "Explorer", std::string(rt::uiText<u8"Visite nuestra página">) + "\r\n" + kWebAddress);
}

Value MainFrameWindow::makeLabel(const Value& bar, double row, int height) {
    std::vector<Value> a(21);
    a[0] = Value::number(row, 1), a[1] = num(kLabelColumn);
    a[2] = rt::nativeBlock([](rt::Frame&) { return Value::string(""); });
    a[3] = bar;
    a[5] = win::sel::New(call("TFONT"), {text("Ms Sans Serif"), num(0), num(-8)});
    a[6] = Value::logical(true);    // centred
    a[9] = Value::logical(true);    // pixels
    a[10] = num(kBarTextColour), a[11] = num(RGB(245, 245, 245));
    a[12] = num(kLabelWidth), a[13] = num(height);
    Value say = win::sel::New(call("TSAY"), std::span<const Value>(a));
    Value brush = var("OBRUSHBAR");
    if (brush.isObject()) app::sel::SetBrush(say, {brush});
    return say;
}

void MainFrameWindow::showToolbarTexts(const ToolbarTexts& texts) {
    Value bar = var("OBARWIN");
    if (!bar.isObject() || !IsWindow(win::windowOf(bar))) return;
    // The texts come centred in fixed widths; the centred labels show them trimmed.
    if (!var("OSAYBAR1").isObject()) setPublic("OSAYBAR1", makeLabel(bar, 15.5, 15));
    if (!var("OSAYBAR2").isObject()) setPublic("OSAYBAR2", makeLabel(bar, 28.5, 13));
    app::sel::SetText(var("OSAYBAR1"), {text(rt::lib::trimmed(texts.company))});
    app::sel::SetText(var("OSAYBAR2"), {text(rt::lib::trimmed(texts.period))});
}

// The logo, alpha-blended in the middle of the window painted (the frame, or the MDI client
// that covers it).
void paintLogo(const Value& window, const Value& dc) {
    Value logo = var("OLOGOKSR");
    HBITMAP h = win::toHandle<HBITMAP>(logo);
    if (!h || !window.isObject()) return;
    BITMAP bm{};
    GetObjectW(h, sizeof bm, &bm);
    RECT r{};
    GetClientRect(win::windowOf(window), &r);
    int row = r.bottom / 2 - bm.bmHeight / 2 - 60, col = r.right / 2 - bm.bmWidth / 2 + 13;
    call("ABPAINT", {dc, num(col), num(row), logo});
}

void MainFrameWindow::run(const std::string& title) {
    Value frame = makeFrame(title);
    makeToolbar(frame);
    makeMessageBar(frame);
    setPublic("OLOGOKSR", fileExists("Kestrune.bmp")        ? call("READBITMAP", {num(0), text("Kestrune.bmp")})
                          : hasBitmapResource("Kestrune") ? call("LOADBITMAP", {win::handleValue(win::resourceModule()), text("Kestrune")})
                                                          : Value());
    // 7.
    app::sel::Center(frame);
    std::vector<Value> a(17);
    a[0] = text("MAXIMIZED");
    a[5] = rt::nativeBlock([](rt::Frame& f) {   // (hDC, cPS, window)
        paintLogo(f.arg(3), f.arg(1));
        return Value();
    });
    // The client covers the frame: it shows the frame's background and logo.
    Value client = app::sel::oWndClient(frame);
    if (client.isObject()) {
        app::sel::SetBrush(client, {var("OBRUSH")});
        app::sel::assign_bPainted(client, {a[5]});
    }
    // Activate takes no initialisation block from its arguments: it is set on the frame.
    Value init = win::kit::voidBlock([] {
        Value w = var("OWIN");
        call("_COLORMENU", {app::sel::hWnd(w), num(kWhite)});
        readWorkingWeek();
        runEntry("SELEEMPR");
    });
    app::sel::assign_bInit(frame, {init});
    a[16] = rt::nativeBlock([](rt::Frame&) { return Value::logical(confirmClose()); });
    win::sel::Activate(frame, std::span<const Value>(a));
    Value logo = var("OLOGOKSR");
    if (win::toHandle<HBITMAP>(logo)) call("DELETEOBJECT", {logo});
}

const ui::ScreenMaker kMainFrame([] {
    ui::installScreen<MenuMaker>(std::make_unique<MenuWindowMaker>());
    ui::installScreen<MainFrameScreen>(std::make_unique<MainFrameWindow>());
});

}  // namespace mainframewindow_local
}  // namespace

}  // namespace app
