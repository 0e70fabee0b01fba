// The formatted-text editor in a window: a text in two fonts, colours and a centred paragraph
// as the screen shows it; typing, Enter, Backspace and Shift selection by posted keys; copy into
// a second editor; undo and redo; overflow without a vertical bar; find across a soft line end;
// the value after focus loss; the context menu; the memo editor's choice of editor; and nothing
// held beyond one device context however often the editor is refreshed.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/settings.h"
#include "source/base/objdata.h"
#include "source/richtext/tfget.h"
#include "source/gtf/gtf.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "source/winapi/wintext.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "tests/gui/printedpages.h"

namespace fget_test {

using rt::Value;
using namespace guitest;
using namespace ownerdrawn;

Value send(const Value& obj, const char* msg, std::initializer_list<Value> args = {}) { return rt::send(obj, msg, args); }

struct Screen {
    Value window = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(30), num(80), text("Texto con formato")});
    Screen() { ShowWindow(win::windowOf(window), SW_SHOW); }
    ~Screen() { DestroyWindow(win::windowOf(window)); }
};

Value arial() { return rt::send(call("TFONT"), "New", {text("Arial"), num(0), num(-16)}); }

Value holderBlock(std::shared_ptr<Value> holder) {
    return rt::nativeBlock([holder](rt::Frame& f) {
        if (f.count() > 0) *holder = f.arg(1);
        return *holder;
    });
}

// TFGet():New(nRow, nCol, bSetGet, oWnd, nWidth, nHeight, oFont, ..., lPixel (12), ...,
// lNoVScroll (23)) in pixels.
Value editor(Screen& screen, std::shared_ptr<Value> holder, int top, int width, int height, bool noVScroll = false) {
    std::vector<Value> args(23);
    args[0] = num(top);
    args[1] = num(10);
    args[2] = holderBlock(holder);
    args[3] = screen.window;
    args[4] = num(width);
    args[5] = num(height);
    args[6] = arial();
    args[11] = Value::logical(true);
    args[22] = Value::logical(noVScroll);
    Value ed = rt::send(call("TFGET"), "New", std::span<const Value>(args));
    pump(50);
    return ed;
}

HWND hwndOf(const Value& ed) { return win::windowOf(ed); }
std::string plain(const std::string& g) { return call("GTFTOTXT", {text(g)}).str(); }
std::string plainOf(const Value& ed) { return plain(send(ed, "cText").str()); }
void typeChars(HWND h, const std::wstring& chars) {
    for (wchar_t c : chars) postKey(h, 0, c);
    pump();
}
void keyDown(HWND h, UINT vk) { PostMessageW(h, WM_KEYDOWN, vk, 1); }
void keyUp(HWND h, UINT vk) { PostMessageW(h, WM_KEYUP, vk, 0xC0000001); }

// Two fonts, two colours, a centred second paragraph.
std::string twoFontText() {
    gtf::FontEntry a{"Arial", "-16", "0"}, c{"Courier New", "-24", "0", true};
    std::string g = gtf::headerText({a, c});
    g += gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(0) + rt::uiText<u8"Nómina "> + gtf::fontCode(2) + gtf::colourCode(255) + "ROJA\r\n";
    g += gtf::alignCode(1) + gtf::fontCode(1) + gtf::colourCode(0xFF0000) + "centro azul";
    return g + gtf::kSection;
}

