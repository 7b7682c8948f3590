#include <cstdio>

#include "app/Options.h"

namespace app {

// The window backends are not in this build yet: play the headless demo instead.
int runWindow(const Options& o) {
    std::fprintf(stderr, "quorvant: no window backend in this build; running the headless demo\n");
    Options h = o;
    h.headless = true;
    return runHeadless(h);
}

}  // namespace app
