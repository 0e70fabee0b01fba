// Public and private memory variables: the slot table, the private stack and the publics.
//
// Invariants:
//  1. A slot's cell is its visible variable; a private's entry on the private stack holds
//     what the slot showed before it (cell, scope, entry index), so popping an entry gives
//     the outer variable back.
//  2. Entries of one frame lie at or above the frame's privateBase; inner frames' entries
//     lie above the outer ones, so returning pops exactly the frame's own privates.
//  3. A private's cell is never null, and a public is hidden only by a private, so the
//     newest entry of a slot is always the slot's visible cell when the slot is private.
#include "runtime/memvars.h"

#include "runtime/lib/trim.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// First private-stack index that belongs to the current frame (the outermost level owns
// everything when no frame runs).
size_t currentFrameBase() {
    Runtime& r = runtime();
    return r.depth() > 0 ? r.current().privateBase : 0;
}

// The variable a PRIVATE creates: a fresh cell, or the referenced cell itself when the
// initial value is a reference, so a parameter passed by reference stays an alias.
Ref<Cell> newPrivateCell(Value init) {
    if (Cell* target = init.cell()) {
        while (target->value.isByRef()) target = target->value.cell();
        return Ref<Cell>(target);
    }
    return make<Cell>(std::move(init));
}

char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::unordered_map<std::string, Memvars::Slot, NameHash, std::equal_to<>>::iterator Memvars::lookup(const char* name, size_t size) {
    const std::string_view view(name, size);
    return isUpperName(view) ? slots_.find(view) : slots_.find(upperName(view));
}

Cell* Memvars::findName(const char* name, size_t size) {
    auto it = lookup(name, size);
    return it == slots_.end() ? nullptr : it->second.cell.get();
}

Memvars::Slot& Memvars::slot(std::string_view name) {
    std::string key = upperName(name);
    auto it = slots_.find(key);
    if (it != slots_.end()) return it->second;
    Slot& s = slots_[key];
    s.name = std::move(key);
    return s;
}

MemvarScope Memvars::scope(std::string_view name) {
    auto it = lookup(name.data(), name.size());
    if (it == slots_.end() || !it->second.cell) return MemvarScope::None;
    return it->second.isPublic ? MemvarScope::Public : MemvarScope::Private;
}

Value Memvars::get(std::string_view name, bool* found) {
    Cell* c = find(name);
    if (found) *found = c != nullptr;
    return c ? c->value.deref() : Value();
}

void Memvars::assign(std::string_view name, Value v) {
    // A variable holds values, never a reference to another variable.
    if (v.isByRef()) v = Value(v.deref());
    if (Cell* c = find(name)) {
        c->value = std::move(v);
        return;
    }
    declarePrivate(name, std::move(v));
}

void Memvars::declarePublic(std::string_view name) {
    if (upperName(name).empty()) return;
    Slot& s = slot(name);
    if (s.cell) return;
    s.cell = make<Cell>(Value::logical(false));
    s.isPublic = true;
    s.privateIndex = 0;
    publics_.push_back(&s);
}

void Memvars::declarePrivate(std::string_view name, Value init) {
    if (upperName(name).empty()) return;
    Slot& s = slot(name);
    // A second PRIVATE of a name in the same frame keeps the variable and its value.
    if (s.cell && !s.isPublic && s.privateIndex >= currentFrameBase()) return;
    Ref<Cell> cell = newPrivateCell(std::move(init));
    privates_.push_back(PrivateEntry{&s, std::move(s.cell), s.isPublic, s.privateIndex});
    s.cell = std::move(cell);
    s.isPublic = false;
    s.privateIndex = privates_.size() - 1;
}

void Memvars::release(std::string_view name) {
    if (Cell* c = find(name)) c->value = Value();
}

void Memvars::releaseMatching(std::string_view mask, bool like) {
    // Re-read the size each turn: a destructor run by a released value may call code.
    for (size_t i = currentFrameBase(); i < privates_.size(); ++i) {
        Slot* s = privates_[i].slot;
        if (s->isPublic || s->privateIndex != i || !s->cell) continue;
        if (maskMatch(mask, s->name) == like) s->cell->value = Value();
    }
}

void Memvars::popPrivatesTo(size_t mark) {
    while (privates_.size() > mark) {
        PrivateEntry e = std::move(privates_.back());
        privates_.pop_back();
        // The private dies after the slot is consistent again: its value's destructor
        // may run code that reads variables.
        Ref<Cell> dying = std::move(e.slot->cell);
        e.slot->cell = std::move(e.previous);
        e.slot->isPublic = e.previousPublic;
        e.slot->privateIndex = e.previousIndex;
    }
}

std::vector<std::pair<std::string, Cell*>> Memvars::visible() {
    std::vector<std::pair<std::string, Cell*>> out;
    for (size_t i = privates_.size(); i-- > 0;) {
        Slot* s = privates_[i].slot;
        // An entry hidden by a newer private of the same name is not visible.
        if (!s->isPublic && s->privateIndex == i && s->cell) out.emplace_back(s->name, s->cell.get());
    }
    for (Slot* s : publics_)
        if (s->isPublic && s->cell) out.emplace_back(s->name, s->cell.get());
    return out;
}

void Memvars::clearAll() {
    // Take everything out first, then let the values go, so destructors see an empty table.
    std::vector<PrivateEntry> privates;
    privates.swap(privates_);
    publics_.clear();
    std::vector<Ref<Cell>> cells;
    for (auto& kv : slots_) {
        Slot& s = kv.second;
        if (s.cell) cells.push_back(std::move(s.cell));
        s.isPublic = false;
        s.privateIndex = 0;
    }
    // Frames still running own the privates they create from now on.
    Runtime& r = runtime();
    for (int level = 0; level < r.depth(); ++level) r.frameAt(level)->privateBase = 0;
}

CallerPrivates::CallerPrivates() {
    Runtime& r = runtime();
    if (r.depth() == 0) return;
    Frame* caller = r.frameAt(1);
    r.current().privateBase = caller ? caller->privateBase : 0;
    active_ = true;
}

CallerPrivates::~CallerPrivates() {
    if (!active_) return;
    Runtime& r = runtime();
    r.current().privateBase = r.memvars.privateMark();
}

bool maskMatch(std::string_view mask, std::string_view name) {
    mask = lib::trimLeft(lib::trimRight(mask));
    name = lib::trimLeft(lib::trimRight(name));
    // Greedy match with one backtrack point: the last '*' seen.
    size_t m = 0, n = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() && (mask[m] == '?' || upperChar(mask[m]) == upperChar(name[n]))) {
            ++m;
            ++n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace rt
