// Function table: lookup by upper-cased name, library versus application bindings.
#include "runtime/symbols.h"

namespace rt {

// Keeps one entry per function name, under a key that upperName makes by trimming spaces and
// raising a to z, so " Abs " and "ABS" share an entry. Definitions and rebindings go through
// intern, which creates a missing entry, then overwrite its target in place. Rebinding returns a
// copy of the earlier target, which restore puts back.
std::string upperName(std::string_view name) {
    // One copy of the trimmed name (names are short: no allocation), then upper case.
    size_t b = name.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    size_t e = name.find_last_not_of(' ');
    std::string u(name.substr(b, e - b + 1));
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

Symbol* SymbolTable::find(std::string_view name) const {
    auto it = map_.find(upperName(name));
    // An entry found may still have no target, which defined() tells.
    return it == map_.end() ? nullptr : it->second.get();
}

Symbol& SymbolTable::intern(std::string_view name) {
    std::string key = upperName(name);
    auto it = map_.find(key);
    if (it != map_.end()) return *it->second;
    auto sym = std::make_unique<Symbol>();
    sym->name = key;
    // Taken before sym is moved from; the Symbol itself stays put on the heap, so the reference
    // survives a rehash.
    Symbol& ref = *sym;
    map_.emplace(std::move(key), std::move(sym));
    return ref;
}

void SymbolTable::defineLibrary(std::string_view name, NativeFn fn) {
    Symbol& s = intern(name);
    if (s.fromApplication) return;
    s.native = fn;
    s.proc = nullptr;
    s.cls = nullptr;
}

void SymbolTable::defineApplication(std::string_view name, NativeFn fn) {
    Symbol& s = intern(name);
    s.native = fn;
    s.proc = nullptr;
    s.cls = nullptr;
    s.fromApplication = true;
}

Binding SymbolTable::current(std::string_view name) const {
    Binding b;
    if (Symbol* s = find(name)) {
        b.native = s->native;
        b.proc = s->proc;
        b.cls = s->cls;
        b.fromApplication = s->fromApplication;
    }
    return b;
}

Binding SymbolTable::bind(std::string_view name, Ref<Procedure> proc) {
    // Copied before the fields change. fromApplication is left alone, so defineLibrary still skips
    // an application's name while it is rebound.
    Binding prev = current(name);
    Symbol& s = intern(name);
    s.native = nullptr;
    s.cls = nullptr;
    s.proc = std::move(proc);
    return prev;
}

Binding SymbolTable::bindNative(std::string_view name, NativeFn fn) {
    Binding prev = current(name);
    Symbol& s = intern(name);
    s.native = fn;
    s.proc = nullptr;
    s.cls = nullptr;
    return prev;
}

// If the name was new when bound, previous is empty: the entry stays in the map, but defined() is
// false again.
void SymbolTable::restore(std::string_view name, const Binding& previous) {
    Symbol& s = intern(name);
    s.native = previous.native;
    s.proc = previous.proc;
    s.cls = previous.cls;
    s.fromApplication = previous.fromApplication;
}

// In no particular order, undefined entries included.
std::vector<const Symbol*> SymbolTable::all() const {
    std::vector<const Symbol*> out;
    out.reserve(map_.size());
    for (const auto& kv : map_) out.push_back(kv.second.get());
    return out;
}

}  // namespace rt
