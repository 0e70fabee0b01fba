// A picture cell of the extended browse pasted into a spreadsheet (xbrw_export.h): the image
// read from the cell's picture data ("P", through FILOADFROMMEMORY) or its file ("F", the
// image block's file name or the value, through FILOADIMG), scaled down to the column's width
// and the browse's row height keeping its proportions (RESIZEBMP), put on the clipboard as a
// bitmap (TClipBoard) and pasted at the cell (the cell selected, the sheet's Paste). The
// image functions are the window library's (called by name, or lent as browse hooks): where
// the program has none, the cell stays empty.
#include "runtime/lib/values.h"
#include "runtime/runtime.h"
#include "source/data/browsehooks.h"
#include "source/data/guarded.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_export.h"
#include "source/data/xbrwsel.h"

namespace data::xbrw {

namespace {

using rt::lib::num;

// A bitmap handle made here, deleted on leaving (DELETEOBJECT unregisters it too).
class MadeBitmap {
public:
    explicit MadeBitmap(Value handle) : handle_(std::move(handle)) {}
    ~MadeBitmap() {
        if (*this) askLibrary(browseHooks().deleteBitmap, handle_);
    }
    MadeBitmap(const MadeBitmap&) = delete;
    MadeBitmap& operator=(const MadeBitmap&) = delete;
    explicit operator bool() const { return handle_.isNumber() && handle_.asInt64() != 0; }
    const Value& get() const { return handle_; }

private:
    Value handle_;
};

// Absent: the bitmap's size by the window library's GDI functions; 0 where it is absent.
int64_t sizeOf(const char* fn, const Value& bitmap) { return callIfDefined(fn, {bitmap}).asInt64(); }

// The clipboard holding only the bitmap (SetBitmap empties it first and puts a copy).
bool putOnClipboard(const Value& bitmap) {
    // Absent: the clipboard object is the window library's; absent where the data layer runs alone.
    const Value made = bareObjectIfRegistered("TClipboard");
    if (made.isNil()) return false;
    static const rt::Selector kNew("New"), kSetBitmap("SetBitmap"), kEnd("End");
    const Value clip = kNew(made);
    const bool put = kSetBitmap(clip, {bitmap}).asLogical();
    kEnd(clip);
    return put;
}

}  // namespace

void pasteCellPicture(const Value& sheet, const Value& brw, const Value& col, int64_t row, int64_t column) {
    const bool file = dget(col, xsel::cDataType).str() == "F";
    const Value imageBlock = file ? dget(col, xsel::bStrImage) : Value();
    const Value source = imageBlock.isBlock() ? rt::runtime().evalBlock(imageBlock) : dget(col, xsel::Value);
    if (!source.isString() || source.str().empty()) return;
    // Absent: the image library is the window library's; absent where the data layer runs alone.
    const MadeBitmap image(callIfDefined(file ? "FILOADIMG" : "FILOADFROMMEMORY", {source}));
    if (!image) return;
    const int64_t width = sizeOf("NBMPWIDTH", image.get()), height = sizeOf("NBMPHEIGHT", image.get());
    const PictureSize fit = fitPicture(width, height, nget(col, xsel::nWidth), nget(brw, xsel::nRowHeight));
    const bool smaller = fit.width != width || fit.height != height;
    const MadeBitmap scaled(smaller ? askLibrary(browseHooks().resizeBitmap, image.get(), fit.width, fit.height) : Value());
    if (!putOnClipboard(scaled ? scaled.get() : image.get())) return;
    ole(ole(sheet, "Cells", {num(row), num(column)}), "Select");
    ole(sheet, "Paste");
}

}  // namespace data::xbrw
