// The column messages only the browse's window answers: the column class declares each (so a
// script's send never meets an unknown message) and the window library lends the method behind
// it by position in this one list (browsehooks.h). A message a data-like name also assigns
// ("_nWidthChr") has an entry of its own.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace data::xbrw {

#define XBRW_COLUMN_WINDOW_MESSAGES(X)                                                                \
    X(Adjust) X(HeaderHeight) X(HeaderWidth) X(FooterHeight) X(FooterWidth) X(DataHeight) X(DataWidth) \
    X(DefStyle) X(SetAlign) X(nWidthChr) X(_nWidthChr) X(RefreshFooter) X(ShowBtnList)                \
    X(PaintData) X(PaintHeader) X(PaintFooter) X(Box) X(EraseData)                                     \
    X(HeaderLButtonDown) X(HeaderLButtonUp) X(FooterLButtonDown) X(FooterLButtonUp)                   \
    X(ResizeBeg) X(ResizeEnd)                                                                          \
    X(CreateButtons) X(ChangeBitmap) X(RunBtnAction) X(EditDateTime) X(Edit)

enum class ColumnWindowMessage : size_t {
#define XBRW_COLUMN_WINDOW_ENUM_(name) name,
    XBRW_COLUMN_WINDOW_MESSAGES(XBRW_COLUMN_WINDOW_ENUM_)
#undef XBRW_COLUMN_WINDOW_ENUM_
};

inline constexpr std::array kColumnWindowMessages = {
#define XBRW_COLUMN_WINDOW_NAME_(name) std::string_view(#name),
    XBRW_COLUMN_WINDOW_MESSAGES(XBRW_COLUMN_WINDOW_NAME_)
#undef XBRW_COLUMN_WINDOW_NAME_
};

inline constexpr size_t kColumnWindowMessageCount = kColumnWindowMessages.size();

}  // namespace data::xbrw
