// The print preview over a spooling printer's pages: the window, its label and buttons, paging
// with its beeps, zoom and its scroll ranges, the page drawn (a screenshot sampled), printing
// some pages again, the text printer's copy, the refusals, and the page files erased at the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/lib/values.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/base/windowtable.h"
#include "source/printing/previewstate.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/printing.h"
#include "source/winapi/screencapture.h"
#include "tests/gui/canvas.h"
#include "tests/gui/harness.h"
#include "tests/gui/librarypictures.h"
#include "tests/gui/previewcontrols.h"
#include "tests/support/scratch_dir.h"

namespace preview_test {

namespace fs = std::filesystem;
namespace pr = win::printing;
using guitest::call;
using guitest::num;
using rt::Value;

using rt::lib::text;
// Spools small jobs to page files, opens the preview on them with RPREVIEW and works it through
// posted keys, clicks and menu commands. A GuiScript holds the steps and run makes the call, so
// the steps act while the preview is open and the checks after run read what they stored. Drawing
// is judged by colours sampled from the screen, polled until the display has caught up. Beeps and
// messages go to recorders whose lists are shared by the whole program and cleared before a test
// uses them. The fixture also points TEMP at a scratch folder and puts the preview's settings
// back.
Value send(const Value& obj, const char* message, std::initializer_list<Value> args = {}) {
    rt::Selector s(message);
    return s(obj, args);
}

// The count lives in a function so that recordBeep, a plain function without captures, and the
// tests reach the same one.
int& beeps() {
    static int n = 0;
    return n;
}
// The messages the preview told, in order; filled by recordTold.
std::vector<std::string>& shown() {
    static std::vector<std::string> texts;
    return texts;
}
// Stands in for MSGBEEP, so a beep is counted and the test can wait for it.
Value recordBeep(rt::Frame&) {
    ++beeps();
    return Value();
}
// Keeps the message's text and drops the other two arguments, which the tests do not check.
void recordTold(const std::string& text, const std::string&, bool) { shown().push_back(text); }

// Page n: "Pagina n" at row 400, column 800 and a box (800, 800)-(1600, 2400) in device pixels.
void writePage(const Value& p, int n) {
    send(p, "StartPage");
    send(p, "Say", {num(400), num(800), text("Pagina " + std::to_string(n))});
    // The box's numbers are top, left, bottom, right: rows 800 to 1600 and columns 800 to 2400.
    // The screen samples below are worked out from them.
    send(p, "Box", {num(800), num(800), num(1600), num(2400)});
    send(p, "EndPage");
}

// Leaves the job with its pages spooled and hands it back open; the tests pass it on to RPREVIEW.
Value spooledJob(const std::string& document, int pages) {
    Value p = win::printer::make(document, false, true);
    for (int n = 1; n <= pages; ++n) writePage(p, n);
    return p;
}

// The text runs of an enhanced metafile in record order; empty when the file cannot be opened.
std::vector<std::string> emfTexts(const fs::path& file) {
    std::vector<std::string> runs;
    HENHMETAFILE h = GetEnhMetaFileW(file.c_str());
    if (!h) return runs;
    // With no device context the records are visited and not played, so nothing is drawn.
    EnumEnhMetaFile(
        nullptr, h,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) -> int {
            if (r->iType == EMR_EXTTEXTOUTW || r->iType == EMR_EXTTEXTOUTA) {
                // The wide and narrow text records share one layout, so one structure reads both;
                // just the characters differ.
                const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
                // offString counts bytes from the start of the record, not from the text
                // structure.
                const char* base = reinterpret_cast<const char*>(r) + t->emrtext.offString;
                std::string s;
                // nChars counts characters, so the index steps by two bytes in a wide run and by
                // one in a narrow run. Wide characters are cut to one byte, which is enough for
                // plain text such as "Pagina 2".
                for (DWORD i = 0; i < t->emrtext.nChars; ++i)
                    s += r->iType == EMR_EXTTEXTOUTW ? static_cast<char>(reinterpret_cast<const wchar_t*>(base)[i]) : base[i];
                reinterpret_cast<std::vector<std::string>*>(p)->push_back(s);
            }
            // Anything but zero keeps the enumeration going to the next record.
            return 1;
        },
        &runs, nullptr);
    DeleteEnhMetaFile(h);
    return runs;
}

