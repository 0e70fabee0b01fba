// The printer object and its layer on our own printers: the shared setup, spooled pages in the
// temporary folder, the file printer's and the PDF printer's pages, the procedural job, and the
// faults mended (no context, long escapes, palettes, WIN.INI never written).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/handles.h"
#include "source/printing/previewstate.h"
#include "source/printing/tprinter.h"
#include "source/printing/tprinterdata.h"
#include "source/winapi/printing.h"
#include "source/winapi/registry.h"
#include "tests/gui/canvas.h"
#include "tests/gui/harness.h"
#include "tests/gui/picturetests.h"
#include "tests/support/scratch_dir.h"

namespace printer_test {

namespace fs = std::filesystem;
namespace pr = win::printing;
using rt::Value;
using guitest::call;
using guitest::Canvas;
using guitest::num;

using rt::lib::text;
// Sends a message by name at run time. The same door sets data: a name with a leading underscore,
// such as "_cDir" or "_hDCOut" below, assigns its argument.
Value send(const Value& obj, const char* message, std::initializer_list<Value> args = {}) {
    rt::Selector s(message);
    return s(obj, args);
}
// Turns an array answer into plain integers so that a whole list can be compared in one EXPECT_EQ.
// The value must hold an array, since its items are read without asking.
std::vector<int64_t> numbers(const Value& v) {
    std::vector<int64_t> out;
    for (const Value& x : v.arr()->items) out.push_back(x.asInt64());
    return out;
}

// An environment variable set (or removed, for an empty value) for the test's life.
class EnvVar {
public:
    // Keeps the name as a pointer, not a copy, so it must outlive the object; the tests pass
    // literals. A variable that was unset or empty gives n == 0 and is later put back as unset.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        char buf[MAX_PATH + 1] = {};
        DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
        had_ = n > 0;
        old_.assign(buf, n);
        SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
    }
    // Tests declare this after their ScratchFolder. Locals are destroyed in reverse order, so the
    // variable is put back before the folder it points to is given up.
    ~EnvVar() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Each test starts from the default printer: our file printer, A4 portrait.
class Printer : public ::testing::Test {
protected:
    // Both steps touch state shared by the whole process. The own printers are shown again before
    // PRINTERINIT, so that the default read next can be the file printer.
    void SetUp() override {
        pr::hideOwnPrinters(false);
        call("PRINTERINIT");
    }
    // Undoes what a test may have left for the next one: hidden printers, a substitute PDF writer,
    // and the changed orientation, copies or paper size that PRINTERINIT forgets.
    void TearDown() override {
        pr::hideOwnPrinters(false);
        pr::setPdfWriter(nullptr);
        call("PRINTERINIT");
    }
};

// The texts of a Windows metafile's text records with their {x, y}.
struct TextRun {
    std::string text;
    int x, y;
};

// Plays no record: it walks the metafile and decodes the two text records from their 16-bit
// parameters. Both store y before x, while TextRun holds x first, hence the swapped indexes when a
// run is pushed.
std::vector<TextRun> wmfTexts(const std::string& file) {
    std::vector<TextRun> runs;
    HMETAFILE h = GetMetaFileA(file.c_str());
    EXPECT_NE(h, nullptr) << file;
    // EXPECT_NE lets the function go on, so it must leave by itself here. The caller then gets an
    // empty list, in which hasRun finds nothing.
    if (!h) return runs;
    EnumMetaFile(
        nullptr, h,
        [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM p) -> int {
            auto* out = reinterpret_cast<std::vector<TextRun>*>(p);
            const auto* w = reinterpret_cast<const int16_t*>(r->rdParm);
            if (r->rdFunction == META_EXTTEXTOUT) {
                // The parameters are y, x, count and options, then the text. A rectangle of four
                // words stands before the text when the options clip or fill, so the text starts
                // at word 4 or at word 8.
                int count = w[2], options = w[3];
                const char* s = reinterpret_cast<const char*>(w + 4 + ((options & (ETO_CLIPPED | ETO_OPAQUE)) ? 4 : 0));
                out->push_back({std::string(s, count), w[1], w[0]});
            } else if (r->rdFunction == META_TEXTOUT) {
                // Here the text comes first, padded to whole words, and the position follows it.
                // "Pagina 1" has 8 bytes, so it fills words 1 to 4, with y at word 5 and x at word
                // 6.
                int count = w[0], words = (count + 1) / 2;
                out->push_back({std::string(reinterpret_cast<const char*>(w + 1), count), w[2 + words], w[1 + words]});
            }
            // A zero would stop the enumeration at this record and lose the texts after it.
            return 1;
        },
        reinterpret_cast<LPARAM>(&runs));
    DeleteMetaFile(h);
    return runs;
}

// The texts of an enhanced metafile's text records with their reference points (record units).
std::vector<TextRun> emfTexts(const fs::path& file) {
    // The counterpart of wmfTexts for enhanced metafiles: the same runs, and the same empty list
    // when the file cannot be opened.
    std::vector<TextRun> runs;
    HENHMETAFILE h = GetEnhMetaFileW(file.c_str());
    EXPECT_NE(h, nullptr) << file;
    if (!h) return runs;
    EnumEnhMetaFile(
        nullptr, h,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) -> int {
            auto* out = reinterpret_cast<std::vector<TextRun>*>(p);
            if (r->iType == EMR_EXTTEXTOUTW || r->iType == EMR_EXTTEXTOUTA) {
                // The wide and the narrow text record share one layout, so a single structure
                // serves both; they differ in the size of the characters it points to.
                const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
                // offString counts bytes from the start of the record, not from the emrtext
                // member.
                const char* base = reinterpret_cast<const char*>(r) + t->emrtext.offString;
                std::string s;
                // nChars counts characters, not bytes. A wide character is cut to its low byte,
                // which for the Latin-1 letters is also their code page 1252 byte: U+00F3 becomes
                // 0xF3.
                for (DWORD i = 0; i < t->emrtext.nChars; ++i)
                    s += r->iType == EMR_EXTTEXTOUTW ? static_cast<char>(reinterpret_cast<const wchar_t*>(base)[i]) : base[i];
                out->push_back({s, static_cast<int>(t->emrtext.ptlReference.x), static_cast<int>(t->emrtext.ptlReference.y)});
            }
            return 1;
        },
        &runs, nullptr);
    DeleteEnhMetaFile(h);
    return runs;
}

// Text and position must both match exactly. Unlike the pixel checks there is no tolerance,
// because records keep the coordinates as they were written, before any scaling.
bool hasRun(const std::vector<TextRun>& runs, const std::string& s, int x, int y) {
    for (const TextRun& r : runs)
        if (r.text == s && r.x == x && r.y == y) return true;
    return false;
}

