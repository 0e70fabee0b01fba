// AAT(aTexts, cText): where in a text any of several texts first begins.
#include <string_view>

#include "runtime/library.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// The 1-based position of the first character of `text` at which one of `texts` (tried in
// order at each position) begins; 0 when none does. An empty text in the list matches at 1 of
// any non-empty text; an empty text is never searched.
int64_t firstOfAny(const ArrayData& texts, std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at)
        for (const Value& v : texts.items) {
            if (!v.deref().isString()) continue;
            std::string_view candidate = v.deref().str();
            if (candidate.size() <= text.size() && text.compare(at, candidate.size(), candidate) == 0)
                return static_cast<int64_t>(at) + 1;
        }
    return 0;
}

Value fnAat(Frame& f) {
    const ArrayData* texts = f.arg(1).arr();
    if (!texts || !f.arg(2).isString()) return Value::integer(0);
    return Value::integer(firstOfAny(*texts, f.arg(2).str()));
}

}  // namespace

void registerAatFunction() {
    static constexpr NamedFunction kFunctions[] = {{"AAT", fnAat}};
    defineLibrary(kFunctions);
}

}  // namespace rt
