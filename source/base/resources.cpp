// SETRESOURCES, GETRESOURCES, FREERESOURCES, FINDRESOURCE, LOADSTRING and the global atoms.
//
// The cache keeps two tables side by side: slot i of the atom table names the library whose
// module handle is slot i of the module table. Both grow together by 16 slots, so any number
// of libraries can be cached.
#include "source/base/resources.h"

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/basestate.h"
#include "source/handles.h"
#include "source/winapi/winfuncs.h"
#include "source/winapi/wintext.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// Keeps resource libraries loaded by name and remembers which module resources are currently taken
// from. SETRESOURCES chooses that module, by name through loadResourceLibrary or directly by
// handle, and resourceModule answers it, or the program's own instance when none is set. The
// tables and the choice live in the shared BaseState until freeResourceLibraries clears them
// together.
constexpr size_t kCacheGrowth = 16;

Value fnSetResources(Frame& f) {
    BaseState& st = baseState();
    // A library that cannot be loaded leaves a null choice and the answer 0. An argument that is
    // neither a string nor a number changes nothing and just reads the current choice.
    if (f.arg(1).isString()) st.resourceModule = loadResourceLibrary(f.arg(1).str());
    else if (f.arg(1).isNumber()) setResourceModule(toHandle<HMODULE>(f.arg(1)));
    return handleValue(st.resourceModule);
}

Value fnGetResources(Frame&) { return handleValue(resourceModule()); }

Value fnFindResource(Frame& f) {
    std::wstring name = wideFromAnsi(f.arg(2).str());
    // The name is passed as text but the type as a number, which must fit in 16 bits.
    HRSRC r = FindResourceW(toHandle<HMODULE>(f.arg(1)), name.c_str(), MAKEINTRESOURCEW(static_cast<WORD>(f.arg(3).asInt64())));
    return handleValue(r);
}

Value fnLoadString(Frame& f) {
    return Value::string(loadString(toHandle<HINSTANCE>(f.arg(1)), static_cast<unsigned>(f.arg(2).asInt64())));
}

Value fnGlobalAddAtom(Frame& f) { return Value::integer(GlobalAddAtomW(wideFromAnsi(f.arg(1).str()).c_str())); }

Value fnGlobalGetAtomName(Frame& f) {
    wchar_t buf[255] = {};
    UINT n = GlobalGetAtomNameW(static_cast<ATOM>(f.arg(1).asInt64()), buf, 255);
    // An unknown atom gives a length of 0 and so an empty string.
    return Value::string(ansiFromWide(std::wstring_view(buf, n)));
}

Value fnGlobalDelAtom(Frame& f) { return Value::integer(GlobalDeleteAtom(static_cast<ATOM>(f.arg(1).asInt64()))); }

}  // namespace

HMODULE resourceModule() {
    HMODULE m = baseState().resourceModule;
    return m ? m : reinterpret_cast<HMODULE>(programInstance());
}

void setResourceModule(HMODULE module) { baseState().resourceModule = module; }

std::string loadString(HINSTANCE module, unsigned id) {
    // Longer strings are cut to 249 characters, as the terminator takes the last place.
    wchar_t buf[250] = {};
    int n = LoadStringW(module, static_cast<UINT>(id), buf, 250);
    return ansiFromWide(std::wstring_view(buf, n > 0 ? static_cast<size_t>(n) : 0));
}

HMODULE loadResourceLibrary(const std::string& name) {
    BaseState& st = baseState();
    // Adding a name that is already in the atom table returns the same atom, and the system
    // ignores case there, so "My.dll" and "MY.DLL" share one slot.
    ATOM atom = GlobalAddAtomW(wideFromAnsi(name).c_str());
    if (!atom) return nullptr;
    for (size_t i = 0; i < st.resourceAtoms.size(); ++i)
        if (st.resourceAtoms[i] == atom) {
            GlobalDeleteAtom(atom);   // each cached name holds one reference
            return st.resourceModules[i];
        }
    HMODULE m = LoadLibraryW(wideFromAnsi(name).c_str());
    // A zero atom marks a free slot. With 16 libraries cached the search ends at 16, both tables
    // grow to 32, and the new library takes slot 16.
    size_t slot = 0;
    while (slot < st.resourceAtoms.size() && st.resourceAtoms[slot]) ++slot;
    if (slot == st.resourceAtoms.size()) {
        st.resourceAtoms.resize(slot + kCacheGrowth, 0);
        st.resourceModules.resize(slot + kCacheGrowth, nullptr);
    }
    st.resourceAtoms[slot] = atom;
    st.resourceModules[slot] = m;
    return m;
}

void freeResourceLibraries() {
    BaseState& st = baseState();
    // Modules and atoms are tested separately, because a slot can hold an atom whose library
    // failed to load.
    for (HMODULE m : st.resourceModules)
        if (m) FreeLibrary(m);
    for (ATOM a : st.resourceAtoms)
        if (a) GlobalDeleteAtom(a);
    st.resourceModules.clear();
    st.resourceAtoms.clear();
    // The chosen handle may belong to a library just freed, so it is dropped and resourceModule
    // falls back to the program.
    st.resourceModule = nullptr;
}

void registerResourceFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"SETRESOURCES", fnSetResources}, {"GETRESOURCES", fnGetResources},
        rt::defineProcedure<freeResourceLibraries>("FREERESOURCES"), {"FINDRESOURCE", fnFindResource},
        {"LOADSTRING", fnLoadString}, {"GLOBALADDATOM", fnGlobalAddAtom}, {"GLOBALGETATOMNAME", fnGlobalGetAtomName},
        {"GLOBALDELATOM", fnGlobalDelAtom},
    };
    rt::defineLibrary(kFunctions);
}

}  // namespace win
