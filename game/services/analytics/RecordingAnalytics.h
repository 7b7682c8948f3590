// An analytics sink that keeps every event in memory: tests read what the game sent.
#pragma once
#include <vector>

#include "game/services/analytics/Analytics.h"

namespace game {

class RecordingAnalytics final : public Analytics {
public:
    struct Sent {
        Event event;
        int level;
        bool operator==(const Sent&) const = default;
    };
    void send(Event e, int level) override { sent.push_back({e, level}); }
    int count(Event e) const {
        int n = 0;
        for (const Sent& s : sent) n += s.event == e;
        return n;
    }
    std::vector<Sent> sent;
};

}  // namespace game
