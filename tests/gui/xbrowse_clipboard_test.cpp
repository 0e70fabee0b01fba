// The extended browse's clipboard and its smaller switches: ClpText writes each kind of cell as
// the clipboard takes it (logicals in the spreadsheet language's words, date-times with their
// time, pictures and files empty); Paste empties the clipboard it read; Ctrl+V on a picture
// column takes the clipboard's bitmap; Report passes lModal to the preview's printer; XBROWSE
// without lExcel offers "Calc". Keys posted through the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "source/data/xbrw_export.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/reportstandin.h"
#include "tests/gui/wbrowsetests.h"

namespace xbrowse_clipboard_test {

using namespace wbrowsetest;
using ownerdrawn::pump;

// Columns count from 1 here, as in the browse's own calls, so n = 1 reads items[0]; n must lie
// between 1 and the length of aCols.
Value column(const Value& brw, int n) { return send(brw, "aCols").arr()->items[static_cast<size_t>(n - 1)]; }

// A shown window with an extended browse over `rows`.
struct ArrayBrowse {
    Value window, brw, rows;
    // The data source comes before CreateFromCode so that the columns exist when the control is
    // created. The focus and the pump leave the window ready for the keys the tests post.
    explicit ArrayBrowse(Value data) : rows(std::move(data)) {
        window = picturetest::newShownWindow("Portapapeles");
        MoveWindow(hwnd(window), 0, 0, 600, 420, TRUE);
        brw = send(call("TXBROWSE"), "New", {window});
        win::setRectData(brw, 0, 0, 299, 499);
        call("XBRWSETDATASOURCE", {brw, rows});
        send(brw, "CreateFromCode");
        SetFocus(hwnd(brw));
        pump();
    }
    ~ArrayBrowse() { send(window, "End"); }
    // ClpText reads the row the browse stands on, so the same column gives another result after
    // GoDown.
    std::string clp(int col) const { return send(column(brw, col), "ClpText").str(); }
};

// Each call makes a new clipboard object, so a test can read through one what was put there
// through another.
Value clipboardOf(const Value& window) { return send(call("TCLIPBOARD"), "New", {num(1), window}); }

// The language's words for true and false are one of the pairs the spreadsheet's languages use.
bool knownWords(const std::string& t, const std::string& f) {
    // Both words must come from the same language: a true word of one paired with a false word of
    // another matches no entry and fails.
    for (int id : {0, 1033, 3082, 1040, 1031, 1036, 2070}) {
        const data::xbrw::SpreadsheetLanguage l = data::xbrw::spreadsheetLanguage(id);
        if (l.trueWord == t && l.falseWord == f) return true;
    }
    return false;
}

TEST(XBrowseClipText, EachKindOfCellAsTheClipboardTakesIt) {
    const Value day = call("STOD", {text("20240305")});
    // Milliseconds counted from the julian day: 13:04:05 is 46800 + 240 + 5 = 47045 seconds, then
    // times 1000 plus 250. The LL suffix keeps the product in 64 bits. The odd 250 ms must not
    // show in the text expected below.
    const int64_t ms = (day.julian() * 86400LL + 13 * 3600 + 4 * 60 + 5) * 1000 + 250;
    Value rows = Value::array({Value::array({yes(true), yes(false), day, Value::dateTime(ms), text("  hola  "), num(12), Value()}),
                               Value::array({yes(true), yes(false), Value::date(0), day, text(""), num(0), Value()})});
    ArrayBrowse b(rows);
    const std::string t = b.clp(1), f = b.clp(2);
    EXPECT_TRUE(knownWords(t, f)) << t << " / " << f;
    EXPECT_EQ(b.clp(3), "2024-03-05");
    EXPECT_EQ(b.clp(4), "2024-03-05 13:04:05") << "a date-time with HH:MM:SS";
    EXPECT_EQ(b.clp(5), "hola");
    EXPECT_EQ(b.clp(6), "12");
    EXPECT_EQ(b.clp(7), "") << "nil";
    send(b.brw, "GoDown");
    EXPECT_EQ(b.clp(3), "") << "an empty date";
    // Picture and file columns, and negative edit types, give nothing.
    send(column(b.brw, 5), "_cDataType", {text("P")});
    EXPECT_EQ(b.clp(5), "");
    send(column(b.brw, 6), "_nEditType", {num(-1)});
    EXPECT_EQ(b.clp(6), "");
    // A column without a value gives its text, trimmed.
    const Value shown = send(b.brw, "AddCol");
    send(shown, "_bStrData", {rt::nativeBlock([](rt::Frame&) { return text("  visto "); })});
    EXPECT_EQ(send(shown, "ClpText").str(), "visto");
}

TEST(XBrowseClipText, CopyWritesLogicalsInTheSameWords) {
    ArrayBrowse b(Value::array({Value::array({text("a"), yes(true)}), Value::array({text("b"), yes(false)})}));
    send(b.brw, "_nMarqueeStyle", {num(4)});
    // The word is taken from ClpText and not written out, so the test holds in whichever language
    // the spreadsheet uses.
    const std::string t = b.clp(2);
    const std::string copied = send(b.brw, "Copy").str();
    // The copy is the current row alone, with a tab after each cell, the last one included.
    EXPECT_EQ(copied, "a\t" + t + "\t");
    EXPECT_EQ(send(clipboardOf(b.window), "GetText").str(), copied);
}

TEST(XBrowseClipPaste, PastingFromTheClipboardEmptiesIt) {
    Value rows = Value::array({Value::array({text("x"), num(1)}), Value::array({text("y"), num(2)})});
    ArrayBrowse b(rows);
    send(b.brw, "_lCanPaste", {yes()});
    Value clip = clipboardOf(b.window);
    send(clip, "SetText", {text("nuevo")});
    PostMessageW(hwnd(b.brw), WM_CHAR, 22, 0);   // Ctrl+V
    pump();
    // `rows` shares its array with the browse, so a paste into the cell is seen here without
    // asking the browse.
    EXPECT_EQ(rows.arr()->items[0].arr()->items[0].str(), "nuevo");
    EXPECT_EQ(send(clip, "GetText").str(), "") << "the clipboard it read is emptied";
    // A text given is pasted and the clipboard is left alone.
    send(clip, "SetText", {text("queda")});
    // Moving to the second row keeps the next paste away from the cell already checked.
    send(b.brw, "GoDown");
    send(b.brw, "Paste", {text("dado")});
    EXPECT_EQ(rows.arr()->items[1].arr()->items[0].str(), "dado");
    EXPECT_EQ(send(clip, "GetText").str(), "queda");
}

TEST(XBrowseClipPaste, CtrlVOnAPictureColumnTakesTheClipboardsBitmap) {
    Value rows = Value::array({Value::array({text("foto"), text("")})});
    ArrayBrowse b(rows);
    send(b.brw, "_lCanPaste", {yes()});
    send(column(b.brw, 2), "_cDataType", {text("P")});
    // Paste goes to the selected column, so the picture column has to be chosen before the key is
    // posted.
    send(b.brw, "SelectCol", {num(2)});
    const COLORREF red = RGB(250, 10, 20);
    // Each pixel is 0x00RRGGBB: FA, 0A, 14 are 250, 10, 20, the same colour as `red`, although a
    // COLORREF holds its bytes in the opposite order.
    const DWORD pixels[12] = {0x00FA0A14, 0x00FA0A14, 0x00FA0A14, 0x00FA0A14, 0x00FA0A14, 0x00FA0A14,
                              0x00FA0A14, 0x00FA0A14, 0x00FA0A14, 0x00FA0A14, 0x00FA0A14, 0x00FA0A14};
    HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, pixels);
    ASSERT_NE(bitmap, nullptr);
    send(clipboardOf(b.window), "SetBitmap", {Value::handle(reinterpret_cast<uint64_t>(bitmap))});
    DeleteObject(bitmap);
    PostMessageW(hwnd(b.brw), WM_CHAR, 22, 0);   // Ctrl+V
    pump();
    const std::string bytes = rows.arr()->items[0].arr()->items[1].str();
    // A bitmap file starts with a 14-byte file header and a 40-byte info header, so more than 54
    // bytes means that pixels follow.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Reads two bytes, low byte first, which is enough for the small numbers expected here. The
    // unsigned casts keep a byte above 127 from turning negative.
    const auto at = [&](size_t i) { return static_cast<int32_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8); };
    EXPECT_EQ(at(18), 4) << "its width";
    EXPECT_EQ(at(22), 3) << "its height";
    const size_t first = static_cast<size_t>(at(10));
    // Pixels in the file run blue, green, red, hence the offsets 2, 1, 0. The picture has a single
    // colour, so it does not matter which of its rows is stored first.
    EXPECT_EQ(RGB(static_cast<unsigned char>(bytes[first + 2]), static_cast<unsigned char>(bytes[first + 1]),
                  static_cast<unsigned char>(bytes[first])),
              red);
    EXPECT_EQ(rows.arr()->items[0].arr()->items[0].str(), "foto") << "the text column is untouched";
}