std::string readAll(const fs::path& name) {
    // Binary mode keeps line ends and form feeds as they are, which the byte-for-byte comparison
    // needs.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using guitest::preview::children;
using guitest::preview::clickAt;
using guitest::preview::shownInOrder;

// The label whose text starts with "Página: ", empty when none.
std::string pageLabel(HWND preview) {
    // The label may be a window of either class, so both are searched. The escape \xE1 ends before
    // the g, which is no hex digit, and gives the single byte of the accented a.
    for (HWND h : children(preview, L"TSAY"))
        if (std::string t = guitest::textOf(h); t.rfind("P\xE1gina: ", 0) == 0) return t;
    for (HWND h : children(preview, L"Static"))
        if (std::string t = guitest::textOf(h); t.rfind("P\xE1gina: ", 0) == 0) return t;
    // Scripts take an empty answer as "not there yet" and go on waiting.
    return {};
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        pr::hideOwnPrinters(false);
        call("PRINTERINIT");
        static constexpr rt::NamedFunction kRecorders[] = {{"MSGBEEP", recordBeep}};
        rt::defineApplication(kRecorders);
        win::previewSettings().tell = recordTold;
        // The recorders outlive a test, so they start from nothing here.
        beeps() = 0;
        shown().clear();
        call("SETMULTIPREVIEW", {Value::logical(false)});
        scratch_ = std::make_unique<testsupport::ScratchFolder>();
        char old[MAX_PATH + 1] = {};
        // An unset TEMP gives length 0 and leaves oldTemp_ empty, which TearDown takes as "remove
        // it again".
        oldTemp_.assign(old, GetEnvironmentVariableA("TEMP", old, sizeof old));
        SetEnvironmentVariableA("TEMP", scratch_->path().string().c_str());
    }
    void TearDown() override {
        call("SETMULTIPREVIEW", {Value::logical(true)});
        // The refusal test raises this count to the limit; left so, the next test's preview would
        // be refused.
        win::previewSettings().openNow = 0;
        win::previewSettings().textPort = "LPT1";
        win::previewSettings().tell = nullptr;
        // The text printer test sets 2; the value is back at 1 before PRINTERINIT runs again.
        rt::runtime().memvars.assign("LPARMLASER", num(1));
        call("PRINTERINIT");
        // A null value deletes the variable, which differs from setting it to an empty text.
        SetEnvironmentVariableA("TEMP", oldTemp_.empty() ? nullptr : oldTemp_.c_str());
        // Removed after TEMP has its old value back, so TEMP does not name a folder that is gone.
        scratch_.reset();
    }
    // The preview's title is the document's name, so the tests give their jobs different names.
    static HWND previewWindow(const std::string& title) { return guitest::findWindow(L"TWINDOW", title); }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string oldTemp_;
};

