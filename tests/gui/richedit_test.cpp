// The rich edit control and its functions: read-only keys, the wheel, formats in centimetres,
// RTF in and out, find, links, page breaks, zoom limits, pictures as OLE objects, printing by
// pages, and every OLE record released with its control.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/richtext/richedit.h"
#include "source/winapi/gdi.h"
#include "source/winapi/printing.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"

namespace richedit_test {

using rt::Value;
using namespace guitest;
using namespace ownerdrawn;

Value send(const Value& obj, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(obj, msg, args); }

struct Screen {
    Value window = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(30), num(80), text("Texto enriquecido")});
    Screen() { ShowWindow(win::windowOf(window), SW_SHOW); }
    ~Screen() { DestroyWindow(win::windowOf(window)); }
};

// TRichEdit():New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, oFont, lPixel, ..., lReadOnly (11),
// ..., nRTFSize (18))
Value richEdit(Screen& screen, std::shared_ptr<Value> holder, bool readOnly = false, int64_t size = 0) {
    std::vector<Value> args(21);
    args[0] = num(10);
    args[1] = num(10);
    args[2] = rt::nativeBlock([holder](rt::Frame& f) {
        if (f.count() > 0) *holder = f.arg(1);
        return *holder;
    });
    args[3] = screen.window;
    args[4] = num(400);
    args[5] = num(200);
    args[7] = Value::logical(true);
    args[10] = Value::logical(readOnly);
    if (size) args[17] = num(size);
    Value ctl = rt::send(call("TRICHEDIT"), "New", std::span<const Value>(args));
    pump(50);
    return ctl;
}

HWND hwndOf(const Value& ctl) { return win::windowOf(ctl); }
std::string windowTextOf(const Value& ctl) { return send(ctl, "cText").str(); }

// Holds Ctrl down in this thread's key state while it lives.
struct CtrlHeld {
    BYTE keys[256]{};
    CtrlHeld() {
        GetKeyboardState(keys);
        BYTE held[256];
        std::copy(std::begin(keys), std::end(keys), held);
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        SetKeyboardState(held);
    }
    ~CtrlHeld() { SetKeyboardState(keys); }
};

std::vector<std::string>& alerts() {
    static std::vector<std::string> shown;
    return shown;
}
Value recordAlert(rt::Frame& f) {
    alerts().push_back(f.arg(1).str());
    return Value();
}
void recordAlerts() {
    static constexpr rt::NamedFunction kAlert[] = {{"MSGALERT", recordAlert}};
    rt::defineApplication(kAlert);
    alerts().clear();
}

TEST(RichEdit, AReadOnlyControlIgnoresTypingDeletingAndAlignmentKeys) {
    Screen screen;
    auto holder = std::make_shared<Value>(text("fijo"));
    Value ctl = richEdit(screen, holder, true);
    HWND h = hwndOf(ctl);
    ASSERT_TRUE(h);
    EXPECT_EQ(classOf(h), L"RichEdit20A");
    SetFocus(h);
    postKey(h, 'X', L'x');
    postKey(h, VK_BACK);
    postKey(h, VK_DELETE);
    postKey(h, VK_RETURN);
    pump();
    {
        CtrlHeld ctrl;
        for (UINT key : {'E', 'R', 'J', 'V'}) SendMessageW(h, WM_KEYDOWN, key, 0);
        SendMessageW(h, WM_CHAR, 'x', 0);
    }
    pump();
    EXPECT_EQ(windowTextOf(ctl), "fijo");
    EXPECT_EQ(send(ctl, "GetAlign").asInt64(), PFA_LEFT);
    // Switched off again, the control takes typing.
    send(ctl, "SetReadOnly", {Value::logical(false)});
    SendMessageW(h, EM_SETSEL, 0, 0);
    postKey(h, 'Z', L'Z');
    pump();
    EXPECT_EQ(windowTextOf(ctl), "Zfijo");
}

// Plain text on the clipboard, put there by `owner`.
void putOnClipboard(HWND owner, const std::string& s) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    std::copy(s.c_str(), s.c_str() + s.size() + 1, static_cast<char*>(GlobalLock(block)));
    GlobalUnlock(block);
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