// A report whose device records the preview's modality.
Value modalReport(win::NewArgs) {
    // The engine calls this for each report, but the two classes are built only the first time.
    static bool made = false;
    if (!made) {
        made = true;
        rt::ClassBuilder device("TFakeModalDevice");
        device.data("lPrvModal").data("hDC");
        device.build();
        rt::ClassBuilder report("TFakeModalReport");
        report.data("bSkip").data("nPage").data("oDevice");
        report.method("Activate", [](rt::Frame&) { return Value(); });
        report.build();
    }
    Value device = rt::newObject(rt::runtime().classes.find("TFAKEMODALDEVICE"));
    win::setData(device, "hDC", num(1));
    // A fresh report and device replace the previous ones, so a modality recorded by one case
    // cannot pass for the next one's.
    PrintedLines::report() = rt::newObject(rt::runtime().classes.find("TFAKEMODALREPORT"));
    win::setData(PrintedLines::report(), "oDevice", device);
    return PrintedLines::report();
}

TEST(XBrowseReportModal, TheModalSwitchReachesThePreviewsPrinter) {
    StandInReport engine;
    win::reportEngine().begin = modalReport;
    ArrayBrowse b(Value::array({Value::array({text("uno")})}));
    struct Case {
        Value modal;
        bool expected;
    };
    // Modality left out (nil) counts as true; only an explicit false turns it off.
    for (const Case& c : {Case{Value(), true}, Case{yes(false), false}, Case{yes(true), true}}) {
        send(b.brw, "Report", {text("Lista"), yes(), c.modal});
        const Value device = win::getData(PrintedLines::report(), "oDevice");
        EXPECT_EQ(win::getData(device, "lPrvModal").asLogical(), c.expected);
    }
}

TEST(XBrowseDialogCalc, WithoutExcelTheExportButtonIsCalc) {
    Value rows = Value::array({Value::array({text("Eva"), num(1)})});
    std::vector<std::string> captions;
    guitest::GuiScript script;
    HWND d = nullptr;
    // The condition also stores the dialog's handle in `d`, which the next step uses.
    script.waitUntil([&] { return (d = guitest::findWindow(L"#32770", "Hoja")) != nullptr; }).then([&] {
        for (int i = 0; HWND bt = guitest::findChild(d, L"Button", i); ++i) captions.push_back(guitest::textOf(bt));
        // The close is posted, not sent, so this step finishes before the dialog goes away and the
        // XBROWSE call can return.
        PostMessageW(d, WM_CLOSE, 0, 0);
    });
    script.run([&] { call("XBROWSE", {rows, text("Hoja"), yes(false), Value(), Value(), Value(), yes(false)}); });
    // Without the dialog `captions` would stay empty, and the check that "Excel" is absent would
    // pass for nothing.
    EXPECT_FALSE(script.timedOut());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Calc"), captions.end());
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "Excel"), captions.end());
}

}  // namespace xbrowse_clipboard_test
