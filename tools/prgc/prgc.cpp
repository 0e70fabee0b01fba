// prgc: compiles a script (.PRG) into a module (.PCM) beside it, with the interpreter's
// preprocessor and statement compiler.
//
//   prgc FILE [/n] [/gh]     (the switches are accepted; the module is always written)
//
// Exit code 0 when the module was written; 1 with the error on the error output otherwise.
#include <iostream>
#include <string>

#include "runtime/runtime.h"
#include "script/interpreter.h"
#include "script/pcm.h"

int main(int argc, char** argv) {
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (!a.empty() && a[0] == '/') continue;
        if (file.empty()) file = a;
    }
    if (file.empty()) {
        std::cerr << "uso: prgc ARCHIVO.PRG [/n] [/gh]\n";
        return 2;
    }
    rt::runtime();
    script::registerScriptFunctions();
    rt::FrameGuard main("PRGC", {});
    std::string module, error;
    if (!script::compileModuleFile(file, module, error)) {
        std::string text = error;
        for (char& c : text)
            if (c == ';') c = '\n';
        std::cerr << text << std::endl;
        return 1;
    }
    return 0;
}
