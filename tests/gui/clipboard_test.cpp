// The clipboard functions: text between processes in both directions, and copies handed out.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "runtime/lib/uitext.h"
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/handles.h"
#include "source/winapi/gdi.h"
#include "tests/gui/peer/peer_process.h"

namespace {

using rt::Value;
using guitest::fileBytes;
using guitest::PeerProcess;

using rt::lib::num;
using rt::lib::text;
using rt::lib::call;

// Calls the clipboard functions by name against the real Windows clipboard, within this process
// and across to a peer process. The fixture opens the clipboard before each test and closes it
// afterwards, so a test body starts with it open. A test that closes it midway, to let the peer in
// or to provoke a refusal, opens it again before it ends. The contents are shared with other
// programs and outlast a test, so the tests that depend on them empty the clipboard first.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(open()); }
    void TearDown() override { call("CLOSECLIPBOARD"); }
    static bool open() { return call("OPENCLIPBOARD", {num(0)}).asLogical(); }
};

TEST_F(Clipboard, TextKeepsItsAccentsBetweenProcesses) {
    const std::string words = rt::uiText<u8"Año ñandú">;
    ASSERT_TRUE(call("EMPTYCLIPBOARD").asLogical());
    ASSERT_TRUE(call("SETCLIPBOARDDATA", {num(CF_TEXT), text(words)}).asLogical());
    // Only one process at a time can hold the clipboard open, so the peer could not read it while
    // this one still did.
    ASSERT_TRUE(call("CLOSECLIPBOARD").asLogical());
    std::filesystem::path got = std::filesystem::absolute("clipboard_peer.txt");
    // A file left by an earlier run could pass the comparison below even if the peer wrote
    // nothing.
    std::filesystem::remove(got);
    {
        PeerProcess reader(L"clip-get " + got.wstring());
        ASSERT_EQ(reader.finish(10000), 0);
    }
    EXPECT_EQ(fileBytes(got), reinterpret_cast<const char*>(u8"Año ñandú"));

    PeerProcess writer(L"clip-put");
    ASSERT_EQ(writer.finish(10000), 0);
    ASSERT_TRUE(open());
    EXPECT_EQ(call("GETCLPDATA", {num(CF_TEXT)}).str(), words);
}

TEST_F(Clipboard, AnEmptyClipboardAnswersEmptyTextAndZeroHandles) {
    ASSERT_TRUE(call("EMPTYCLIPBOARD").asLogical());
    EXPECT_EQ(call("GETCLPDATA", {num(CF_TEXT)}).str(), "");
    EXPECT_EQ(call("GETCLPDATA", {num(CF_BITMAP)}).asInt64(), 0);
    EXPECT_EQ(call("GETCLPDATA", {num(CF_ENHMETAFILE)}).asInt64(), 0);
    // Bitmap and metafile formats answer a numeric 0 when absent, but CF_DIB answers nil. The
    // setter likewise answers nil, not false, for missing data or for CF_DIB.
    EXPECT_TRUE(call("GETCLPDATA", {num(CF_DIB)}).isNil());
    EXPECT_TRUE(call("SETCLIPBOARDDATA", {num(CF_TEXT)}).isNil());
    EXPECT_TRUE(call("SETCLIPBOARDDATA", {num(CF_DIB), text("x")}).isNil());
}

TEST_F(Clipboard, TextTheClipboardRefusesIsReportedAsFailure) {
    ASSERT_TRUE(call("CLOSECLIPBOARD").asLogical());
    EXPECT_FALSE(call("SETCLIPBOARDDATA", {num(CF_TEXT), text("sin abrir")}).asLogical());
    ASSERT_TRUE(open());
}

// What GETCLPDATA hands out outlives the clipboard's own handles.
TEST_F(Clipboard, BitmapsAndMetafilesComeAsCopies) {
    ASSERT_TRUE(call("EMPTYCLIPBOARD").asLogical());
    {
        win::gdi::DeviceContext screen = win::gdi::DeviceContext::ofWindow(nullptr);
        win::gdi::Bitmap bitmap(CreateCompatibleBitmap(screen, 8, 4));
        ASSERT_TRUE(call("SETCLIPBOARDDATA", {num(CF_BITMAP), win::handleValue(bitmap.get())}).asLogical());
    }
    HDC record = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(record, 0, 0, 10, 10);
    HENHMETAFILE metafile = CloseEnhMetaFile(record);
    // On success Windows takes ownership of the metafile, so this test never deletes it and
    // afterwards uses the handle only for comparison.
    ASSERT_NE(SetClipboardData(CF_ENHMETAFILE, metafile), nullptr);

    Value bitmapCopy = call("GETCLPDATA", {num(CF_BITMAP)});
    Value metafileCopy = call("GETCLPDATA", {num(CF_ENHMETAFILE)});
    EXPECT_NE(win::toHandle<HENHMETAFILE>(metafileCopy), metafile);
    // Emptying frees the handles the clipboard owns, so the checks below pass only if both values
    // hold handles of their own.
    ASSERT_TRUE(call("EMPTYCLIPBOARD").asLogical());
    BITMAP info{};
    ASSERT_EQ(GetObjectW(win::toHandle<HBITMAP>(bitmapCopy), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    ENHMETAHEADER header{};
    EXPECT_GT(GetEnhMetaFileHeader(win::toHandle<HENHMETAFILE>(metafileCopy), sizeof header, &header), 0u);
    // The copies belong to the caller, which has to release them.
    call("DELETEOBJECT", {bitmapCopy});
    DeleteEnhMetaFile(win::toHandle<HENHMETAFILE>(metafileCopy));
}

}  // namespace
