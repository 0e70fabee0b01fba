// libFuzzer entry: any bytes as an index file must give a clean read or a CdxError.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "tests/tables/cdx_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/cdx_fuzz_" + std::to_string(getpid()) + ".cdx";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    cdxprobe::probe(path, 20000);
    return 0;
}
