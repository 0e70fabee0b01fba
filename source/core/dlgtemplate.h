// In-memory dialog templates: the header (CDLG2CHR) and one record per control (CCTRL2CHR),
// little-endian, coordinates in dialog units, texts in UTF-16. Built in a growing buffer, so
// a title of any length fits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace win {

struct DialogHeader {
    int items = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    std::string title;          // code page 850
    int64_t style = 0;
    int pointSize = 0;          // with a face name only
    std::string faceName;       // code page 850; empty: no font
};

struct ControlRecord {
    int top = 0, left = 0, bottom = 0, right = 0;
    int id = 0;
    int64_t style = 0;
    std::string className;      // code page 850
    std::string caption;        // code page 1252
};

std::string dialogHeaderBytes(const DialogHeader& h);
std::string controlRecordBytes(const ControlRecord& c);

}  // namespace win
