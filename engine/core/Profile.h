// Where a frame's time goes, phase by phase: the performance overlay and --profile read it.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

class FrameProfile {
public:
    // Physics is the world's step with its contact callbacks; fixedUpdate counts as an update.
    enum Phase { Input, Physics, Updates, Scheduled, Render, Commit, kPhases };
    using Clock = std::chrono::steady_clock;

    static const char* name(Phase p);

    // Off by default: a headless frame is a fraction of a microsecond and reading the clock
    // would be most of it.
    bool enabled = false;

    void beginFrame() {
        if (!enabled) return;
        mark_ = Clock::now();
        last_.fill(0.0);
    }
    void end(Phase p) {
        if (!enabled) return;
        Clock::time_point now = Clock::now();
        last_[p] += std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
    }
    void endFrame();

    // Seconds spent in each phase in the last frame, and summed over every profiled frame.
    const std::array<double, kPhases>& last() const { return last_; }
    const std::array<double, kPhases>& total() const { return total_; }
    std::uint64_t frames() const { return frames_; }

    // A table of the totals: phase, share, milliseconds per frame.
    std::string table() const;

private:
    Clock::time_point mark_;
    std::array<double, kPhases> last_{};
    std::array<double, kPhases> total_{};
    std::uint64_t frames_ = 0;
};

}  // namespace engine
