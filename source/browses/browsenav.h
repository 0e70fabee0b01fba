// The navigation helpers the browse family shares (TSBrowse in grid/, TWBrowse, TCBrowse,
// TXBrowse): the work area a browse moves, selected for a scope; reading a scroll bar's
// notification; and turning a vertical bar's code into the row movement every browse answers
// by the same names (GoUp, GoDown, PageUp, PageDown, GoTop, GoBottom).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "source/browses/browseaccess.h"

namespace win::browse {

// A browse's alias datum as text ("" when none).
std::string aliasText(const Value& alias);

// Selects the work area named `alias` for the scope's life, when one by that name is open, and
// the one selected before back after; nothing for a nil or empty alias.
class AreaScope {
public:
    explicit AreaScope(const Value& alias);
    ~AreaScope();
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;
    bool open() const { return open_; }

private:
    Value previous_;
    bool open_ = false;
};

// A scroll message's wParam: the bar's code in its low word, the thumb's position in its high one.
struct BarNote {
    int64_t code = 0, pos = 0;
};
BarNote barNote(const Value& wParam);

// VScroll and HScroll (wParam, lParam) of a browse that answers only its own bars (lParam 0):
// the note with the browse given the focus first, nothing for another bar's.
std::optional<BarNote> ownBarNote(Frame& f);

// VScroll (wParam, lParam) of a browse that answers only its own vertical bar: the thumb's
// drop goes to `thumbTo` (its answer is VScroll's), the other codes to the row movements
// (sendRowMove) followed by `moved`, answering 0; nil for another bar's note or another code.
Value scrollRows(Frame& f, const std::function<Value(int64_t pos)>& thumbTo, const std::function<void()>& moved = {});

// Sends the browse the row movement of a vertical bar's code (SB_LINEUP .. SB_BOTTOM): false,
// and nothing sent, for any other code.
bool sendRowMove(const Value& s, int64_t code);

}  // namespace win::browse