// A4 at 600 dpi played at an eighth: 620 x 877 pixels.
constexpr int kW = 620, kH = 877;

// Page n: "Página n" at row 400, column 800 and a box (800, 800)-(1600, 2400) in device pixels.
void writePage(const Value& p, int n) {
    // Say takes row before column, so the text is recorded at x = 800, y = 400, which is what the
    // tests ask hasRun for. Box takes top, left, bottom, right: it is 1600 wide and 800 high.
    send(p, "StartPage");
    send(p, "Say", {num(400), num(800), text("Pagina " + std::to_string(n))});
    send(p, "Box", {num(800), num(800), num(1600), num(2400)});
    send(p, "EndPage");
}

// Black at (x, y) or a pixel beside it: the page's scale rounds to the screen's millimetres.
bool blackNear(const Canvas& c, int x, int y) {
    // Looks at the 3 x 3 pixels around the point, so a line that scaling moved by one pixel still
    // counts.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (c.at(x + dx, y + dy) == RGB(0, 0, 0)) return true;
    return false;
}

// The box drawn by writePage, seen at an eighth of its size.
void expectBoxAtAnEighth(const Canvas& c) {
    EXPECT_TRUE(blackNear(c, 100, 150));   // left edge, x = 800 / 8
    EXPECT_TRUE(blackNear(c, 300, 150));   // right edge, x = 2400 / 8
    EXPECT_TRUE(blackNear(c, 200, 100));   // top edge, y = 800 / 8
    EXPECT_TRUE(blackNear(c, 200, 200));   // bottom edge, y = 1600 / 8
    // The middle of the box must be clear, so it is an outline and not filled. The last point lies
    // on the left edge's column but 50 pixels below the bottom, where no line may reach.
    EXPECT_FALSE(blackNear(c, 200, 150));
    EXPECT_FALSE(blackNear(c, 100, 250));
}

TEST_F(Printer, OurPrintersFollowTheSystemsAndTheFilePrinterIsTheDefault) {
    std::vector<pr::PrinterName> list = pr::installed();
    // An ASSERT and not an EXPECT: with fewer than two entries the index size() - 2 below would
    // wrap round.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[list.size() - 2].device, "Impresora en archivo");
    EXPECT_EQ(list.back().device, "PDFCreator");
    EXPECT_EQ(call("PRNGETNAME").str(), "Impresora en archivo");
    EXPECT_EQ(numbers(call("PAGEGETMARGINS")), (std::vector<int64_t>{2500, 2500, 2500, 2500}));
    Value dc = call("GETPRINTDEFAULT");
    ASSERT_NE(dc.asInt64(), 0);
    // The context measures as the printer: A4 at 600 dpi, no offsets.
    struct Case {
        int index;
        int64_t value;
    } cases[] = {{HORZRES, 4961}, {VERTRES, 7016}, {HORZSIZE, 210}, {VERTSIZE, 297},
                 {LOGPIXELSX, 600}, {LOGPIXELSY, 600}, {PHYSICALOFFSETX, 0}};
    // The pixels follow from the paper: 210 mm / 25.4 x 600 = 4960.6, rounded to 4961, and 297 mm
    // gives 7015.7, rounded to 7016.
    for (const Case& c : cases) EXPECT_EQ(call("GETDEVICECAPS", {dc, num(c.index)}).asInt64(), c.value) << c.index;
    EXPECT_EQ(numbers(call("PRNGETSIZE", {dc})), (std::vector<int64_t>{4961, 7016}));
    // The context from GETPRINTDEFAULT belongs to whoever asked for it, so each test that takes
    // one also deletes it.
    EXPECT_TRUE(call("DELETEDC", {dc}).asLogical());
}

// Each setter changes one device mode that later calls read, with no printer object involved. The
// steps therefore build on each other, and their order matters.
TEST_F(Printer, SettersChangeTheSharedDeviceModeInPlace) {
    EXPECT_TRUE(call("PRNLANDSCAPE").asLogical());
    EXPECT_EQ(call("PRNGETORIENTATION").asInt64(), 2);
    Value dc = call("GETPRINTDEFAULT");
    // Landscape swaps the portrait measures of 4961 x 7016. The context is made after the setter,
    // since it takes the mode as it stands at that moment.
    EXPECT_EQ(numbers(call("PRNGETSIZE", {dc})), (std::vector<int64_t>{7016, 4961}));
    call("DELETEDC", {dc});
    call("PRNSETCOPIES", {num(2), num(3)});
    EXPECT_EQ(call("PRNGETCOPIES").asInt64(), 3);
    // With an argument the call answers the bin that was set before, here the automatic one, and
    // then changes it. Without an argument it just reads, as the next line does.
    EXPECT_EQ(call("PRNBINSOURCE", {num(4)}).asInt64(), DMBIN_AUTO);
    EXPECT_EQ(call("PRNBINSOURCE").asInt64(), 4);
    // The size is given in tenths of a millimetre: 1000 is 100 mm, and 100 / 25.4 x 600 = 2362
    // pixels; 2000 gives 4724.
    call("PRNSETSIZE", {num(1000), num(2000)});
    // Landscape is still set from the start of the test, so portrait is asked for before the size
    // is measured with its width first.
    call("PRNPORTRAIT");
    dc = call("GETPRINTDEFAULT");
    EXPECT_EQ(numbers(call("PRNGETSIZE", {dc})), (std::vector<int64_t>{2362, 4724}));   // 100 x 200 mm
    call("DELETEDC", {dc});
    // PRINTERINIT: the next use reads the default printer again.
    call("PRINTERINIT");
    // One copy and portrait show that the three copies and the settings made above are gone, not
    // merely hidden.
    EXPECT_EQ(call("PRNGETCOPIES").asInt64(), 1);
    EXPECT_EQ(call("PRNGETORIENTATION").asInt64(), 1);
}

