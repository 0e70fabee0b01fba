/*
 * Reads pictures from a resource module and from the display, so that a test can tell by colour
 * which picture is shown. Bitmaps are turned into 32-bit pixels first; the colour pickers then
 * drop the background colour and whatever the rival pictures also contain. The resulting set is
 * what the screen count looks for inside a window. Bitmaps and icons loaded here are freed before
 * the function returns.
 */
#include "tests/gui/librarypictures.h"

#include <map>

#include "source/winapi/screencapture.h"
#include "source/winapi/gdi.h"

namespace librarypictures {

namespace {

// A bitmap's pixels as 32-bit BGRA, rows top-down.
std::vector<RGBQUAD> bgra(HBITMAP bmp, int& width) {
    std::vector<RGBQUAD> px;
    BITMAP bm{};
    if (!bmp || !GetObjectW(bmp, sizeof bm, &bm)) return px;
    BITMAPINFO info{};
    // The negative height asks for rows top-down, which makes the first pixel the top left one,
    // taken below as the see-through colour.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    px.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    const win::gdi::DeviceContext dc = win::gdi::DeviceContext::ofWindow(nullptr);
    if (!GetDIBits(dc.get(), bmp, 0, static_cast<UINT>(bm.bmHeight), px.data(), &info, DIB_RGB_COLORS)) px.clear();
    width = bm.bmWidth;
    return px;
}

}  // namespace

std::vector<COLORREF> bitmapPixels(HMODULE lib, const char* name) {
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(lib, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    int width = 0;
    std::vector<COLORREF> out;
    for (const RGBQUAD& q : bgra(bmp, width)) out.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    if (bmp) DeleteObject(bmp);
    return out;
}

std::set<COLORREF> ownColours(HMODULE lib, const char* name, std::initializer_list<const char*> others) {
    const std::vector<COLORREF> mine = bitmapPixels(lib, name);
    std::set<COLORREF> theirs, own;
    for (const char* o : others)
        for (COLORREF c : bitmapPixels(lib, o)) theirs.insert(c);
    // The first pixel is read only inside the loop, so a picture that did not load gives an empty
    // set.
    for (COLORREF c : mine)
        if (c != mine[0] && !theirs.count(c)) own.insert(c);
    return own;
}

COLORREF ownColour(HMODULE lib, const char* name, std::initializer_list<const char*> others) {
    const std::vector<COLORREF> mine = bitmapPixels(lib, name);
    if (mine.empty()) return CLR_INVALID;
    std::set<COLORREF> theirs;
    for (const char* o : others)
        for (COLORREF c : bitmapPixels(lib, o)) theirs.insert(c);
    std::map<COLORREF, int> count;
    for (COLORREF c : mine)
        if (c != mine[0] && !theirs.count(c)) ++count[c];
    COLORREF best = CLR_INVALID;
    int most = 0;
    // On a tie the smallest colour value wins, since the map is ordered and the comparison strict.
    for (const auto& [c, n] : count)
        if (n > most) best = c, most = n;
    return best;
}

int pixelsOnScreen(HWND h, const std::set<COLORREF>& colours) {
    RECT r{};
    GetWindowRect(h, &r);
    // The capture is of the display, so anything covering the window is counted too.
    const win::ScreenImage shot = win::captureScreen(r);
    int n = 0;
    for (int y = 0; y < r.bottom - r.top; ++y)
        for (int x = 0; x < r.right - r.left; ++x) n += colours.count(shot.colourAt(x, y)) > 0;
    return n;
}

COLORREF iconPixel(HMODULE lib, const char* name, int size, int x, int y) {
    HICON icon = static_cast<HICON>(LoadImageA(lib, name, IMAGE_ICON, size, size, 0));
    if (!icon) return CLR_INVALID;
    ICONINFO info{};
    COLORREF out = CLR_INVALID;
    if (GetIconInfo(icon, &info)) {
        int width = 0;
        std::vector<RGBQUAD> px = bgra(info.hbmColor, width);
        const size_t at = static_cast<size_t>(y) * width + x;
        // An icon without a colour bitmap leaves px empty and the answer CLR_INVALID.
        if (at < px.size() && px[at].rgbReserved == 255) out = RGB(px[at].rgbRed, px[at].rgbGreen, px[at].rgbBlue);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    DestroyIcon(icon);
    return out;
}

}  // namespace librarypictures
