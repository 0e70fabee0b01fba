// List and combo boxes in a dialog: the value's item chosen, typed search, changes reaching
// their blocks, positions beyond the items.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"
#include "tests/gui/ownerdrawn.h"
#include "source/winapi/gdi.h"

namespace listcombo_test {

using rt::Value;
using namespace guitest;
using namespace guitest::edits;

Value texts(std::initializer_list<const char*> items) {
    std::vector<Value> v;
    for (const char* i : items) v.push_back(Value::string(i));
    return Value::array(v);
}

// TComboBox():ReDefine(id, block, items, dialog, ..., bChange at 7).
Value redefineCombo(const Value& dlg, int id, const Value& block, const Value& items, const Value& change = Value()) {
    // Argument n of the method goes to args[n - 1], so bChange, the 7th, is args[6]. Those not
    // filled in stay nil.
    std::vector<Value> args(17);
    args[0] = Value::integer(id);
    args[1] = block;
    args[2] = items;
    args[3] = dlg;
    args[6] = change;
    return rt::send(rt::runtime().call("TCOMBOBOX"), "ReDefine", std::span<const Value>(args));
}

// TListBox():ReDefine(id, block, items, bChange, dialog, ..., bLDblClick at 12).
Value redefineList(const Value& dlg, int id, const Value& block, const Value& items, const Value& change, const Value& dbl) {
    // The order differs from the combo's: here the change block comes before the dialog, at
    // args[3] and args[4].
    std::vector<Value> args(16);
    args[0] = Value::integer(id);
    args[1] = block;
    args[2] = items;
    args[3] = change;
    args[4] = dlg;
    args[11] = dbl;
    return rt::send(rt::runtime().call("TLISTBOX"), "ReDefine", std::span<const Value>(args));
}

// Counts from 0 and gives -1 when nothing is chosen, while the objects' own Select counts from 1.
LRESULT chosen(HWND combo) { return SendMessageW(combo, CB_GETCURSEL, 0, 0); }

// Two combos share the dialog: one bound to a text, whose value is looked up among the items, and
// one bound to a number, which holds a position. The script types, presses an arrow and selects by
// call, and the bound variables are compared after the dialog has closed.
TEST(ListAndCombo, ACombosValueChoosesItsItemAndTypingSearchesTheItems) {
    Value dlg = editDialog();
    // Blanks around the value and its case must not matter: "  abc " has to choose "ABC", at index
    // 1.
    auto text = std::make_shared<Value>(Value::string("  abc "));
    // A position of 0 names no item, yet the first one is expected to show.
    auto number = std::make_shared<Value>(Value::integer(0));
    std::vector<std::string> changes;
    Value combo = redefineCombo(dlg, 202, variable(text), texts({"xyz", "ABC", "bed", "Beta", "cero"}),
                                rt::nativeBlock([&](rt::Frame& f) {
                                    // Keeps the text handed to the block as its second argument,
                                    // to compare it with what the variable holds in the end.
                                    changes.push_back(f.arg(2).str());
                                    return Value();
                                }));
    Value numeric = redefineCombo(dlg, 203, variable(number), texts({"uno", "dos", "tres"}));
    LRESULT first = -1, afterSearch = -1, afterUnmatched = -1;
    LRESULT numericFirst = -1;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; })
        .then([&] {
            first = chosen(GetDlgItem(hDlg, 202));
            numericFirst = chosen(GetDlgItem(hDlg, 203));
            SetFocus(GetDlgItem(hDlg, 202));
            // Both "bed" and "Beta" begin with these letters; the earlier item, at index 2, has to
            // win.
            typeText(GetDlgItem(hDlg, 202), L"be");
        })
        .waitUntil([&] { return chosen(GetDlgItem(hDlg, 202)) == 2; })
        .then([&] {
            afterSearch = chosen(GetDlgItem(hDlg, 202));
            // No item begins with "q" or "beq", so the choice must stay at 2 and not be cleared.
            typeText(GetDlgItem(hDlg, 202), L"q");
        })
        .then([&] {
            afterUnmatched = chosen(GetDlgItem(hDlg, 202));
            // Drops whatever the typing reported, so that the single entry expected later comes
            // from the arrow key.
            changes.clear();
            // Moves from "bed" at index 2 to "Beta" at index 3.
            postKey(GetDlgItem(hDlg, 202), VK_DOWN);
        })
        .waitUntil([&] { return !changes.empty(); })
        .then([&] {
            // Position 3 is "tres"; as this combo's variable began as a number, it must end as 3
            // and not as the text.
            rt::send(numeric, "Select", {Value::integer(3)});
            rt::send(numeric, "Change");
            rt::send(numeric, "Select", {Value::integer(9)});   // beyond the items: nothing
            endDialog(dlg);
        });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(numericFirst, 0);
    EXPECT_EQ(afterSearch, 2);
    EXPECT_EQ(afterUnmatched, 2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], "bed");          // the text before the arrow moved on
    EXPECT_EQ(text->str(), "Beta");
    EXPECT_EQ(number->asInt64(), 3);
    EXPECT_EQ(win::getData(numeric, "nAt").asInt64(), 3);
}