TEST_F(Printer, ASpooledJobLeavesOneNamedFilePerPageInTempUntilEnd) {
    testsupport::ScratchFolder scratch;
    // The relative name and scratch.path() / "spool" must be the same folder, which holds because
    // the scratch folder is the current directory while it lives.
    fs::create_directory("spool");
    std::string temp = (scratch.path() / "spool").string();
    EnvVar tempVar("TEMP", temp + "\\");   // the trailing "\" is dropped, and the name joined with one
    // The third argument asks for a spooled job: pages go to .wmf files in the temporary folder
    // instead of to the printer. The folder is taken when the object is made, so TEMP must be set
    // before this line.
    Value p = win::printer::make("Nómina", false, true);
    EXPECT_EQ(getData(p, win::PrinterData::cDir).str(), temp);
    for (int n = 1; n <= 3; ++n) writePage(p, n);
    // The list is copied before End, because the names are needed afterwards to see that the files
    // are gone.
    std::vector<std::string> files = win::printer::pageFiles(p);
    ASSERT_EQ(files.size(), 3u);
    for (size_t i = 0; i < files.size(); ++i) {
        fs::path file(files[i]);
        EXPECT_EQ(file.parent_path().string(), temp);
        EXPECT_EQ(file.extension(), ".wmf");
        // The name is digits alone, which pageNumber below relies on to read it as a number.
        EXPECT_EQ(file.stem().string().find_first_not_of("0123456789"), std::string::npos) << files[i];
        EXPECT_TRUE(fs::exists(file));
        if (i > 0) {
            EXPECT_NE(files[i], files[i - 1]);
        }
        // Played back: the text where it was written, the box on the computed pixels.
        EXPECT_TRUE(hasRun(wmfTexts(files[i]), "Pagina " + std::to_string(i + 1), 800, 400));
        Canvas c(kW, kH);
        HMETAFILE h = GetMetaFileA(files[i].c_str());
        // A window of 4960 x 7016 units on a viewport of 620 x 877 pixels scales by exactly 8 both
        // ways. The width is 4960 and not the printer's 4961 so that the division leaves nothing
        // over.
        SetMapMode(c.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(c.dc(), 4960, 7016, nullptr);
        SetViewportExtEx(c.dc(), kW, kH, nullptr);
        PlayMetaFile(c.dc(), h);
        DeleteMetaFile(h);
        // The mapping goes back to pixels before the canvas is examined, as expectBoxAtAnEighth
        // gives its points in pixels.
        SetMapMode(c.dc(), MM_TEXT);
        expectBoxAtAnEighth(c);
    }
    send(p, "End");
    for (const std::string& f : files) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_EQ(getData(p, win::PrinterData::hDC).asInt64(), 0);
}

TEST_F(Printer, PageNamesDifferWithinOneTickAndFallBackToTheWindowsFolder) {
    testsupport::ScratchFolder scratch;
    std::string first = call("CTMPNAME", {text(scratch.path().string())}).str();
    // Creating the file takes the first name, so the second call has to give another one even if
    // the clock has not moved on.
    std::ofstream(first) << "x";
    std::string second = call("CTMPNAME", {text(scratch.path().string())}).str();
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), scratch.path());
    // Both variables are removed, as TMP alone would otherwise still name a folder. With neither
    // set, the Windows folder is what remains.
    EnvVar tempVar("TEMP", ""), tmpVar("TMP", "");
    char windows[MAX_PATH + 1] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(pr::temporaryFolder(), std::string(windows));
    Value p = win::printer::make("x", false, true);
    EXPECT_EQ(getData(p, win::PrinterData::cDir).str(), std::string(windows));
    send(p, "End");
}

// The page names of the coming 200 ticks in `folder`, taken already, as by another program spooling.
std::vector<std::string> takeComingNames(const fs::path& folder) {
    std::vector<std::string> taken;
    // The clock is read once and the names count up from it: a tick of 5000 takes 5000.wmf to
    // 5199.wmf. A page started within those 200 ms meets a name already in use and has to move
    // past it.
    for (ULONGLONG tick = GetTickCount64(), n = 0; n < 200; ++n) {
        taken.push_back((folder / (std::to_string(tick + n) + ".wmf")).string());
        std::ofstream(taken.back()) << "ajeno";
    }
    return taken;
}

TEST_F(Printer, ASpooledPageTakesItsFileWhenItStartsAndLeavesNamesTakenAlone) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    const std::vector<std::string> taken = takeComingNames(scratch.path());
    Value p = win::printer::make("reservado", false, true);
    send(p, "StartPage");
    // Read between StartPage and EndPage on purpose: the name must be settled, and its file
    // present, before anything is drawn.
    std::vector<std::string> files = win::printer::pageFiles(p);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(fs::exists(files[0]));   // its own from the page's start
    for (const std::string& t : taken) EXPECT_NE(files[0], t);
    send(p, "Say", {num(400), num(800), text("Propio")});
    send(p, "EndPage");
    EXPECT_TRUE(hasRun(wmfTexts(files[0]), "Propio", 800, 400));
    // Every foreign file must still hold its one word. A page that had opened one of these names
    // for writing would have emptied or replaced it.
    for (const std::string& t : taken) {
        std::ifstream in(t);
        std::string content;
        in >> content;
        EXPECT_EQ(content, "ajeno") << t;
    }
    send(p, "End");
    EXPECT_FALSE(fs::exists(files[0]));
}

// The number a page file's name carries.
unsigned long long pageNumber(const std::string& file) { return std::stoull(fs::path(file).stem().string()); }

TEST_F(Printer, APrintersNextPageIsNumberedAfterItsLastThoughNamesBehindAreFree) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    // Another program's pages hold the coming ticks' names while the first page is made...
    const std::vector<std::string> taken = takeComingNames(scratch.path());
    Value p = win::printer::make("seguida", false, true);
    writePage(p, 1);
    // ... and are gone before the second: it still comes after the first, not at a name behind it.
    for (const std::string& t : taken) fs::remove(t);
    writePage(p, 2);
    const std::vector<std::string> files = win::printer::pageFiles(p);
    ASSERT_EQ(files.size(), 2u);
    // First makes sure of the setting: page 1 really passed all 200 taken names. Only then are
    // there free names behind it that page 2 could wrongly have used.
    EXPECT_GT(pageNumber(files[0]), pageNumber(taken.back()));
    EXPECT_GT(pageNumber(files[1]), pageNumber(files[0]));
    EXPECT_TRUE(hasRun(wmfTexts(files[1]), "Pagina 2", 800, 400));
    send(p, "End");
}

TEST_F(Printer, ASpooledPageThatCannotBeMadeIsToldAtItsEnd) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    Value p = win::printer::make("sin carpeta", false, true);
    fs::path gone = scratch.path() / "borrada";
    // The folder is changed in the object itself, after its creation. The path was never made on
    // disk, so the page's file cannot be created in it.
    send(p, "_cDir", {text(gone.string())});   // the folder is gone before the page starts
    std::string told;
    guitest::GuiScript script;
    HWND box = nullptr;
    // The script works while the body of run is blocked by the message box. The lambda keeps the
    // window it finds in `box`, which the next step uses to answer.
    script.waitUntil([&] { return (box = guitest::findWindow(L"#32770", "Print preview error")) != nullptr; })
        .then([&] {
            told = "Print preview error";
            // Posted rather than sent, so the script does not wait inside the box's own handling
            // of the button.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    script.run([&] {
        send(p, "StartPage");
        send(p, "Say", {num(400), num(800), text("Perdida")});
        send(p, "EndPage");
    });
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(told, "Print preview error");
    // The failed page still has its entry in the list, though no file stands behind the name.
    ASSERT_EQ(win::printer::pageFiles(p).size(), 1u);
    EXPECT_FALSE(fs::exists(win::printer::pageFiles(p)[0]));
    send(p, "End");
}

