// ORDERTAGINFO: which index order sorts each field of a structure array, read from the key
// expressions of the current area's orders.
#include <cctype>
#include <vector>

#include "runtime/lib/argcheck.h"
#include "runtime/library.h"
#include "source/data/datatools.h"
#include "source/data/tdatabase.h"
#include "runtime/tables/workarea.h"

namespace db = rt::tables::current;   // the current work area, typed

namespace data {

namespace {

// keyFields cuts an order's key into these, and fillOrderTags looks each name up in the first
// element of the structure rows. The position ranks orders that share a field: the nearer to the
// start of the key the name stands, the better that order sorts by it.
struct KeyToken {
    std::string name;
    int position;   // 1-based place among the key's names
};

// The field names a key names, in order: at most 10 names; a name followed by "->" (an alias)
// or "(" (a function) is not a field.
std::vector<KeyToken> keyFields(const std::string& expr) {
    std::string key;
    key.reserve(expr.size());
    for (size_t i = 0; i < expr.size(); ++i) {
        // Folding "->" into one '!' lets the look-ahead below tell an alias by a single character.
        if (expr[i] == '-' && i + 1 < expr.size() && expr[i + 1] == '>') {
            key += '!';
            ++i;
        } else {
            key += expr[i] == '=' ? ' ' : expr[i];
        }
    }
    std::vector<KeyToken> out;
    int position = 0;
    size_t i = 0;
    while (i < key.size() && position < 10) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (!(std::isalpha(c) || c == '_')) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < key.size() && (std::isalnum(static_cast<unsigned char>(key[end])) || key[end] == '_')) ++end;
        std::string name = key.substr(i, end - i);
        size_t next = end;
        while (next < key.size() && key[next] == ' ') ++next;
        // Counted before the field test, so aliases and functions use up places and count towards
        // the ten. In STR(ID)+CLI->NOM the names STR, ID, CLI and NOM take 1 to 4, and only ID at
        // 2 and NOM at 4 are returned.
        ++position;
        if (next >= key.size() || (key[next] != '!' && key[next] != '(')) out.push_back({std::move(name), position});
        i = end;
    }
    return out;
}

Value fnOrderTagInfo(Frame& f) {
    const Value st = f.arg(1);
    if (!st.isArray()) return st;
    fillOrderTags(st, static_cast<int>(rt::lib::intOr(f, 2, kStructTag)));
    return st;
}

}  // namespace

void fillOrderTags(const Value& aStruct, int nCol) {
    ArrayData* rows = aStruct.arr();
    if (!rows || nCol < 1) return;
    struct Source {
        bool hasFor = false;
        int position = 0;
    };
    // Runs parallel to the rows and tells where each tag written here came from. A tag the row
    // held beforehand keeps position 0, which no token can beat, so it stays.
    std::vector<Source> from(rows->size());
    for (Value& row : rows->items)
        if (ArrayData* r = row.arr(); r && r->size() < static_cast<size_t>(nCol)) r->items.resize(static_cast<size_t>(nCol));
    const int64_t orders = db::orderCount();
    for (int64_t n = 1; n <= orders; ++n) {
        const Value order = Value::integer(n);
        const std::string tag = rt::upperName(db::orderName(static_cast<int>(n)));
        const std::string key = rt::upperName(db::orderKey(static_cast<int>(n)));
        const bool hasFor = !db::orderFor(static_cast<int>(n)).empty();
        for (const KeyToken& t : keyFields(key)) {
            for (size_t i = 0; i < rows->size(); ++i) {
                ArrayData* r = rows->items[i].arr();
                if (!r || r->items.empty() || rt::upperName(r->items[0].str()) != t.name) continue;
                Value& cell = r->items[static_cast<size_t>(nCol - 1)];
                const bool empty = !cell.isString() || cell.str().empty();
                // An unfiltered order replaces one with a FOR whatever the positions, and an
                // earlier position replaces a later one even if the new order has a FOR. With
                // equal positions and filters the first order stays: of two unfiltered keys
                // starting with ID, the lower order number wins.
                const bool weaker = from[i].hasFor || from[i].position > t.position;
                const bool stronger = !hasFor || t.position < from[i].position;
                if (empty || (weaker && stronger)) {
                    cell = Value::string(tag);
                    from[i] = {hasFor, t.position};
                }
            }
        }
    }
}

void registerOrderTagInfo() {
    static constexpr rt::NamedFunction kFunctions[] = {{"ORDERTAGINFO", fnOrderTagInfo}};
    rt::defineLibrary(kFunctions);
}

}  // namespace data
