/*
 * Sends log messages to one stderr logger and keeps a record of wiring faults, one per source
 * place. Both the logger and the record are function statics, built on first use, so logging works
 * from other static initialisers too. wiringFault() stores the place before it warns, which makes
 * the fault count independent of the log level.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>
#include <set>
#include <string>

namespace engine::log {

namespace {
struct Wiring {
    std::mutex lock;
    std::set<std::string> seen;
#ifdef NDEBUG
    bool on = false;
#else
    bool on = true;
#endif
};
Wiring& wiring() {
    static Wiring w;
    return w;
}
}  // namespace

spdlog::logger& logger() {
    // Plain stderr, no colours and no stamps: player-facing lines read exactly as they always did.
    static spdlog::logger l = [] {
        spdlog::logger made("quorvant", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made.set_pattern("quorvant: %v");
        made.set_level(spdlog::level::info);
        // Trace is the lowest level, so every line written is flushed at once.
        made.flush_on(spdlog::level::trace);
        return made;
    }();
    return l;
}

void setLevel(Level level) {
    // Indexed by Level's numeric value, so the order must match the enum. It stops at err, which
    // lets tell(), logging at critical, through at every setting.
    static constexpr spdlog::level::level_enum map[] = {spdlog::level::trace, spdlog::level::debug, spdlog::level::info,
                                                        spdlog::level::warn, spdlog::level::err};
    logger().set_level(map[static_cast<int>(level)]);
}

// Matches exactly: "warn" is found, "WARN" or "warning" gives nothing.
std::optional<Level> parseLevel(std::string_view name) {
    static constexpr std::pair<std::string_view, Level> names[] = {{"trace", Level::Trace},
                                                                   {"debug", Level::Debug},
                                                                   {"info", Level::Info},
                                                                   {"warn", Level::Warn},
                                                                   {"error", Level::Error}};
    for (const auto& [n, l] : names)
        if (n == name) return l;
    return std::nullopt;
}

bool wiringChecks() { return wiring().on; }
void setWiringChecks(bool on) { wiring().on = on; }

void wiringFault(std::string_view what, Where where) {
    Wiring& w = wiring();
    if (!w.on) return;
    std::string place = std::string(where.file) + ":" + std::to_string(where.line);
    {
        std::lock_guard<std::mutex> hold(w.lock);
        // The key is file and line without the text, so a second fault from the same line stays
        // silent even if `what` differs. The lock is released before the warning is written.
        if (!w.seen.insert(place).second) return;
    }
    warn("wiring: {} at {} ({})", what, place, where.function);
}

int wiringFaults() {
    std::lock_guard<std::mutex> hold(wiring().lock);
    return static_cast<int>(wiring().seen.size());
}

// Forgets the places, so each can be reported again.
void resetWiringFaults() {
    std::lock_guard<std::mutex> hold(wiring().lock);
    wiring().seen.clear();
}

}  // namespace engine::log
