// The bytes of an in-memory dialog template (CDLG2CHR and CCTRL2CHR are in
// core/templatefuncs.cpp).
#include "source/core/dlgtemplate.h"

#include <windows.h>

#include "source/winapi/wintext.h"

namespace win {

namespace {
namespace dlgtemplate_local {

void put16(std::string& out, int64_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, int64_t v) {
    put16(out, v & 0xFFFF);
    put16(out, (v >> 16) & 0xFFFF);
}

void putWide(std::string& out, const std::wstring& text) {
    for (wchar_t c : text) put16(out, static_cast<uint16_t>(c));
    put16(out, 0);
}

void padTo4(std::string& out) {
    while (out.size() % 4) out.push_back('\0');
}

}  // namespace dlgtemplate_local
}  // namespace

std::string dialogHeaderBytes(const DialogHeader& h) {
    using namespace dlgtemplate_local;
    int64_t style = h.style, exStyle = 0;
    if (style == DS_SYSMODAL) {
        style = static_cast<int64_t>(WS_POPUP) | DS_SYSMODAL;
        exStyle = WS_EX_TRANSPARENT;
    } else if (style == WS_VISIBLE) {
        style = static_cast<int64_t>(WS_POPUP) | WS_CHILD;
    }
    bool font = !h.faceName.empty();
    // The font fields are read only under DS_SETFONT; without it they would be taken for the
    // first control.
    if (font) style |= DS_SETFONT;
    std::string out;
    put32(out, style);
    put32(out, exStyle);
    put16(out, h.items);
    put16(out, h.left);
    put16(out, h.top);
    put16(out, h.right - h.left + 1);
    put16(out, h.bottom - h.top + 1);
    put16(out, 0);   // no menu
    put16(out, 0);   // the standard dialog class
    putWide(out, wideFromOem(h.title));
    if (font) {
        put16(out, h.pointSize);
        putWide(out, wideFromOem(h.faceName));
    }
    padTo4(out);
    return out;
}

std::string controlRecordBytes(const ControlRecord& c) {
    using namespace dlgtemplate_local;
    std::string out;
    put32(out, c.style);
    put32(out, 0);
    put16(out, c.left);
    put16(out, c.top);
    put16(out, c.right - c.left + 1);
    put16(out, c.bottom - c.top + 1);
    put16(out, c.id);
    putWide(out, wideFromOem(c.className));
    putWide(out, wideFromAnsi(c.caption));
    put16(out, 0);   // no creation data
    padTo4(out);
    return out;
}

}  // namespace win
