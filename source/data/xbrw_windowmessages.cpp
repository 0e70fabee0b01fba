// The column messages only the browse's window answers: its measures in the window's fonts, its
// text styles, its width in letters, its footer's repaint and its list. The column class declares them here, so a
// script's send never meets an unknown message; each passes on to the method the window library
// lends (browsehooks.h). Where the data layer runs alone they answer nil.
#include <array>
#include <string_view>
#include <utility>

#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"

namespace data::xbrw {

namespace {
namespace xbrw_windowmessages_local {

// The messages, each read and (for a data-like one) assigned by the same method.
constexpr std::array<std::string_view, 13> kMessages = {
    "Adjust",     "HeaderHeight", "HeaderWidth", "FooterHeight", "FooterWidth",   "DataHeight", "DataWidth",
    "DefStyle",   "SetAlign",     "nWidthChr",   "_nWidthChr",   "RefreshFooter", "ShowBtnList",
};

template <size_t I>
Value passOn(Frame& f) {
    rt::NativeFn (*lent)(std::string_view) = browseHooks().columnWindowMethod;
    const rt::NativeFn method = lent ? lent(kMessages[I]) : nullptr;
    return method ? method(f) : Value();
}

template <size_t... I>
void declareAll(rt::ClassBuilder& b, std::index_sequence<I...>) {
    (b.method(kMessages[I], passOn<I>), ...);
}

}  // namespace xbrw_windowmessages_local
}  // namespace

void declareColumnWindowMessages(rt::ClassBuilder& b) {
    using namespace xbrw_windowmessages_local;
    declareAll(b, std::make_index_sequence<kMessages.size()>());
}

}  // namespace data::xbrw