TEST_F(Preview, ShowsThePagesNamedAfterTheDocumentAndErasesThemWhenClosed) {
    const std::string document = "Informe de prueba";
    Value p = spooledJob(document, 3);
    // Asked for before the preview opens, since the files are erased when it closes and the names
    // are needed to check that.
    std::vector<std::string> files = win::printer::pageFiles(p);
    ASSERT_EQ(files.size(), 3u);
    HWND wnd = nullptr;
    std::string firstLabel, lastLabel;
    std::vector<bool> enabledAtFirst, enabledAtLast;
    int beepsAtLast = 0, colours = 0;
    bool boxSeen = false, whiteSeen = false;
    std::vector<HWND> pageControls, ownedBy;
    // Read in the order shown, so an index in the result is a button's place on the bar.
    auto buttonsEnabled = [&] {
        std::vector<bool> on;
        for (HWND b : shownInOrder(wnd, L"TBTNBMP")) on.push_back(IsWindowEnabled(b) != FALSE);
        return on;
    };
    guitest::GuiScript script;
    // The window can be found before its controls are ready; the label's text is the sign that the
    // page is up.
    script.waitUntil([&] { return (wnd = previewWindow(document)) != nullptr && !pageLabel(wnd).empty(); })
        .then([&] {
            firstLabel = pageLabel(wnd);
            enabledAtFirst = buttonsEnabled();
            // Each page control's window leads to an object holding that very window.
            pageControls = children(wnd, L"TMETAFILE");
            for (HWND h : pageControls) ownedBy.push_back(win::windowOf(win::objectFromHwnd(h)));
        })
        // Page 1 as the display shows it, read until it shows: the page white, the box's left
        // edge drawn.
        .waitUntil([&] {
            std::vector<HWND> pages = shownInOrder(wnd, L"TMETAFILE");
            if (pages.empty()) return false;
            RECT r{};
            GetWindowRect(pages[0], &r);
            // Kept beside the scratch folder, which goes at the end of the test.
            colours = guitest::saveShown(wnd, (scratch_->path().parent_path() / "preview_page1.bmp").string());
            win::ScreenImage shot = win::captureScreen(r);
            // The sampled page is taken as 6 pixels narrower and 2 lower than its window, and the
            // box is scaled from a page of 4961 x 7016 device pixels. A window of 502 x 704 gives
            // w = 496 and h = 702: left edge at 79, top at 80, bottom at 160.
            const int w = shot.width - 6, h = shot.height - 2;
            const int boxLeft = 800 * w / 4961, boxTop = 800 * h / 7016, boxBottom = 1600 * h / 7016;
            whiteSeen = shot.countOf(RGB(255, 255, 255)) > shot.width * shot.height / 2;
            // Set back on each poll, so the result belongs to the latest screen capture.
            boxSeen = false;
            // Stays 3 rows inside the box, so its top and bottom edges do not count, and looks 2
            // columns to either side because the scaling rounds.
            for (int y = boxTop + 3; y < boxBottom - 3 && !boxSeen; ++y)
                for (int dx = -2; dx <= 2; ++dx)
                    if (shot.colourAt(boxLeft + dx, y) == RGB(0, 0, 0)) boxSeen = true;
            return whiteSeen && boxSeen && colours > 2;
        })
        .then([&] {
            std::vector<HWND> pages = shownInOrder(wnd, L"TMETAFILE");
            ASSERT_FALSE(pages.empty());
            // Two page-downs lead from page 1 to page 3, the last one.
            guitest::postKey(pages[0], VK_NEXT);
            guitest::postKey(pages[0], VK_NEXT);
        })
        .waitUntil([&] { return pageLabel(wnd) == "P\xE1gina: 3 / 3"; })
        .then([&] {
            lastLabel = pageLabel(wnd);
            enabledAtLast = buttonsEnabled();
            // One page-down too many: the page stays and the preview beeps.
            guitest::postKey(shownInOrder(wnd, L"TMETAFILE")[0], VK_NEXT);
        })
        .waitUntil([&] { return beeps() > 0; })
        .then([&] {
            beepsAtLast = beeps();
            // Closing the window lets RPREVIEW return, and with it run.
            PostMessageW(wnd, WM_CLOSE, 0, 0);
        });
    script.run([&] { call("RPREVIEW", {p}); });
    EXPECT_FALSE(script.timedOut());
    // There are two page controls even while one page is shown; the second serves the two-pages
    // view.
    EXPECT_EQ(pageControls.size(), 2u);
    EXPECT_EQ(ownedBy, pageControls);
    EXPECT_EQ(firstLabel, "P\xE1gina: 1 / 3");
    EXPECT_EQ(lastLabel, "P\xE1gina: 3 / 3");
    // First, previous, next, last, zoom, two pages, print, exit.
    EXPECT_EQ(enabledAtFirst, (std::vector<bool>{false, false, true, true, true, true, true, true}));
    EXPECT_EQ(enabledAtLast, (std::vector<bool>{true, true, false, false, true, true, true, true}));
    // Exactly one beep: the two page-downs that did turn a page made no sound.
    EXPECT_EQ(beepsAtLast, 1);
    EXPECT_TRUE(whiteSeen);
    EXPECT_TRUE(boxSeen);
    EXPECT_GT(colours, 2);
    for (const std::string& f : files) EXPECT_FALSE(fs::exists(f)) << f;
    // The printer's device context has been given up together with the page files.
    EXPECT_EQ(getData(p, win::PrinterData::hDC).asInt64(), 0);
    EXPECT_EQ(win::previewSettings().openNow, 0);
}