TEST(FormattedEditor, ATextInTwoFontsAndColoursWithACentredParagraphIsShown) {
    Screen screen;
    auto holder = std::make_shared<Value>(text(twoFontText()));
    Value ed = editor(screen, holder, 10, 400, 120);
    HWND h = hwndOf(ed);
    ASSERT_TRUE(h);
    EXPECT_EQ(send(ed, "cText").str(), twoFontText());
    EXPECT_EQ(send(ed, "GetLineCount").asInt64(), 2);
    // Ink of a colour: that channel strong, the other two weak (text edges may be smoothed).
    auto red = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; };
    auto blue = [](COLORREF c) { return GetBValue(c) > 180 && GetRValue(c) < 90 && GetGValue(c) < 90; };
    // Read once the display shows both runs (bounded).
    std::set<COLORREF> shown;
    int colours = 0;
    guitest::pumpUntil([&] {
        colours = saveShown(h, "fget_formatted.bmp");
        shown = coloursShown(h);
        return colours > 2 && std::any_of(shown.begin(), shown.end(), red) && std::any_of(shown.begin(), shown.end(), blue);
    });
    EXPECT_GT(colours, 2);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), red)) << "the red run";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), blue)) << "the blue run";
    // The centred line: its ink starts well right of the left edge and ends short of the right.
    int rowY = static_cast<int>(send(ed, "HeightLine", {num(1)}).asInt64()) + 8, first = -1, last = -1;
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Read once the display shows the redraw (bounded).
    guitest::pumpUntil([&] {
        win::gdi::WindowContext display(nullptr);
        first = last = -1;
        for (int x = 0; x < 398; ++x) {
            POINT at{x, rowY};
            ClientToScreen(h, &at);
            if (blue(GetPixel(display, at.x, at.y))) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return first > 100 && last < 300 && last - first > 30;
    });
    ASSERT_GE(first, 0);
    EXPECT_GT(first, 100);
    EXPECT_LT(last, 300);
    EXPECT_GT(last - first, 30);
}

// Printed to our file printer: each page's recording holds the lines' texts.
TEST(FormattedEditor, PrintRecordsTheLinesOnThePagesOfAJobNamedNotes) {
    win::printing::hideOwnPrinters(false);
    call("PRINTERINIT");   // our file printer, the default one
    const std::filesystem::path folder = win::printing::filePrinterFolder();
    for (int n = 1; n <= 2; ++n) std::filesystem::remove(folder / ("Notes-" + std::to_string(n) + ".emf"));
    {
        Screen screen;
        Value ed = editor(screen, std::make_shared<Value>(text(twoFontText())), 10, 300, 120);
        send(ed, "Print");
    }
    std::vector<std::string> pages = printedPages("Notes");
    ASSERT_EQ(pages.size(), 1u);
    for (const char* want : {"ROJA|", "|centro azul|"}) EXPECT_NE(pages[0].find(want), std::string::npos) << pages[0];
    std::filesystem::remove(folder / "Notes-1.emf");
}

TEST(FormattedEditor, TypingEnterBackspaceAtColumnZeroShiftSelectionCopyUndoAndRedo) {
    Screen screen;
    auto one = std::make_shared<Value>(text("")), two = std::make_shared<Value>(text(""));
    Value first = editor(screen, one, 10, 300, 100), second = editor(screen, two, 150, 300, 100);
    HWND h = hwndOf(first);
    SetFocus(h);
    pump();
    typeChars(h, L"ab\rcd");
    EXPECT_EQ(plainOf(first), "ab\r\ncd");
    keyDown(h, VK_HOME);
    pump();
    typeChars(h, L"\b");
    EXPECT_EQ(plainOf(first), "abcd");
    EXPECT_EQ(send(first, "GetCol").asInt64(), 2);
    // Shift+Left twice selects "ab".
    keyDown(h, VK_SHIFT);
    keyDown(h, VK_LEFT);
    keyDown(h, VK_LEFT);
    keyUp(h, VK_SHIFT);
    pump();
    std::string block = send(first, "GetBlock").str();
    EXPECT_EQ(plain(block), "ab");
    typeChars(h, L"\x03");   // Ctrl+C
    HWND h2 = hwndOf(second);
    SetFocus(h2);
    pump();
    typeChars(h2, L"\x16");   // Ctrl+V
    EXPECT_EQ(plainOf(second), "ab");
    send(second, "SelectAll");
    EXPECT_EQ(send(second, "GetBlock").str(), block);
    // Typing over the selection, then undo and redo.
    SetFocus(h);
    pump();
    typeChars(h, L"X");
    EXPECT_EQ(plainOf(first), "Xcd");
    typeChars(h, L"\x1a");
    EXPECT_EQ(plainOf(first), "abcd");
    typeChars(h, L"\x1a");
    EXPECT_EQ(plainOf(first), "Xcd");
}

