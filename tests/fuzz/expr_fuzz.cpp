// libFuzzer entry for the expression compiler and machine (built with clang, see
// tests/CMakeLists.txt): ./expr_fuzz -max_total_time=300 ../../tests/fuzz/expr_corpus
#include "expr_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    exprfuzz::exercise(data, size);
    return 0;
}
