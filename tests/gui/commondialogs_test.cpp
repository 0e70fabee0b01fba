// The file, folder, colour and find dialogs shown in this process.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <filesystem>
#include <fstream>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/core/messagewait.h"
#include "source/handles.h"
#include "source/winapi/wintext.h"
#include "tests/gui/harness.h"

namespace commondialogs_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// Runs a dialog function; the steps get its window (by title when given) once it shows.
Value runDialog(const std::function<Value()>& open, const std::string& title,
                const std::function<void(HWND)>& onShown) {
    // open() does not return until its dialog closes, so the steps are queued first and run while
    // it is blocked. onShown therefore has to close the dialog itself, or no result would come
    // back.
    Value result;
    GuiScript script;
    script.waitUntil([&] { return findWindow(L"#32770", title) != nullptr; }).then([&] {
        onShown(findWindow(L"#32770", title));
    });
    script.run([&] { result = open(); });
    return result;
}

// CB_GETLBTEXT takes no buffer size, so an entry has to fit in 255 characters plus the terminator.
std::string comboItem(HWND combo, int i) {
    wchar_t buf[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
    return win::ansiFromWide(buf);
}

TEST(CommonDialogs, AFileFilterPairGivesOneEntryAnEmptyNameAndTheTypedPath) {
    std::filesystem::path chosen = std::filesystem::absolute("elegido.txt");
    std::ofstream(chosen) << "x";
    int filters = -1;
    // The name starts as "?" because the expected value is empty; a step that never ran would
    // otherwise look like a pass. The -1 filter count serves the same purpose.
    std::string firstFilter, nameShown = "?";
    // One name and one pattern separated by a bar make one entry, so "Texto (*.txt)|*.txt" must
    // give a count of 1, not 2.
    auto open = [] { return call("CGETFILE", {text("Texto (*.txt)|*.txt"), text("Abrir")}); };
    Value typed = runDialog(open, "Abrir", [&](HWND dlg) {
        // In the Explorer-style dialog cmb1 is the file type list and cmb13 the file name box.
        HWND types = GetDlgItem(dlg, cmb1);
        filters = static_cast<int>(SendMessageW(types, CB_GETCOUNT, 0, 0));
        firstFilter = comboItem(types, 0);
        nameShown = textOf(GetDlgItem(dlg, cmb13));
        // The full path is typed so that the answer does not depend on the folder the dialog
        // happens to open in.
        SetWindowTextW(GetDlgItem(dlg, cmb13), chosen.wstring().c_str());
        clickButton(GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(firstFilter, "Texto (*.txt)");
    EXPECT_EQ(nameShown, "");
    EXPECT_EQ(typed.str(), chosen.string());
    // Filters are numbered from 1. This is read before the second, cancelled dialog can change it.
    EXPECT_EQ(call("NGETFILTER32").asInt64(), 1);
    Value cancelled = runDialog(open, "Abrir", [](HWND dlg) { clickButton(GetDlgItem(dlg, IDCANCEL)); });
    EXPECT_EQ(cancelled.str(), "");
    std::filesystem::remove(chosen);
}

TEST(CommonDialogs, APlainFileNameIsPresetWithoutFilters) {
    int filters = -1;
    std::string nameShown;
    // No title is passed here, so the dialog is looked up by the default one, "Select the file".
    Value r = runDialog([] { return call("CGETFILE", {text("informe.txt")}); }, "Select the file", [&](HWND dlg) {
        filters = static_cast<int>(SendMessageW(GetDlgItem(dlg, cmb1), CB_GETCOUNT, 0, 0));
        nameShown = textOf(GetDlgItem(dlg, cmb13));
        clickButton(GetDlgItem(dlg, IDCANCEL));
    });
    EXPECT_EQ(filters, 0);
    EXPECT_EQ(nameShown, "informe.txt");
    EXPECT_EQ(r.str(), "");
}

TEST(CommonDialogs, TheColourDialogAnswersItsStartColourWhenCancelledOrAccepted) {
    // Cancelling has no choice to report and gives back the 255 passed in, which is pure red as a
    // COLORREF; accepting the untouched dialog must give the same number.
    for (int button : {IDCANCEL, IDOK}) {
        Value r = runDialog([] { return call("CHOOSECOLOR", {num(255)}); }, "",
                            [&](HWND dlg) { clickButton(GetDlgItem(dlg, button)); });
        EXPECT_EQ(r.asInt64(), 255) << "button " << button;
    }
}

TEST(CommonDialogs, TheFolderDialogStartsWithItsTitleAndFolder) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    auto open = [&] { return call("CGETDIR", {text("Carpeta de datos"), text(windows), Value(), text("Elija")}); };
    Value picked = runDialog(open, "Carpeta de datos", [](HWND dlg) { clickButton(GetDlgItem(dlg, IDOK)); });
    // Windows paths ignore case, and the dialog may spell the folder differently from
    // GetWindowsDirectory.
    EXPECT_EQ(_stricmp(picked.str().c_str(), windows), 0) << picked.str();
    Value cancelled = runDialog(open, "Carpeta de datos", [](HWND dlg) { clickButton(GetDlgItem(dlg, IDCANCEL)); });
    EXPECT_EQ(cancelled.str(), "");
}

// The owner of the find dialog records the messages the dialog sends it.
std::vector<UINT> ownerGot;
LRESULT CALLBACK findOwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages registered by name get numbers from 0xC000 up, so this keeps them and drops the
    // ordinary window traffic.
    if (msg >= 0xC000) ownerGot.push_back(msg);
    return DefWindowProcW(h, msg, wp, lp);
}

TEST(CommonDialogs, FindNextReachesTheOwnerAndASecondCallKeepsTheOpenDialog) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = findOwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FindOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowW(L"FindOwner", L"Dueño", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ownerGot.clear();
    // Both cells start at 0, so a match below shows that each call wrote its message number
    // through the reference.
    rt::Cell msg(num(0)), msgAgain(num(0));
    std::string firstText = rt::uiText<u8"Nómina">;
    Value dlg = call("FINDTEXT", {text(firstText), win::handleValue(owner), num(0), Value::byRef(&msg)});
    HWND h = win::toHwnd(dlg);
    ASSERT_NE(h, nullptr);
    // Registering the same string again yields the same number, which lets the test work out the
    // expected value independently.
    EXPECT_EQ(msg.value.asInt64(), static_cast<int64_t>(RegisterWindowMessageW(FINDMSGSTRINGW)));
    Value again = call("FINDTEXT", {text("otra cosa"), win::handleValue(owner), num(0), Value::byRef(&msgAgain)});
    EXPECT_EQ(win::toHwnd(again), h);
    EXPECT_EQ(msgAgain.value.asInt64(), msg.value.asInt64());
    // The second call passed "otra cosa"; the first text still being there shows that it did not
    // touch the open dialog.
    EXPECT_EQ(textOf(GetDlgItem(h, edt1)), firstText);

    auto findNextArrived = [&] { return std::count(ownerGot.begin(), ownerGot.end(), static_cast<UINT>(msg.value.asInt64())) > 0; };
    bool done = false;
    GuiScript script;
    // IDOK is the dialog's Find Next button. It leaves the dialog open, so IDCANCEL is needed
    // afterwards to close it.
    script.then([&] { clickButton(GetDlgItem(h, IDOK)); })
        .waitUntil(findNextArrived)
        .then([&] {
            clickButton(GetDlgItem(h, IDCANCEL));
            done = true;
        });
    // The find dialog is modeless and FINDTEXT has already returned, so messages have to be served
    // here for the clicks to take effect. Waiting for the window to go as well as for done keeps
    // the owner alive until its dialog has closed.
    script.run([&] { win::serveMessagesUntil([&] { return done && !IsWindow(h); }, 15000); });
    EXPECT_TRUE(findNextArrived());
    DestroyWindow(owner);
}

}  // namespace commondialogs_test
