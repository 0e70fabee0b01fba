// The typed C++ face of the window library's dialogs: a kit::Dialog is a TDialog object and
// each kit::Control a control object of it, the very objects a script sees, so C++ screens
// and scripts build on one thing. A dialog comes from a template of the resource library or
// is built in memory; its controls are redefined by id or added; their blocks (action,
// valid, when, ...) and the dialog's own (init, valid, paint) are C++ callables; it runs
// modal or modeless.
//
//     kit::Dialog d = kit::Dialog::fromResource("PRUEBA");
//     kit::Control name = d.item(101).valid([&] { return !name.text().empty(); });
//     d.item(400).onAction([&] { d.end(1); });
//     if (d.runModal() == 1) use(name.text());
//
// Texts are in code page 1252. Geometry given to the kit is in pixels.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "source/kit/housebuttons.h"

namespace win {
struct TemplateItem;
}

namespace win::kit {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Dialog;
struct BlockLog;
struct DataRef;

// A control object of a kit dialog (or any control object the caller hands in).
class Control {
public:
    Control() = default;
    explicit Control(rt::Value object);

    const rt::Value& object() const { return obj_; }
    // False for the empty control (none with that id, or one that could not be made).
    explicit operator bool() const { return obj_.isObject(); }
    int id() const;
    // The control's window, null until its dialog runs.
    HWND handle() const;
    std::string text() const;
    void setText(const std::string& text) const;
    void enable(bool on) const;
    void focus() const;
    LRESULT send(UINT msg, WPARAM w = 0, LPARAM l = 0) const;
    // An edit's limit of characters typed, and its whole text selected.
    void limitText(int chars) const;
    void selectAll() const;
    // A check box's or a radio button's mark.
    bool checked() const;
    void setChecked(bool on) const;

    // The control's blocks, given as C++ callables.
    const Control& onAction(std::function<void()> fn) const;       // bAction: clicked (a combo box: an item chosen)
    const Control& valid(std::function<bool()> fn) const;          // bValid: may the focus leave it
    const Control& when(std::function<bool()> fn) const;           // bWhen: enabled while true
    const Control& onDoubleClick(std::function<void()> fn) const;  // bLDblClick
    // lCancel: the dialog runs this control's click without asking the focused control to
    // validate first (button classes also skip the validation when the focus moves to them).
    const Control& cancel(bool on = true) const;
    // Text and background colours (BGR) instead of the system's.
    const Control& colors(COLORREF text, COLORREF pane) const;

private:
    friend class Dialog;
    Control(rt::Value object, std::weak_ptr<BlockLog> log) : obj_(std::move(object)), log_(std::move(log)) {}
    void setBlock(const DataRef& data, rt::Value block) const;

    rt::Value obj_;
    std::weak_ptr<BlockLog> log_;   // the dialog's record of the blocks given through the kit
};

class Dialog {
public:
    // The standard style of a dialog: modal frame, pop-up, caption and system menu.
    static constexpr DWORD kStandardStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

    // A template of the current resource library, by name or by number.
    static Dialog fromResource(const std::string& name);
    static Dialog fromResource(int id);
    // Built in memory: the title, the client area in pixels (centred on the screen's work
    // area when the dialog starts) and the window style.
    static Dialog inMemory(const std::string& title, int clientWidth, int clientHeight, DWORD style = kStandardStyle);
    // A dialog object made elsewhere (a script's TDialog).
    static Dialog over(rt::Value dialog);

    Dialog(Dialog&&) noexcept;
    Dialog& operator=(Dialog&&) noexcept;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // A modeless dialog still open is destroyed; the blocks the kit gave are taken back.
    ~Dialog();