// Deleting, Enter, pasting and aligning are refused by the object's own key handling: with the
// control's read-only option cleared behind its back, those keys still change nothing (typed
// characters are left to that option).
TEST(RichEdit, AReadOnlyObjectRefusesEditingKeysItself) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("fijo")), true);
    HWND h = hwndOf(ctl);
    SendMessageW(h, EM_SETOPTIONS, ECOOP_AND, ~static_cast<LPARAM>(ECO_READONLY));
    putOnClipboard(win::windowOf(screen.window), "pegado");
    SetFocus(h);
    SendMessageW(h, EM_SETSEL, 2, 2);
    struct Case { UINT key; bool ctrl; } cases[] = {
        {VK_BACK, false}, {VK_DELETE, false}, {VK_RETURN, false}, {'V', true}, {'E', true}, {'R', true}, {'J', true}};
    for (const Case& c : cases) {
        std::optional<CtrlHeld> ctrl;
        if (c.ctrl) ctrl.emplace();
        EXPECT_EQ(SendMessageW(h, WM_KEYDOWN, c.key, 1), 0) << c.key;
        ctrl.reset();
        pump();
        EXPECT_EQ(windowTextOf(ctl), "fijo") << c.key;
        EXPECT_EQ(send(ctl, "GetAlign").asInt64(), PFA_LEFT) << c.key;
    }
    // The same keys with the object editable reach the control.
    send(ctl, "SetReadOnly", {Value::logical(false)});
    SendMessageW(h, WM_KEYDOWN, VK_BACK, 1);
    pump();
    EXPECT_EQ(windowTextOf(ctl), "fjo");
}

// A format set at the caret, with nothing selected, leaves the control laid out: it takes the
// focus and typing afterwards.
TEST(RichEdit, AFormatAtTheCaretLeavesTheControlReadyForTyping) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("uno dos")));
    HWND h = hwndOf(ctl);
    send(ctl, "SetPos", {num(1)});
    send(ctl, "SetBold", {Value::logical(true)});
    send(ctl, "SetFontSize", {num(14)});
    SetFocus(h);
    postKey(h, 'Z', L'Z');
    pump();
    EXPECT_EQ(windowTextOf(ctl), "uZno dos");
}

TEST(RichEdit, CtrlWithTheWheelDoesNotZoom) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("uno\r\ndos")));
    HWND h = hwndOf(ctl);
    {
        CtrlHeld ctrl;
        EXPECT_EQ(SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(20, 20)), 0);
    }
    Value zoom = call("REGETZOOM", {win::getData(ctl, "hWnd")});
    EXPECT_EQ(zoom.arr()->items[0].asInt64(), 0);
}

TEST(RichEdit, TheDefaultFontHeightBecomesAPositiveSize) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("diez puntos")));
    send(ctl, "SelectAll");
    // Height -13 is 13 x 10 / 13 = 10 points, whatever its sign.
    EXPECT_EQ(send(ctl, "GetCharFormat").arr()->items[0].asInt64(), 10);
}

TEST(RichEdit, IndentsAndSpacingReadBackInCentimetres) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("sangría")));
    send(ctl, "SetIndent", {num(1), num(2), Value::number(0.5, 1)});
    Value indent = send(ctl, "GetIndent");
    ASSERT_EQ(indent.arr()->size(), 3u);
    EXPECT_DOUBLE_EQ(indent.arr()->items[0].asDouble(), 1);
    EXPECT_DOUBLE_EQ(indent.arr()->items[1].asDouble(), 2);
    EXPECT_DOUBLE_EQ(indent.arr()->items[2].asDouble(), 0.5);
    send(ctl, "SetParagraph", {Value::number(0.25, 2), num(1)});
    Value spacing = send(ctl, "GetParagraph");
    EXPECT_DOUBLE_EQ(spacing.arr()->items[0].asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(spacing.arr()->items[1].asDouble(), 1);
}