// Whether no handle holds the file: it opens for writing with no sharing.
bool openedAlone(const std::string& file) {
    // A share mode of 0 makes the open fail while any other handle to the file exists.
    // OPEN_EXISTING keeps the check from creating a file, so a missing one answers false as well.
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

TEST_F(Printer, ASpooledPageCutShortKeepsWhatItRecordedAndHoldsItsFileNoLonger) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    // What ends a page before its EndPage: the next page started, a rebuilt context.
    for (const char* cut : {"StartPage", "Rebuild"}) {
        // Names the case in each failure message, since both rounds run the same checks.
        SCOPED_TRACE(cut);
        Value p = win::printer::make("cortada", false, true);
        send(p, "StartPage");
        send(p, "Say", {num(400), num(800), text("Primera")});
        const std::string first = win::printer::pageFiles(p).at(0);
        EXPECT_FALSE(openedAlone(first));   // held while the page is recorded
        // No EndPage comes before this. The message itself has to close the recording, write out
        // what was drawn and let go of the file, which the next two checks look at.
        send(p, cut);
        EXPECT_TRUE(hasRun(wmfTexts(first), "Primera", 800, 400));
        EXPECT_TRUE(openedAlone(first));
        // When the cut was StartPage, the second page is already open. After Rebuild there is none
        // yet, so it is started here, and both rounds end with two files.
        if (std::string(cut) != "StartPage") send(p, "StartPage");
        send(p, "Say", {num(400), num(800), text("Siguiente")});
        send(p, "EndPage");
        // A zero here means the object keeps no handle of the page's file once the page has ended.
        EXPECT_EQ(getData(p, win::PrinterData::hPageFile).asInt64(), 0);
        const std::vector<std::string> files = win::printer::pageFiles(p);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_TRUE(hasRun(wmfTexts(files.back()), "Siguiente", 800, 400));
        EXPECT_TRUE(openedAlone(files.back()));
        send(p, "End");
        for (const std::string& f : files) EXPECT_FALSE(fs::exists(f)) << f;
    }
}

TEST_F(Printer, TheFilePrinterWritesEachPageAsAnEnhancedMetafile) {
    // The first 31 characters are "Recibos de la quincena con un n", so the pages are that stem
    // followed by "-1.emf" and "-2.emf".
    std::string document = "Recibos de la quincena con un nombre largo";   // cut to 31 characters
    Value p = win::printer::make(document, false, false);
    EXPECT_EQ(send(p, "GetModel").str(), "Impresora en archivo");
    EXPECT_EQ(send(p, "nHorzRes").asInt64(), 4961);
    for (int n = 1; n <= 2; ++n) writePage(p, n);
    send(p, "End");
    for (int n = 1; n <= 2; ++n) {
        fs::path page = pr::filePrinterFolder() / (document.substr(0, 31) + "-" + std::to_string(n) + ".emf");
        ASSERT_TRUE(fs::exists(page)) << page;
        EXPECT_TRUE(hasRun(emfTexts(page), "Pagina " + std::to_string(n), 800, 400));
        HENHMETAFILE h = GetEnhMetaFileW(page.c_str());
        ENHMETAHEADER head{};
        GetEnhMetaFileHeader(h, sizeof head, &head);
        EXPECT_EQ(head.rclFrame.right, 21000);   // the paper, in hundredths of a millimetre
        EXPECT_EQ(head.rclFrame.bottom, 29700);
        Canvas c(kW, kH);
        // An enhanced metafile carries its own frame and is stretched into the rectangle given, so
        // no mapping mode is set here, unlike for the .wmf pages. 4961 / 620 is slightly over 8,
        // which the one-pixel tolerance absorbs.
        RECT all{0, 0, kW, kH};
        PlayEnhMetaFile(c.dc(), h, &all);
        DeleteEnhMetaFile(h);
        expectBoxAtAnEighth(c);
        // These pages lie in the file printer's own folder and not in a scratch folder, so the
        // test erases them. A page left behind could satisfy a later run that printed nothing.
        fs::remove(page);
    }
}

TEST_F(Printer, ADocumentNameCannotLeadThePagesOutOfTheirFolder) {
    Value p = win::printer::make("..\\Planilla 1/2: quincena", false, false);
    writePage(p, 1);
    send(p, "End");
    // The backslash, the slash and the colon each become an underscore. The two dots stay, but
    // without a separator after them they are just part of a file name.
    fs::path page = pr::filePrinterFolder() / ".._Planilla 1_2_ quincena-1.emf";
    EXPECT_TRUE(fs::exists(page)) << page;
    fs::remove(page);
}

TEST_F(Printer, PageFilesTryTheDocumentsNameThenItsPlainLetters) {
    const struct {
        std::string document;
        std::vector<std::string> stems;
    } cases[] = {
        {"Planilla", {"Planilla"}},
        {rt::uiText<u8"Registro de Nómina">, {rt::uiText<u8"Registro de Nómina">, "Registro de Nomina"}},
        {rt::uiText<u8"Año/Niño: ÁÉÍÓÚ ü">, {rt::uiText<u8"Año_Niño_ ÁÉÍÓÚ ü">, "Ano_Nino_ AEIOU u"}},
        {"", {"Documento"}},
    };
    // The whole list is compared, so order and number count too: a name without accents gives one
    // stem, an accented one gives itself first and its plain form second, and an empty one gives
    // "Documento".
    for (const auto& c : cases) EXPECT_EQ(pr::pageFileStems(c.document), c.stems) << c.document;
}

