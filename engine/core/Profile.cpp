/*
 * Sums the phase times of profiled frames and prints them as a table. The inline end() adds to
 * last_, which lets one phase be charged several times in a frame; endFrame() then folds last_
 * into the totals.
 */
#include "engine/core/Profile.h"

#include <cstdio>

namespace engine {

// A new phase needs a case here, or the table shows "?".
const char* FrameProfile::name(Phase p) {
    switch (p) {
        case Input: return "input";
        case Physics: return "physics";
        case Updates: return "updates (fixed, start, frame, late)";
        case Scheduled: return "delayed calls and routines";
        case Render: return "render";
        case Commit: return "prefs commit, destruction, loads";
        default: return "?";
    }
}

void FrameProfile::endFrame() {
    if (!enabled) return;
    for (std::size_t i = 0; i < kPhases; ++i) total_[i] += last_[i];
    ++frames_;
}

std::string FrameProfile::table() const {
    double sum = 0;
    for (double t : total_) sum += t;
    std::string out;
    char line[128];
    std::snprintf(line, sizeof line, "%-34s %7s %12s\n", "phase", "share", "ms per frame");
    out += line;
    // Avoids dividing by zero before the first frame. With 0.5 s over 1000 frames, a row shows 0.5
    // ms.
    double n = frames_ ? double(frames_) : 1.0;
    for (std::size_t i = 0; i < kPhases; ++i) {
        std::snprintf(line, sizeof line, "%-34s %6.1f%% %12.4f\n", name(Phase(i)),
                      sum > 0 ? 100.0 * total_[i] / sum : 0.0, 1e3 * total_[i] / n);
        out += line;
    }
    std::snprintf(line, sizeof line, "%-34s %6.1f%% %12.4f  (%llu frames)\n", "all", 100.0, 1e3 * sum / n,
                  static_cast<unsigned long long>(frames_));
    out += line;
    return out;
}

}  // namespace engine