    // Redefines the template item `id` as a TDlgItem; an owner-drawn button of the template
    // (window class "TSButton") as that button with the house look (houseLook).
    Control item(int id);
    // Redefines the template's owner-drawn button `id` (before the dialog runs) with that look.
    // The template's owner-drawn buttons that no screen redefined get the house look when the
    // dialog starts.
    Control button(int id, const ButtonLook& look);
    // A control of `windowClass`: built into the in-memory template when the dialog has no
    // window yet, created at once inside it otherwise. Placed at `at` (client pixels).
    Control add(const std::string& windowClass, const std::string& text, DWORD style, PixelRect at, int id);
    // A control object that its own class redefined on this dialog (its ReDefine with
    // object() as the parent), with the kit's face: its blocks leave with the dialog too.
    Control adopt(rt::Value control);
    // The control object with that id, empty when none.
    Control control(int id) const;

    // Run when the window and its controls exist, before it shows. Answers whether the system
    // gives the focus to the first control (false: the callable placed it).
    Dialog& onInit(std::function<bool()> fn);
    // bValid: may the dialog end (modal) or close (modeless) now.
    Dialog& valid(std::function<bool()> fn);
    // Run on every painting of the dialog's face, after the dialog's own painting, with the
    // painting's device context (the dialog's bPainted while it runs).
    Dialog& onPaint(std::function<void(HDC)> fn);
    // The dialog's font (a shared TFont, its oFont) for the dialog and every control: face
    // and height in pixels.
    Dialog& font(const std::string& face, int pixelHeight);

    // Runs modally; the end code: 1 accepted, 2 cancelled (Escape, the close box) or the code
    // given to end(); 65535 when the dialog could not be made (the error was raised first).
    int runModal();
    // Opens modeless on the message loop, activated; the dialog takes its dialog keys.
    void openModeless();
    // Opens modeless without taking activation or focus (waits and meters).
    void openQuiet();
    // End(code): a modal dialog ends when its valid block allows; a modeless one is closed
    // through its queue. False when the valid block refused.
    bool end(int code = 2);
    // Destroys a modeless dialog now, whatever its valid block says (its owner closes it).
    void close();

    HWND handle() const;
    HWND itemHandle(int id) const;
    // The window's title, and the text of the template item `id` (a label no screen redefines).
    void setTitle(const std::string& text) const;
    void setItemText(int id, const std::string& text) const;
    // Whether the template item `id` takes input (with no control object of its own).
    void enableItem(int id, bool on) const;
    // Whether the template's check box or radio button `id` is marked.
    bool isChecked(int id) const;
    // The push button that Enter presses.
    void setDefaultButton(int id);
    const rt::Value& object() const { return obj_; }

    // Gives the window that client size, centred on the screen's work area.
    void setClientSize(int w, int h);
    // Places the window at x, y (screen pixels) with that client size; not activated.
    void placeClient(int x, int y, int w, int h);
    // The outer size of a window of this dialog's style around a client area of w x h.
    SIZE outerSize(int w, int h) const;
    // The handle of the dialog's font, null when it has none.
    HFONT fontHandle() const;

private:
    struct State;
    explicit Dialog(rt::Value dialog);
    void prepareRun();
    rt::Value initBlock();
    // The template's items (none for a dialog built in memory) and its item `id` (nullptr when none).
    const std::vector<win::TemplateItem>& templateItems();
    const win::TemplateItem* templateItem(int id);
    void redefineOwnerDrawnRest();
    rt::Value paintBlock() const;

    rt::Value obj_;
    std::unique_ptr<State> state_;
};

// The radio buttons of a dialog with the consecutive ids first..last, one marked at a time;
// a button is named by its place in the run, from 1.
class RadioGroup {
public:
    RadioGroup(const Dialog& dialog, int first, int last) : dialog_(dialog), first_(first), last_(last) {}
    // Marks the button at `place` and clears the others.
    void check(int place) const;
    // The place of the marked button; 0 when none is.
    int checked() const;

private:
    const Dialog& dialog_;
    int first_, last_;
};

// A block that runs a C++ action and answers nil: a button's or a menu item's action.
rt::Value voidBlock(std::function<void()> fn);

}  // namespace win::kit
