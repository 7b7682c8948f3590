// Prints what a player would have seen, one line per event with the game time: the headless
// runner's eyes. Watches conditions and reports each time one turns true.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace content {

class EventProbe : public engine::Component {
public:
    FILE* out = stdout;

    // Reports `label` on every frame where `cond` turns from false to true.
    void watch(std::string label, std::function<bool()> cond) {
        watches_.push_back({std::move(label), std::move(cond), false});
    }
    // Reports `line()` every `seconds` of game time.
    void every(double seconds, std::function<std::string()> line) {
        periodic_.push_back({seconds, std::move(line), 0.0});
    }
    void say(const std::string& line) const { std::fprintf(out, "[%7.2f] %s\n", time().time, line.c_str()); }

    void lateUpdate() override {
        for (auto& w : watches_) {
            bool now = w.cond();
            if (now && !w.last) say(w.label);
            w.last = now;
        }
        for (auto& p : periodic_)
            if (time().time + engine::Time::kEpsilon >= p.next) {
                say(p.line());
                p.next += p.seconds;
            }
    }

private:
    struct Watch {
        std::string label;
        std::function<bool()> cond;
        bool last;
    };
    struct Periodic {
        double seconds;
        std::function<std::string()> line;
        double next;
    };
    std::vector<Watch> watches_;
    std::vector<Periodic> periodic_;
};

}  // namespace content
