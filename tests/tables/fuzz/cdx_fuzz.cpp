// libFuzzer entry: any bytes as an index file must give a clean read or a CdxError, and as a
// bag over a table, walks over its orders that end.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/tables/cdx_probe.h"
#include "tests/tables/fuzz/bag_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/cdx_fuzz_" + std::to_string(getpid()) + ".cdx";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    cdxprobe::probe(path, 20000);
    // The same bytes as a bag over a small table: every walk over its orders must end.
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("cdx_fuzz_walks_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    if (!tabletest::walkBagInput(data, size, folder)) __builtin_trap();
    return 0;
}
