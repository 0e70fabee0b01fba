// STUB: memory variables (to be written).
#include "runtime/memvars.h"
#include "runtime/library.h"
namespace rt {
Cell* Memvars::find(std::string_view) { return nullptr; }
Memvars::Slot& Memvars::slot(std::string_view n) { return slots_[std::string(n)]; }
MemvarScope Memvars::scope(std::string_view) { return MemvarScope::None; }
Value Memvars::get(std::string_view, bool* f) { if (f) *f = false; return Value(); }
void Memvars::assign(std::string_view, Value) {}
void Memvars::declarePublic(std::string_view) {}
void Memvars::declarePrivate(std::string_view, Value) {}
void Memvars::release(std::string_view) {}
void Memvars::releaseMatching(std::string_view, bool) {}
void Memvars::popTo(size_t) {}
std::vector<std::pair<std::string, Cell*>> Memvars::visible() { return {}; }
void Memvars::clearAll() {}
bool maskMatch(std::string_view, std::string_view) { return false; }
void registerMemvarFunctions() {}
}  // namespace rt
