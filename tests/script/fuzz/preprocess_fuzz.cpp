// Fuzz entry over the preprocessor: any text, with the standard, statement and class sets
// loaded. Preprocessor errors are expected; anything else (a crash, a hang, another
// exception) is a fault. The same entry replays the checked-in corpus in script_tests.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/preprocessor.h"

namespace {

const script::Preprocessor& loadedPreprocessor() {
    static const script::Preprocessor pp = [] {
        script::Preprocessor p;
        p.initStandard();
        p.loadRun();
        p.loadLibrary();
        p.setEvaluator([](const std::string& e) { return rt::Value::logical(e.size() % 2 == 0); });
        p.setLibraryHeaderPrefix([] { return std::string("\x01"); });
        return p;
    }();
    return pp;
}

// Includes would read whatever file the input names (devices among them): left out.
bool namesAnInclude(const std::string& text) {
    std::string up;
    for (char c : text) up.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return up.find("INCL") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (namesAnInclude(text)) return 0;
    script::Preprocessor pp = loadedPreprocessor();
    try {
        pp.processText(text);
    } catch (const script::PPError&) {
    }
    return 0;
}