TEST(FormattedEditor, ALongWordIsSplitAtTheLastFittingCharacterAndFindCrossesSoftEnds) {
    Screen screen;
    auto holder = std::make_shared<Value>(text(std::string(60, 'w') + " uno dos tres cuatro cinco seis siete"));
    Value ed = editor(screen, holder, 10, 150, 200);
    int64_t lines = send(ed, "GetLineCount").asInt64(), width = win::getData(ed, "nWidth").asInt64();
    ASSERT_GT(lines, 2);
    for (int64_t i = 1; i <= lines; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(send(ed, "WidthTrimLine", {num(i)}).asInt64(), width);
        EXPECT_GT(send(ed, "LenLine", {num(i)}).asInt64(), 0);
    }
    // The last word of a soft-ended line and the first of the next, found as one text.
    std::string second, third;
    for (int64_t i = 2; i < lines; ++i) {
        second = send(ed, "GetTextLine", {num(i)}).str();
        third = send(ed, "GetTextLine", {num(i + 1)}).str();
        if (second.find(' ') != second.rfind(' ')) break;
    }
    std::string tail = second.substr(0, second.size() - 1);
    std::string needle = tail.substr(tail.rfind(' ') + 1) + " " + third.substr(0, third.find(' '));
    EXPECT_TRUE(send(ed, "Find", {text(needle), Value::logical(false)}).asLogical()) << needle;
    EXPECT_TRUE(win::getData(ed, "lBlock").asLogical());
    EXPECT_FALSE(send(ed, "Find", {text("no esta"), Value::logical(false)}).asLogical());
}

TEST(FormattedEditor, WithoutAVerticalBarAnOverflowBeepsAndLeavesTheText) {
    Screen screen;
    edits::BeepRecorder beeps;
    auto holder = std::make_shared<Value>(text("uno"));
    Value ed = editor(screen, holder, 10, 200, 45, true);
    HWND h = hwndOf(ed);
    SetFocus(h);
    pump();
    keyDown(h, VK_END);
    typeChars(h, L"\r\r\r\r\r\r");
    int64_t lines = send(ed, "GetLineCount").asInt64();
    EXPECT_GT(beeps.count, 0);
    EXPECT_LE(lines * send(ed, "HeightLine", {num(1)}).asInt64(), 45);
    EXPECT_EQ(plainOf(ed).substr(0, 3), "uno");
}

TEST(FormattedEditor, TheValueBlockReceivesTheTextWhenTheFocusLeaves) {
    Screen screen;
    auto one = std::make_shared<Value>(text("")), two = std::make_shared<Value>(text(""));
    Value first = editor(screen, one, 10, 300, 100), second = editor(screen, two, 150, 300, 100);
    SetFocus(hwndOf(first));
    pump();
    typeChars(hwndOf(first), L"hola");
    EXPECT_EQ(one->str(), "");
    SetFocus(hwndOf(second));
    pump();
    ASSERT_TRUE(one->isString());
    EXPECT_TRUE(gtf::isGtf(one->str()));
    EXPECT_EQ(plain(one->str()), "hola");
}

TEST(FormattedEditor, TheContextMenuShowsItsCaptionsAndStates) {
    Screen screen;
    auto holder = std::make_shared<Value>(text("uno dos"));
    Value ed = editor(screen, holder, 10, 300, 100);
    HWND h = hwndOf(ed);
    SetFocus(h);
    pump();
    send(ed, "SelectAll");
    std::vector<std::string> captions;
    std::vector<bool> enabled;
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32768") != nullptr; }).then([&] {
        HWND m = findWindow(L"#32768");
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(m, 0x01E1 /* MN_GETHMENU */, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t buf[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), buf, 64, MF_BYPOSITION);
            captions.push_back(win::ansiFromWide(buf));
            enabled.push_back(!(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED));
        }
        EndMenu();
    });
    script.run([&] { SendMessageW(h, WM_RBUTTONDOWN, 0, MAKELPARAM(20, 80)); });
    EXPECT_EQ(captions, (std::vector<std::string>{"&Undo", "", "Cu&t", "&Copy", "&Paste", "&Delete", "", "&Font...", "A&lign", "",
                                                  "P&rint", "", "Select &all"}));
    ASSERT_EQ(enabled.size(), 13u);
    EXPECT_FALSE(enabled[0]);   // nothing to undo yet
    EXPECT_TRUE(enabled[2]);
    EXPECT_TRUE(enabled[3]);
    EXPECT_TRUE(enabled[5]);
    EXPECT_TRUE(enabled[8]);
}