TEST(RichEdit, InsertRtfTakesFormattedAndPlainText) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("ab")));
    send(ctl, "SetPos", {num(1)});
    send(ctl, "InsertRTF", {text("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b N}")});
    EXPECT_EQ(windowTextOf(ctl), "aNb");
    send(ctl, "SetSel", {num(1), num(2)});
    Value format = send(ctl, "GetCharFormat");
    EXPECT_EQ(format.arr()->items[4].asInt64(), 700);
    send(ctl, "SetPos", {num(0)});
    send(ctl, "InsertRTF", {text("{\\b llano}")});
    EXPECT_EQ(windowTextOf(ctl), "{\\b llano}aNb");
}

TEST(RichEdit, FindStartsAfterTheSelectionAndMissesWithMinusOne) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("uno dos uno")));
    Value h = win::getData(ctl, "hWnd");
    send(ctl, "SetSel", {num(0), num(3)});
    EXPECT_EQ(call("REFINDTEXT", {h, text("uno"), Value::logical(true)}).asInt64(), 8);
    EXPECT_EQ(call("REFINDTEXT", {h, text("tres"), Value::logical(true)}).asInt64(), -1);
    send(ctl, "SetPos", {num(0)});
    EXPECT_TRUE(send(ctl, "Find", {text("dos"), Value::logical(true)}).asLogical());
    EXPECT_EQ(send(ctl, "GetSel").str(), "dos");
}

TEST(RichEdit, AccentsTravelThroughLoadAndSaveAsRtf) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("")));
    Value gtf = call("TXTTOGTF", {text("acci\xf3n y pa\xf1o")});
    send(ctl, "LoadRTF", {call("GTFTORTF", {gtf})});
    EXPECT_EQ(windowTextOf(ctl), "acci\xf3n y pa\xf1o");
    std::string rtf = send(ctl, "SaveAsRTF").str();
    EXPECT_NE(rtf.find("\\'f3"), std::string::npos) << rtf;
    EXPECT_EQ(call("GTFTOTXT", {call("RTFTOGTF", {text(rtf)})}).str().substr(0, 13), "acci\xf3n y pa\xf1o");
}

TEST(RichEdit, OnlyWebAndMailLinksAreOpened) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("http://a.org file:///c:/windows/notepad.exe")));
    std::vector<std::string> opened;
    win::richedit::LinkOpener saved = win::richedit::linkOpener();
    win::richedit::linkOpener() = [&](HWND, const std::string& url) { opened.push_back(url); };
    auto click = [&](LONG from, LONG to, UINT mouse) {
        ENLINK link{};
        link.nmhdr.hwndFrom = hwndOf(ctl);
        link.nmhdr.code = EN_LINK;
        link.msg = mouse;
        link.chrg = CHARRANGE{from, to};
        call("REGETNMHDRLINK", {win::getData(ctl, "hWnd"), num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(&link)))});
    };
    click(0, 12, WM_LBUTTONDOWN);
    click(13, 43, WM_LBUTTONDOWN);
    click(0, 12, WM_MOUSEMOVE);
    win::richedit::linkOpener() = saved;
    EXPECT_EQ(opened, std::vector<std::string>{"http://a.org"});
}

TEST(RichEdit, APageBreakIsAddedOnce) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("antes despues")));
    send(ctl, "SetSel", {num(6), num(8)});
    EXPECT_TRUE(send(ctl, "PageBreak").asLogical());
    std::string rtf = send(ctl, "SaveAsRTF").str();
    size_t breaks = 0;
    for (size_t at = rtf.find("\\page"); at != std::string::npos; at = rtf.find("\\page", at + 1))
        if (rtf.compare(at, 6, "\\pagew") != 0 && rtf.compare(at, 6, "\\pageh") != 0) ++breaks;
    EXPECT_LE(breaks, 1u) << rtf;
    // The break's text was handed to the control once: the text grew by one break, not to its limit.
    EXPECT_LT(call("RELEN", {win::getData(ctl, "hWnd")}).asInt64(), 20);
    EXPECT_NE(windowTextOf(ctl).find("despues"), std::string::npos);
}

