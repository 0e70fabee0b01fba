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
#include "app/shell/globals.h"
#include "runtime/lib/values.h"
#include "app/shell/mainframe.h"
#include "app/shell/mainmenu.h"
#include "app/shell/publics.h"
#include "app/shell/screens.h"
#include "app/shell/screens/frameservices.h"
#include "app/shell/selectors.h"
#include "app/shell/startsteps.h"
#include "app/shell/table.h"
#include "app/shell/terminal.h"
#include "runtime/classes.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/lib/process.h"
#include "runtime/runtime.h"
#include "grid/sbarface.h"
#include "source/bars/msgbarface.h"
#include "source/base/objdata.h"
#include "source/base/resources.h"
#include "source/controls/controlfaces.h"
#include "source/core/mdi.h"
#include "source/core/tmdiframe.h"
#include "source/core/windowface.h"
#include "source/graphics/tbrush.h"
#include "source/graphics/tfont.h"
#include "source/handles.h"
#include "source/kit/dialog.h"
#include "source/menus/tmenu.h"
#include "source/winapi/shell.h"
#include "source/graphics/bitmaps.h"
#include "source/graphics/gdifuncs.h"
#include "source/menus/menus.h"

namespace app {

namespace {
namespace mainframewindow_local {

using rt::Value;

// One string serves as the web item's text, the target handed to the shell and the second line of
// its tooltip, so a change here reaches all three.
constexpr const char* kWebAddress = "www.kestrune.com";
// The colours are Windows COLORREF numbers, with blue in the high byte and red in the low one:
// 7733248 is 0x760000, a dark blue (118), and 16711680 is 0xFF0000, full blue and not red.
constexpr int64_t kBarTextColour = 7733248;
constexpr int64_t kFrameBackColour = 16711680;
constexpr int64_t kWebColour = 8388608;
constexpr int64_t kWhite = 16777215;
// Only the support button uses its own width; the others take the bar's 44 by 60.
constexpr int kBarButtonWidth = 44, kBarButtonHeight = 60, kSupportWidth = 54;
// In pixels, like the button sizes. Eleven buttons of 44 and one of 54 take 538 before any gaps
// between groups, so a label starting at 589 clears them; adding or widening a button means
// checking this column again.
constexpr int kLabelColumn = 589, kLabelWidth = 288;
constexpr int kMessageBarHeight = 23;

using rt::lib::call;
using rt::lib::text;
using rt::lib::num;

// A screen function of another part of the program, called by name when it is there.
void runEntry(const char* name, std::initializer_list<Value> args = {}) {
    // The name is looked up when the command runs, so a misspelt one still compiles and shows up
    // only as this alert.
    if (!callIfDefined(name, args))
        alert(std::string(rt::uiText<u8"La opción ">) + name + rt::uiText<u8" no está disponible en esta versión.">, {kAccept},
              kAttention);
}

// Every table closed once the action is over, however it ends.
void runClosingTables(const char* name, std::initializer_list<Value> args) {
    // The closing sits in a destructor so that it also happens when an exception leaves the
    // action. The object must be declared before the call, and it closes the tables even when the
    // entry was not found and only the alert was shown.
    struct CloseAll {
        ~CloseAll() { Table::closeAll(); }
    } closeAll;
    runEntry(name, args);
}

// Type 2 is RT_BITMAP. Callers ask first and leave the picture option unset when the answer is
// false, so a missing bitmap costs the picture and not the item.
bool hasBitmapResource(const char* name) { return FindResourceA(win::resourceModule(), name, MAKEINTRESOURCEA(2)) != nullptr; }
// A named icon is stored as a group that points to its single images, so the group type is the one
// to look for.
bool hasIconResource(const char* name) {
    return FindResourceA(win::resourceModule(), name, MAKEINTRESOURCEA(14)) != nullptr;   // RT_GROUP_ICON
}

// ---- the menu ----

class MenuWindowMaker : public MenuMaker {
public:
    // A null pointer leaves the palette unset and the library's own colours in force. The palette
    // is filled by position, so this order must match the declaration of MenuPalette; the strip's
    // end comes before its start, unlike the selection's pair.
    void begin(const MenuColours* c) override {
        win::MenuBeginOptions options;
        if (c)
            options.palette = win::MenuPalette{c->menu,           c->text,         c->stripEnd,      c->stripStart,
                                               c->selectionStart, c->selectionEnd, c->selectionText, c->selectionBorder};
        win::beginMenu(options);
    }
    // A submenu entry gets neither action nor cargo, since it only opens what is added after it.
    // Other items carry their right number as cargo while enabled and 0 while disabled: an entry
    // with right 12 that is switched off carries 0.
    Value addItem(const MenuEntry& e) override {
        bool submenu = e.kind == MenuEntry::Kind::Submenu;
        win::MenuItemOptions options{.prompt = e.text, .message = e.message};
        if (!submenu) options.action = e.action;
        if (!e.resource.empty() && hasBitmapResource(e.resource.c_str())) options.resource = e.resource;
        Value item = win::addMenuItem(options);
        if (!submenu) win::setMenuItemCargo(item, num(e.enabled() ? e.right : 0));
        return item;
    }
    void addSeparator() override { win::addMenuSeparator(); }
    Value end() override { return win::menuEnd(); }
    void disable(const Value& item) override { win::disableMenuItem(item); }
};

// ---- the frame ----

struct BarButton {
    const char* holder;      // the public that keeps it
    const char* bitmap;
    const char* tip;
    bool groupStart;
    // Empty for the support button alone; makeToolbar then gives the button a block that opens the
    // support menu.
    std::function<void()> action;
    int width = 0;           // 0: the bar's
};

// run builds the window piece by piece and stays in its activation until the frame is done with.
// The object keeps no fields: what the methods share goes through the public variables, which is
// how showToolbarTexts finds the bar later.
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

// Gives nil when the resource is missing, so users of the result test isObject() before painting
// with it.
Value brushFromResource(const char* name) { return hasBitmapResource(name) ? win::brushFromResource(name) : Value(); }

// The order matters: the brushes, the icon and the menu are all arguments of the frame, so they
// must exist before it is made.
Value MainFrameWindow::makeFrame(const std::string& title) {
    // 3. Fonts, brushes, cursor, icon and logo.
    pub::OBRUSHBAR.set(brushFromResource("Marco9D"));
    pub::OBRUSH2DLG.set(brushFromResource("FBrush01"));
    pub::OBRUSH2BTN.set(brushFromResource("Brush03"));
    // The installation's picture files, else the library's stand-ins of the same name.
    Value background = fileExists("Fondo01.bmp") ? win::brushFromFile("Fondo01.bmp") : brushFromResource("Fondo01");
    // OBRUSH ends up as an object in each case. If the picture file exists but gives no brush, the
    // resource is not tried and the plain colour is used. The MDI client gets this same brush in
    // run.
    pub::OBRUSH.set(background.isObject() ? background : win::solidBrush(kFrameBackColour));
    Value icon = hasIconResource("kestrnsf") ? win::iconFromResource("kestrnsf") : Value();
    startStepDone("brushes and icon");
    // 4. The frame with the menu of the menu table; the menu's index, which nothing here
    // reads, is built after the company is chosen.
    Value menu = activateMainMenu(MenuIndex::LeftForLater);
    pub::OMENUWIN.set(menu);
    startStepDone("menu");
    Value frame = win::makeMdiFrame({.bottom = 32,
                                     .right = 96,
                                     .title = title,
                                     .menu = menu,
                                     .brush = pub::OBRUSH.get(),
                                     .icon = icon,
                                     .textColour = 0,
                                     .backColour = kFrameBackColour,
                                     .maximized = true,
                                     .centred = true});
    // Published before the toolbar is built, because the exit button reads OWIN when it is
    // pressed.
    pub::OWIN.set(frame);
    startStepDone("frame window");
    return frame;
}

// The pop-up is built afresh at each press. The value from beginMenu is the one shown, and only
// after menuEnd has completed it.
void MainFrameWindow::supportMenu(const Value& button) {
    auto item = [](const char* caption, const char* bitmap, int n) {
        win::MenuItemOptions options{.prompt = caption};
        // Both items run the same script and differ only in the number passed, 1 for the chat and
        // 2 for the forum. It is captured by value because the block runs long after this helper
        // has returned.
        options.action = win::kit::voidBlock([n] { runEntry("XQVPCMPPRUN", {text(".\\Scripts\\Soporte.prg"), num(n)}); });
        if (hasBitmapResource(bitmap)) options.resource = bitmap;
        win::addMenuItem(options);
    };
    Value menu = win::beginMenu({.popup = true});
    item("Chat", "Mn_Chat", 1);
    item("Foro", "Mn_Foro", 2);
    win::menuEnd();
    RECT r{};
    GetClientRect(win::windowOf(button), &r);
    // A client rectangle starts at 0, so r.bottom is the button's height: the menu drops from its
    // lower left corner.
    win::popUpMenu(menu, r.bottom, 0, button);
}

// Each row of the table below becomes a button kept in the public it names; the operator's rights
// are applied last, through those same publics.
void MainFrameWindow::makeToolbar(const Value& frame) {
    Value bar = win::makeButtonBar(
        {.window = frame, .buttonWidth = kBarButtonWidth, .buttonHeight = kBarButtonHeight, .threeD = true, .side = "TOP"});
    Value brush = pub::OBRUSHBAR.get();
    if (brush.isObject()) win::window::setBrush(bar, brush);
    // An empty block, so a right click on the bar does nothing.
    win::window::onRightClick(bar, win::kit::voidBlock([] {}));
    pub::OBARWIN.set(bar);
    // Buttons are added in row order, which the numbers in the holder names do not follow (OBTNB10
    // comes first). To move a button, move its row and keep its holder, since the rights below
    // find it by that name.
    const std::vector<BarButton> buttons{
        {"OBTNB10", "CALCUL", "Calculadora", false, [] { rt::process::startCommand("Calc.exe", SW_RESTORE); }},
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
        {"OBTNB13", "Salir", rt::uiText<u8"Cerrar la aplicación">, true, [] { win::window::end(pub::OWIN.get()); }},
    };
    for (const BarButton& b : buttons) {
        win::BarButtonOptions options{.bar = bar, .toolTip = b.tip, .brush = brush, .groupStart = b.groupStart};
        // With width 0 the size stays unset and the bar's applies; the support button gets 54 by
        // 60.
        if (b.width) options.size = std::pair{b.width, kBarButtonHeight};
        if (hasBitmapResource(b.bitmap)) options.bitmaps = {b.bitmap};
        if (b.action) {
            options.action = win::kit::voidBlock(b.action);
        } else {
            // OBTNB14 is the fallback when the block is evaluated without a button object. It is
            // filled further down this loop, well before a press can happen.
            options.action = rt::nativeBlock([this](rt::Frame& f) {   // evaluated with the button
                supportMenu(f.arg(1).isObject() ? f.arg(1) : pub::OBTNB14.get());
                return Value();
            });
        }
        Value button = win::addBarButton(options);
        setPublic(b.holder, button);
    }
    // No button belongs to these two names; they are set to nil so that they still exist with a
    // known value.
    pub::OBTNB8.set(Value());
    pub::OBTNB9.set(Value());
    // The buttons the operator's rights switch off.
    const std::pair<const char*, const char*> rights[] = {{"LDISABLBTNFICHTRN", "OBTNB2"},
                                                          {"LDISABLBTNACTUNOM", "OBTNB3"},
                                                          {"LDISABLBTNREVENOM", "OBTNB4"},
                                                          {"LDISABLBTNBACKUP", "OBTNB7"}};
    // This must come after the loop that stores the buttons, since var(holder) reads them back. A
    // true LDISABLBTNBACKUP, for example, disables OBTNB7. The flags are read once here, so a
    // later change to one does not reach the bar by itself.
    for (const auto& [flag, holder] : rights)
        if (logicalVar(flag)) win::window::disable(var(holder));
}

void MainFrameWindow::makeMessageBar(const Value& frame) {
    Value bar = win::makeMessageBar(
        {.window = frame, .message = rt::uiText<u8"Seleccione su opción">, .date = true, .keyboard = true});
    win::showResolution(bar, false);
    // The height is set before adjust, so that the bar is fitted to the frame at its final 23
    // pixels.
    win::window::setHeight(bar, kMessageBarHeight);
    win::window::adjust(bar);
    // Adds one item to the bar. An absent bitmap or an empty tip leaves its option unset, and no
    // colour means the library's default.
    auto item = [&bar](const std::string& text, int width, const Value& font, std::optional<int64_t> colour,
                       std::function<void()> click, const char* bitmap, const std::string& tip) {
        win::MessageItemOptions options{
            .bar = bar, .text = text, .width = width, .font = font, .textColour = colour, .action = win::kit::voidBlock(std::move(click))};
        if (hasBitmapResource(bitmap)) options.bitmap = bitmap;
        if (!tip.empty()) options.toolTip = tip;
        return win::addMessageItem(options);
    };
    // USER is read once, as the bar is built, so the item's text does not follow later changes to
    // it.
    item(terminalItemText(pub::USER.text()), 105, Value(), std::nullopt, [] { runEntry("LASTERMINLS"); }, "Contr_Ter2", "");
    // A negative height asks Windows for the height of the characters themselves, without the
    // internal leading.
    Value web = win::makeFont({.face = "Arial", .height = -13, .bold = true, .underline = true});
    item(kWebAddress, 190, web, kWebColour,
         [] {
             Value online = connectedToInternet();
             // The type is tested first because the answer is the number -1 when the system's
             // internet library cannot be loaded; that case shows the same message as being
             // offline.
             if (online.isLogical() && online.asLogical()) {
                 win::shell::execute(nullptr, "open", kWebAddress, "", "", SW_SHOWNORMAL);
             } else {
                 msgInfo(rt::uiText<u8"No está conectado a Internet.\r\n\r\nPor favor conéctese y vuelva a intentarlo.">,
                         kAttention);
             }
         },
         "Explorer", std::string(rt::uiText<u8"Visite nuestra página">) + "\r\n" + kWebAddress);
}

// The label starts empty and showToolbarTexts fills it. The light grey background is what remains
// when there is no toolbar brush.
Value MainFrameWindow::makeLabel(const Value& bar, double row, int height) {
    Value say = win::makeSay({.row = row,
                              .col = kLabelColumn,
                              .text = rt::nativeBlock([](rt::Frame&) { return Value::string(""); }),
                              .window = bar,
                              .font = win::makeFont({.face = "Ms Sans Serif", .height = -8}),
                              .centred = true,
                              .textColour = kBarTextColour,
                              .backColour = RGB(245, 245, 245),
                              .width = kLabelWidth,
                              .height = height});
    Value brush = pub::OBRUSHBAR.get();
    if (brush.isObject()) win::window::setBrush(say, brush);
    return say;
}

void MainFrameWindow::showToolbarTexts(const ToolbarTexts& texts) {
    Value bar = pub::OBARWIN.get();
    // Without a bar, or with one whose window is already destroyed, the call does nothing.
    // IsWindow is needed because the object in OBARWIN can outlast its window.
    if (!bar.isObject() || !IsWindow(win::windowOf(bar))) return;
    // The texts come centred in fixed widths; the centred labels show them trimmed.
    if (!pub::OSAYBAR1.get().isObject()) pub::OSAYBAR1.set(makeLabel(bar, 15.5, 15));
    // Each label is made on the first call and reused afterwards, so later calls only change its
    // text.
    if (!pub::OSAYBAR2.get().isObject()) pub::OSAYBAR2.set(makeLabel(bar, 28.5, 13));
    win::window::setText(pub::OSAYBAR1.get(), rt::lib::trimmed(texts.company));
    win::window::setText(pub::OSAYBAR2.get(), rt::lib::trimmed(texts.period));
}

// The logo, alpha-blended in the middle of the window painted (the frame, or the MDI client
// that covers it).
void paintLogo(const Value& window, const Value& dc) {
    Value logo = pub::OLOGOKSR.get();
    HBITMAP h = win::toHandle<HBITMAP>(logo);
    // Leaves quietly when no logo was loaded, which is an allowed state.
    if (!h || !window.isObject()) return;
    BITMAP bm{};
    GetObjectW(h, sizeof bm, &bm);
    RECT r{};
    GetClientRect(win::windowOf(window), &r);
    // The logo sits 60 pixels above and 13 to the right of the exact centre. In a client area of
    // 1200 by 800, a bitmap of 400 by 200 goes to row 400 - 100 - 60 = 240 and column 600 - 200 +
    // 13 = 413. In a low window the row can turn negative, and the top of the logo is then cut
    // off.
    int row = r.bottom / 2 - bm.bmHeight / 2 - 60, col = r.right / 2 - bm.bmWidth / 2 + 13;
    // The frame under the client that covers it paints nothing that shows: the blend, the
    // dearest stroke of the paint, is left out where none of it would show.
    const RECT logoArea{col, row, col + bm.bmWidth, row + bm.bmHeight};
    // RectVisible is true as soon as part of the rectangle lies inside the clipping region, so a
    // partial repaint touching the logo still draws it.
    if (!RectVisible(win::toHandle<HDC>(dc), &logoArea)) return;
    win::paintAlphaBitmap(win::toHandle<HDC>(dc), col, row, h);
}

// Builds the frame and its bars, prepares the painting, opening and closing blocks, and only then
// activates the window. Everything that must be in place when the frame first shows has to come
// before activate.
void MainFrameWindow::run(const std::string& title) {
    Value frame = makeFrame(title);
    makeToolbar(frame);
    startStepDone("toolbar");
    makeMessageBar(frame);
    startStepDone("message bar");
    // The picture file wins over the resource; with neither, OLOGOKSR is nil. It is set before
    // activation because painting starts there.
    pub::OLOGOKSR.set(fileExists("Kestrune.bmp")        ? win::handleValue(win::readBitmapFile(nullptr, "Kestrune.bmp"))
                          : hasBitmapResource("Kestrune") ? win::loadBitmap(win::resourceModule(), text("Kestrune"))
                                                          : Value());
    startStepDone("logo");
    // 7. The frame is centred as it is made.
    win::window::Activation activation{.show = "MAXIMIZED"};
    // The window comes as an argument because the frame and its MDI client share this block, and
    // the logo is centred in whichever is being painted.
    activation.painted = rt::nativeBlock([](rt::Frame& f) {   // (hDC, cPS, window)
        paintLogo(f.arg(3), f.arg(1));
        return Value();
    });
    // The client covers the frame: it shows the frame's background and logo.
    Value client = win::mdiClientObject(frame);
    if (client.isObject()) {
        win::window::setBrush(client, pub::OBRUSH.get());
        win::window::onPainted(client, activation.painted);
    }
    // Activate takes no initialisation block from its arguments: it is set on the frame.
    // The menu bar is white before the frame first shows: coloured afterwards, as the
    // initialisation would, the bar is measured and painted twice.
    win::colourMenu(win::toHwnd(win::window::handleOf(frame)), static_cast<COLORREF>(kWhite));
    startStepDone("menu bar coloured");
    // The week is read before the company selection opens. The menu index comes last: makeFrame
    // left it unbuilt, and it is due only once the company has been chosen.
    Value init = win::kit::voidBlock([] {
        startStepDone("shown");
        readWorkingWeek();
        startStepDone("working week read");
        runEntry("SELEEMPR");
        rebuildMenuIndex();
    });
    win::window::onInit(frame, init);
    // The answer to the closing question decides whether the frame may close; false keeps it open.
    activation.valid = rt::nativeBlock([](rt::Frame&) { return Value::logical(confirmClose()); });
    win::window::activate(frame, activation);
    // The bitmap can be freed only after activate has returned, since each repaint until then
    // draws from it. The test skips the case where no logo was loaded.
    Value logo = pub::OLOGOKSR.get();
    if (win::toHandle<HBITMAP>(logo)) win::deleteGdiObject(logo);
}

// Hands both classes over under their interfaces, MenuMaker and MainFrameScreen. The classes are
// local to this unit, so other code reaches them through those interfaces and not by name.
const ui::ScreenMaker kMainFrame([] {
    ui::installScreen<MenuMaker>(std::make_unique<MenuWindowMaker>());
    ui::installScreen<MainFrameScreen>(std::make_unique<MainFrameWindow>());
});

}  // namespace mainframewindow_local
}  // namespace

}  // namespace app
