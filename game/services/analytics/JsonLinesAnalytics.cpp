/*
 * Turns each event into one line of JSON and appends it to a file that send() opens on first use
 * and the destructor closes. The first failure to open or write sets failed_, which is never
 * cleared, so later events return at once and the warning is logged a single time.
 */
#include "game/services/analytics/JsonLinesAnalytics.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : clock(&utcNow), file_(std::move(file)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (out_) std::fclose(out_);
}

std::string JsonLinesAnalytics::utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // strftime stops at whole seconds, so the milliseconds are taken from the same instant: 1234
    // ms since the epoch leaves 234, printed as ".234Z".
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}

void JsonLinesAnalytics::send(Event e, int level) {
    if (failed_) return;
    if (!out_) {
        out_ = std::fopen(file_.c_str(), "a");
        if (!out_) {
            failed_ = true;
            engine::log::warn("cannot write analytics events to {}", file_.string());
            return;
        }
    }
    nlohmann::json j = {{"name", name(e)}, {"level", level}, {"time", clock ? clock() : utcNow()}};
    std::string line = j.dump() + "\n";
    if (std::fputs(line.c_str(), out_) < 0 || std::fflush(out_) != 0) {
        failed_ = true;
        engine::log::warn("cannot write analytics events to {}", file_.string());
    }
}

}  // namespace game
