// List and combo boxes in a dialog: the value's item chosen, typed search, changes reaching
// their blocks, positions beyond the items.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "runtime/runtime.h"
#include "source/classes/objdata.h"
#include "tests/gui/editcontrols.h"
#include "tests/gui/harness.h"

namespace {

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
    std::vector<Value> args(16);
    args[0] = Value::integer(id);
    args[1] = block;
    args[2] = items;
    args[3] = change;
    args[4] = dlg;
    args[11] = dbl;
    return rt::send(rt::runtime().call("TLISTBOX"), "ReDefine", std::span<const Value>(args));
}

LRESULT chosen(HWND combo) { return SendMessageW(combo, CB_GETCURSEL, 0, 0); }

TEST(ListAndCombo, ACombosValueChoosesItsItemAndTypingSearchesTheItems) {
    Value dlg = editDialog();
    auto text = std::make_shared<Value>(Value::string("  abc "));
    auto number = std::make_shared<Value>(Value::integer(0));
    std::vector<std::string> changes;
    Value combo = redefineCombo(dlg, 202, variable(text), texts({"xyz", "ABC", "bed", "Beta", "cero"}),
                                rt::nativeBlock([&](rt::Frame& f) {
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
            typeText(GetDlgItem(hDlg, 202), L"be");
        })
        .waitUntil([&] { return chosen(GetDlgItem(hDlg, 202)) == 2; })
        .then([&] {
            afterSearch = chosen(GetDlgItem(hDlg, 202));
            typeText(GetDlgItem(hDlg, 202), L"q");
        })
        .then([&] {
            afterUnmatched = chosen(GetDlgItem(hDlg, 202));
            changes.clear();
            postKey(GetDlgItem(hDlg, 202), VK_DOWN);
        })
        .waitUntil([&] { return !changes.empty(); })
        .then([&] {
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
            RECT r{};
            SendMessageW(h, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
            LPARAM at = MAKELPARAM(r.left + 5, (r.top + r.bottom) / 2);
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
    EXPECT_EQ(doubled, 1);
}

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
        rt::send(list, "SwapUp");
        rt::send(list, "Del", {Value::integer(4)});
        rt::send(list, "Select", {Value::integer(3)});
        rt::send(list, "Del");   // the last: the new last is chosen
        HWND h = GetDlgItem(hDlg, 201);
        for (LRESULT i = 0; i < SendMessageW(h, LB_GETCOUNT, 0, 0); ++i) seen.push_back(rt::send(list, "GetItem", {Value::integer(i + 1)}).str());
        seen.push_back(std::to_string(SendMessageW(h, LB_GETCURSEL, 0, 0)));
        endDialog(dlg);
    });
    runModal(dlg, script);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "1"}));
}

}  // namespace
