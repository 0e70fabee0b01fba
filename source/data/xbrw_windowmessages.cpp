// The column messages only the browse's window answers (xbrw_columnwindow.h lists them): each
// passes on to the method the window library lends at its position (browsehooks.h). Where the
// data layer runs alone they answer nil.
#include <utility>

#include "source/data/browsehooks.h"
#include "source/data/xbrw.h"
#include "source/data/xbrw_columnwindow.h"

namespace data::xbrw {

namespace {
namespace xbrw_windowmessages_local {

template <size_t I>
Value passOn(Frame& f) {
    const rt::NativeFn* lent = browseHooks().columnWindowMethods;
    const rt::NativeFn method = lent ? lent[I] : nullptr;
    return method ? method(f) : Value();
}

template <size_t... I>
void declareAll(rt::ClassBuilder& b, std::index_sequence<I...>) {
    (b.method(kColumnWindowMessages[I], passOn<I>), ...);
}

}  // namespace xbrw_windowmessages_local
}  // namespace

void declareColumnWindowMessages(rt::ClassBuilder& b) {
    xbrw_windowmessages_local::declareAll(b, std::make_index_sequence<kColumnWindowMessageCount>());
}

}  // namespace data::xbrw