// Under a locale whose file names cannot hold "ó" (wine under LANG=C, as the suite runs) the
// accented name cannot be made: the pages come under the plain name, none is lost in silence.
TEST_F(Printer, ADocumentNameTheFileSystemCannotHoldStillLeavesEveryPage) {
    const std::string document = rt::uiText<u8"Registro de Nómina">;
    Value p = win::printer::make(document, false, false);
    for (int n = 1; n <= 2; ++n) writePage(p, n);
    send(p, "End");
    const fs::path accented = pr::filePrinterFolder() / L"Registro de N\u00f3mina-1.emf";
    const fs::path plain = pr::filePrinterFolder() / "Registro de Nomina-1.emf";
    std::error_code ec;   // where the accented name cannot be held, asking for it is an error
    // The page 1 that is found decides the name used for the rest of the test. When the accented
    // name is missing or cannot be asked for, exists answers false and the plain one is taken.
    const fs::path first = fs::exists(accented, ec) ? accented : plain;
    ASSERT_TRUE(fs::exists(first, ec)) << "no page under either name";
    EXPECT_TRUE(hasRun(emfTexts(first), "Pagina 1", 800, 400));
    fs::path second = first;
    // The name ends in "1.emf", so the character five from the end is the page number; replacing
    // it with 2 gives the second page under the same stem.
    second.replace_filename(first.filename().wstring().replace(first.filename().wstring().size() - 5, 1, L"2"));
    EXPECT_TRUE(hasRun(emfTexts(second), "Pagina 2", 800, 400));
    for (const fs::path& f : {first, second}) fs::remove(f, ec);
}

// A page that cannot be made (the printer's folder taken by a file) is told once, in Spanish,
// naming the page and the folder; the later pages and the job's end answer failure silently.
TEST_F(Printer, APageThatCannotBeMadeIsToldOnceAndTheJobFails) {
    std::error_code ec;
    // The folder goes first, because the file made next needs its name. While that file stands
    // there, no page can be created beneath it.
    fs::remove_all(pr::filePrinterFolder(), ec);
    std::ofstream(pr::filePrinterFolder()) << "not a folder";
    Value p = win::printer::make("Planilla", false, false);
    std::string shown;
    int boxes = 0;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Error") != nullptr; }).then([&] {
        HWND box = guitest::findWindow(L"#32770", "Error");
        shown = guitest::messageBoxText(box);
        ++boxes;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Both start as a success value, so the checks below pass only if the calls really answered a
    // failure.
    int pageTwo = 1, end = 1;
    script.run(
        [&] {
            writePage(p, 1);
            HDC dc = win::printer::contextOf(p);
            // The printing layer is called directly for the second page and the end, because the
            // test needs their answers and not just the effect on the object.
            pageTwo = pr::startPage(dc);
            end = pr::endDoc(dc);
            // The job was already ended by hand above, so the object is marked as not started
            // before it receives its own End.
            setData(p, win::PrinterData::lStarted, Value::logical(false));
            send(p, "End");
        });
    // The script answers one box. A second one would stay open and block the body until the
    // script's time ran out, which is how a repeated message is noticed.
    EXPECT_FALSE(script.timedOut()) << "a second message, or none";
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(shown.find(std::string(rt::uiText<u8"No se pudo crear la página 1 de \"Planilla\" en ">)), std::string::npos) << shown;
    EXPECT_NE(shown.find("IMPRESOS"), std::string::npos) << shown;
    EXPECT_LE(pageTwo, 0);
    EXPECT_LE(end, 0);
    EXPECT_FALSE(pr::lastJobError().empty());
    // The file in the folder's place is removed so that later tests can create the folder again.
    fs::remove(pr::filePrinterFolder(), ec);
}

struct PdfCall {
    // Beside the paths, pagesExisted keeps whether each page was there during the call. That
    // cannot be asked later, as the pages are erased once the writer has returned.
    std::vector<fs::path> pages;
    std::vector<bool> pagesExisted;
    pdfout::PdfJob job;
    fs::path target;
    int calls = 0;
};
// Shared between fakeWriter, which fills it, and the test, which reads it. It outlives a test, so
// it is reset before use.
PdfCall lastPdf;

bool fakeWriter(const std::vector<fs::path>& pages, const pdfout::PdfJob& job, const fs::path& target, std::string&) {
    ++lastPdf.calls;
    lastPdf.pages = pages;
    lastPdf.pagesExisted.clear();
    // exists is asked first, so emfTexts, which reports a failure for a file it cannot open, runs
    // only on pages that are present. A page without text counts as missing.
    for (const fs::path& p : pages) lastPdf.pagesExisted.push_back(fs::exists(p) && !emfTexts(p).empty());
    lastPdf.job = job;
    lastPdf.target = target;
    return true;
}

bool refusingWriter(const std::vector<fs::path>&, const pdfout::PdfJob&, const fs::path& target, std::string& error) {
    // The target goes into the error text so that the test can look for the file's name in the
    // message shown to the user.
    error = "No se pudo escribir " + target.string();
    return false;
}

// The PDF printer's settings under HKEY_CURRENT_USER, for the test's life.
class PdfSettings {
public:
    explicit PdfSettings(const std::string& folder) {
        HKEY key = nullptr;
        win::registry::createKey(HKEY_CURRENT_USER, kKey, win::registry::fullAccess(), key);
        // The terminating zero is added by hand so that it is stored as part of the REG_SZ data.
        win::registry::setValue(key, "AutosaveDirectory", REG_SZ, folder + '\0');
        win::registry::setValue(key, "AutosaveFilename", REG_SZ, std::string("<Title>") + '\0');
        win::registry::closeKey(key);
    }
    ~PdfSettings() { win::registry::deleteKey(HKEY_CURRENT_USER, kKey); }

private:
    static constexpr const char* kKey = "SoftWare\\PDFCreator\\Program";
};

TEST_F(Printer, ThePdfPrinterHandsItsPagesInOrderToTheWriterAtTheJobsEnd) {
    testsupport::ScratchFolder scratch;
    PdfSettings settings(scratch.path().string());
    // An existing file with the expected name makes the job choose the next free one, "Planilla
    // (2).pdf".
    std::ofstream(scratch.path() / "Planilla.pdf") << "an older one";
    pr::setPdfWriter(fakeWriter);
    // Clears the calls counted by an earlier test, without which the exact count of one below
    // would not hold.
    lastPdf = {};
    Value p = win::printer::make("Planilla", false, false, "PDFCreator,nomina,PDF");
    EXPECT_EQ(call("PRNGETNAME").str(), "PDFCreator");
    for (int n = 1; n <= 3; ++n) writePage(p, n);
    send(p, "End");
    ASSERT_EQ(lastPdf.calls, 1);
    ASSERT_EQ(lastPdf.pages.size(), 3u);
    EXPECT_EQ(lastPdf.pagesExisted, (std::vector<bool>{true, true, true}));
    for (const fs::path& page : lastPdf.pages) EXPECT_FALSE(fs::exists(page)) << page;   // erased after
    EXPECT_EQ(lastPdf.job.title, "Planilla");
    // The page is measured in points, 72 to the inch: 210 mm / 25.4 x 72 = 595.28 and 297 mm gives
    // 841.89.
    EXPECT_NEAR(lastPdf.job.pageWidthPt, 595.28, 0.01);
    EXPECT_NEAR(lastPdf.job.pageHeightPt, 841.89, 0.01);
    EXPECT_EQ(lastPdf.target, scratch.path() / "Planilla (2).pdf");   // the older file stays
}

