// Public and private memory variables.
//
// A public lives until released or the program ends. A private belongs to the frame that
// created it: it hides an outer variable of the same name and is destroyed (the outer one
// visible again) when that frame returns. Every name resolves to one slot whose current cell
// is the visible variable; creating a private pushes the slot's previous cell on the private
// stack, and returning from a frame pops back to the frame's mark.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/symbols.h"
#include "runtime/value.h"

namespace rt {

enum class MemvarScope { None, Public, Private };

class Memvars {
public:
    struct Slot {
        std::string name;        // upper case
        Ref<Cell> cell;          // visible variable, or null
        bool isPublic = false;   // scope of the visible variable
        size_t privateIndex = 0; // for a private: its entry on the private stack
        // The name's position among the fields of the work area last asked (FieldAccess::
        // layout), so formulas naming it do not search the fields on every run.
        uint64_t fieldLayout = 0;
        int fieldPos = 0;
    };

    // Visible variable of that name, or nullptr. Inline down to the name's pointer and length,
    // which both calling conventions pass in registers: on Windows a view passed by value goes
    // through memory, and reloading the caller's two stores as one stalls the processor.
    Cell* find(std::string_view name) { return findName(name.data(), name.size()); }
    Cell* findName(const char* name, size_t size);
    Slot& slot(std::string_view name);           // stable address; created empty on first use
    bool exists(std::string_view name) { return find(name) != nullptr; }
    MemvarScope scope(std::string_view name);

    // Reads a visible variable; `found` false (and nil) when there is none.
    Value get(std::string_view name, bool* found = nullptr);
    // Assigns a visible variable or, when none, creates a private of the current frame.
    // A by-reference value is stored as the value it refers to.
    void assign(std::string_view name, Value v);

    // PUBLIC: creates the variable with .F. unless a variable of that name is visible.
    void declarePublic(std::string_view name);
    // PRIVATE: a new variable of the current frame hiding any outer one (nil unless given).
    // A second PRIVATE of a name the current frame already made keeps that variable and its
    // value. A by-reference `init` makes the private that very variable (an alias), as
    // parameters passed by reference need.
    void declarePrivate(std::string_view name, Value init = Value());
    // RELEASE: the visible variable becomes nil.
    void release(std::string_view name);
    // Releases (sets nil) the privates of the current frame whose names match the mask.
    void releaseMatching(std::string_view mask, bool like);

    // Frame bookkeeping.
    size_t privateMark() const { return privates_.size(); }
    // Every return asks; most frames made no private.
    void popTo(size_t mark) {
        if (privates_.size() > mark) [[unlikely]] popPrivatesTo(mark);
    }

    // Visible variables: privates from the newest down, then publics in creation order,
    // each name once.
    std::vector<std::pair<std::string, Cell*>> visible();

    // Releases every variable (program end, tests). Frames still running own the privates
    // they create afterwards.
    void clearAll();

private:
    struct PrivateEntry {
        Slot* slot;
        Ref<Cell> previous;
        bool previousPublic;
        size_t previousIndex;
    };
    std::unordered_map<std::string, Slot, NameHash, std::equal_to<>> slots_;
    // The slot of a name, found without a copy when it is already upper case.
    std::unordered_map<std::string, Slot, NameHash, std::equal_to<>>::iterator lookup(const char* name, size_t size);
    void popPrivatesTo(size_t mark);
    std::vector<PrivateEntry> privates_;
    std::vector<Slot*> publics_;   // creation order
};

// For a function callable by name that creates or releases privates for its caller (it runs
// in a frame of its own, whose return would pop what it created): while alive, the current
// frame counts its caller's privates as its own; on destruction the frame's mark moves past
// everything created meanwhile, so its return keeps them and the caller's return pops them.
class CallerPrivates {
public:
    CallerPrivates();
    ~CallerPrivates();
    CallerPrivates(const CallerPrivates&) = delete;
    CallerPrivates& operator=(const CallerPrivates&) = delete;
private:
    bool active_ = false;
};

// Wildcard match used by RELEASE ALL LIKE and SAVE ... LIKE: "*" any run, "?" one character,
// compared without regard to case.
bool maskMatch(std::string_view mask, std::string_view name);

}  // namespace rt