// Clicks the third item with posted mouse messages and checks that the bound text, the change
// block and the double-click block all hear of it.
TEST(ListAndCombo, AListBoxClickAndDoubleClickReachTheirBlocks) {
    Value dlg = editDialog();
    auto text = std::make_shared<Value>(Value::string("dos"));
    int changed = 0, doubled = 0;
    Value list = redefineList(dlg, 201, variable(text), texts({"uno", "dos", "tres"}), rt::nativeBlock([&](rt::Frame&) {
                                  ++changed;
                                  return Value();
                              }),
                              rt::nativeBlock([&](rt::Frame&) {
                                  ++doubled;
                                  return Value();
                              }));
    LRESULT first = -1;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; })
        .then([&] {
            HWND h = GetDlgItem(hDlg, 201);
            first = SendMessageW(h, LB_GETCURSEL, 0, 0);
            // The rectangle comes in the list's client coordinates, the same that mouse messages
            // carry, so the point can be used as it is. Index 2 is "tres".
            RECT r{};
            SendMessageW(h, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
            LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
            // The sequence Windows delivers for a real double click: the second press arrives as
            // WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN.
            PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(h, WM_LBUTTONUP, 0, at);
            PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(h, WM_LBUTTONUP, 0, at);
        })
        .waitUntil([&] { return changed > 0 && doubled > 0; })
        .then([&] { endDialog(dlg); });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(text->str(), "tres");
    // The double click must be reported exactly once, whereas the change block is merely waited
    // for, with no fixed count.
    EXPECT_EQ(doubled, 1);
}

// Changes the list through its object while the dialog is open, then compares the object's items
// with the window's count and choice.
TEST(ListAndCombo, ListChangesKeepItemsAndWindowInStep) {
    Value dlg = editDialog();
    auto text = std::make_shared<Value>(Value::string(""));
    Value list = redefineList(dlg, 201, variable(text), texts({"a", "b", "c"}), Value(), Value());
    std::vector<std::string> seen;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; }).then([&] {
        rt::send(list, "Add", {Value::string("d")});
        rt::send(list, "Select", {Value::integer(4)});
        // Worked through: "d" is added and chosen, then moved above "c", giving a, b, d, c.
        // Deleting position 4 removes "c", and deleting the chosen position 3 removes "d", which
        // leaves a, b.
        rt::send(list, "SwapUp");
        rt::send(list, "Del", {Value::integer(4)});
        rt::send(list, "Select", {Value::integer(3)});
        rt::send(list, "Del");   // the last: the new last is chosen
        HWND h = GetDlgItem(hDlg, 201);
        // The count is asked of the window and the texts of the object, so a difference between
        // them shows up in the result. The window counts from 0 and GetItem from 1.
        for (LRESULT i = 0; i < SendMessageW(h, LB_GETCOUNT, 0, 0); ++i) seen.push_back(rt::send(list, "GetItem", {Value::integer(i + 1)}).str());
        // The chosen index joins the texts, so one comparison covers both: "1" is "b", the new
        // last item.
        seen.push_back(std::to_string(SendMessageW(h, LB_GETCURSEL, 0, 0)));
        endDialog(dlg);
    });
    runModal(dlg, script);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "1"}));
}

