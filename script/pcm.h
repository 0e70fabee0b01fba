// Compiled script modules (.PCM): the procedures of a script as p-code with the names they
// use, written by prgc and loaded and run by the program.
//
// Layout (little-endian): "NPCM", u16 version, u32 payload length, payload, u32 CRC-32 of the
// payload. The payload holds the names table, the statements that run when the module loads
// (class declarations), and per procedure its name, kind, declared names, static values and
// code, whose variable and function operands are indexes into the names table instead of
// addresses of this process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace script {

inline constexpr uint16_t kModuleVersion = 1;

// The module bytes (source name `module`) of compiled procedure entries ({name, code, ...}) with their INIT/EXIT lists.
std::string writeModule(const std::string& module, const rt::Value& procedures, const rt::Value& initExit,
                        const std::vector<std::string>& startup);

struct LoadedModule {
    std::string module;     // the source file's name, for errors
    rt::Value procedures;   // entries as the interpreter builds them
    rt::Value initExit;
    std::vector<std::string> startup;
};

// Reads module bytes; a damaged module or one of another version raises an error of
// subsystem "PP" naming the file.
LoadedModule readModule(std::string_view bytes, const std::string& file);

// Compiles a script file into a module file beside it (name + ".PCM"), written under a
// temporary name and renamed when complete. Returns false with the error text on a
// compile error (no module is left).
bool compileModuleFile(const std::string& prgFile, std::string& pcmFile, std::string& error);

// Loads a module file, runs its INIT procedures, its entry with `args` and its EXIT
// procedures, unloads it and returns the entry's result.
rt::Value runModuleFile(const std::string& pcmFile, const std::vector<rt::Value>& args);

}  // namespace script
