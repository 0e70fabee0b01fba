// Ctrl+V on a picture column: the clipboard's bitmap becomes the cell's value, the bytes of a
// bitmap file, as a picture column holds its pictures.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "source/browses/txbrowse_editing.h"
#include "source/winapi/gdi.h"

namespace win::xbrowse {

namespace {
namespace txbrowse_pastepicture_local {

// The bytes of a 24-bit bitmap file of `bitmap`; empty when it cannot be read.
std::string bitmapFileBytes(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const DWORD stride = ((static_cast<DWORD>(info.bmWidth) * 3 + 3) / 4) * 4;
    header.biSizeImage = stride * static_cast<DWORD>(info.bmHeight);
    std::vector<char> pixels(header.biSizeImage);
    gdi::WindowContext screen(nullptr);
    BITMAPINFO asked{};
    asked.bmiHeader = header;
    if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &asked, DIB_RGB_COLORS)) return {};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;   // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::string out(file.bfSize, '\0');
    std::memcpy(out.data(), &file, sizeof file);
    std::memcpy(out.data() + sizeof file, &header, sizeof header);
    std::memcpy(out.data() + file.bfOffBits, pixels.data(), pixels.size());
    return out;
}

// The clipboard's bitmap as file bytes (empty when it holds none).
std::string clipboardBitmap(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_BITMAP) || !OpenClipboard(owner)) return {};
    std::string bytes = bitmapFileBytes(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    CloseClipboard();
    return bytes;
}

}  // namespace txbrowse_pastepicture_local
}  // namespace

bool pastePicture(const Value& s, const Value& col) {
    using namespace txbrowse_pastepicture_local;
    if (!col.isObject() || xsel::cDataType(col).str() != "P") return false;
    const std::string bytes = clipboardBitmap(windowOf(s));
    if (bytes.empty()) return false;
    const Value lock = xsel::bLock(s);
    if (lock.isBlock() && !rt::runtime().evalBlock(lock).asLogical()) return true;
    xsel::PostEdit(col, {Value::string(bytes), num(13)});
    repaint(s);
    return true;
}

}  // namespace win::xbrowse
