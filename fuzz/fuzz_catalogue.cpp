// libFuzzer entry point; the work is in Targets.cpp, shared with the regression replay test.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::catalogue(data, size);
    return 0;
}
