// The dialog kit over TDialog and its control objects.
#include "source/kit/dialog.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/dataslots.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/dialogrun.h"
#include "source/core/messageloop.h"
#include "source/core/tdialogdata.h"
#include "source/core/tdlgitemdata.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/winapi/dlgresource.h"
#include "source/winapi/wintext.h"
#include "source/graphics/tfont.h"
#include "source/core/tdialog.h"
#include "source/core/tdlgitem.h"
#include "source/core/twindow.h"

namespace win::kit {

using rt::Frame;
using rt::Value;

// A datum of a class list, kept as its slot and name so blocks of several lists share a log.
struct DataRef {
    int slot;
    std::string_view name;

    template <rt::DataEnum E>
    DataRef(E e) : slot(rt::slotOf(e)), name(rt::nameOf(e)) {}
    // The object's cell for it; nullptr for a value that is no object.
    Value* cell(const Value& object) const { return rt::dataCell(object, slot, name, true); }
};

// Every block the kit stored in an object's data: taken back when the dialog goes, so a
// callable that holds the dialog's controls does not keep them alive through their own data.
struct BlockLog {
    struct Entry {
        Value object;
        DataRef data;
        Value block;
    };
    std::vector<Entry> entries;
    // Controls marked Cancel before the dialog runs: binding a control to its item clears the
    // mark, so the kit sets it again when the dialog starts.
    std::vector<Value> cancels;

    void add(const Value& object, const DataRef& data, const Value& block) { entries.push_back({object, data, block}); }
    void release() {
        for (const Entry& e : entries)
            if (Value* cell = e.data.cell(e.object); cell && cell->identical(e.block)) *cell = Value();
        entries.clear();
        cancels.clear();
    }
};

struct Dialog::State {
    std::shared_ptr<BlockLog> blocks = std::make_shared<BlockLog>();
    std::function<bool()> init;
    std::function<bool()> valid;
    std::function<void(HDC)> paint;
    Value font;           // the TFont the kit gave the dialog: the dialog ends it when destroyed
    bool made = false;    // the kit made the dialog object (not over() a script's)
    bool inMemory = false;
    int clientWidth = 0, clientHeight = 0;
    std::vector<std::pair<Value, PixelRect>> declared;   // built into the template, placed at init
    std::optional<std::vector<TemplateItem>> templateItems;   // read on first need
    std::vector<Value> ownerDrawn;   // the owner-drawn buttons made: their pictures are counted
};

namespace {

const rt::Selector kFreeBitmaps("FreeBitmaps");

using rt::lib::num;

Value newItem() { return tdlgitem::bare(); }

// The outer size of a window of that style around a client area.
SIZE outerOf(HWND h, int w, int height) {
    RECT r{0, 0, w, height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE)));
    return {r.right - r.left, r.bottom - r.top};
}