// A font equal to one of the editor's is shared, never deleted under its caller.
TEST(FormattedEditor, SetFormatWithAnEqualFontLeavesTheCallersFontAlive) {
    Screen screen;
    auto holder = std::make_shared<Value>(text("abc"));
    Value ed = editor(screen, holder, 10, 300, 100);
    Value mine = arial();
    HFONT handle = win::toHandle<HFONT>(send(mine, "hFont"));
    send(ed, "SelectAll");
    send(ed, "SetFormat", {mine, num(255)});
    LOGFONTW lf{};
    EXPECT_NE(GetObjectW(handle, sizeof lf, &lf), 0);
    EXPECT_EQ(send(ed, "GetCurColor").asInt64(), 255);
    EXPECT_EQ(send(ed, "GetFormatLine", {num(1), num(1)}).arr()->items[1].asInt64(), 255);
    send(mine, "End");
}

// An empty line painted at row 0 with margin 0 answers 0, and a 0 passed back must not skip the
// paint: a line moved there would otherwise keep the text drawn before it.
TEST(FormattedEditor, AnEmptyLineIsRepaintedWhateverItsLastValue) {
    Screen screen;
    HWND w = win::windowOf(screen.window);
    win::gdi::WindowContext dc(w);
    Value font = arial();
    RECT band{0, 0, 50, 10};
    {
        win::gdi::Brush white(CreateSolidBrush(RGB(255, 255, 255)));
        FillRect(dc, &band, white);
    }
    Value args[] = {win::handleValue(w), win::handleValue(dc.get()), num(0), num(0), num(0), Value::array({text("")}),
                    Value::array({send(font, "hFont")}), Value::array({num(0)}), num(RGB(255, 0, 0)), Value(), num(0)};
    EXPECT_EQ(rt::runtime().call("DRAWFGETLINE", std::span<const Value>(args)).asInt64(), 0);
    EXPECT_EQ(GetPixel(dc, 5, 2), RGB(255, 0, 0));
    // A non-zero value equal to the last one is the only skip.
    Value texts = Value::array({text("abc")});
    Value again[] = {win::handleValue(w), win::handleValue(dc.get()), num(0), num(0), num(0), texts,
                     Value::array({send(font, "hFont")}), Value::array({num(0)}), num(RGB(0, 255, 0)), Value(), Value()};
    int64_t value = rt::runtime().call("DRAWFGETLINE", std::span<const Value>(again)).asInt64();
    EXPECT_GT(value, 0);
    again[8] = num(RGB(0, 0, 255));
    again[10] = num(value);
    EXPECT_EQ(rt::runtime().call("DRAWFGETLINE", std::span<const Value>(again)).asInt64(), value);
    EXPECT_EQ(GetPixel(dc, 40, 1), RGB(0, 255, 0));
    send(font, "End");
}

TEST(FormattedEditor, AHundredRefreshesHoldOneDeviceContextAndLeaveNoFonts) {
    std::string report = trackerReport();
    int contexts = win::gdi::liveCounts().contexts;
    {
        Screen screen;
        auto holder = std::make_shared<Value>(text(twoFontText()));
        Value ed = editor(screen, holder, 10, 300, 100);
        EXPECT_EQ(win::gdi::liveCounts().contexts, contexts + 1);
        for (int i = 0; i < 100; ++i) send(ed, "Refresh");
        EXPECT_EQ(win::gdi::liveCounts().contexts, contexts + 1);
        EXPECT_EQ(win::liveFGetModels(), 1);
    }
    pump();
    EXPECT_EQ(win::liveFGetModels(), 0);
    EXPECT_EQ(win::gdi::liveCounts().contexts, contexts);
    EXPECT_EQ(trackerReport(), report);
}