// A window of its own for controls made with New.
struct Window {
    Value window = rt::send(rt::runtime().call("TWINDOW"), "New",
                            {Value::integer(1), Value::integer(1), Value::integer(20), Value::integer(60), Value::string("Listas")});
    // Put on top at a fixed place, because the tests read the display and a covered window would
    // give them wrong pixels.
    Window() { SetWindowPos(win::windowOf(window), HWND_TOP, 20, 20, 420, 300, SWP_SHOWWINDOW); }
    ~Window() {
        // Destroying the window takes its child controls with it. The check allows for a window
        // that is already gone.
        if (IsWindow(win::windowOf(window))) DestroyWindow(win::windowOf(window));
    }
};

// TListBox():New(1, 1, block, items, 200, 120, ..., oWnd (8), ..., lPixel (12), ..., aBitmaps (19)).
Value newPictureList(const Window& w, const Value& block, const Value& items, const Value& pictures) {
    // Again argument n is args[n - 1]: the owner window is the 8th here, so args[7], and the
    // pictures are the 19th, args[18].
    std::vector<Value> args(22);
    args[0] = Value::integer(10);
    args[1] = Value::integer(10);
    args[2] = block;
    args[3] = items;
    args[4] = Value::integer(200);
    args[5] = Value::integer(120);
    args[7] = w.window;
    args[11] = Value::logical(true);
    args[18] = pictures;
    return rt::send(rt::runtime().call("TLISTBOX"), "New", std::span<const Value>(args));
}

// TComboBox():New(10, 230, block, items, 150, 120, oWnd, ..., lPixel (13), ..., aBitmaps (19)).
Value newPictureCombo(const Window& w, const Value& block, const Value& items, const Value& pictures) {
    // The owner window is the 7th argument, one earlier than for the list. The combo starts at
    // 230, past the list's right edge at 10 + 200 = 210, so neither covers the other when the
    // screen is read.
    std::vector<Value> args(23);
    args[0] = Value::integer(10);
    args[1] = Value::integer(230);
    args[2] = block;
    args[3] = items;
    args[4] = Value::integer(150);
    args[5] = Value::integer(120);
    args[6] = w.window;
    args[12] = Value::logical(true);
    args[18] = pictures;
    return rt::send(rt::runtime().call("TCOMBOBOX"), "New", std::span<const Value>(args));
}

