// The system clipboard for the stand-in office servers (officeclipboard.h).
#include "officeclipboard.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "officevariant.h"
#include "source/winapi/gdi.h"

namespace officeserver {

namespace {

// The largest picture taken from the clipboard: 4096 x 4096 pixels.
constexpr long long kMaxPixels = 4096LL * 4096;

// The clipboard opened for the scope. Bounded: another program may hold it for a moment.
class OpenClipboardScope {
public:
    OpenClipboardScope() {
        for (int i = 0; i < 20 && !open_; ++i) {
            open_ = OpenClipboard(nullptr) != FALSE;
            if (!open_) Sleep(10);
        }
    }
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace

std::string readClipboardText() {
    std::string out;
    OpenClipboardScope open;
    if (!open) return out;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(h))) {
            out = utf8Of(text, lstrlenW(text));
            GlobalUnlock(h);
        }
    }
    return out;
}

void writeClipboardText(const std::string& utf8) {
    const std::wstring text = wideOf(utf8);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!h) return;
    if (auto* p = static_cast<wchar_t*>(GlobalLock(h))) {
        memcpy(p, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(h);
    }
    OpenClipboardScope open;
    if (!open) {
        GlobalFree(h);
        return;
    }
    EmptyClipboard();
    // The clipboard owns the block once it took it.
    if (!SetClipboardData(CF_UNICODETEXT, h)) GlobalFree(h);
}

std::optional<office::Pixels> readClipboardPicture() {
    OpenClipboardScope open;
    if (!open) return std::nullopt;
    // The clipboard's own bitmap: not ours to free.
    auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return std::nullopt;
    const int width = info.bmWidth, height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) return std::nullopt;
    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = width;
    request.bmiHeader.biHeight = -height;   // top row first
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned char> bgra(static_cast<size_t>(width) * height * 4);
    win::gdi::WindowContext screen(nullptr);
    if (!screen.get() || GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), bgra.data(), &request, DIB_RGB_COLORS) != height)
        return std::nullopt;
    office::Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(bgra.size());
    // A clipboard bitmap carries no dependable alpha: the picture is opaque.
    for (size_t i = 0; i < bgra.size(); i += 4) {
        pixels.rgba[i] = bgra[i + 2];
        pixels.rgba[i + 1] = bgra[i + 1];
        pixels.rgba[i + 2] = bgra[i];
        pixels.rgba[i + 3] = 255;
    }
    return pixels;
}

}  // namespace officeserver
