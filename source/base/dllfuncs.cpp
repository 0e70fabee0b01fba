// GETPROCADD, LXCALLDLL, LOADLIB32, FREELIB32 and the declared DLL functions of the window
// library. A declared function loads its DLL, calls the entry point through a descriptor and
// frees the DLL again, on every call.
#include <windows.h>

#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "source/base/dllcall.h"
#include "source/base/msgbox.h"
#include "source/handles.h"

namespace win {

using rt::Frame;
using rt::Value;

namespace {

// One row ties a name the program calls to a DLL, its entry point and the type codes of dllcall.h.
// registerDllFunctions binds each name to the shared declaredCall, which finds its row again by
// that name. A new function therefore needs only a new row, whose codes must match the entry
// point's real signature, since nothing checks them.
struct DllDeclaration {
    const char* name;
    const char* dll;
    const char* entry;
    int result;
    std::vector<int> params;
};

// Handles and 64-bit quantities are declared with the pointer-sized code 13.
const std::vector<DllDeclaration>& declarations() {
    // Built on first use and never changed, so the row pointers declarationOf returns stay valid.
    // Code 13 passed by reference gives a full 8-byte cell, which the three 64-bit counts of
    // GETDISKFREESPACEEX need.
    static const std::vector<DllDeclaration> table = {
        {"GETDISKFREESPACEEX", "Kernel32", "GetDiskFreeSpaceExA", 5, {9, 13, 13, 13}},
        {"MOVEFILE", "kernel32.dll", "MoveFileA", 7, {9, 9}},
        {"REMOVEDIR", "kernel32.dll", "RemoveDirectoryA", 5, {9}},
        {"APIFINDFST", "Kernel32.dll", "FindFirstFileA", 13, {9, 9}},
        {"APIFINDNXT", "Kernel32.dll", "FindNextFileA", 5, {13, 9}},
        {"APIFINDCLS", "Kernel32.dll", "FindClose", 5, {13}},
        {"GETSHORTPATHNAME", "kernel32.dll", "GetShortPathNameA", 12, {9, 9, 12}},
        {"GETFULLPATHNAME", "kernel32.dll", "GetFullPathNameA", 12, {9, 12, 9, 13}},
        {"COPYFILE", "Kernel32.dll", "CopyFileA", 5, {9, 9, 7}},
        {"OUTPUTDEBUGSTRING", "kernel32.dll", "OutputDebugStringA", 0, {9}},
        {"SHELL_NOTIFYICON", "shell32.dll", "Shell_NotifyIconA", 5, {7, 9}},
        {"SHELLEXECUTE", "shell32.dll", "ShellExecuteA", 13, {13, 9, 9, 9, 9, 7}},
        {"GETDC32", "user32.dll", "GetDC", 13, {13}},
        {"RELEASEDC32", "user32.dll", "ReleaseDC", 7, {13, 13}},
    };
    return table;
}

// The comparison is exact, case included.
const DllDeclaration* declarationOf(std::string_view name) {
    for (const DllDeclaration& d : declarations())
        if (name == d.name) return &d;
    return nullptr;
}

uint64_t procAddress(HMODULE module, const Value& name) {
    // A name given as a number becomes a one-character name from its low byte: 65 looks up "A".
    std::string entry = name.isString() ? name.str() : std::string(1, static_cast<char>(name.asInt64() & 0xFF));
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(GetProcAddress(module, entry.c_str())));
}

// GETPROCADD(hDll, cName, lPascal, nResultType, nType1, ..., nTypeN)
Value fnGetProcAdd(Frame& f) {
    // Four arguments come before the type codes, so with the limit of 21 parameters at most 25 are
    // accepted. An entry point that is not found still yields a descriptor, with address 0, and
    // calling that returns nil.
    if (f.count() < 4 || f.count() - 4 > kMaxDllParams) return Value();
    std::vector<int> codes;
    for (int i = 5; i <= f.count(); ++i) codes.push_back(static_cast<int>(f.arg(i).asInt64()));
    uint64_t address = procAddress(toHandle<HMODULE>(f.arg(1)), f.arg(2));
    return Value::string(makeDescriptor(address, f.arg(3).asLogical(), static_cast<int>(f.arg(4).asInt64()), codes));
}

// Argument 1 is the descriptor itself, so the callee's first parameter is argument 2.
Value fnLxCallDll(Frame& f) { return f.arg(1).isString() ? callDescriptor(f.arg(1).str(), f, 2) : Value(); }

Value fnLoadLib32(Frame& f) { return handleValue(LoadLibraryA(f.arg(1).str().c_str())); }

Value fnFreeLib32(Frame& f) { return Value::logical(FreeLibrary(toHandle<HMODULE>(f.arg(1))) != 0); }

Value declaredCall(Frame& f) {
    // The symbol the call came through is the only thing that tells the declared functions apart.
    const DllDeclaration* d = f.symbol ? declarationOf(f.symbol->name) : nullptr;
    if (!d) return Value();
    HMODULE module = LoadLibraryA(d->dll);
    if (!module) {
        messageBox("Error code: " + std::to_string(GetLastError()) + " loading " + d->dll, "Alert", MB_ICONEXCLAMATION | MB_OK);
        return Value();
    }
    std::string descriptor = makeDescriptor(procAddress(module, Value::string(d->entry)), true, d->result, d->params);
    Value r = callDescriptor(descriptor, f, 1);
    // Comes after the call has produced its value: a text result is already a copy, so unloading
    // the DLL cannot take it away. Each LoadLibraryA that succeeds is matched by this one release.
    FreeLibrary(module);
    return r;
}

}  // namespace

void registerDllFunctions() {
    rt::SymbolTable& s = rt::runtime().symbols;
    static constexpr rt::NamedFunction kFunctions[] = {
        {"GETPROCADD", fnGetProcAdd}, {"LXCALLDLL", fnLxCallDll}, {"LOADLIB32", fnLoadLib32},
        {"FREELIB32", fnFreeLib32},
    };
    rt::defineLibrary(kFunctions);
    for (const DllDeclaration& d : declarations()) s.defineLibrary(d.name, declaredCall);
}

}  // namespace win
