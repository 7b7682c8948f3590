// qv_image_diff REFERENCE ACTUAL [DIFF]: exit 0 when ACTUAL matches REFERENCE within the golden
// tolerance, 1 when it does not (DIFF written), 2 when an image cannot be read.
#include <cstdio>

#include "ImageDiff.h"
#include "engine/render/Png.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s REFERENCE.png ACTUAL.png [DIFF.png]\n", argv[0]);
        return 2;
    }
    std::string error;
    auto ref = golden::readPng(argv[1], error);
    auto act = ref ? golden::readPng(argv[2], error) : std::nullopt;
    if (!ref || !act) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    golden::Comparison c = golden::compare(*ref, *act);
    std::printf("%s: %s\n", argv[2], c.summary.c_str());
    if (!c.passed && argc == 4 && c.sameSize && !engine::writePng(c.diff, argv[3]))
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return c.passed ? 0 : 1;
}
