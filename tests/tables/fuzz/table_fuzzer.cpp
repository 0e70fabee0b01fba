// libFuzzer entry over the DBF and FPT readers (built with NOMINA_FUZZ under clang).
#include <filesystem>
#include <string>

#include "runtime/runtime.h"
#include "tests/tables/fuzz/table_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "table_fuzzer";
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    bool walksEnded = true;
    tabletest::readTableInput(data, size, folder, nullptr, &walksEnded);
    if (!walksEnded) __builtin_trap();   // a walk over an order that would not end
    return 0;
}