TEST_F(Printer, APdfThatCannotBeWrittenIsSaidNotReportedAsPrinted) {
    testsupport::ScratchFolder scratch;
    PdfSettings settings(scratch.path().string());
    // Set before the job is made and cleared by TearDown, so the refusal does not reach other
    // tests.
    pr::setPdfWriter(refusingWriter);
    Value p = win::printer::make("Planilla", false, false, "PDFCreator,nomina,PDF");
    writePage(p, 1);
    std::string shown;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Error") != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770", "Error");
            shown = guitest::messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    int result = 0;
    // ENDDOC is called by itself to see its answer. The PDF is written inside this call, so the
    // message box opens here and the script has to be running.
    script.run([&] { result = call("ENDDOC", {getData(p, win::PrinterData::hDC)}).asInt64(); });
    EXPECT_FALSE(script.timedOut());
    EXPECT_LE(result, 0);
    EXPECT_NE(shown.find("Planilla.pdf"), std::string::npos) << shown;
    // ENDDOC has already ended the job, so the object is marked as not started before its own End.
    setData(p, win::PrinterData::lStarted, Value::logical(false));
    send(p, "End");
}

TEST_F(Printer, WithoutAnyPrinterTheUserIsToldAndNothingIsDrawn) {
    pr::hideOwnPrinters(true);
    std::string shown;
    guitest::GuiScript script;
    script.waitUntil([] { return guitest::findWindow(L"#32770", "Alert") != nullptr; })
        .then([&] {
            HWND box = guitest::findWindow(L"#32770", "Alert");
            shown = guitest::messageBoxText(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    Value p;
    // The message comes while the object is being made, so the creation itself runs under the
    // script that closes the box.
    script.run([&] { p = win::printer::make("x", false, false); });
    EXPECT_EQ(shown, "There are not installed printers!\r\nPlease exit this application and install a printer");
    EXPECT_EQ(getData(p, win::PrinterData::hDC).asInt64(), 0);
    // No context: pages and output do nothing, measures and conversions answer zeros.
    writePage(p, 1);
    // StartPage did not count a page: writePage ran through all its messages without a context and
    // left the number at zero.
    EXPECT_EQ(getData(p, win::PrinterData::nPage).asInt64(), 0);
    for (const char* m : {"Cmtr2Pix", "Inch2Pix", "Pix2Mmtr", "Pix2Inch"})
        EXPECT_EQ(numbers(send(p, m, {num(3), num(4)})), (std::vector<int64_t>{0, 0})) << m;
    for (const char* m : {"CharWidth", "CharHeight", "nVertRes"}) EXPECT_EQ(send(p, m).asInt64(), 0) << m;
    send(p, "End");
}

TEST_F(Printer, ConversionsFollowThePrintersResolution) {
    Value p = win::printer::make("x", false, false);
    // 600 dpi is 236.2 pixels to the centimetre, so 1 and 2 cm become 236 and 472 once the
    // fraction is dropped. The inch conversions come out even in both directions.
    EXPECT_EQ(numbers(send(p, "Cmtr2Pix", {num(1), num(2)})), (std::vector<int64_t>{236, 472}));
    EXPECT_EQ(numbers(send(p, "Inch2Pix", {num(1), num(2)})), (std::vector<int64_t>{600, 1200}));
    EXPECT_EQ(numbers(send(p, "Pix2Inch", {num(600), num(1200)})), (std::vector<int64_t>{1, 2}));
    EXPECT_GT(send(p, "CharWidth").asInt64(), 0);
    send(p, "End");
}

TEST_F(Printer, EscapeDataLongerThanTenBytesIsRefused) {
    Value dc = call("GETPRINTDEFAULT");
    // Eleven bytes is the first length over the limit; the refusal shows as a zero answer.
    EXPECT_EQ(call("PRINTERESC", {dc, text(std::string(11, 'x'))}).asInt64(), 0);
    call("DELETEDC", {dc});
}

TEST_F(Printer, ANamedModelNeverWritesWinIni) {
    char windows[MAX_PATH + 1] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    fs::path winIni = fs::path(windows) / "win.ini";
    auto contents = [&] {
        std::ifstream in(winIni, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Both the raw file and the profile entry are compared before and after. Windows may keep such
    // an entry in the registry instead of in the file, so neither check covers the other.
    std::string before = contents();
    char device[256] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    // The model is given as a piece of the name in another case: "pdf" finds "PDFCreator".
    Value p = call("PRINTBEGIN", {text("x"), Value(), Value::logical(false), text("pdf")});
    EXPECT_EQ(send(p, "GetModel").str(), "PDFCreator");
    EXPECT_EQ(call("PRNGETNAME").str(), "PDFCreator");
    call("PRINTEND");
    char after[256] = {};
    GetProfileStringA("windows", "device", "", after, sizeof after);
    EXPECT_STREQ(after, device);
    EXPECT_EQ(contents(), before);
}

TEST_F(Printer, PrintBeginPicksByNumberAndFallsBackToTheDialogWhenOutOfRange) {
    int64_t count = static_cast<int64_t>(pr::installed().size());
    // Printers are numbered from 1 and the own PDF printer is the last of the list, so the count
    // itself is its number. 0 and count + 1, used below, are the nearest numbers outside the
    // range.
    Value p = call("PRINTBEGIN", {text("x"), Value(), Value::logical(false), num(count)});
    EXPECT_EQ(send(p, "GetModel").str(), "PDFCreator");
    call("PRINTEND");
    // The print dialog chooses, its printer as it stands accepted.
    for (int64_t n : {int64_t{0}, count + 1}) {
        // Declared outside the script's steps because three of them share it: one finds the
        // dialog, one presses its button and one waits until the window is gone.
        HWND dialog = nullptr;
        guitest::GuiScript script;
        script.waitUntil([&] { return (dialog = guitest::findWindow(L"#32770", "Imprimir")) != nullptr; })
            .then([&] { guitest::clickButton(GetDlgItem(dialog, IDOK)); })
            .waitUntil([&] { return !IsWindow(dialog); });
        Value q;
        // The print dialog is modal and holds this call until the script accepts it, so the result
        // is complete when run returns.
        script.run([&] { q = call("PRINTBEGIN", {text("x"), Value(), Value::logical(false), num(n)}); });
        EXPECT_FALSE(script.timedOut()) << n;
        EXPECT_NE(getData(q, win::PrinterData::hDC).asInt64(), 0);
        call("PRINTEND");
    }
}

TEST_F(Printer, PrintEndOfASpoolAndAPreviewWithoutPagesEndThePrinterAndItsFiles) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    Value p = call("PRINTBEGIN", {text("x"), Value(), Value::logical(true)});
    call("PAGEBEGIN");
    call("PAGEEND");
    // The name is copied now, because PRINTEND ends the printer and erases the page whose absence
    // is checked later.
    std::string page = win::printer::pageFiles(p).at(0);
    EXPECT_TRUE(fs::exists(page));
    Value q = win::printer::make("y", false, true);
    send(q, "Preview");   // no pages: ended
    EXPECT_EQ(getData(q, win::PrinterData::hDC).asInt64(), 0);
    // No preview to show them in (as many open as allowed): ended, its page erased.
    win::previewSettings().tell = [](const std::string&, const std::string&, bool) {};
    // Makes it look as if the allowed number of previews were open, so PRINTEND cannot open
    // another. The handler set just before swallows the notice, which would otherwise wait for an
    // answer.
    win::previewSettings().openNow = win::previewSettings().maxOpen;
    call("PRINTEND");
    // These settings are shared by the whole process and SetUp does not reset them, so the test
    // puts both back itself.
    win::previewSettings().openNow = 0;
    win::previewSettings().tell = nullptr;
    EXPECT_FALSE(fs::exists(page));
    EXPECT_EQ(getData(p, win::PrinterData::hDC).asInt64(), 0);
}

TEST_F(Printer, SayBitmapKeepsNoPaletteBehind) {
    testsupport::ScratchFolder scratch;
    // An 8 x 8 bitmap file of 256 colours: its palette is made for printing at once, and deleted.
    std::string bmp(14 + 40 + 1024 + 64, '\0');
    // Copies the four bytes instead of writing through a pointer, since header fields such as the
    // one at offset 2 are not aligned. The bytes land low first, as the format wants.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(bmp.data() + at, &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    // The pixels start after the file header, the info header and 256 colours of 4 bytes: 14 + 40
    // + 1024 = 1078. Rows of 8 bytes need no padding, which leaves 64 bytes of pixels.
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 8);
    put32(22, 8);
    // Two 16-bit fields are written at once: the low half, at offset 26, is the planes and the
    // high half, at 28, the bits per pixel.
    put32(26, 1 | (8 << 16));   // one plane, 8 bits
    put32(46, 256);
    // A palette entry is stored blue, green, red, zero, so shifting by 16 puts i in the red byte:
    // the palette runs from black to full red.
    for (int i = 0; i < 256; ++i) put32(54 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(i << 16));
    std::string file = (scratch.path() / "pic.bmp").string();
    std::ofstream(file, std::ios::binary) << bmp;
    Value p = win::printer::make("bitmaps", false, false);
    send(p, "StartPage");
    // Counted after StartPage, so objects the page itself holds are in both figures. The drawing
    // is repeated three times so that one object left per call would show clearly.
    int before = win::gdi::liveCounts().objects;
    for (int i = 0; i < 3; ++i) send(p, "SayBitmap", {num(10), num(10), text(file), num(80), num(80)});
    EXPECT_EQ(win::gdi::liveCounts().objects, before);
    send(p, "EndPage");
    send(p, "End");
    fs::remove(pr::filePrinterFolder() / "bitmaps-1.emf");
}

// The functions of a Windows metafile's records, in order.
std::vector<int> wmfFunctions(const std::string& file) {
    // Collects just the record types, with no parameters, for the tests that care about which
    // calls were recorded and in what order.
    std::vector<int> functions;
    HMETAFILE h = GetMetaFileA(file.c_str());
    EXPECT_NE(h, nullptr) << file;
    if (!h) return functions;
    EnumMetaFile(
        nullptr, h,
        [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM p) -> int {
            reinterpret_cast<std::vector<int>*>(p)->push_back(r->rdFunction);
            return 1;
        },
        reinterpret_cast<LPARAM>(&functions));
    DeleteMetaFile(h);
    return functions;
}

// The records that set what a text is drawn with, and the texts: "F" a font selected, "B" a
// background mode, "C" a text colour, "T" a text.
std::string settingsAndTexts(const std::vector<int>& functions) {
    std::string out;
    for (int f : functions) {
        // Selecting a pen or brush gives the same record, so "F" means a font only on pages that
        // draw nothing but texts, as the tests using this do.
        if (f == META_SELECTOBJECT) out += 'F';
        else if (f == META_SETBKMODE) out += 'B';
        else if (f == META_SETTEXTCOLOR) out += 'C';
        else if (f == META_EXTTEXTOUT || f == META_TEXTOUT) out += 'T';
    }
    return out;
}

int countOf(const std::vector<int>& functions, int function) {
    return static_cast<int>(std::count(functions.begin(), functions.end(), function));
}

// The height is passed on with its sign. In GDI a negative height asks for the size of the
// characters themselves, without the cell's extra space above them.
Value newFont(int height) { return rt::send(call("TFONT"), "New", {text("Arial"), num(0), num(height)}); }

// A spooled page played alone at an eighth of A4 at 600 dpi.
std::unique_ptr<Canvas> playedAlone(const std::string& file) {
    // Starts from a fresh canvas for each file, so whatever the page shows was set up by its own
    // records and not left behind by another page.
    auto c = std::make_unique<Canvas>(kW, kH);
    HMETAFILE h = GetMetaFileA(file.c_str());
    SetMapMode(c->dc(), MM_ANISOTROPIC);
    SetWindowExtEx(c->dc(), 4960, 7016, nullptr);
    SetViewportExtEx(c->dc(), kW, kH, nullptr);
    PlayMetaFile(c->dc(), h);
    DeleteMetaFile(h);
    SetMapMode(c->dc(), MM_TEXT);
    return c;
}

TEST_F(Printer, TextsOfAPageSelectTheirFontOnceAndEachPagePlaysAlone) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    Value p = win::printer::make("textos", false, true);
    Value big = newFont(-400);
    send(p, "SetFont", {big});
    for (int page = 1; page <= 2; ++page) {
        send(p, "StartPage");
        // Five rows, 400 to 2800 in steps of 600, leave room between letters 400 high, so the
        // lines do not overlap when black rows are counted.
        for (int row = 0; row < 5; ++row) send(p, "Say", {num(400 + row * 600), num(800), text("WWWW")});
        send(p, "EndPage");
    }
    std::vector<std::string> files = win::printer::pageFiles(p);
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files) {
        std::vector<int> functions = wmfFunctions(file);
        // The font and the mode before the first text, the page's own font put back at its end.
        EXPECT_EQ(settingsAndTexts(functions), "FBTTTTTF") << file;
        // Two fonts are created per page: the one the texts use and the page's own, which is
        // selected again at the end. Five texts add no more.
        EXPECT_EQ(countOf(functions, META_CREATEFONTINDIRECT), 2) << file;
    }
    // The second page, played without the first, draws what the first draws: in the big font.
    std::unique_ptr<Canvas> first = playedAlone(files[0]), second = playedAlone(files[1]);
    int differing = 0, blackRows = 0;
    for (int y = 0; y < kH; ++y) {
        bool black = false;
        for (int x = 0; x < kW; ++x) {
            // The comparison counts as 0 or 1, so this sums the differing pixels over the whole
            // page; a single one fails the test.
            differing += first->at(x, y) != second->at(x, y);
            black = black || second->at(x, y) == RGB(0, 0, 0);
        }
        blackRows += black;
    }
    EXPECT_EQ(differing, 0);
    // Five lines of 400 units are 250 pixel rows at an eighth. Half of that, 125, is the floor,
    // because capitals do not fill the whole height; a small default font would stay below it.
    EXPECT_GT(blackRows, 5 * 400 / 8 / 2);   // five lines of letters 400 high, seen at an eighth
    send(p, "End");
}

TEST_F(Printer, AFontModeOrColourIsRecordedWhereItChanges) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    Value p = win::printer::make("cambios", false, true);
    Value a = newFont(-100), b = newFont(-200);
    // An empty value stands for an argument not given, which is how a text leaves its colour
    // unsaid.
    const Value none;
    struct Text {
        Value font, colour;
        int mode;
        const char* recorded;
    };
    const Text texts[] = {
        {a, none, 1, "FBT"},          // the page starts with nothing set
        {a, num(255), 1, "CT"},       // a colour given
        {a, num(255), 1, "T"},        // nothing changed
        {b, num(255), 2, "FBT"},      // another font, opaque
        {a, num(255), 1, "FBT"},      // back to the first font, transparent
        {a, num(0xFF0000), 1, "CT"},  // another colour
        {a, none, 1, "T"},            // no colour given: the last one stays
    };
    send(p, "StartPage");
    std::string expected;
    for (const Text& t : texts) {
        send(p, "Say", {num(400), num(800), text("Texto"), t.font, none, t.colour, num(t.mode)});
        // The expected records grow text by text, because each text's share depends on what the
        // ones before it left set.
        expected += t.recorded;
    }
    send(p, "EndPage");
    // The whole page must read "FBTCTTFBTFBTCTT" and then one more "F", the page's own font put
    // back at EndPage.
    EXPECT_EQ(settingsAndTexts(wmfFunctions(win::printer::pageFiles(p).at(0))), expected + "F");
    send(p, "End");
    // Fonts handed to Say remain the test's own, and are ended after the printer that used them.
    send(a, "End");
    send(b, "End");
}