// MEMOEDIT(@cText) with a GTF text: the formatted editor; "&Ok" gives its text back as GTF.
TEST(FormattedEditor, TheMemoEditorOpensAGtfTextInTheFormattedEditor) {
    bool insert = rt::runtime().settings.insert;
    rt::runtime().settings.insert = true;
    auto* cell = new rt::Cell(text(twoFontText()));
    Value keep = Value::byRef(cell);
    std::wstring editorClass;
    GuiScript script;
    script.waitUntil([] { return findWindow(L"#32770", "MemoEdit") != nullptr; })
        .then([&] {
            HWND box = findWindow(L"#32770", "MemoEdit");
            HWND item = GetDlgItem(box, 100);
            editorClass = classOf(item);
            SetFocus(item);
            postKey(item, 0, L'X');
        })
        .then([&] { clickButton(GetDlgItem(findWindow(L"#32770", "MemoEdit"), 1)); });
    bool answer = false;
    script.run([&] { answer = rt::runtime().call("MEMOEDIT", {Value::byRef(cell)}).asLogical(); });
    rt::runtime().settings.insert = insert;
    EXPECT_TRUE(answer);
    EXPECT_EQ(_wcsicmp(editorClass.c_str(), L"TFGet"), 0) << win::ansiFromWide(editorClass);
    ASSERT_TRUE(cell->value.isString());
    EXPECT_TRUE(gtf::isGtf(cell->value.str()));
    EXPECT_EQ(plain(cell->value.str()), std::string("X") + rt::uiText<u8"Nómina ROJA"> + "\r\ncentro azul");
}

std::string textsOf(const Value& line) {
    Value texts = send(line, "aText");   // kept while its items are walked
    std::string all;
    for (const Value& t : texts.arr()->items) all += t.str();
    return all;
}

// The run-time's insert mode for the life of a test, then as it was.
struct InsertMode {
    bool was = rt::runtime().settings.insert;
    InsertMode() { rt::runtime().settings.insert = true; }
    ~InsertMode() { rt::runtime().settings.insert = was; }
};

// "word 1" ... "word n", a paragraph each (with `from` 0, "word 0" ... "word n-1").
std::string numbered(const std::string& word, int n, int from = 1) {
    std::string all;
    for (int i = from; i < from + n; ++i) all += word + " " + std::to_string(i) + "\r\n";
    return all;
}

Value newLine(const std::string& t, const Value& font, int64_t colour) {
    return send(call("TFLINE"), "New", {num(0), Value::array({text(t)}), Value::array({font}), Value::array({num(colour)}), Value::logical(true)});
}