// The colour the screen shows in the middle of a list item's picture (16 x 16 at its left).
COLORREF pictureOfItem(HWND list, int index) {
    // The index counts from 0, and the rectangle is relative to the list's client area.
    RECT r{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return ownerdrawn::shownPixel(list, r.left + 8, r.top + 8);
}

// Checks the pictures twice over: by their colour on the display, and by comparing the resource
// tracker's report from before the controls existed with the one after they are gone.
TEST(ListAndCombo, ItemsDrawTheirPicturesAndReplacedPicturesAreDeleted) {
    // Each file is of one solid colour, so a single pixel is enough to tell which picture an item
    // shows.
    Value red = Value::string(ownerdrawn::solidBmp("lista_roja.bmp", RGB(255, 0, 0)));
    Value blue = Value::string(ownerdrawn::solidBmp("lista_azul.bmp", RGB(0, 0, 255)));
    COLORREF firstBefore = 0, secondBefore = 0, firstAfter = 0;
    std::set<COLORREF> comboShows;
    int64_t itemHeight = 0, pictureWidth = 0;
    std::string before, after;
    // Taken before any control exists, as the state that must be reached again at the end.
    before = trackerReport();
    {
        // The inner block ends the life of the window and its controls before the second report is
        // taken.
        Window w;
        auto chosen = std::make_shared<Value>(Value::string("dos"));
        Value list = newPictureList(w, variable(chosen), texts({"uno", "dos"}), Value::array({red, blue}));
        // The combo's variable is 1, so the closed field has to show the first item and its red
        // picture.
        Value combo = newPictureCombo(w, variable(std::make_shared<Value>(Value::integer(1))), texts({"uno", "dos"}),
                                      Value::array({red, blue}));
        HWND h = win::windowOf(list);
        ASSERT_TRUE(h);
        EXPECT_TRUE(GetWindowLongPtrW(h, GWL_STYLE) & LBS_OWNERDRAWFIXED);
        itemHeight = SendMessageW(h, LB_GETITEMHEIGHT, 0, 0);
        pictureWidth = win::getData(list, "nBmpWidth").asInt64();
        // Each look read once the display shows it (bounded).
        guitest::pumpUntil([&] {
            firstBefore = pictureOfItem(h, 0);
            secondBefore = pictureOfItem(h, 1);
            comboShows = ownerdrawn::coloursShown(win::windowOf(combo));
            return firstBefore == RGB(255, 0, 0) && secondBefore == RGB(0, 0, 255) && comboShows.count(RGB(255, 0, 0));
        });
        // The same two files in the opposite order: the first item must turn blue, and the bitmaps
        // loaded for the first set must be gone by the final report.
        rt::send(list, "SetBitmaps", {Value::array({blue, red})});
        // Asks for the repaint outright, so the check below rests on the pictures and not on when
        // the list would next be painted.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        guitest::pumpUntil([&] { return (firstAfter = pictureOfItem(h, 0)) == RGB(0, 0, 255); });
        // Replacing the pictures must leave the chosen item as it was.
        EXPECT_EQ(rt::send(list, "GetSelText").str(), "dos");
    }
    // Gives messages still waiting a chance to be handled before the report.
    ownerdrawn::pump(50);
    after = trackerReport();
    DeleteFileA("lista_roja.bmp");
    DeleteFileA("lista_azul.bmp");
    EXPECT_GE(itemHeight, 16);
    EXPECT_EQ(pictureWidth, 16);
    EXPECT_EQ(firstBefore, RGB(255, 0, 0));
    EXPECT_EQ(secondBefore, RGB(0, 0, 255));
    EXPECT_EQ(firstAfter, RGB(0, 0, 255));
    EXPECT_TRUE(comboShows.count(RGB(255, 0, 0)));   // the chosen item's picture in the closed combo
    EXPECT_EQ(after, before);   // every picture loaded was deleted once, with its control
}

std::string trimmed(std::string t) {
    // On a text of blanks alone the search gives npos, and adding 1 wraps it to 0, so the whole
    // text is erased.
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

// Leaves the combo's edit part twice: first without a validation, to see which item is chosen and
// what text stays, then with one that refuses, to see the focus come back.
TEST(ListAndCombo, LeavingTheEditPartChoosesTheItemItBeginsAndKeepsTheText) {
    Value dlg = editDialog();
    auto text = std::make_shared<Value>(Value::string("          "));
    Value combo = redefineCombo(dlg, 203, variable(text), texts({"Alfa", "Beta", "Gamma"}));
    // A second field, so that the focus has somewhere to go when the edit part is left.
    redefineGet(dlg, 101, variable(std::make_shared<Value>(Value::string("      "))));
    bool refuse = true;
    int validations = 0;
    LRESULT chosenAfter = -1;
    std::string shown;
    int refusedValidations = 0;
    HWND hDlg = nullptr, edit = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; })
        .then([&] {
            // The edit part is a control of its own, held by the combo in oGet.
            edit = win::windowOf(win::getData(combo, "oGet"));
            ASSERT_TRUE(edit);
            SetFocus(edit);
            // Sets the text at once instead of typing it, so that leaving the field is what has to
            // find "Gamma".
            SetWindowTextW(edit, L"gam");
            SetFocus(GetDlgItem(hDlg, 101));
        })
        .waitUntil([&] { return trimmed(text->str()) == "gam"; })
        .then([&] {
            // Index 2 is "Gamma", yet the field must still show "gam" as entered.
            chosenAfter = chosen(GetDlgItem(hDlg, 203));
            shown = trimmed(textOf(edit));
            // A combo whose validation refuses takes the focus back when its edit part is left.
            win::setData(combo, "bValid", rt::nativeBlock([&](rt::Frame&) {
                ++validations;
                return Value::logical(!refuse);
            }));
            SetFocus(edit);
            SetWindowTextW(edit, L"Be");
            SetFocus(GetDlgItem(hDlg, 101));
        })
        .waitUntil([&] { return validations > 0 && GetFocus() == edit; })
        .then([&] {
            // Counted before the validation is removed. It is taken away before the dialog ends,
            // so that it cannot refuse the closing.
            refusedValidations = validations;
            refuse = false;
            win::setData(combo, "bValid", Value());
            endDialog(dlg);
        });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(chosenAfter, 2);
    EXPECT_EQ(shown, "gam");
    // A lower bound, as moving the focus back and forth may run the validation more than once.
    EXPECT_GE(refusedValidations, 1);   // the combo's validation ran and took the focus back
}

}  // namespace listcombo_test