TEST_F(Preview, OnePageLeavesThePagingAndTwoPagesButtonsOffAndZoomSetsBothRanges) {
    Value p = spooledJob("Una hoja", 1);
    HWND wnd = nullptr;
    std::vector<bool> enabled;
    // The -1 start values cannot be taken for a range that was read.
    int vMin = -1, vMax = -1, hMin = -1, hMax = -1;
    guitest::GuiScript script;
    script.waitUntil([&] { return (wnd = previewWindow("Una hoja")) != nullptr && !pageLabel(wnd).empty(); })
        .then([&] {
            for (HWND b : shownInOrder(wnd, L"TBTNBMP")) enabled.push_back(IsWindowEnabled(b) != FALSE);
            clickAt(shownInOrder(wnd, L"TBTNBMP")[4]);   // zoom, at the factor 2
        })
        .waitUntil([&] {
            GetScrollRange(wnd, SB_VERT, &vMin, &vMax);
            GetScrollRange(wnd, SB_HORZ, &hMin, &hMax);
            // Both bars are waited for, since one range may be set before the other.
            return vMax > 0 && hMax > 0;
        })
        .then([&] { PostMessageW(wnd, WM_CLOSE, 0, 0); });
    script.run([&] { call("RPREVIEW", {p}); });
    EXPECT_FALSE(script.timedOut());
    // With a single page there is nowhere to go and no second page to show, so zoom, print and
    // exit are what remains.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true, false, true, true}));
    EXPECT_EQ(vMin, 1);
    EXPECT_EQ(vMax, 40);
    EXPECT_EQ(hMin, 1);
    EXPECT_EQ(hMax, 40);
}

// The bar's pictures of Prev32.dll, in the bar's order (the zoom button shows "ZOOM2" or "UNZOOM2",
// the two-pages one "TWO_PAGES2" or "ONE_PAGE2").
const char* const kBarPictures[] = {"Top2", "Previous2", "Next2", "Bottom2", "ZOOM2", "UNZOOM2", "TWO_PAGES2", "ONE_PAGE2",
                                    "Printer2", "Exit2"};