TEST_F(Printer, AFontReleasedWithinAPageIsNoLongerSelectedAndAReplacedOutputStartsAfresh) {
    testsupport::ScratchFolder scratch;
    EnvVar tempVar("TEMP", scratch.path().string());
    Value p = win::printer::make("fuentes", false, true);
    send(p, "SetFont", {newFont(-100)});
    send(p, "StartPage");
    send(p, "Say", {num(400), num(800), text("Uno")});
    // GDI does not delete a font while it is selected in a context, so the page's own font has to
    // go back in before the old one can end. It shows as one "F" here and another when "Dos"
    // selects the new font.
    send(p, "SetFont", {newFont(-300)});   // the first font is ended: put back before
    send(p, "Say", {num(800), num(800), text("Dos")});
    // Output sent elsewhere by a script: that context gets the font and the mode of its own.
    const Value page = getData(p, win::PrinterData::hDCOut);
    const std::string elsewhere = (scratch.path() / "otra.wmf").string();
    HDC other = CreateMetaFileA(elsewhere.c_str());
    send(p, "_hDCOut", {win::handleValue(other)});
    send(p, "Say", {num(400), num(800), text("Tres")});
    // Closing the context completes the file, which can then be read. Deleting the resulting
    // handle frees the memory and leaves the file on disk.
    DeleteMetaFile(CloseMetaFile(other));
    send(p, "_hDCOut", {page});
    send(p, "Say", {num(1200), num(800), text("Cuatro")});
    send(p, "EndPage");
    EXPECT_EQ(settingsAndTexts(wmfFunctions(elsewhere)), "FBT");
    // In order: "FBT" for Uno, "F" for the font put back, "FT" for Dos, "FBT" for Cuatro, as
    // returning to the page forgets what was set, and the last "F" at the page's end.
    EXPECT_EQ(settingsAndTexts(wmfFunctions(win::printer::pageFiles(p).at(0))), "FBTFFTFBTF");
    send(p, "End");
}