// GetLine answers the line itself: the same object while the line lives, reading what the line
// holds now, linked to its neighbours; the line list and one line's edits go through it.
TEST(FormattedEditor, ALineObjectIsTheLiveLineAndTheListIsEditedThroughIt) {
    InsertMode insert;
    Screen screen;
    auto holder = std::make_shared<Value>(text("uno\r\ndos\r\ntres\r\n"));
    Value ed = editor(screen, holder, 10, 300, 150);
    Value dos = send(ed, "GetLine", {num(2)});
    EXPECT_TRUE(send(ed, "GetLine", {num(2)}).identical(dos));
    EXPECT_EQ(textsOf(dos), "dos");
    EXPECT_TRUE(send(dos, "oUp").identical(send(ed, "GetLine", {num(1)})));
    EXPECT_TRUE(send(send(dos, "oDown"), "oUp").identical(dos));
    EXPECT_TRUE(send(send(ed, "GetLine", {num(1)}), "oUp").isNil());
    EXPECT_EQ(send(ed, "nLine", {dos}).asInt64(), 2);
    send(ed, "GoLine", {num(2)});
    send(ed, "Char", {num('y')});
    EXPECT_EQ(textsOf(dos), "ydos");
    EXPECT_TRUE(send(ed, "oLine").identical(dos));
    EXPECT_TRUE(send(dos, "lCrLf").asLogical());
    // One line's edits.
    send(ed, "InsChar", {dos, num(0), text("X")});
    send(ed, "OverChar", {dos, num(1), text("Y")});
    send(ed, "DelChar", {dos, num(4)});
    EXPECT_EQ(textsOf(dos), "XYdo");
    send(ed, "AddChar", {dos, num('s')});
    send(ed, "DelSubLine", {num(2), num(0), num(2)});
    EXPECT_EQ(textsOf(dos), "dos");
    send(ed, "FormatLine", {dos, num(1), num(2), Value(), num(255)});
    EXPECT_EQ(send(dos, "aColors").arr()->items.size(), 3u);
    EXPECT_EQ(send(ed, "GetSubLine", {dos, num(1), num(2)}).str(), gtf::alignCode(0) + gtf::fontCode(1) + gtf::colourCode(255) + "o");
    send(ed, "InsEndLine", {dos, send(ed, "GetSubLine", {dos, num(1), num(2)})});
    EXPECT_EQ(textsOf(dos), "doso");
    // The list: appended, inserted before a line, unlinked.
    Value font = send(send(ed, "GetCurFont"), "hFont");
    Value added = newLine("cuatro", font, 65280), first = newLine("cero", font, 0);
    send(ed, "AddLine", {added});
    EXPECT_EQ(send(ed, "GetLineCount").asInt64(), 5);
    EXPECT_TRUE(send(ed, "GetLine", {num(5)}).identical(added));
    EXPECT_EQ(send(added, "aColors").arr()->items[0].asInt64(), 65280);
    send(ed, "InsLine", {send(ed, "GetLine", {num(1)}), first});
    EXPECT_EQ(send(ed, "nLine", {first}).asInt64(), 1);
    EXPECT_EQ(send(ed, "nLine", {dos}).asInt64(), 3);
    EXPECT_EQ(plainOf(ed), "cero\r\nuno\r\ndoso\r\ntres\r\ncuatro\r\n");
    send(ed, "DelLine", {dos});
    EXPECT_EQ(send(ed, "nLine", {dos}).asInt64(), 0);
    EXPECT_EQ(textsOf(dos), "doso");   // an unlinked line keeps what it held
    EXPECT_EQ(plainOf(ed), "cero\r\nuno\r\ntres\r\ncuatro\r\n");
}

// A key draws only the lines it changed; a line changed to text of the same width is drawn too
// (the painter's value alone would call it unchanged and leave the old text on screen).
TEST(FormattedEditor, AKeyDrawsOnlyTheLinesItChangesAndAnEqualWidthChangeIsShown) {
    InsertMode insert;
    Screen screen;
    auto holder = std::make_shared<Value>(text(numbered("linea", 30, 0)));
    Value ed = editor(screen, holder, 10, 300, 200);
    HWND h = hwndOf(ed);
    SetFocus(h);
    pump();
    win::FGetModel& model = win::fgetModel(ed);
    int64_t drawn = model.linesDrawn;
    send(ed, "GoLine", {num(3)});
    EXPECT_EQ(model.linesDrawn, drawn) << "a caret move draws nothing";
    send(ed, "Char", {num('x')});
    EXPECT_EQ(model.linesDrawn, drawn + 1);
    // "xlinea 2" -> "xlinea 3": same width, another text.
    int row = static_cast<int>(send(ed, "nRow").asInt64()), height = static_cast<int>(send(ed, "HeightLine").asInt64());
    auto band = [&] {
        std::vector<COLORREF> px;
        win::gdi::WindowContext dc(h);
        for (int y = row; y < row + height; ++y)
            for (int x = 0; x < 120; ++x) px.push_back(GetPixel(dc, x, y));
        return px;
    };
    std::vector<COLORREF> before = band();
    send(ed, "OverChar", {num(3), num(7), text("3")});
    EXPECT_EQ(send(ed, "GetTextLine", {num(3)}).str(), "xlinea 3\r\n");
    EXPECT_EQ(model.linesDrawn, drawn + 2);
    EXPECT_NE(band(), before);
    // Enter moves every line below: they are drawn at their new rows.
    drawn = model.linesDrawn;
    send(ed, "Return");
    EXPECT_GT(model.linesDrawn, drawn + 5);
}

