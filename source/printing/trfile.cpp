// TRFile, the report's text-file device: a page of 64 lines kept in memory and written to the
// file at EndPage (OEM text, CR LF line ends; chr(15) first when a line is wider than the page
// and chr(12) after it when printing). Its measures are characters and lines; its graphic
// methods do nothing. hDC is the file's handle (0 when the file could not be created).
#include <windows.h>

#include <algorithm>

#include "runtime/lib/codepage.h"
#include "source/base/prelude.h"
#include "source/handles.h"
#include "source/printing/trfiledata.h"
#include "source/printing/trfile.h"
#include "source/base/classmake.h"

namespace win {

namespace {
namespace trfile_local {

using F = RFileData;

HANDLE fileOf(const Value& s) { return toHandle<HANDLE>(getData(s, F::hDC)); }

void emptyRows(const Value& s) {
    const int64_t n = std::max<int64_t>(getData(s, F::nHeight).asInt64(), 0);
    setData(s, F::aRows, Value::array(std::vector<Value>(static_cast<size_t>(n), Value::string(""))));
}

// New(cFile)
Value mNew(Frame& f) {
    const Value& s = f.self();
    const std::string file = rt::lib::textOr(f, 1);
    HANDLE h = file.empty() ? INVALID_HANDLE_VALUE
                            : CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    setData(s, F::hDC, h == INVALID_HANDLE_VALUE ? num(0) : handleValue(h));
    setData(s, F::cDocument, Value::string(file));
    setData(s, F::cPrnComp, Value::string("\x0F"));
    setData(s, F::nHeight, num(64));
    setData(s, F::nWidth, num(80));
    setData(s, F::lPrint, flag(true));
    emptyRows(s);
    return s;
}

// Places `text` at 1-based column `col` of 0-based `row`, padded to `width`; the rest of the
// line after it stays.
void place(const Value& s, int64_t row, int64_t col, const std::string& text, int64_t width) {
    Value* rows = dataCell(s, F::aRows);
    if (!rows || !rows->isArray() || row < 0 || row >= static_cast<int64_t>(rows->arr()->items.size())) return;
    Value& cell = rows->arr()->items[static_cast<size_t>(row)];
    std::string line = cell.isString() ? cell.str() : std::string();
    const size_t at = static_cast<size_t>(std::max<int64_t>(col - 1, 0));
    std::string piece = text.substr(0, static_cast<size_t>(std::max<int64_t>(width, 0)));
    piece.resize(static_cast<size_t>(std::max<int64_t>(width, 0)), ' ');
    std::string rest = line.size() > at + piece.size() ? line.substr(at + piece.size()) : std::string();
    line.resize(at, ' ');
    cell = Value::string(line + piece + rest);
}

// Say(nRow, nCol, cText, oFont, nWidth = Len(cText)): ANSI text written as OEM.
Value mSay(Frame& f) {
    const std::string text = rt::codepage::ansiToOem(rt::lib::textOr(f, 3));
    place(f.self(), f.arg(1).asInt64(), f.arg(2).asInt64(), text, rt::lib::intOr(f, 5, static_cast<int64_t>(text.size())));
    return Value();
}

// CharSay(nRow, nCol, cText): bytes placed as they are (box characters of rules and grids).
Value mCharSay(Frame& f) {
    const std::string text = rt::lib::textOr(f, 3);
    place(f.self(), f.arg(1).asInt64(), f.arg(2).asInt64(), text, static_cast<int64_t>(text.size()));
    return Value();
}

bool writeAll(HANDLE h, const std::string& bytes) {
    DWORD written = 0;
    return bytes.empty() || (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                             written == bytes.size());
}

Value mStartPage(Frame& f) {
    emptyRows(f.self());
    return Value();
}

Value mEndPage(Frame& f) {
    const Value& s = f.self();
    HANDLE h = fileOf(s);
    if (!h) return Value();
    const bool printing = getData(s, F::lPrint).asLogical();
    const size_t width = static_cast<size_t>(std::max<int64_t>(getData(s, F::nWidth).asInt64(), 0));
    const Value rows = getData(s, F::aRows);
    std::string page;
    bool wide = false;
    if (rows.isArray())
        for (const Value& r : rows.arr()->items) {
            wide = wide || r.str().size() > width;
            page += r.str() + "\r\n";
        }
    if (wide && printing) page.insert(0, getData(s, F::cPrnComp).str());
    if (printing) page += '\x0C';
    writeAll(h, page);
    return Value();
}

Value mEnd(Frame& f) {
    if (HANDLE h = fileOf(f.self())) CloseHandle(h);
    setData(f.self(), F::hDC, num(0));
    return Value();
}

Value mSetHeight(Frame& f) {
    setData(f.self(), F::nHeight, num(f.arg(1).asInt64()));
    emptyRows(f.self());
    return Value();
}
Value mSetSize(Frame& f) {
    if (f.arg(1).isNumber()) setData(f.self(), F::nWidth, num(f.arg(1).asInt64()));
    if (f.arg(2).isNumber() && f.arg(2).asInt64() != getData(f.self(), F::nHeight).asInt64()) {
        setData(f.self(), F::nHeight, num(f.arg(2).asInt64()));
        emptyRows(f.self());
    }
    return Value();
}
// {height, width} in millimetres: lines and characters × 25.4.
Value mGetPhySize(Frame& f) {
    return Value::array({Value::number(getData(f.self(), F::nHeight).asDouble() * 25.4, 1),
                         Value::number(getData(f.self(), F::nWidth).asDouble() * 25.4, 1)});
}
Value textLength(Frame& f) { return num(static_cast<int64_t>(rt::lib::textOr(f, 1).size())); }
Value one(Frame&) { return num(1); }
Value two(Frame&) { return num(2); }
Value lines(Frame& f) { return getData(f.self(), F::nHeight); }
Value columns(Frame& f) { return getData(f.self(), F::nWidth); }
Value linesMm(Frame& f) { return Value::number(getData(f.self(), F::nHeight).asDouble() * 25.4, 1); }
Value columnsMm(Frame& f) { return Value::number(getData(f.self(), F::nWidth).asDouble() * 25.4, 1); }

}  // namespace trfile_local
}  // namespace

void registerTRFile() {
    using namespace trfile_local;
    rt::ClassBuilder b("TRFile");
    b.dataList<RFileData>();
    b.method("New", mNew).method("Say", mSay).method("CharSay", mCharSay).method("StartPage", mStartPage);
    b.method("EndPage", mEndPage).method("End", mEnd).method("SetHeight", mSetHeight).method("SetSize", mSetSize);
    b.method("GetPhySize", mGetPhySize).method("GetTextWidth", textLength).method("GetTextHeight", one);
    b.method("CharWidth", one).method("CharHeight", one);
    b.method("nLogPixelX", one).method("nLogPixelY", one).method("nVertRes", lines).method("nHorzRes", columns);
    b.method("nVertSize", linesMm).method("nHorzSize", columnsMm).method("GetOrientation", two);
    // Graphics, setup and conversions mean nothing on a text file.
    for (const char* name : {"SayBitmap", "SayImage", "Line", "Box", "FillRect", "SetPixelMode", "SetLoMetricMode",
                             "SetHiMetricMode", "SetLoInchMode", "SetHiInchMode", "SetTwipsMode", "SetIsotropicMode",
                             "SetAnisotropicMode", "SetWindowExt", "SetViewPortExt", "SetLandscape", "SetPortrait",
                             "SetCopies", "Setup", "Rebuild", "SetFont", "Inch2Pix", "Cmtr2Pix"})
        b.method(name, nothing);
    b.build();
}

rt::Value trfile::make(NewArgs newArgs) { return newObjectOf("TRFile", newArgs); }

}  // namespace win