// The number of picture records (bit blocks, stretched or not, DIBs) in an enhanced metafile.
int emfPictures(const fs::path& file) {
    // Counts through the enumeration's parameter. Any of the four record types will do, since the
    // way a window's picture is copied decides which one is recorded.
    int count = 0;
    HENHMETAFILE h = GetEnhMetaFileW(file.c_str());
    EnumEnhMetaFile(
        nullptr, h,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM p) -> int {
            DWORD t = r->iType;
            if (t == EMR_BITBLT || t == EMR_STRETCHBLT || t == EMR_STRETCHDIBITS || t == EMR_SETDIBITSTODEVICE)
                ++*reinterpret_cast<int*>(p);
            return 1;
        },
        &count, nullptr);
    DeleteEnhMetaFile(h);
    return count;
}

TEST_F(Printer, AWindowPrintsOntoThePageBeingRecorded) {
    Value window = picturetest::newShownWindow("Ventana impresa");
    Value p = win::printer::make("ventana", false, false);
    send(p, "StartPage");
    // Sent between StartPage and EndPage, so the window's picture has to go into the page already
    // open rather than into a job of its own.
    send(window, "Print", {p});
    send(p, "EndPage");
    send(p, "End");
    send(window, "End");
    fs::path page = pr::filePrinterFolder() / "ventana-1.emf";
    ASSERT_TRUE(fs::exists(page));
    // At least one and not an exact number, because a picture may be recorded in several strips.
    EXPECT_GE(emfPictures(page), 1);
    fs::remove(page);
}

}  // namespace printer_test