// The window's own bars are TScrollBar objects: their actions scroll the text, and the box
// follows the view.
TEST(FormattedEditor, TheScrollBarsAreObjectsWhoseActionsScrollTheText) {
    Screen screen;
    auto holder = std::make_shared<Value>(text(numbered("renglon", 40)));
    Value ed = editor(screen, holder, 10, 300, 120);
    HWND h = hwndOf(ed);
    Value bar = send(ed, "oVScroll");
    ASSERT_TRUE(bar.isObject());
    EXPECT_EQ(rt::className(bar), "TSCROLLBAR");
    SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(send(ed, "nLineFirst").asInt64(), 2);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 2);
    SendMessageW(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    EXPECT_EQ(send(ed, "nLineFirst").asInt64(), 20);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 20);
    SendMessageW(h, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_LT(send(ed, "nLineFirst").asInt64(), 20);
    send(ed, "Refresh");
    EXPECT_TRUE(send(ed, "oVScroll").identical(bar)) << "made once";
}

// Held below the window, a mouse selection keeps growing a line at a time until the button is
// released; held below on the last line it stops by itself.
TEST(FormattedEditor, AMouseSelectionHeldBelowTheWindowGrowsUntilTheButtonIsReleased) {
    Screen screen;
    auto holder = std::make_shared<Value>(text(numbered("fila", 40)));
    Value ed = editor(screen, holder, 10, 300, 120);
    HWND h = hwndOf(ed);
    win::FGetModel& model = win::fgetModel(ed);
    int steps = 0;
    model.dragPointer = [&steps](HWND) -> std::optional<POINT> {
        if (++steps > 5) return std::nullopt;   // released after five steps
        return POINT{20, 130};
    };
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 200));
    int64_t reached = send(ed, "GetRow").asInt64();
    EXPECT_EQ(steps, 6);
    EXPECT_GT(reached, 6);
    EXPECT_GT(send(ed, "nLineFirst").asInt64(), 5);
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 200));
    EXPECT_EQ(plain(send(ed, "GetBlock").str()).substr(0, 6), "fila 1");
    // To the end: the loop ends at the last line even with the button held.
    steps = -1000;
    send(ed, "GoTop");
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 200));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 200));
    EXPECT_EQ(send(ed, "GetRow").asInt64(), send(ed, "GetLineCount").asInt64());
    EXPECT_LT(steps, 0);
}

// The view and selection commands scripts call directly.
TEST(FormattedEditor, WordEdgesFindTextParagraphAlignmentAndTheSelectionsPrimitives) {
    Screen screen;
    auto holder = std::make_shared<Value>(text("uno dos tres cuatro cinco seis\r\nfin"));
    Value ed = editor(screen, holder, 10, 120, 150);
    ASSERT_GT(send(ed, "GetLineCount").asInt64(), 2);   // the first paragraph wraps
    Value start = send(ed, "GetStartWord", {num(1), num(6)}), end = send(ed, "GetEndWord", {num(1), num(5)});
    EXPECT_EQ(start.arr()->items[1].asInt64(), 4);
    EXPECT_EQ(end.arr()->items[1].asInt64(), 8);
    Value found = send(ed, "FindText", {num(1), num(0), text("fin")});
    ASSERT_TRUE(found.isArray());
    EXPECT_EQ(found.arr()->items[0].asInt64(), send(ed, "GetLineCount").asInt64());
    EXPECT_TRUE(send(ed, "FindText", {num(1), num(0), text("siete")}).isNil());
    send(ed, "AlignParagraph", {num(2), num(2)});
    for (int64_t i = 1; i < send(ed, "GetLineCount").asInt64(); ++i)
        EXPECT_EQ(send(send(ed, "GetLine", {num(i)}), "nalign").asInt64(), 2) << i;
    EXPECT_EQ(send(send(ed, "GetLine", {send(ed, "GetLineCount")}), "nalign").asInt64(), 0);
    // A selection by Find, then removed without an undo step; MoveCaret to a point.
    EXPECT_TRUE(send(ed, "Find", {text("dos "), Value::logical(false)}).asLogical());
    send(ed, "DelBlock");
    EXPECT_EQ(plainOf(ed).substr(0, 8), "uno tres");
    send(ed, "MoveCaret", {num(2), num(2)});
    EXPECT_EQ(send(ed, "GetRow").asInt64(), 1);
}

}  // namespace fget_test