TEST(RichEdit, ZoomOutsideItsRangeSendsNothing) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("z")));
    Value h = win::getData(ctl, "hWnd");
    EXPECT_FALSE(call("RESETZOOM", {h, num(64), num(1)}).asLogical());
    EXPECT_FALSE(call("RESETZOOM", {h, num(0), num(1)}).asLogical());
    EXPECT_TRUE(call("RESETZOOM", {h, num(3), num(2)}).asLogical());
    Value zoom = call("REGETZOOM", {h});
    EXPECT_EQ(zoom.arr()->items[0].asInt64(), 3);
    EXPECT_EQ(zoom.arr()->items[1].asInt64(), 2);
}

TEST(RichEdit, ASmallSizeLimitIsRaised) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("")), false, 1000);
    EXPECT_EQ(win::getData(ctl, "nRTFSize").asInt64(), 32768);
    EXPECT_EQ(SendMessageW(hwndOf(ctl), EM_GETLIMITTEXT, 0, 0), 32768);
}

TEST(RichEdit, APictureIsOneObjectAndItsBitmapIsDeletedOnce) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("foto: ")));
    send(ctl, "SetPos", {num(6)});
    win::gdi::WindowContext screenDc(nullptr);
    // Made here and handed over: the control deletes it.
    HBITMAP bitmap = win::gdi::Bitmap(CreateCompatibleBitmap(screenDc, 16, 16)).release();
    ASSERT_TRUE(bitmap);
    call("LXADDRESOURCE", {num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(bitmap))), text("BMP")});
    send(ctl, "InsertPicture", {num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(bitmap))), num(0), num(0)});
    IRichEditOle* ole = nullptr;
    SendMessageW(hwndOf(ctl), EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    ASSERT_TRUE(ole);
    EXPECT_EQ(ole->GetObjectCount(), 1);
    ole->Release();
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST(RichEdit, EveryOleRecordGoesWithItsControl) {
    {
        Screen screen;
        Value a = richEdit(screen, std::make_shared<Value>(text("a")));
        Value b = richEdit(screen, std::make_shared<Value>(text("b")));
        EXPECT_EQ(win::richedit::liveRecords(), 2);
    }
    pump();
    EXPECT_EQ(win::richedit::liveRecords(), 0);
}

struct PageCounter {
    static inline int docs = 0, pages = 0, ends = 0;
    static inline bool inPage = false;
    win::richedit::PageCalls saved = win::richedit::pageCalls();
    PageCounter() {
        docs = pages = ends = 0;
        inPage = false;
        win::richedit::pageCalls() = {[](HDC, const DOCINFOA*) { return ++docs; },
                                      [](HDC) { return inPage = true, ++pages; },
                                      [](HDC) { return inPage = false, 1; }, [](HDC) { return ++ends; }};
    }
    ~PageCounter() { win::richedit::pageCalls() = saved; }
};

// The printing layer's context for the shared setup: our file printer when the system has none.
struct PrinterContext {
    HDC dc = nullptr;
    PrinterContext() {
        win::printing::hideOwnPrinters(false);
        dc = win::printing::makeContext();
    }
    ~PrinterContext() { win::printing::deleteContext(dc); }
};

// REPRINT over the printing layer's context: the pages it would print, by the calls it makes.
void printPages(const Value& ctl, bool pageNums, bool collate, int64_t copies, Value margins = Value()) {
    PrinterContext printer;
    call("REPRINT", {win::getData(ctl, "hWnd"), text("Prueba"), num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(printer.dc))),
                     Value::logical(pageNums), Value::logical(false), Value::logical(collate),
                     Value::array({num(2), num(3)}), num(copies),
                     margins.isNil() ? Value::array({num(0), num(0), num(0), num(0)}) : margins});
}

