// The DDE client against a server in a second process (tests/gui/peer): commands arrive as
// sent, and every way a server can fail to answer ends the wait with false.
#include <gtest/gtest.h>

#include <windows.h>
#include <dde.h>

#include <filesystem>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/base/objdata.h"
#include "source/core/corestate.h"
#include "source/handles.h"
#include "tests/gui/harness.h"
#include "tests/gui/peer/peer_process.h"

namespace dde_test {

using rt::Value;
using namespace guitest;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// A main window for the conversation's messages, and the peer's output file.
class Dde : public ::testing::Test {
protected:
    void SetUp() override {
        main = rt::send(call("TWINDOW"), "New", {num(1), num(1), num(10), num(40), text("Principal")});
        // The conversation code takes its own end from this shared state: the stray terminate test
        // below expects this very window as the sender of the answer.
        win::coreState().appWindow = win::windowOf(main);
        // A file left by an earlier test would pass for this test's command, and would break the
        // check that nothing was sent.
        std::filesystem::remove(received);
    }
    void TearDown() override {
        // The loop walks a copy because End takes the conversation out of the shared list, which
        // would invalidate iterators over the list itself.
        for (const Value& c : std::vector<Value>(win::coreState().ddeConversations)) rt::send(c, "End");
        win::coreState().appWindow = nullptr;
        DestroyWindow(win::windowOf(main));
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    Value conversation(Value onEnd = Value()) {
        return rt::send(call("TDDE"), "New", {text("NominaPrueba"), text("Sistema"), text(""), Value(), onEnd});
    }
    // The mode names the peer's behaviour and is also the title its window is found by.
    std::wstring peerArgs(const wchar_t* mode) { return std::wstring(L"dde ") + mode + L" " + received.wstring(); }

    Value main;
    // The path is absolute so that the peer, a separate process, does not resolve it against its
    // own folder.
    std::filesystem::path received = std::filesystem::absolute("dde_received.txt");
};

TEST_F(Dde, TheCommandArrivesExactlyAndIsAcknowledged) {
    PeerProcess peer(peerArgs(L"serve"));
    ASSERT_NE(waitForPeerWindow(L"serve"), nullptr);
    Value dde = conversation();
    EXPECT_TRUE(rt::send(dde, "Activate").asLogical());
    EXPECT_EQ(win::windowOf(win::getData(dde, "oWndServer")), FindWindowW(L"NominaDdePeer", L"serve"));
    std::string command = rt::uiText<u8"[Abrir(\"Nómina 2013.txt\")][Ir(\"Año\")]">;
    EXPECT_TRUE(rt::send(dde, "Execute", {text(command)}).asLogical());
    // The whole contents are compared, so a changed accent, a lost quote or an extra trailing zero
    // in the file would fail here.
    EXPECT_EQ(fileBytes(received), command);
    rt::send(dde, "End");
    EXPECT_TRUE(win::coreState().ddeConversations.empty());
    EXPECT_EQ(peer.finish(10000), 0) << "the server got the terminate";
}

// A server that stays silent costs a bounded wait, during which the loop still serves timers.
TEST_F(Dde, ASilentServerGivesFalseWhileTimersFire) {
    PeerProcess peer(peerArgs(L"silent"));
    ASSERT_NE(waitForPeerWindow(L"silent"), nullptr);
    Value dde = conversation();
    ASSERT_TRUE(rt::send(dde, "Activate").asLogical());
    int ticks = 0;
    // The block holds a reference to the local counter, so the timer must be ended before the test
    // returns. It starts after Activate, which leaves Execute's wait as the time in which the
    // ticks are counted.
    Value timer = rt::send(call("TTIMER"), "New", {num(50), rt::nativeBlock([&](rt::Frame&) {
                                                       ++ticks;
                                                       return Value();
                                                   }),
                                                   main});
    rt::send(timer, "Activate");
    EXPECT_FALSE(rt::send(dde, "Execute", {text("[Nada]")}).asLogical());
    rt::send(timer, "End");
    EXPECT_GT(ticks, 0);
    // The command did reach the server, so the false above comes from the missing answer and not
    // from a failed send.
    EXPECT_EQ(fileBytes(received), "[Nada]");
}

TEST_F(Dde, AServerThatRefusesEndsOrVanishesGivesFalse) {
    for (const wchar_t* mode : {L"refuse", L"end", L"vanish"}) {
        SCOPED_TRACE(std::filesystem::path(mode).string());
        PeerProcess peer(peerArgs(mode));
        ASSERT_NE(waitForPeerWindow(mode), nullptr);
        int ended = 0;
        Value dde = conversation(rt::nativeBlock([&](rt::Frame&) {
            ++ended;
            return Value();
        }));
        // The conversation opens in all three modes, which places the failure in Execute.
        ASSERT_TRUE(rt::send(dde, "Activate").asLogical());
        EXPECT_FALSE(rt::send(dde, "Execute", {text("[Cerrar]")}).asLogical());
        // Whether the block already ran when the server went away or runs now, the count for this
        // mode must come to one.
        rt::send(dde, "End");
        EXPECT_EQ(ended, 1) << "bEnd runs once";
        EXPECT_TRUE(win::coreState().ddeConversations.empty());
    }
}

TEST_F(Dde, TheInitiateBroadcastPassesOverAHungProgram) {
    PeerProcess peer(peerArgs(L"hung"));
    ASSERT_NE(waitForPeerWindow(L"hung"), nullptr);
    Value dde = conversation();
    EXPECT_FALSE(rt::send(dde, "Activate").asLogical());
    EXPECT_FALSE(win::getData(dde, "lActive").asLogical());
}

TEST_F(Dde, ExecuteBeforeAServerAnsweredShowsTheAlertAndSendsNothing) {
    Value dde = conversation();
    Value result;
    std::string shown;
    GuiScript script;
    // The steps are set up before Execute is called, because the alert holds that call until its
    // button is clicked. The text is read first, while the box still exists.
    script.waitUntil([&] { return findWindow(L"#32770") != nullptr; }).then([&] {
        HWND box = findWindow(L"#32770");
        shown = messageBoxText(box);
        clickButton(GetDlgItem(box, IDOK));
    });
    script.run([&] { result = rt::send(dde, "Execute", {text("[Abrir]")}); });
    EXPECT_EQ(shown, "DDE Object not properly initialized!");
    EXPECT_FALSE(result.asLogical());
    EXPECT_FALSE(std::filesystem::exists(received));
}

// A terminate from a window without a conversation is answered once; the answer to our own
// terminate is not answered again.
TEST_F(Dde, AStrayTerminateIsAnsweredOnce) {
    // Static, because a lambda used as a window procedure cannot capture; cleared so that a
    // repeated run starts from zero.
    static std::vector<std::pair<WPARAM, LPARAM>> terminates;
    terminates.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_DDE_TERMINATE) terminates.emplace_back(wp, lp);
        return DefWindowProcW(h, msg, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DdeStray";
    RegisterClassW(&wc);
    HWND stray = CreateWindowW(L"DdeStray", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    auto pump = [] {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    };
    call("DDETERMINATE", {win::handleValue(stray)});
    pump();
    ASSERT_EQ(terminates.size(), 1u);
    // A DDE terminate carries its sender's window in wParam.
    EXPECT_EQ(terminates[0].first, reinterpret_cast<WPARAM>(win::windowOf(main)));
    EXPECT_EQ(terminates[0].second, 1);
    call("DDETERMINATE", {win::handleValue(stray)});   // its answer to ours
    pump();
    // Had the second terminate been answered too, there would be two entries here, and two such
    // programs would go on answering each other without end.
    EXPECT_EQ(terminates.size(), 1u);
    DestroyWindow(stray);
}

TEST_F(Dde, ACommandBlockHoldsTheTextAndItsZero) {
    Value block = call("DDECOMMAND", {text("[Imprimir]")});
    HGLOBAL h = win::toHandle<HGLOBAL>(block);
    ASSERT_NE(h, nullptr);
    // The text has ten characters at indexes 0 to 9, so its zero sits at index 10 and needs an
    // eleventh byte. GlobalSize may report more than was requested, hence the lower bound.
    ASSERT_GE(GlobalSize(h), 11u);
    EXPECT_EQ(static_cast<const char*>(GlobalLock(h))[10], '\0');
    GlobalUnlock(h);
    EXPECT_EQ(call("DDEGETCOMMAND", {block}).str(), "[Imprimir]");
    // The block was never posted to a server, so the test still owns it and frees it after the
    // last read.
    GlobalFree(h);
}

}  // namespace dde_test
