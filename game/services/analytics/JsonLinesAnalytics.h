// The default analytics sink: one JSON object per event appended to a file (events.jsonl in the
// data folder), flushed at once so a crash loses nothing already sent.
#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "game/services/analytics/Analytics.h"

namespace game {

class JsonLinesAnalytics final : public Analytics {
public:
    // The file is opened for appending on the first event; one that cannot be written is
    // reported once on stderr and the events are dropped.
    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void send(Event e, int level) override;
    const std::filesystem::path& file() const { return file_; }

    // The event's time stamp; UTC in ISO 8601 with milliseconds unless replaced (tests).
    std::function<std::string()> clock;
    static std::string utcNow();

private:
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool failed_ = false;
};

inline constexpr const char* kEventsFile = "events.jsonl";

}  // namespace game
