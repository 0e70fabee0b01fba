// The browse family's shared navigation (browsenav.h).
#include "source/browses/browsenav.h"

#include <windows.h>

#include "runtime/tables/workarea.h"

namespace win::browse {

namespace {
namespace browsenav_local {

// Turns scroll bar messages into row movements sent to a browse by selector, and switches work
// areas for a scope. In scrollRows, ownBarNote filters and splits the message, then the thumb's
// drop goes to a callback and the other codes to sendRowMove.
const rt::Selector kGoUp("GoUp"), kGoDown("GoDown"), kPageUp("PageUp"), kPageDown("PageDown"), kGoTop("GoTop"),
    kGoBottom("GoBottom"), kSetFocus("SetFocus");

}  // namespace browsenav_local
}  // namespace

std::string aliasText(const Value& alias) { return alias.isString() ? alias.str() : std::string(); }

AreaScope::AreaScope(const Value& alias) {
    namespace db = rt::tables::current;
    if (!alias.isString() || alias.str().empty() || db::numberOf(alias) <= 0) return;
    // Taken before the select changes the current area; the destructor returns to this number only
    // when open_ is set.
    previous_ = Value::integer(db::number());
    db::select(alias);
    open_ = true;
}

AreaScope::~AreaScope() {
    if (open_) rt::tables::current::select(previous_);
}

BarNote barNote(const Value& wParam) {
    const int64_t w = wParam.asInt64();
    // Both halves are read as unsigned 16-bit values: 0x00050004 gives code 4 (SB_THUMBPOSITION)
    // and pos 5.
    return {w & 0xFFFF, (w >> 16) & 0xFFFF};
}

std::optional<BarNote> ownBarNote(Frame& f) {
    if (f.arg(2).asInt64() != 0) return std::nullopt;
    browsenav_local::kSetFocus(f.self());
    return barNote(f.arg(1));
}

bool sendRowMove(const Value& s, int64_t code) {
    using namespace browsenav_local;
    switch (code) {
        case SB_LINEUP: kGoUp(s); return true;
        case SB_LINEDOWN: kGoDown(s); return true;
        case SB_PAGEUP: kPageUp(s); return true;
        case SB_PAGEDOWN: kPageDown(s); return true;
        case SB_TOP: kGoTop(s); return true;
        case SB_BOTTOM: kGoBottom(s); return true;
        default: return false;
    }
}

Value scrollRows(Frame& f, const std::function<Value(int64_t pos)>& thumbTo, const std::function<void()>& moved) {
    const std::optional<BarNote> note = ownBarNote(f);
    if (!note) return Value();
    if (note->code == SB_THUMBPOSITION) return thumbTo(note->pos);
    // Codes without a row movement, such as SB_THUMBTRACK during a drag, end here with nil and
    // without `moved`, though SetFocus has already been sent.
    if (!sendRowMove(f.self(), note->code)) return Value();
    if (moved) moved();
    return num(0);
}

}  // namespace win::browse