// The page of the printing layer's context in twips, as the control is to be given it.
RECT printerPageInTwips() {
    PrinterContext printer;
    auto twips = [&](int size, int dpi) { return MulDiv(win::printing::deviceCaps(printer.dc, size), 1440, win::printing::deviceCaps(printer.dc, dpi)); };
    return RECT{0, 0, twips(HORZRES, LOGPIXELSX), twips(VERTRES, LOGPIXELSY)};
}

// This platform's rich edit formats nothing for printing (EM_FORMATRANGE answers 0 whatever
// context, rectangles and range it is given), so the test answers for it: the control's window
// is subclassed and each format range takes `perPage` characters from its start up to the
// range's end, or none from `stallAt` on. What REPRINT makes of the answers is ours: pages left
// out, copies, collation, documents, the end of the text and a page that takes nothing.
struct PagedControl {
    static constexpr UINT_PTR kId = 0x5245;
    static constexpr int kMostCalls = 1000;   // past this a print loop is cut short (and fails)
    HWND h;
    LONG perPage, stallAt;
    int calls = 0, drawn = 0;   // drawn: format ranges rendered while a page is open
    RECT page{}, render{};
    PagedControl(HWND h, LONG perPage, LONG stallAt = -1) : h(h), perPage(perPage), stallAt(stallAt) {
        SetWindowSubclass(h, answer, kId, reinterpret_cast<DWORD_PTR>(this));
    }
    ~PagedControl() { RemoveWindowSubclass(h, answer, kId); }
    PagedControl(const PagedControl&) = delete;
    PagedControl& operator=(const PagedControl&) = delete;

    static LRESULT CALLBACK answer(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) {
        if (msg != EM_FORMATRANGE || !l) return DefSubclassProc(h, msg, w, l);
        auto& self = *reinterpret_cast<PagedControl*>(data);
        const auto& fr = *reinterpret_cast<const FORMATRANGE*>(l);
        GETTEXTLENGTHEX req{GTL_PRECISE, CP_ACP};
        LONG length = static_cast<LONG>(DefSubclassProc(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&req), 0));
        LONG end = fr.chrg.cpMax < 0 ? length : std::min(fr.chrg.cpMax, length);
        if (++self.calls > kMostCalls) return end;
        self.page = fr.rcPage;
        self.render = fr.rc;
        if (w && PageCounter::inPage) {
            ++self.drawn;
            if (fr.hdc) TextOutA(fr.hdc, 0, 0, "linea", 5);
        }
        if (self.stallAt >= 0 && fr.chrg.cpMin >= self.stallAt) return fr.chrg.cpMin;
        return std::min(fr.chrg.cpMin + self.perPage, end);
    }
};

// 400 lines in a control whose format ranges break them into five pages.
struct FivePages {
    Screen screen;
    Value ctl;
    LONG perPage = 0;
    FivePages() {
        std::string lines;
        for (int i = 1; i <= 400; ++i) lines += "linea " + std::to_string(i) + "\r\n";
        ctl = richEdit(screen, std::make_shared<Value>(text(lines)));
        perPage = static_cast<LONG>((call("RELEN", {win::getData(ctl, "hWnd")}).asInt64() + 4) / 5);
    }
};

TEST(RichEdit, PrintingPagesTwoAndThreeAndCopies) {
    FivePages doc;
    ASSERT_GT(doc.perPage, 0);
    PagedControl paged(hwndOf(doc.ctl), doc.perPage);
    recordAlerts();
    PageCounter count;
    printPages(doc.ctl, false, false, 1);
    EXPECT_EQ(PageCounter::pages, 5);
    EXPECT_EQ(paged.drawn, 5);
    // The control was given the printer's page in twips, the render rectangle inset by nothing.
    RECT page = printerPageInTwips();
    EXPECT_TRUE(EqualRect(&paged.page, &page));
    EXPECT_TRUE(EqualRect(&paged.render, &page));
    int all = PageCounter::pages;
    printPages(doc.ctl, true, false, 1);
    EXPECT_EQ(PageCounter::pages - all, 2);
    EXPECT_EQ(paged.drawn - all, 2);
    int before = PageCounter::pages, docs = PageCounter::docs;
    printPages(doc.ctl, true, true, 2);
    EXPECT_EQ(PageCounter::pages - before, 4);
    EXPECT_EQ(PageCounter::docs - docs, 2);
    before = PageCounter::pages;
    docs = PageCounter::docs;
    printPages(doc.ctl, true, false, 2);
    EXPECT_EQ(PageCounter::pages - before, 4);
    EXPECT_EQ(PageCounter::docs - docs, 1);
    EXPECT_EQ(paged.drawn, PageCounter::pages);
    EXPECT_EQ(PageCounter::ends, PageCounter::docs);
    EXPECT_TRUE(alerts().empty());
}