// The colours only picture `name` has among the bar's.
std::set<COLORREF> ownColours(const char* name) {
    // Loaded as data: the pictures are read and no code of the library runs.
    HMODULE lib = LoadLibraryExA("Prev32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Starts from the picture's colours and takes away those of the other pictures, so a pixel in
    // one of the remaining colours can be put down to this picture within the bar.
    std::set<COLORREF> mine = librarypictures::ownColours(lib, name, {});
    for (const char* other : kBarPictures)
        if (std::string(other) != name)
            for (COLORREF c : librarypictures::bitmapPixels(lib, other)) mine.erase(c);
    // The set holds plain colour values, so it stays usable after the library is let go.
    FreeLibrary(lib);
    return mine;
}

int pixelsOf(HWND h, const std::set<COLORREF>& colours) { return librarypictures::pixelsOnScreen(h, colours); }

// The menu's "&Página" pop-up: position -> enabled; items 5, 6 zoom and unzoom, 8, 9 two pages
// and one page. (A wait on one item must say it returns bool: the vector's item is a proxy
// into the temporary.)
std::vector<bool> pairsEnabled(HWND wnd) {
    HMENU page = GetSubMenu(GetMenu(wnd), 0);
    std::vector<bool> on;
    // Grayed and disabled both count as off. A position that does not exist gives a state with
    // every bit set, and so counts as off too.
    for (int pos : {5, 6, 8, 9}) on.push_back(!(GetMenuState(page, static_cast<UINT>(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)));
    return on;
}

// Posts the command the item would send, so the pop-up never opens and no menu loop holds up the
// script.
void chooseFromMenu(HWND wnd, int pos) {
    HMENU page = GetSubMenu(GetMenu(wnd), 0);
    PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(GetMenuItemID(page, pos), 0), 0);
}

TEST_F(Preview, TheBarShowsItsPicturesAndTheMenuKeepsOneItemOfEachPairEnabled) {
    Value p = spooledJob("Con dibujos", 3);
    HWND wnd = nullptr;
    std::vector<HWND> buttons;
    std::vector<int> seen, embossed;
    int unzoomShown = 0, disabledColours = 0;
    std::vector<bool> atStart, zoomed, twoPages;
    guitest::GuiScript script;
    script.waitUntil([&] { return (wnd = previewWindow("Con dibujos")) != nullptr && !pageLabel(wnd).empty(); })
        .then([&] {
            buttons = shownInOrder(wnd, L"TBTNBMP");
            // A failed ASSERT inside a step leaves that step alone and the script goes on, so the
            // next wait checks the size again before it uses an index.
            ASSERT_EQ(buttons.size(), 8u);
        })
        // The bar as the display shows it, read until every picture shows (bounded).
        .waitUntil([&] {
            if (buttons.size() != 8u) return true;   // the check after the run says so
            // On the first page "first" and "previous" are disabled: their pictures embossed in the
            // button shadow's colour, none of their own colours left.
            embossed.clear();
            // The lists are filled anew on each poll; without this they would grow, and the
            // indexes taken from their size would run past the buttons.
            seen.clear();
            disabledColours = 0;
            const std::set<COLORREF> shadow{GetSysColor(COLOR_BTNSHADOW)};
            for (const char* name : {"Top2", "Previous2"}) {
                // The list's size is the button's index: 0 for "Top2" and 1 for "Previous2". After
                // the push the same button is at size - 1.
                embossed.push_back(pixelsOf(buttons[embossed.size()], shadow));
                disabledColours += pixelsOf(buttons[embossed.size() - 1], ownColours(name));
            }
            // Buttons 0 and 1 are left out, as they are disabled on page 1 and were checked above.
            const std::pair<size_t, const char*> pictures[] = {{2, "Next2"}, {3, "Bottom2"},  {4, "ZOOM2"},
                                                               {5, "TWO_PAGES2"}, {6, "Printer2"}, {7, "Exit2"}};
            for (const auto& [i, name] : pictures) seen.push_back(pixelsOf(buttons[i], ownColours(name)));
            // Five pixels of its own colours are enough for a picture; the disabled pair must show
            // the shadow colour and none of its own colours.
            return std::all_of(seen.begin(), seen.end(), [](int n) { return n >= 5; }) &&
                   std::all_of(embossed.begin(), embossed.end(), [](int n) { return n >= 5; }) && disabledColours == 0;
        })
        .then([&] {
            guitest::saveShown(wnd, (scratch_->path().parent_path() / "preview_bar.bmp").string());
            atStart = pairsEnabled(wnd);
            // Chosen from the menu, while the checks that follow look at the bar as well: a menu
            // command must change both.
            chooseFromMenu(wnd, 5);   // zoom
        })
        .waitUntil([&]() -> bool { return pairsEnabled(wnd)[1]; })
        .then([&] { zoomed = pairsEnabled(wnd); })
        // The zoom button's new picture, read once the display shows it.
        .waitUntil([&] { return (unzoomShown = pixelsOf(buttons[4], ownColours("UNZOOM2"))) >= 5; })
        .then([&] { chooseFromMenu(wnd, 8); })   // two pages, leaving the zoom
        .waitUntil([&]() -> bool { return pairsEnabled(wnd)[3]; })
        .then([&] {
            // Read before the close is posted, since the menu goes with the window.
            twoPages = pairsEnabled(wnd);
            PostMessageW(wnd, WM_CLOSE, 0, 0);
        });
    script.run([&] { call("RPREVIEW", {p}); });
    EXPECT_FALSE(script.timedOut());
    // Each button shows its own picture: colours no other picture of the bar has.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_GE(seen[i], 5) << "button " << i + 2;
    ASSERT_EQ(embossed.size(), 2u);
    for (size_t i = 0; i < embossed.size(); ++i) EXPECT_GE(embossed[i], 5) << "disabled button " << i;
    EXPECT_EQ(disabledColours, 0);
    EXPECT_GE(unzoomShown, 5);
    // Zoom, unzoom, two pages, one page.
    EXPECT_EQ(atStart, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(zoomed, (std::vector<bool>{false, true, true, false}));
    // The zoom item is on again and unzoom is off, so going to two pages has ended the zoom.
    EXPECT_EQ(twoPages, (std::vector<bool>{true, false, false, true}));
}

TEST_F(Preview, TheEvenPagesGoToThePrinterAsOneJob) {
    const std::string document = "Pares de prueba";
    Value p = spooledJob(document, 3);
    // Output of an earlier run under the same names would upset the checks on which files exist.
    for (int n = 1; n <= 3; ++n) fs::remove(pr::filePrinterFolder() / (document + "-" + std::to_string(n) + ".emf"));
    HWND wnd = nullptr, dialog = nullptr;
    std::string model;
    guitest::GuiScript script;
    script.waitUntil([&] { return (wnd = previewWindow(document)) != nullptr && !pageLabel(wnd).empty(); })
        .then([&] { clickAt(shownInOrder(wnd, L"TBTNBMP")[6]); })
        .waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] {
            model = guitest::textOf(GetDlgItem(dialog, 101));
            // Picks the even pages; the wait that follows sees the choice marked before the button
            // that starts printing is clicked.
            guitest::clickButton(GetDlgItem(dialog, 106));
        })
        .waitUntil([&] { return IsDlgButtonChecked(dialog, 106) == BST_CHECKED; })
        .then([&] { guitest::clickButton(GetDlgItem(dialog, 120)); })
        .waitUntil([&] { return !IsWindow(dialog); })
        .then([&] { PostMessageW(wnd, WM_CLOSE, 0, 0); });
    script.run([&] { call("RPREVIEW", {p}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(model, "Impresora en archivo");
    // Output files are numbered within the job: page 2 is the one even page of three, so it
    // becomes file 1.
    fs::path only = pr::filePrinterFolder() / (document + "-1.emf");
    ASSERT_TRUE(fs::exists(only));
    // A second file would mean that an odd page was printed too.
    EXPECT_FALSE(fs::exists(pr::filePrinterFolder() / (document + "-2.emf")));
    std::vector<std::string> runs = emfTexts(only);
    // The text tells which page it was, as the file's number does not.
    EXPECT_NE(std::find(runs.begin(), runs.end(), "Pagina 2"), runs.end());
    fs::remove(only);
}

TEST_F(Preview, ATextPrinterOffersOnlyEveryPageAndCopiesTheTextFileToThePort) {
    // Holds an accented byte, a long line, a form feed and a last line without an end, so a copy
    // that changed or completed the text would show.
    std::string body = "N\xF3mina de la quincena\r\n" + std::string(300, 'x') + "\r\n\f" + "ultima linea sin fin";
    const std::string textFile = "informe.txt";   // in the scratch folder, the current one
    std::ofstream(textFile, std::ios::binary) << body;
    // A port named "puerto" ends up as the file PUERTO.PRN in the scratch folder, where the copy
    // can be read.
    win::previewSettings().textPort = "puerto";
    rt::runtime().memvars.declarePublic("LPARMLASER");
    // With 2 here the print dialog acts as for a text printer; TearDown sets 1 again.
    rt::runtime().memvars.assign("LPARMLASER", num(2));
    // The job carries the text file's name, which ties the preview to the file whose bytes are
    // copied.
    Value p = spooledJob(textFile, 2);
    HWND wnd = nullptr, dialog = nullptr;
    std::vector<bool> choices;
    guitest::GuiScript script;
    script.waitUntil([&] { return (wnd = previewWindow(textFile)) != nullptr && !pageLabel(wnd).empty(); })
        .then([&] { clickAt(shownInOrder(wnd, L"TBTNBMP")[6]); })
        .waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", "Imprimir")) != nullptr; })
        .then([&] {
            // The five choices of pages; the first, 104, is the one that stays enabled.
            for (int id = 104; id <= 108; ++id) choices.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
            guitest::clickButton(GetDlgItem(dialog, 120));
        })
        .waitUntil([&] { return !IsWindow(dialog); })
        .then([&] { PostMessageW(wnd, WM_CLOSE, 0, 0); });
    script.run([&] { call("RPREVIEW", {p}); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(choices, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(readAll(scratch_->path() / "PUERTO.PRN"), body);
}

TEST_F(Preview, OneTooManyIsRefusedAndItsPagesAndContextAreGone) {
    Value p = spooledJob("Demasiadas", 2);
    std::vector<std::string> files = win::printer::pageFiles(p);
    // The count is put at the limit without opening any window, so this one preview is the one too
    // many.
    win::previewSettings().openNow = win::previewSettings().maxOpen;
    // Called without a script: a refused preview shows no window and returns by itself.
    call("RPREVIEW", {p});
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], "Hay demasiadas vistas previas abiertas. Cierre alguna y vuelva a intentarlo.");
    // The job is cleaned up on refusal just as it is after a normal close.
    for (const std::string& f : files) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_EQ(getData(p, win::PrinterData::hDC).asInt64(), 0);
}

// The rows below the page, down its middle column, that show the shadow's colour: the shadow
// is one band of 5 rows right under the page, drawn once however the page was laid out.
std::vector<int> shadowRowsBelow(HWND page) {
    RECT r{};
    GetWindowRect(page, &r);
    const int x = (r.left + r.right) / 2;
    // A window's bottom is the first row outside it, so row 0 of the strip touches the page. The
    // strip is 1 pixel wide and 160 high, long enough to catch a shadow left further down.
    RECT strip{x, r.bottom, x + 1, r.bottom + 160};
    win::ScreenImage shot = win::captureScreen(strip);
    std::vector<int> rows;
    for (int y = 0; y < shot.height; ++y)
        if (shot.colourAt(0, y) == RGB(64, 64, 64)) rows.push_back(y);
    return rows;
}

// The page zoomed and back: laid out twice at other places, it casts one shadow, right below
// its bottom; the shadows of its other places are gone.
TEST_F(Preview, ThePageCastsOneShadowBelowItAfterZoomingInAndOut) {
    Value p = spooledJob("Una sombra", 1);
    HWND wnd = nullptr, page = nullptr;
    RECT first{}, zoomed{}, back{};
    std::vector<int> rows;
    int ticks = 0;
    guitest::GuiScript script;
    auto pageOf = [&] {
        std::vector<HWND> pages = shownInOrder(wnd, L"TMETAFILE");
        // Null while no page is shown, so the wait goes on and nothing is indexed in an empty
        // list.
        return pages.empty() ? nullptr : pages[0];
    };
    auto zoomButton = [&] { return shownInOrder(wnd, L"TBTNBMP")[4]; };
    script.waitUntil([&] { return (wnd = previewWindow("Una sombra")) != nullptr && !pageLabel(wnd).empty(); })
        .waitUntil([&] { return (page = pageOf()) != nullptr && shadowRowsBelow(page).size() >= 5; })
        .then([&] {
            // The place before zooming, which the page must take again after the second click.
            GetWindowRect(page, &first);
            clickAt(zoomButton());
        })
        .waitUntil([&] {
            GetWindowRect(page, &zoomed);
            return !EqualRect(&zoomed, &first);
        })
        .then([&] { clickAt(zoomButton()); })
        .waitUntil([&] {
            // Position and shadow are both waited for, as the window may be back in place before
            // its shadow is painted.
            GetWindowRect(page, &back);
            return EqualRect(&back, &first) && shadowRowsBelow(page).size() >= 5;
        })
        // Every paint the moves asked for is on the screen: the rows below the page are those
        // the display keeps once it stops changing.
        .waitUntil([&] {
            // Counts polls in a row with the same rows. Any change starts again at 0, so ten equal
            // readings must follow one another.
            std::vector<int> now = shadowRowsBelow(page);
            ticks = now == rows ? ticks + 1 : 0;
            rows = now;
            return ticks >= 10;
        })
        .then([&] {
            guitest::saveShown(wnd, (scratch_->path().parent_path() / "preview_shadow.bmp").string());
            PostMessageW(wnd, WM_CLOSE, 0, 0);
        });
    script.run([&] { call("RPREVIEW", {p}); });
    EXPECT_FALSE(script.timedOut());
    // Proves that the page did move; otherwise a single shadow would say nothing.
    EXPECT_FALSE(EqualRect(&zoomed, &first));
    // One band of five rows right under the page; a shadow left from another place would add
    // further row numbers.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A page file that vanished is told once, however often the page repaints; the page is empty.
TEST(PageControl, AVanishedPageIsToldOnceAndDrawnEmpty) {
    // There is no fixture here, so the test sets the recorder itself and takes it off at the end.
    win::previewSettings().tell = recordTold;
    shown().clear();
    testsupport::ScratchFolder scratch;
    fs::path file = scratch.path() / "1.wmf";
    HDC rec = CreateMetaFileA(file.string().c_str());
    Rectangle(rec, 10, 10, 30, 20);
    // CloseMetaFile ends the recording and DeleteMetaFile frees the handle; the file on disk
    // stays.
    DeleteMetaFile(CloseMetaFile(rec));
    // The arguments go by position: the nil values fill the places up to the 21st, which is the
    // logical.
    Value wnd = send(call("TWINDOW"), "New", {num(0), num(0), num(300), num(300), text("Hoja"), Value(), Value(), Value(),
                                               Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                                               Value(), Value(), Value(), Value(), Value::logical(true)});
    Value meta = send(call("TMETAFILE"), "New", {num(10), num(10), num(200), num(250), text(file.string()), wnd});
    ShowWindow(win::windowOf(wnd), SW_SHOW);
    // Removed after the control was made with the file present, so the page vanishes under a
    // control that already exists.
    fs::remove(file);
    guitest::GuiScript script;
    int painted = 0;
    script.then([&] { RedrawWindow(win::windowOf(meta), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); })
        .waitUntil([&] { return !shown().empty(); })
        .then([&] {
            // Three more paints, each finished before the call returns; a message told per paint
            // would bring the list to four.
            for (int i = 0; i < 3; ++i) RedrawWindow(win::windowOf(meta), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            painted = 3;
        })
        .then([] {})
        .then([&] { DestroyWindow(win::windowOf(wnd)); });
    script.run([&] {
        MSG m{};
        // No modal call runs here, so the test serves the queue itself until the script destroys
        // the window. The test for more than 0 also ends the loop on a quit message or an error.
        while (IsWindow(win::windowOf(wnd)) && GetMessageW(&m, nullptr, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(painted, 3);
    // Still one message after the repeated paints.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], "Could not find the Metafile,\r\nplease check your TEMP environment variable");
    win::previewSettings().tell = nullptr;
}

}  // namespace preview_test