namespace listcombo_test {

// Asks for the tip by a direct call, without moving the mouse, and compares its place with the
// combo's on the screen.
TEST(ListAndCombo, AComboShowsItsToolTipBelowTheClosedField) {
    Value dlg = editDialog();
    Value combo = redefineCombo(dlg, 203, variable(std::make_shared<Value>(Value::integer(1))), texts({"uno", "dos"}));
    win::setData(combo, "cToolTip", Value::string("Elija uno"));
    win::setData(combo, "lBalloon", Value::logical(false));   // a plain tip: its corner is the point asked
    RECT field{}, tip{};
    int textHeight = 0;
    bool shown = false;
    HWND hDlg = nullptr;
    GuiScript script;
    script.waitUntil([&] { return (hDlg = findWindow(L"#32770", "Campos")) != nullptr; })
        .then([&] { rt::send(combo, "ShowToolTip"); })
        .waitUntil([&] {
            // The tip's window is reached through the shared core state; it may exist before it is
            // visible, so both are waited for.
            HWND t = win::windowOf(win::coreState().toolTipHolder);
            return t && IsWindowVisible(t);
        })
        .then([&] {
            HWND c = GetDlgItem(hDlg, 203), t = win::windowOf(win::coreState().toolTipHolder);
            // Tells measured rectangles from the zeroed ones that would remain if this step never
            // ran.
            shown = true;
            GetWindowRect(c, &field);
            GetWindowRect(t, &tip);
            const win::gdi::DeviceContext dc = win::gdi::DeviceContext::ofWindow(c);
            // Text metrics describe the font selected into the device context, so the field's own
            // font has to be selected first. The selection is declared after the context and is
            // therefore undone before the context is released.
            const win::gdi::Selection inFieldFont(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(c, WM_GETFONT, 0, 0)));
            TEXTMETRICW tm{};
            GetTextMetricsW(dc.get(), &tm);
            // The tip is expected 8 pixels below one line of text, counted from the field's top: a
            // top of 100 and a height of 16 put it at 124.
            textHeight = tm.tmHeight;
            endDialog(dlg);
        });
    runModal(dlg, script);
    EXPECT_FALSE(script.timedOut());
    ASSERT_TRUE(shown);
    // Where the tip was asked for, give or take the pixel of its own frame.
    EXPECT_NEAR(tip.top, field.top + textHeight + 8, 2);
    EXPECT_NEAR(tip.left, field.left, 2);
    EXPECT_GE(tip.top, field.bottom - 2);   // below the closed field, not over it
}

}  // namespace listcombo_test