// A page that takes nothing (a picture taller than the page) would come round for ever: the job
// ends there with the message, whether that page is printed or left out.
TEST(RichEdit, APageThatMakesNoProgressEndsTheJob) {
    struct Case { int stallPage; bool pageNums; int pages; } cases[] = {
        {3, false, 3},   // pages 1 and 2, then the third, which takes nothing
        {1, true, 0},    // page 1, left out, takes nothing: nothing is printed
        {2, true, 1},    // page 2, the first asked for, takes nothing
        {4, true, 2},    // pages 2 and 3 are done before page 4 would stall
    };
    FivePages doc;
    for (const Case& c : cases) {
        PagedControl paged(hwndOf(doc.ctl), doc.perPage, (c.stallPage - 1) * doc.perPage);
        recordAlerts();
        PageCounter count;
        printPages(doc.ctl, c.pageNums, false, 1);
        EXPECT_LT(paged.calls, PagedControl::kMostCalls) << c.stallPage;
        EXPECT_EQ(PageCounter::pages, c.pages) << c.stallPage;
        EXPECT_EQ(PageCounter::docs, 1) << c.stallPage;
        EXPECT_EQ(PageCounter::ends, 1) << c.stallPage;
        EXPECT_EQ(alerts().size(), c.stallPage == 4 ? 0u : 1u) << c.stallPage;
        if (!alerts().empty()) {
            EXPECT_EQ(alerts()[0].substr(0, 14), "El texto no ca");
        }
    }
}

// Printed to our file printer, the job and its page go through the printing layer: the page is
// recorded under the document's name (the context of ours only measures: printing straight onto
// it recorded nothing).
TEST(RichEdit, PrintingToOurFilePrinterRecordsThePage) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("")));
    recordAlerts();
    const std::filesystem::path page = win::printing::filePrinterFolder() / "Impreso rico-1.emf";
    std::filesystem::remove(page);
    {
        PrinterContext printer;
        call("REPRINT", {win::getData(ctl, "hWnd"), text("Impreso rico"), num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(printer.dc))),
                         Value::logical(false), Value::logical(false), Value::logical(false), Value::array({}), num(1),
                         Value::array({num(0), num(0), num(0), num(0)})});
    }
    EXPECT_TRUE(std::filesystem::exists(page));
    EXPECT_FALSE(std::filesystem::exists(win::printing::filePrinterFolder() / "Impreso rico-2.emf"));
    std::filesystem::remove(page);
    EXPECT_TRUE(alerts().empty());
}

TEST(RichEdit, APageThatTakesNothingEndsThePrintingWithAMessage) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("texto")));
    recordAlerts();
    PageCounter count;
    // Margins larger than the page leave no room for any character.
    printPages(ctl, false, false, 1, Value::array({num(900000), num(0), num(0), num(0)}));
    EXPECT_EQ(PageCounter::pages, 1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].substr(0, 14), "El texto no ca");
}

TEST(RichEdit, SaveToFileWritesBesideAndRenames) {
    Screen screen;
    Value ctl = richEdit(screen, std::make_shared<Value>(text("guardado")));
    DeleteFileA("richedit_out.txt");
    EXPECT_TRUE(send(ctl, "SaveToFile", {text("richedit_out.txt")}).asLogical());
    EXPECT_EQ(call("MEMOREAD", {text("richedit_out.txt")}).str(), "guardado");
    DeleteFileA("richedit_out.txt");
}

}  // namespace richedit_test