void centreOnWorkArea(HWND h, int w, int height) {
    SIZE outer = outerOf(h, w, height);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(h, nullptr, work.left + (work.right - work.left - outer.cx) / 2,
                 work.top + (work.bottom - work.top - outer.cy) / 2, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

Value boolBlock(std::function<bool()> fn) {
    return rt::nativeBlock([fn = std::move(fn)](Frame&) { return Value::logical(fn()); });
}

// TDialog():New(,,,, cTitle, cResName, hResources, lVbx, nStyle, ..., lPixels, ..., nWidth, nHeight)
Value newDialog(const Value& title, const Value& resource, const Value& style, int width, int height) {
    std::vector<Value> args(20);
    args[4] = title;
    args[5] = resource;
    args[8] = style;
    args[13] = Value::logical(true);
    args[17] = num(width);
    args[18] = num(height);
    return dialog::make(std::span<const Value>(args));
}

}  // namespace

Value voidBlock(std::function<void()> fn) {
    return rt::nativeBlock([fn = std::move(fn)](Frame&) {
        fn();
        return Value();
    });
}

// --- Control ----------------------------------------------------------------------------------

Control::Control(Value object) : obj_(std::move(object)) {}

int Control::id() const { return static_cast<int>(getData(obj_, WindowData::nId).asInt64()); }
HWND Control::handle() const { return windowOf(obj_); }
std::string Control::text() const { return windowText(handle()); }
void Control::setText(const std::string& text) const { SetWindowTextW(handle(), wideFromAnsi(text).c_str()); }
void Control::enable(bool on) const { EnableWindow(handle(), on); }
void Control::focus() const { SetFocus(handle()); }
LRESULT Control::send(UINT msg, WPARAM w, LPARAM l) const { return SendMessageW(handle(), msg, w, l); }
void Control::limitText(int chars) const { send(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
void Control::selectAll() const { send(EM_SETSEL, 0, -1); }
bool Control::checked() const { return send(BM_GETCHECK) == BST_CHECKED; }
void Control::setChecked(bool on) const { send(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED); }

void Control::setBlock(const DataRef& data, Value block) const {
    Value* cell = data.cell(obj_);
    if (!cell) return;
    *cell = block;
    if (std::shared_ptr<BlockLog> log = log_.lock()) log->add(obj_, data, block);
}

const Control& Control::onAction(std::function<void()> fn) const {
    setBlock(DlgItemData::bAction, voidBlock(std::move(fn)));
    return *this;
}

const Control& Control::valid(std::function<bool()> fn) const {
    setBlock(WindowData::bValid, boolBlock(std::move(fn)));
    return *this;
}

const Control& Control::when(std::function<bool()> fn) const {
    setBlock(WindowData::bWhen, boolBlock(std::move(fn)));
    return *this;
}

const Control& Control::onDoubleClick(std::function<void()> fn) const {
    setBlock(WindowData::bLDblClick, voidBlock(std::move(fn)));
    return *this;
}

const Control& Control::cancel(bool on) const {
    setData(obj_, WindowData::lCancel, Value::logical(on));
    if (std::shared_ptr<BlockLog> log = log_.lock()) {
        std::erase_if(log->cancels, [&](const Value& c) { return c.identical(obj_); });
        if (on) log->cancels.push_back(obj_);
    }
    return *this;
}

const Control& Control::colors(COLORREF text, COLORREF pane) const {
    setData(obj_, WindowData::nClrText, num(text));
    setData(obj_, WindowData::nClrPane, num(pane));
    return *this;
}

// --- Dialog -----------------------------------------------------------------------------------

Dialog::Dialog(Value dialog) : obj_(std::move(dialog)), state_(std::make_unique<State>()) {}
Dialog::Dialog(Dialog&&) noexcept = default;
Dialog& Dialog::operator=(Dialog&&) noexcept = default;

Dialog::~Dialog() {
    if (!state_) return;
    HWND h = handle();
    if (h && IsWindow(h) && !getData(obj_, DialogData::lModal).asLogical()) DestroyWindow(h);
    // A dialog destroyed has ended its brush and font; one that never had a window has not.
    for (WindowData companion : {WindowData::oBrush, WindowData::oFont}) {
        Value held = getData(obj_, companion);
        if (!held.isObject() || !(state_->made || held.identical(state_->font))) continue;
        sel::End(held);
        setData(obj_, companion, Value());
    }
    // A button that never had a window was never destroyed: its pictures go back here.
    for (const Value& b : state_->ownerDrawn)
        if (!windowOf(b)) kFreeBitmaps.sendIf(b);
    state_->blocks->release();
}

Dialog Dialog::fromResource(const std::string& name) {
    Dialog d(newDialog(Value(), Value::string(name), Value(), 0, 0));
    d.state_->made = true;
    return d;
}

Dialog Dialog::fromResource(int id) {
    Dialog d(newDialog(Value(), num(id), Value(), 0, 0));
    d.state_->made = true;
    return d;
}

Dialog Dialog::inMemory(const std::string& title, int clientWidth, int clientHeight, DWORD style) {
    Dialog d(newDialog(Value::string(title), Value(), num(style), clientWidth, clientHeight));
    d.state_->made = true;
    d.state_->inMemory = true;
    d.state_->clientWidth = clientWidth;
    d.state_->clientHeight = clientHeight;
    return d;
}

Dialog Dialog::over(Value dialog) { return Dialog(std::move(dialog)); }

Control Dialog::item(int id) {
    if (const TemplateItem* t = templateItem(id); t && isOwnerDrawnClass(t->className)) {
        // Asked again once the dialog started: the button it was given then.
        if (Control made = control(id)) return made;
        return button(id, houseLook(id));
    }
    Value c = newItem();
    sel::Redefine(c, {num(id), obj_});
    // Redefined while the dialog runs: bound to its item at once.
    if (HWND h = handle()) sel::Initiate(c, {handleValue(h)});
    return Control(c, state_->blocks);
}

Control Dialog::button(int id, const ButtonLook& look) {
    const TemplateItem* t = templateItem(id);
    std::string caption = t ? ansiFromWide(t->caption) : std::string();
    if (caption.empty()) caption = houseCaption(id);
    Value c = redefineOwnerDrawn(obj_, id, caption, look);
    state_->ownerDrawn.push_back(c);
    // Redefined while the dialog runs: bound to its item at once.
    if (HWND h = handle()) sel::Initiate(c, {handleValue(h)});
    return Control(c, state_->blocks);
}

// The template of a dialog from the resource library (its name or number and its module),
// read once; none for a dialog built in memory.
const std::vector<TemplateItem>& Dialog::templateItems() {
    if (!state_->templateItems) {
        Value name = getData(obj_, DialogData::cResName);
        HMODULE module = toHandle<HMODULE>(getData(obj_, DialogData::hResources));
        std::wstring text = name.isString() ? wideFromAnsi(name.str()) : std::wstring();
        LPCWSTR ref = name.isNumber() ? MAKEINTRESOURCEW(static_cast<WORD>(name.asInt64())) : text.c_str();
        bool named = !text.empty() || (name.isNumber() && name.asInt64());
        state_->templateItems = named ? dialogTemplateItems(module, ref) : std::vector<TemplateItem>{};
    }
    return *state_->templateItems;
}

const TemplateItem* Dialog::templateItem(int id) {
    for (const TemplateItem& t : templateItems())
        if (t.id == id) return &t;
    return nullptr;
}

// Every owner-drawn button of the template needs its object: a window of that class without one
// would neither paint nor click.
void Dialog::redefineOwnerDrawnRest() {
    for (const TemplateItem& t : templateItems())
        if (isOwnerDrawnClass(t.className) && !control(t.id)) button(t.id, houseLook(t.id));
}

Control Dialog::add(const std::string& windowClass, const std::string& text, DWORD style, PixelRect at, int id) {
    Value c = newItem();
    setData(c, DlgItemData::cWinClass, Value::string(windowClass));
    setData(c, WindowData::cCaption, Value::string(text));
    setData(c, WindowData::nStyle, num(WS_CHILD | WS_VISIBLE | style));
    HWND dlg = handle();
    if (!dlg) {
        // Declared: the dialog builds its record into the template (a control without an id
        // gets one) and the kit places it when the dialog starts.
        sel::Redefine(c, {id ? num(id) : Value(), obj_});
        setRectData(c, at.y, at.x, at.y + at.h, at.x + at.w);
        state_->declared.emplace_back(c, at);
        return Control(c, state_->blocks);
    }
    HWND h = CreateWindowExW(0, wideFromAnsi(windowClass).c_str(), wideFromAnsi(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                             at.x, at.y, at.w, at.h, dlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    if (!h) {
        windowCreateError(c);   // library error 6, with the class and caption
        return Control(Value(), state_->blocks);
    }
    if (HFONT font = fontHandle()) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Made inside a live dialog, as a control class's New does: linked at once and listed
    // with the dialog's controls.
    setData(c, WindowData::nId, num(id));
    setData(c, WindowData::oWnd, obj_);
    setData(c, WindowData::hWnd, handleValue(h));
    setRectData(c, at.y, at.x, at.y + at.h, at.x + at.w);
    sel::Link(c);
    if (!getData(obj_, WindowData::aControls).isArray()) setData(obj_, WindowData::aControls, Value::array());
    getData(obj_, WindowData::aControls).arr()->items.push_back(c);
    return Control(c, state_->blocks);
}

Control Dialog::adopt(Value control) { return Control(std::move(control), state_->blocks); }

Control Dialog::control(int id) const {
    if (rt::ArrayData* a = getData(obj_, WindowData::aControls).arr())
        for (const Value& c : a->items)
            if (getData(c, WindowData::nId).asInt64() == id) return Control(c, state_->blocks);
    return Control();
}

Dialog& Dialog::onInit(std::function<bool()> fn) {
    state_->init = std::move(fn);
    return *this;
}

Dialog& Dialog::valid(std::function<bool()> fn) {
    state_->valid = std::move(fn);
    return *this;
}

Dialog& Dialog::onPaint(std::function<void(HDC)> fn) {
    state_->paint = std::move(fn);
    return *this;
}

// TFont():New(cFaceName, nWidth, nHeight, lFromUser, lBold, nEscapement, nOrientation, nWeight,
//             lItalic, lUnderline, lStrikeOut, nCharSet)
Dialog& Dialog::font(const std::string& face, int pixelHeight) {
    std::vector<Value> args(12);
    args[0] = Value::string(face);
    args[1] = num(0);
    args[2] = num(-pixelHeight);
    args[7] = num(FW_NORMAL);
    args[11] = num(DEFAULT_CHARSET);
    Value font = font::make(std::span<const Value>(args));
    sendIf(getData(obj_, WindowData::oFont), sel::End);
    setData(obj_, WindowData::oFont, font);
    state_->font = font;
    return *this;
}

HFONT Dialog::fontHandle() const { return toHandle<HFONT>(sendIf(getData(obj_, WindowData::oFont), sel::hFont)); }

// bInit: the dialog's font and the kit's placements first, then the caller's initialisation.
Value Dialog::initBlock() {
    State* st = state_.get();
    return rt::nativeBlock([st](Frame& f) {
        HWND h = windowOf(f.arg(1));
        // Binding its item gave each redefined control the default font: the dialog's again.
        if (HFONT font = toHandle<HFONT>(sendIf(getData(f.arg(1), WindowData::oFont), sel::hFont)))
            for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        for (const auto& [control, at] : st->declared) MoveWindow(windowOf(control), at.x, at.y, at.w, at.h, FALSE);
        for (const Value& c : st->blocks->cancels) setData(c, WindowData::lCancel, Value::logical(true));
        if (st->inMemory && st->clientWidth > 0) centreOnWorkArea(h, st->clientWidth, st->clientHeight);
        return Value::logical(st->init ? st->init() : true);
    });
}

void Dialog::prepareRun() {
    redefineOwnerDrawnRest();
    if (state_->valid) {
        Value v = boolBlock(state_->valid);
        setData(obj_, WindowData::bValid, v);
        state_->blocks->add(obj_, WindowData::bValid, v);
    }
    Value init = initBlock();
    setData(obj_, WindowData::bInit, init);
    state_->blocks->add(obj_, WindowData::bInit, init);
    // bPainted(hDC, cPS, oDlg), run by the dialog's Paint after its own painting.
    if (state_->paint) {
        Value painted = rt::nativeBlock([paint = state_->paint](Frame& f) {
            paint(toHandle<HDC>(f.arg(1)));
            return Value();
        }, "bPainted");
        setData(obj_, WindowData::bPainted, painted);
        state_->blocks->add(obj_, WindowData::bPainted, painted);
    }
}

// Activation sets bPainted from its argument: the kit's paint block, else none.
Value Dialog::paintBlock() const { return state_->paint ? getData(obj_, WindowData::bPainted) : Value(); }

int Dialog::runModal() {
    prepareRun();
    // Activate(bLClicked, bMoved, bPainted, lCentered, bValid, lModal, bInit)
    sel::Activate(obj_, {Value(), Value(), paintBlock(), Value::logical(false),
                         getData(obj_, WindowData::bValid), Value::logical(true), getData(obj_, WindowData::bInit)});
    return static_cast<int>(getData(obj_, WindowData::nResult).asInt64());
}

void Dialog::openModeless() {
    prepareRun();
    sel::Activate(obj_, {Value(), Value(), paintBlock(), Value::logical(false),
                         getData(obj_, WindowData::bValid), Value::logical(false), getData(obj_, WindowData::bInit)});
}

// Activate's modeless steps, shown without activation: the window never takes the focus
// from the one the operator works in.
void Dialog::openQuiet() {
    prepareRun();
    setData(obj_, DialogData::lModal, Value::logical(false));
    setData(obj_, WindowData::nLastKey, num(0));
    setData(obj_, WindowData::nResult, Value());
    setData(obj_, WindowData::lValidating, Value::logical(false));
    setData(obj_, WindowData::lVisible, Value::logical(true));
    HWND owner = GetActiveWindow();
    std::string templ = sel::cToChar(obj_, {handleValue(owner)}).str();
    HWND h = createDialogIndirect(templ, owner, obj_);
    setData(obj_, WindowData::hWnd, handleValue(h));
    if (!h) {
        setData(obj_, WindowData::lVisible, Value::logical(false));
        dialogCreateError(obj_);
        return;
    }
    rt::ArrayData* controls = getData(obj_, WindowData::aControls).arr();
    if (controls && controls->size() > 0) registerDialog(h);
    ShowWindow(h, SW_SHOWNA);
}

bool Dialog::end(int code) { return sel::End(obj_, {num(code)}).asLogical(); }

void Dialog::close() {
    HWND h = handle();
    if (!h || !IsWindow(h) || getData(obj_, DialogData::lModal).asLogical()) return;
    setData(obj_, WindowData::lVisible, Value::logical(false));
    DestroyWindow(h);
}

HWND Dialog::handle() const { return windowOf(obj_); }
HWND Dialog::itemHandle(int id) const { return GetDlgItem(handle(), id); }
void Dialog::setTitle(const std::string& text) const { SetWindowTextW(handle(), wideFromAnsi(text).c_str()); }
void Dialog::setItemText(int id, const std::string& text) const { SetWindowTextW(itemHandle(id), wideFromAnsi(text).c_str()); }
void Dialog::enableItem(int id, bool on) const { EnableWindow(itemHandle(id), on); }
bool Dialog::isChecked(int id) const { return IsDlgButtonChecked(handle(), id) == BST_CHECKED; }

void RadioGroup::check(int place) const { CheckRadioButton(dialog_.handle(), first_, last_, first_ + place - 1); }
int RadioGroup::checked() const {
    for (int id = first_; id <= last_; ++id)
        if (dialog_.isChecked(id)) return id - first_ + 1;
    return 0;
}
void Dialog::setDefaultButton(int id) { SendMessageW(handle(), DM_SETDEFID, static_cast<WPARAM>(id), 0); }

void Dialog::setClientSize(int w, int h) {
    state_->clientWidth = w;
    state_->clientHeight = h;
    centreOnWorkArea(handle(), w, h);
}

SIZE Dialog::outerSize(int w, int h) const { return outerOf(handle(), w, h); }

void Dialog::placeClient(int x, int y, int w, int h) {
    SIZE outer = outerOf(handle(), w, h);
    SetWindowPos(handle(), HWND_TOP, x, y, outer.cx, outer.cy, SWP_NOACTIVATE);
}

}  // namespace win::kit
