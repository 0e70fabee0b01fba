// TMultiPreview: opening (refused without Prev32.dll or with too many open), the window with
// its bar and page controls, paging, keys, the mouse wheel and the end (see tmultipreview.h).
#include "source/printing/tmultipreview.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "source/base/prelude.h"
#include "source/base/resources.h"
#include "source/base/basestate.h"
#include "source/core/messagewait.h"
#include "source/core/windowfuncs.h"
#include "source/base/twindowdata.h"
#include "source/handles.h"
#include "source/printing/previewstate.h"
#include "source/printing/tmetafiledata.h"
#include "source/printing/tmultipreviewdata.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/gdi.h"
#include "source/winapi/printing.h"
#include "source/graphics/tfont.h"
#include "source/base/classmake.h"
#include "source/core/tmdichild.h"
#include "source/core/twindow.h"
#include "source/controls/tscrollbar.h"
#include "source/bars/tbar.h"
#include "source/controls/tbtnbmp.h"
#include "source/controls/tsay.h"
#include "source/controls/tcombobox.h"
#include "source/printing/tmetafile.h"
#include "source/controls/tcursor.h"

namespace win {

namespace mpreview {

// The current module is saved before the body replaces it, so nested switches unwind in reverse
// order. When the library fails to load nothing is replaced, and mNew refuses the preview on that
// result.
ResourceSwitch::ResourceSwitch() : library_(loadResourceLibrary(kLibrary)), previous_(baseState().resourceModule) {
    if (library_) baseState().resourceModule = library_;
}

// Restores on scope exit, early returns included, and touches nothing when the constructor
// replaced nothing.
ResourceSwitch::~ResourceSwitch() {
    if (library_) baseState().resourceModule = previous_;
}

// Reads a string straight from the library, so it doesn't depend on an active ResourceSwitch. A
// missing library or id gives an empty string; the buffer cuts texts longer than 511 characters.
std::string text(int id) {
    HMODULE lib = loadResourceLibrary(kLibrary);
    char buf[512] = {};
    int n = lib ? LoadStringA(lib, static_cast<UINT>(id), buf, sizeof buf) : 0;
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// Drops the menu mnemonic marks so that menu captions can serve on the bar: "&Next" becomes
// "Next". A doubled "&&" disappears as well.
std::string withoutAmpersand(std::string s) {
    std::erase(s, '&');
    return s;
}

// A MSGBEEP function defined in the runtime takes precedence over the system sound.
void beep() {
    rt::Symbol* own = rt::runtime().symbols.find("MSGBEEP");
    if (own && own->defined()) rt::runtime().call("MSGBEEP");
    else MessageBeep(MB_OK);
}

// A list that isn't an array counts as zero pages, which makes the paging methods refuse to move.
int64_t pageCount(const Value& s) {
    const rt::ArrayData* a = getData(s, MultiPreviewData::aFiles).arr();
    return a ? static_cast<int64_t>(a->size()) : 0;
}

// Pages count from 1 while the array counts from 0. With three files, page 3 reads items[2], and
// pages 0 and 4 give an empty name. showPage relies on this when it asks for the page after the
// last one.
std::string pageFile(const Value& s, int64_t page) {
    const rt::ArrayData* a = getData(s, MultiPreviewData::aFiles).arr();
    if (!a || page < 1 || page > static_cast<int64_t>(a->size())) return {};
    const Value& v = a->items[static_cast<size_t>(page - 1)];
    return v.isString() ? v.str() : std::string();
}

// Compares the physical sizes in millimetres, not the pixels, so unequal horizontal and vertical
// resolutions don't mislead it. A square page counts as landscape; a device without a context
// counts as portrait.
bool landscapeDevice(const Value& s) {
    HDC dc = printer::contextOf(getData(s, MultiPreviewData::oDevice));
    return dc && printing::deviceCaps(dc, HORZSIZE) >= printing::deviceCaps(dc, VERTSIZE);
}

// 96 dots per inch is the normal 100% text scale, so a screen at 120 (125%) gives true.
// mBuildBtnBar picks the taller bar from this.
bool largeFonts() {
    gdi::WindowContext screen(nullptr);
    return GetDeviceCaps(screen, LOGPIXELSY) > 96;
}

// The bars are stored in the window's data, not the preview's; makeScrollBars puts them there, so
// it has to run before this is useful.
Value scrollBar(const Value& s, bool vertical) {
    return getData(getData(s, MultiPreviewData::oWnd), vertical ? WindowData::oVScroll : WindowData::oHScroll);
}

}  // namespace mpreview

namespace {
namespace tmultipreview_local {

using namespace mpreview;
using D = MultiPreviewData;

const rt::Selector kWinNew("WinNew"), kNewBar("NewBar");

int64_t dataInt(const Value& s, D d) { return getData(s, d).asInt64(); }
// The index is zero-based, in the order mBuildBtnBar creates the buttons. Before the bar is built,
// or past its end, the result is nil.
Value button(const Value& s, size_t i) {
    const rt::ArrayData* a = getData(s, D::aButtons).arr();
    return a && i < a->size() ? a->items[i] : Value();
}

// The page label's text for the page shown now.
Value pageLabel(const Value& s) {
    // The numbers are read at call time: page 2 of 5 gives the prefix followed by "2 / 5".
    return Value::string(text(19) + std::to_string(dataInt(s, D::nPage)) + " / " + std::to_string(pageCount(s)));
}

// The page label, the page controls' files and the paging buttons for the page shown now.
void showPage(const Value& s) {
    const int64_t page = dataInt(s, D::nPage), count = pageCount(s);
    sendIf(getData(s, D::oPage), kSetText, {pageLabel(s)});
    sendIf(getData(s, D::oMeta1), kSetFile, {Value::string(pageFile(s, page))});
    // The second control shows the following page. On the last page that number is out of range,
    // so pageFile returns an empty name and the control doesn't keep the earlier page.
    if (getData(s, D::lTwoPages).asLogical())
        sendIf(getData(s, D::oMeta2), kSetFile, {Value::string(pageFile(s, page + 1))});
    const bool several = count > 1;
    // The entries match buttons 0 to 3: first, previous, next, last. On page 1 of 3 they are off,
    // off, on, on; with a single page all four are off.
    const bool on[] = {several && page > 1, several && page > 1, several && page < count, several && page < count};
    for (size_t i = 0; i < 4; ++i) sendIf(button(s, i), on[i] ? sel::Enable : sel::Disable);
    // Button 5 is the two-page button, pointless when there is no second page.
    sendIf(button(s, 5), several ? sel::Enable : sel::Disable);
    showMenuStates(s);
}

// Moves to `page` (1..count), or beeps when `refused`.
void goToPage(const Value& s, bool refused, int64_t page) {
    // A refused move leaves nPage untouched. The range isn't checked here: callers work out
    // `refused` so that an accepted page lies within the list.
    if (refused) {
        beep();
        return;
    }
    // Must be stored before showPage, which takes the page from nPage rather than from an
    // argument.
    setData(s, D::nPage, num(page));
    ResourceSwitch res;
    showPage(s);
}

Value mNextPage(Frame& f) {
    const Value& s = f.self();
    // The next number is computed even on the last page, but goToPage discards it when refused.
    // With no files, 1 >= 0 also refuses.
    goToPage(s, dataInt(s, D::nPage) >= pageCount(s), dataInt(s, D::nPage) + 1);
    return Value();
}
Value mPrevPage(Frame& f) {
    const Value& s = f.self();
    goToPage(s, dataInt(s, D::nPage) <= 1, dataInt(s, D::nPage) - 1);
    return Value();
}
Value mTopPage(Frame& f) {
    const Value& s = f.self();
    // Already being on the first page counts as a refusal, so the user hears a beep instead of a
    // pointless reload.
    goToPage(s, dataInt(s, D::nPage) <= 1, 1);
    return Value();
}
Value mBottomPage(Frame& f) {
    const Value& s = f.self();
    // The same test protects an empty list: the target would be page 0, but 1 >= 0 refuses the
    // move first.
    goToPage(s, dataInt(s, D::nPage) >= pageCount(s), pageCount(s));
    return Value();
}

const rt::Selector kNextPage("NextPage"), kPrevPage("PrevPage"), kTopPage("TopPage"), kBottomPage("BottomPage"),
    kZoom("Zoom"), kTwoPages("TwoPages"), kPrintPage("PrintPage"), kKeyDownSel("KeyDown"),
    kCheckMouseWheel("CheckMouseWheel"), kSetOrg1("SetOrg1"), kSetOrg2("SetOrg2"), kPaintMeta("PaintMeta");

// A block sending `msg` to the preview (held weakly through the window's life: the preview
// outlives its window).
Value sendBlock(const Value& s, const rt::Selector& msg) {
    // The selector is captured by reference, so it must outlive the block: pass one with static or
    // namespace lifetime, never a temporary. Arguments are numbered from 1 and are forwarded in
    // their order.
    return rt::nativeBlock([s, &msg](Frame& f) {
        std::vector<Value> args;
        for (int i = 1; i <= f.count(); ++i) args.push_back(f.arg(i));
        return msg(s, std::span<const Value>(args));
    });
}

// The end of the window, whatever ended it: the pages are released, the printer ends (its page
// files erased, its context deleted), the preview is counted out and the owner shows again.
// The page controls go with their parent; only what they hold is released here.
void finishClosed(const Value& s) {
    // Makes the release run once. The flag is raised before anything is sent, so a nested call
    // caused by the steps below returns here.
    if (getData(s, D::lClosed).asLogical()) return;
    setData(s, D::lClosed, flag(true));
    for (D m : {D::oMeta1, D::oMeta2}) {
        const Value meta = getData(s, m);
        if (!meta.isObject()) continue;
        kSetFile(meta, {Value::string("")});
        // The pen is ended and then its reference cleared, so that later clean-up of the control
        // can't end it again.
        sendIf(getData(meta, MetaFileData::oPen), sel::End);
        setData(meta, MetaFileData::oPen, Value());
    }
    // Comes after the page controls were told to change their file, because ending the printer
    // erases the page files.
    sendIf(getData(s, D::oDevice), sel::End);
    // A preview that was built but never activated was not added to openNow, so subtracting for it
    // would let too many open later.
    if (getData(s, D::lCounted).asLogical()) {
        --previewSettings().openNow;
        setData(s, D::lCounted, flag(false));
    }
    // A font borrowed from the owner belongs to the owner; lNewFont marks the one mNew created
    // itself.
    if (getData(s, D::lNewFont).asLogical()) sendIf(getData(s, D::oFont), sel::End);
    setData(s, D::oCursor, Value());   // the page controls ended it with their windows
    setData(s, D::lExit, flag(true));
    // The window's controls and blocks hold the preview: the links back are cut so both go.
    for (D held : {D::oMeta1, D::oMeta2, D::oBar, D::oPage, D::oFactor, D::oZoom, D::oTwoPages, D::oWnd, D::oMenu,
                   D::oMenuZoom, D::oMenuUnZoom, D::oMenuTwoPages, D::oMenuOnePage})
        setData(s, held, Value());
    setData(s, D::aButtons, Value::array());
    // oWndMain and oDevice are deliberately absent from the list cut above: both are still needed
    // here. The condition mirrors the one under which mNew hid the owner.
    Value owner = getData(s, D::oWndMain);
    if (getData(getData(s, D::oDevice), PrinterData::lPrvModal).asLogical() && windowOf(owner))
        ShowWindow(windowOf(owner), SW_SHOW);
}

// A hidden child of the preview's window is its watch: its end comes with the window's, however
// that ends (its close box, End, the frame closing). The window's own procedure is left alone.
LRESULT CALLBACK watchWindow(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data) {
    // WM_NCDESTROY is the last message a window gets, so the subclass can be removed and its data
    // freed here.
    if (msg == WM_NCDESTROY) {
        auto* held = reinterpret_cast<Value*>(data);
        RemoveWindowSubclass(h, watchWindow, id);
        // Default handling runs first and its result is kept, since finishClosed may do a lot of
        // work. The held value is deleted last because finishClosed works through a reference to
        // it.
        LRESULT r = DefSubclassProc(h, msg, w, l);
        finishClosed(*held);
        delete held;
        return r;
    }
    return DefSubclassProc(h, msg, w, l);
}

// The heap copy of the preview belongs to the subclass and is freed in watchWindow. Since the
// watcher is a child of `wnd`, Windows destroys it along with the window.
void watch(const Value& s, HWND wnd) {
    HWND watcher = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, wnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (watcher) SetWindowSubclass(watcher, watchWindow, 1, reinterpret_cast<DWORD_PTR>(new Value(s)));
}

// The printer ended when the preview is refused: no page file and no context is left behind.
Value refuse(const Value& s, const std::string& message, const std::string& title) {
    tellPreview(message, title, true);
    // With lClosed set, a later Activate returns at once and finishClosed does nothing, so the
    // printer has to be ended here. The caller still receives the preview object, not nil.
    setData(s, D::lClosed, flag(true));
    setData(s, D::lExit, flag(true));
    sendIf(getData(s, D::oDevice), sel::End);
    return s;
}

// The two forms use different coordinates: the client area starts at 0,0 as an MDI child needs,
// the window rectangle is in screen coordinates. Without an owner window both fall back to the
// desktop's work area.
RECT ownerArea(const Value& owner, bool client) {
    RECT r{};
    if (HWND h = windowOf(owner)) {
        if (client) GetClientRect(h, &r);
        else GetWindowRect(h, &r);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    }
    return r;
}

Value makeWindow(const Value& owner, const std::string& title) {
    // The setting alone isn't enough: an owner that is no TMDIFRAME gets an ordinary window.
    const bool mdi = previewSettings().asMdiChild && owner.isObject() && rt::isKindOf(owner, "TMDIFRAME");
    const Value face = num(GetSysColor(COLOR_BTNFACE)), ink = num(GetSysColor(COLOR_BTNTEXT));
    if (mdi) {
        RECT c = ownerArea(owner, true);
        int leftBar = 0;
        if (HWND bar = windowOf(getData(owner, WindowData::oLeft))) {
            RECT b{};
            GetWindowRect(bar, &b);
            leftBar = b.right - b.left;
        }
        // Arguments go by position and the unset ones stay nil. A client area of 800 x 600 with a
        // left bar 50 wide gives bottom 500 and right 740 (800 - 10 - 50).
        std::vector<Value> a(23);
        a[0] = num(0), a[1] = num(0), a[2] = num(c.bottom - 100), a[3] = num(c.right - 10 - leftBar);
        a[4] = Value::string(title), a[7] = owner, a[9] = flag(true), a[10] = ink, a[11] = face;
        a[14] = flag(true), a[15] = flag(true);
        return tmdichild::make(a);
    }
    RECT r = ownerArea(owner, false);
    std::vector<Value> a(21);
    // The ordinary window covers the owner's rectangle, one pixel short at the bottom and right.
    a[0] = num(r.top), a[1] = num(r.left), a[2] = num(r.bottom - 1), a[3] = num(r.right - 1);
    a[4] = Value::string(title), a[10] = flag(true), a[11] = flag(true), a[12] = ink, a[13] = face;
    a[20] = flag(true);
    return window::make(a);
}

// The window's own bars, with an empty range; their moves reach VScroll and HScroll.
void makeScrollBars(const Value& s, const Value& wnd) {
    for (bool vertical : {true, false}) {
        // Builds a new block per call and ignores its argument. The block asks the bar where it
        // stands now, while `pos` below uses the position passed to it. Both capture `vertical` by
        // value because the loop variable is gone when they run.
        auto follow = [s, vertical](int64_t) {
            return rt::nativeBlock([s, vertical](Frame&) {
                Value bar = scrollBar(s, vertical);
                scrollTo(s, vertical, 0, false, kGetPos(bar));
                return Value();
            });
        };
        Value pos = rt::nativeBlock([s, vertical](Frame& f) {
            scrollTo(s, vertical, 0, false, f.arg(1));
            return Value();
        });
        Value args[] = {num(0), num(0), num(1), flag(vertical), wnd, follow(0), follow(0), follow(0), follow(0), pos};
        Value bar = kWinNew(tscrollbar::bare(), args);
        // Has to be stored on the window, where scrollBar looks it up, before the user can move
        // the bar.
        setData(wnd, vertical ? WindowData::oVScroll : WindowData::oHScroll, bar);
        // Equal limits hide a standard Windows scroll bar, so the window starts without visible
        // bars.
        SetScrollRange(windowOf(wnd), vertical ? SB_VERT : SB_HORZ, 0, 0, TRUE);
    }
}

// One row of the bar's table: the picture's resource name, the string ids of caption and message,
// and the selector to send. The selector is kept by address, so it must be a lasting object.
struct BarButton {
    const char* picture;
    int caption, message;
    const rt::Selector* action;
};

// BuildBtnBar: first, previous, next, last, zoom, two pages, print, exit; "Factor:" with the
// factors 1 to 9, and the page label.
Value mBuildBtnBar(Frame& f) {
    const Value& s = f.self();
    // Kept for the whole method, so resources looked up while the controls are created come from
    // the preview's library.
    ResourceSwitch res;
    const Value wnd = getData(s, D::oWnd);
    const int height = largeFonts() ? 30 : 26;
    Value bar = tbar::make({wnd, num(height), num(height), flag(false), Value::string("TOP")});
    setData(s, D::oBar, bar);
    // Static because sendBlock keeps a reference to it, and the button uses it long after this
    // method returns.
    static const rt::Selector kEnd("End");
    const BarButton buttons[] = {{"Top2", 7, 21, &kTopPage},      {"Previous2", 8, 22, &kPrevPage},
                                 {"Next2", 9, 23, &kNextPage},    {"Bottom2", 10, 24, &kBottomPage},
                                 {"Zoom2", 11, 25, &kZoom},       {"Two_Pages2", 13, 27, &kTwoPages},
                                 {"Printer2", 15, 29, &kPrintPage}, {"Exit2", 16, 30, &kEnd}};
    std::vector<Value> made;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const BarButton& b = buttons[i];
        std::vector<Value> a(25);
        a[0] = Value::string(b.picture);
        a[4] = Value::string(text(b.message));
        a[5] = sendBlock(s, *b.action);
        a[6] = flag(i == 4 || i == 6);
        a[7] = bar;
        a[10] = Value::string(withoutAmpersand(text(b.caption)));
        made.push_back(kNewBar(tbtnbmp::bare(), std::span<const Value>(a)));
    }
    // The order is relied upon elsewhere: showPage addresses buttons 0 to 3 and 5 by index, and
    // the two lines below take 4 and 5. A new button in the middle shifts them all.
    setData(s, D::aButtons, Value::array(made));
    setData(s, D::oZoom, made[4]);
    setData(s, D::oTwoPages, made[5]);
    const Value font = getData(s, D::oFont);
    // Room for eight buttons of height + 1 plus a gap of 24: 8 * 27 + 24 = 240 with normal fonts,
    // 8 * 31 + 24 = 272 with large ones. The combo box and page label are placed from this, at 282
    // and 332 in the normal case.
    int left = 8 * (height + 1) + 24;
    std::vector<Value> say(21);
    say[0] = num(6), say[1] = num(left), say[2] = rt::nativeBlock([](Frame&) { return Value::string("Factor:"); });
    say[3] = bar, say[5] = font, say[9] = flag(true), say[12] = num(40), say[13] = num(16);
    tsay::make(say);
    std::vector<Value> factors;
    for (int i = 1; i <= 9; ++i) factors.push_back(Value::string(std::to_string(i)));
    setData(s, D::aFactor, Value::array(factors));
    std::vector<Value> c(23);
    c[0] = num(2), c[1] = num(left + 42);
    // One block both reads and writes the factor: called with "3" it stores 3, and called without
    // an argument or with an empty text it leaves the value alone. Either way it returns the
    // current factor as text.
    c[2] = rt::nativeBlock([s](Frame& fr) {
        if (fr.count() > 0 && fr.arg(1).isString() && !fr.arg(1).str().empty())
            setData(s, D::nZFactor, num(std::stoll(fr.arg(1).str())));
        return Value::string(std::to_string(dataInt(s, D::nZFactor)));
    });
    c[3] = getData(s, D::aFactor), c[4] = num(40), c[5] = num(200), c[6] = bar;
    c[8] = rt::nativeBlock([s](Frame&) {
        setFactor(s, getData(s, D::nZFactor), true);
        return Value();
    });
    c[12] = flag(true), c[13] = font;
    setData(s, D::oFactor, tcombobox::make(c));
    std::vector<Value> page(21);
    // A block rather than fixed text, so that each evaluation gives the page shown at that moment.
    page[0] = num(6), page[1] = num(left + 92), page[2] = rt::nativeBlock([s](Frame&) { return pageLabel(s); });
    page[3] = bar, page[5] = font, page[9] = flag(true), page[12] = num(160), page[13] = num(16);
    setData(s, D::oPage, tsay::make(page));
    return Value();
}

// BuildMeta: two page controls over the whole printer resolution; the second empty and hidden.
Value mBuildMeta(Frame& f) {
    const Value& s = f.self();
    const Value wnd = getData(s, D::oWnd);
    HDC dc = printer::contextOf(getData(s, D::oDevice));
    // Without a printer context a nominal 100 x 100 extent lets the controls still be built.
    const int64_t horz = dc ? printing::deviceCaps(dc, HORZRES) : 100, vert = dc ? printing::deviceCaps(dc, VERTRES) : 100;
    const Value white = num(RGB(255, 255, 255)), black = num(RGB(0, 0, 0));
    // Each control is an instance of its own: one object sent New twice would hold only the
    // second window, and the first window's paints would begin and end on the second.
    auto pageControl = [&](const std::string& file) {
        return tmetafile::make({num(0), num(0), num(100), num(100), Value::string(file), wnd, white, black, num(horz), num(vert)});
    };
    Value first = pageControl(pageFile(s, 1));
    setData(first, WindowData::oCursor, getData(s, D::oCursor));
    // The double click's first two arguments are passed on in swapped order, here and for the
    // second control.
    setData(first, WindowData::bLDblClick, rt::nativeBlock([s](Frame& fr) { return kSetOrg1(s, {fr.arg(2), fr.arg(1)}); }));
    // Keys and wheel are wired on the first page control but not on the second.
    setData(first, WindowData::bKeyDown, sendBlock(s, kKeyDownSel));
    setData(first, WindowData::bMouseWheel, sendBlock(s, kCheckMouseWheel));
    Value second = pageControl("");
    setData(second, WindowData::oCursor, getData(s, D::oCursor));
    setData(second, WindowData::bLDblClick, rt::nativeBlock([s](Frame& fr) { return kSetOrg2(s, {fr.arg(2), fr.arg(1)}); }));
    ShowWindow(windowOf(second), SW_HIDE);
    setData(s, D::oMeta1, first);
    setData(s, D::oMeta2, second);
    return Value();
}

// New(oDevice, oWndMain)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const Value device = f.arg(1);
    // Stored before any check, because refuse ends the printer through oDevice.
    setData(s, D::oDevice, device);
    Value docValue = getData(device, PrinterData::cDocument);
    const std::string document = docValue.isString() ? docValue.str() : std::string();
    previewSettings().textFile = document;
    Value owner = f.arg(2).isObject() ? f.arg(2) : mainWindowObject();
    setData(s, D::oWndMain, owner);
    std::vector<Value> files;
    for (const std::string& file : printer::pageFiles(device)) files.push_back(Value::string(file));
    // The page list is taken once, here; paging and counting work from this copy.
    setData(s, D::aFiles, Value::array(files));
    setData(s, D::cResFile, Value::string(kLibrary));
    setData(s, D::nPage, num(1));
    setData(s, D::nZFactor, num(1));
    ResourceSwitch res;
    // The message is written out here because text() reads from the very library that failed to
    // load.
    if (!res) return refuse(s, std::string(kLibrary) + " no se encontró: no es posible mostrar la vista previa.", "Error");
    PreviewSettings& settings = previewSettings();
    // openNow rises in mActivate, not here, so the limit counts activated previews. With a maximum
    // of 3, a fourth is refused while three are open.
    if (settings.openNow >= settings.maxOpen) return refuse(s, text(34), text(32));
    const bool modal = getData(device, PrinterData::lPrvModal).asLogical();
    // A non-modal preview starts with lExit true, which is what makes mActivate return without
    // waiting.
    setData(s, D::lExit, flag(!modal));
    Value font = getData(owner, WindowData::oFont);
    if (!font.isObject()) {
        font = font::make({Value::string("Ms Sans Serif"), num(0), num(-12)});
        setData(s, D::lNewFont, flag(true));
    }
    setData(s, D::oFont, font);
    setData(s, D::oCursor, tcursor::make({Value::string("Lupa")}));
    Value wnd = makeWindow(owner, document);
    setData(s, D::oWnd, wnd);
    HWND h = windowOf(wnd);
    if (!h) return refuse(s, "No se pudo abrir la vista previa.", text(32));
    // Set up straight after the window exists, before the controls, so that a window closed during
    // the steps below still releases the printer and its files.
    watch(s, h);
    if (HICON icon = LoadIconA(res.library(), "Print0")) {
        SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    makeScrollBars(s, wnd);
    buildMenu(s);
    kBuildBtnBar(s);
    kBuildMeta(s);
    // Connected after the page controls exist, so a resize during construction doesn't ask for a
    // repaint of controls not yet there.
    setData(wnd, WindowData::bResized, sendBlock(s, kPaintMeta));
    setData(wnd, WindowData::bKeyDown, sendBlock(s, kKeyDownSel));
    // Needs the bar, the menu and the page controls, so it follows all three builders.
    showPage(s);
    // The owner is hidden as the build ends, so a refused preview leaves it visible.
    if (modal && windowOf(owner)) ShowWindow(windowOf(owner), SW_HIDE);
    // An MDI child's parent is the MDI client window, which is the one that handles the tile
    // message.
    if (rt::isKindOf(wnd, "TMDICHILD"))
        SendMessageW(GetParent(h), WM_MDITILE, MDITILE_VERTICAL, 0);
    return s;
}

// Activate: the factor 2 without zooming, counted open, shown; a modal preview waits for its
// window's end in 0.1-second steps, and only while the window exists.
Value mActivate(Frame& f) {
    const Value& s = f.self();
    const Value wnd = getData(s, D::oWnd);
    HWND h = windowOf(wnd);
    // Covers a refused preview and one whose window has already gone; neither is counted.
    if (getData(s, D::lClosed).asLogical() || !h) return Value();
    setFactor(s, num(2), false);
    // Paired with lCounted so that finishClosed takes back exactly this one increment.
    ++previewSettings().openNow;
    setData(s, D::lCounted, flag(true));
    sel::Activate(wnd);
    // Activating the window can run code that closes it, so the handle saved above is tested again
    // before painting.
    if (IsWindow(h)) paintMeta(s);
    if (!getData(s, D::lExit).asLogical())
        serveMessagesUntil([&] { return !IsWindow(h) || getData(s, D::lClosed).asLogical(); }, INFINITE, nullptr, 100);
    return Value();
}

// End: the window closes (what it held is released as it goes); without a window, now.
Value mEnd(Frame& f) {
    const Value& s = f.self();
    const Value wnd = getData(s, D::oWnd);
    // Ending the window reaches finishClosed through the watcher, so it isn't called here as well.
    if (HWND h = windowOf(wnd); h && IsWindow(h)) sel::End(wnd);
    else finishClosed(s);
    return Value();
}

// KeyDown(nKey): Ctrl+I or Ctrl+P print, Ctrl+Z zoom, Ctrl+T two pages; paging unzoomed,
// scrolling zoomed.
Value mKeyDown(Frame& f) {
    const Value& s = f.self();
    const int64_t key = f.arg(1).asInt64();
    // A negative state means the key is held down. With Ctrl down the method returns in any case,
    // so Ctrl+Home doesn't page.
    if (GetKeyState(VK_CONTROL) < 0) {
        if (key == 'I' || key == 'P') printPage(s);
        else if (key == 'Z') zoom(s);
        else if (key == 'T') kTwoPages(s, {flag(false)});
        return Value();
    }
    if (!getData(s, D::lZoom).asLogical()) {
        switch (key) {
            case VK_HOME: kTopPage(s); break;
            case VK_END: kBottomPage(s); break;
            case VK_PRIOR: kPrevPage(s); break;
            case VK_NEXT: kNextPage(s); break;
            default: break;
        }
        return Value();
    }
    switch (key) {
        // Direction 1 moves up or left and 2 down or right; the fourth argument chooses a page
        // step. Direction 0, used below, goes to a given position instead.
        case VK_UP: scrollTo(s, true, 1, false, Value()); break;
        case VK_DOWN: scrollTo(s, true, 2, false, Value()); break;
        case VK_PRIOR: scrollTo(s, true, 1, true, Value()); break;
        case VK_NEXT: scrollTo(s, true, 2, true, Value()); break;
        case VK_LEFT: scrollTo(s, false, 1, false, Value()); break;
        case VK_RIGHT: scrollTo(s, false, 2, false, Value()); break;
        case VK_HOME:
        case VK_END: {
            // End goes to 80% of the range, not its limit: a range up to 100 gives position 80.
            // Home gives 0, which is raised to 1 below.
            const double at = key == VK_HOME ? 0.0 : 0.8;
            for (bool vertical : {true, false}) {
                Value range = kGetRange(scrollBar(s, vertical));
                // Anything but a two-element range counts as an upper limit of 0, so both keys
                // then go to position 1.
                const rt::ArrayData* r = range.arr();
                const int64_t top = r && r->size() == 2 ? r->items[1].asInt64() : 0;
                scrollTo(s, vertical, 0, false, num(std::max<int64_t>(1, static_cast<int64_t>(top * at))));
            }
            break;
        }
        default: break;
    }
    return Value();
}

// CheckMouseWheel(nKeys, nDelta): unzoomed pages (the middle button: first or last page);
// zoomed, the vertical bar steps (or pages, with the middle button).
Value mCheckMouseWheel(Frame& f) {
    const Value& s = f.self();
    // A positive delta means the wheel turned away from the user, which goes back or up; zero or
    // less goes forward or down.
    const bool middle = (f.arg(1).asInt64() & MK_MBUTTON) != 0, away = f.arg(2).asInt64() > 0;
    if (!getData(s, D::lZoom).asLogical()) {
        if (middle) away ? kTopPage(s) : kBottomPage(s);
        else away ? kPrevPage(s) : kNextPage(s);
    } else {
        scrollTo(s, true, away ? 1 : 2, middle, Value());
    }
    return Value();
}

}  // namespace tmultipreview_local
}  // namespace

void registerTMultiPreview() {
    using namespace tmultipreview_local;
    rt::ClassBuilder b("TMultiPreview");
    b.dataList<MultiPreviewData>();
    b.method("New", mNew).method("Activate", mActivate).method("End", mEnd).method("BuildBtnBar", mBuildBtnBar);
    b.method("BuildMeta", mBuildMeta).method("NextPage", mNextPage).method("PrevPage", mPrevPage);
    b.method("TopPage", mTopPage).method("BottomPage", mBottomPage).method("KeyDown", mKeyDown);
    b.method("CheckMouseWheel", mCheckMouseWheel);
    // The view and print methods join the same builder, so they must be added before build()
    // completes the class.
    mpreview::addViewMethods(b);
    mpreview::addPrintMethods(b);
    b.build();
}

// Creates the object by class name, so registerTMultiPreview must have run first.
rt::Value mpreview::make(NewArgs newArgs) { return newObjectOf("TMultiPreview", newArgs); }

}  // namespace win
