// The scoped device contexts and GDI objects: an error thrown through a paint or a measure
// gives back every context, restores every selection and deletes every owned object.
#include <gtest/gtest.h>

#include <stdexcept>

#include "source/winapi/gdi.h"

namespace gdikit_test {

using namespace win::gdi;

// CreateFontW reads a negative height as character height, so -12 asks for characters 12 units
// high. Each call makes a new font that the caller must wrap or delete.
HFONT newFont() { return CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"); }

// The counts are not tied to one test, so a wrapper still alive anywhere makes this false.
bool nothingHeld() {
    LiveCounts c = liveCounts();
    return c.contexts == 0 && c.selections == 0 && c.objects == 0;
}

// Lives on the test's stack; the window procedure reaches it through the window's user data.
struct PaintProbe {
    bool painted = false;
    bool heldWhilePainting = false;
    bool givenBackAfterThrow = false;
};

// Paints with an owned pen and font selected, and fails half-way.
LRESULT CALLBACK throwingPaintProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages sent while the window is being created arrive before the probe is stored, so the
    // pointer is used for WM_PAINT alone.
    if (msg != WM_PAINT) return DefWindowProcW(h, msg, wp, lp);
    auto* probe = reinterpret_cast<PaintProbe*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    try {
        // Declaration order matters: unwinding runs backwards, so both selections are restored
        // before the pen and font are deleted, and the paint context ends last.
        PaintContext dc(h);
        Font font(newFont());
        Pen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        Selection withFont(dc, font);
        Selection withPen(dc, pen);
        LiveCounts c = liveCounts();
        probe->heldWhilePainting = c.contexts == 1 && c.selections == 2 && c.objects == 2;
        throw std::runtime_error("paint failed");
    } catch (const std::runtime_error&) {
        // The try block's locals are already destroyed when the handler runs, so the counts read
        // here are those after unwinding. Catching here also keeps the exception from leaving the
        // window procedure.
        probe->painted = true;
        probe->givenBackAfterThrow = nothingHeld();
    }
    return 0;
}

TEST(GdiKit, AThrowThroughAPaintGivesBackTheContextAndDeletesTheObjects) {
    ASSERT_TRUE(nothingHeld());
    WNDCLASSW wc{};
    wc.lpfnWndProc = throwingPaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GdiKitThrowingPaint";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             wc.hInstance, nullptr);
    ASSERT_NE(h, nullptr);
    PaintProbe probe;
    // Must come before the window is shown: it is created without WS_VISIBLE, and the first paint
    // already dereferences this pointer.
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&probe));
    ShowWindow(h, SW_SHOWNA);
    InvalidateRect(h, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT straight to the procedure, without a message loop, but only when
    // there is an invalid area, hence the InvalidateRect before it.
    UpdateWindow(h);
    DestroyWindow(h);
    EXPECT_TRUE(probe.painted);
    EXPECT_TRUE(probe.heldWhilePainting);
    EXPECT_TRUE(probe.givenBackAfterThrow);
    EXPECT_TRUE(nothingHeld());
}

TEST(GdiKit, AThrowThroughAMeasureRestoresTheSelectedObjectAndReleasesTheWindowContext) {
    DeviceContext memory = DeviceContext::compatibleWith(nullptr);
    ASSERT_NE(memory.get(), nullptr);
    HGDIOBJ before = GetCurrentObject(memory, OBJ_FONT);
    // A raw copy of the handle that outlives the Font, so its deletion can be checked after the
    // throw.
    HFONT made = nullptr;
    try {
        WindowContext screen(nullptr);
        Font font(newFont());
        made = font;
        Selection chosen(memory, font);
        EXPECT_EQ(GetCurrentObject(memory, OBJ_FONT), made);
        // The memory context and the screen's window context.
        EXPECT_EQ(liveCounts().contexts, 2);
        throw std::runtime_error("measure failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetCurrentObject(memory, OBJ_FONT), before);
    EXPECT_EQ(GetObjectType(made), 0u);   // deleted
    LiveCounts c = liveCounts();
    EXPECT_EQ(c.contexts, 1);   // the memory context alone
    EXPECT_EQ(c.selections, 0);
    EXPECT_EQ(c.objects, 0);
}

TEST(GdiKit, ASecondSelectionStillRestoresTheFirstPreviousObject) {
    DeviceContext memory = DeviceContext::compatibleWith(nullptr);
    HGDIOBJ before = GetCurrentObject(memory, OBJ_PEN);
    // Both pens are declared outside the inner block so that they outlive the selection that uses
    // them.
    Pen first(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    Pen second(CreatePen(PS_SOLID, 2, RGB(0, 0, 255)));
    {
        Selection pen(memory, first);
        // The object replaced here is the first pen, yet the selection must go on remembering the
        // one found before it.
        pen.select(second);
        EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), second.get());
        pen.select(nullptr);   // nothing selected, nothing changed
        EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), second.get());
    }
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), before);
}

TEST(GdiKit, BorrowedContextsAndObjectsAreLeftToTheirOwners) {
    WindowContext screen(nullptr);
    HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT kept = newFont();
    {
        DeviceContext borrowed = DeviceContext::borrowed(screen);
        Font stockFont = Font::borrowed(stock);
        Font handedOver(kept);
        EXPECT_EQ(handedOver.release(), kept);
        // Only the screen counts: the borrowed context adds nothing, and neither do the stock font
        // nor the font given up by release.
        EXPECT_EQ(liveCounts().contexts, 1);
        EXPECT_EQ(liveCounts().objects, 0);
    }
    EXPECT_NE(GetObjectType(stock), 0u);
    EXPECT_NE(GetObjectType(kept), 0u);
    // After release the test owns this font again and has to delete it.
    EXPECT_TRUE(deleteObject(kept));
    EXPECT_NE(GetDeviceCaps(screen, LOGPIXELSY), 0);
}

TEST(GdiKit, AnAdoptedContextIsDeletedAndAReleasedOneIsLeftToItsNewOwner) {
    WindowContext screen(nullptr);
    HDC handedIn = CreateCompatibleDC(screen);
    HDC handedOut = nullptr;
    {
        DeviceContext adopted = DeviceContext::adopted(handedIn);
        DeviceContext made = DeviceContext::compatibleWith(screen);
        // The screen, the adopted context and the made one; release then takes the made one out of
        // the count, leaving 2.
        EXPECT_EQ(liveCounts().contexts, 3);
        handedOut = made.release();
        EXPECT_EQ(made.get(), nullptr);
        EXPECT_EQ(liveCounts().contexts, 2);
    }
    EXPECT_EQ(liveCounts().contexts, 1);
    EXPECT_EQ(GetObjectType(handedIn), 0u);   // deleted with its wrapper
    EXPECT_EQ(GetObjectType(handedOut), static_cast<DWORD>(OBJ_MEMDC));
    // The wrapper gave this context up, so the test deletes it.
    EXPECT_TRUE(DeleteDC(handedOut));
}

}  // namespace gdikit_test
