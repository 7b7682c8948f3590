// The one logging front end: levelled messages on stderr, each line reading "quorvant: <text>".
#pragma once
#include <spdlog/spdlog.h>

#include <optional>
#include <string_view>

namespace engine::log {

enum class Level { Trace, Debug, Info, Warn, Error };

spdlog::logger& logger();
void setLevel(Level level);
// "trace", "debug", "info", "warn" or "error"; nothing for any other word.
std::optional<Level> parseLevel(std::string_view name);

template <class... A>
void trace(spdlog::format_string_t<A...> f, A&&... a) {
    logger().trace(f, std::forward<A>(a)...);
}
template <class... A>
void debug(spdlog::format_string_t<A...> f, A&&... a) {
    logger().debug(f, std::forward<A>(a)...);
}
template <class... A>
void info(spdlog::format_string_t<A...> f, A&&... a) {
    logger().info(f, std::forward<A>(a)...);
}
template <class... A>
void warn(spdlog::format_string_t<A...> f, A&&... a) {
    logger().warn(f, std::forward<A>(a)...);
}
template <class... A>
void error(spdlog::format_string_t<A...> f, A&&... a) {
    logger().error(f, std::forward<A>(a)...);
}
// What a player must read whatever the level (no display, no content, bad arguments).
template <class... A>
void tell(spdlog::format_string_t<A...> f, A&&... a) {
    logger().critical(f, std::forward<A>(a)...);
}

// The place a call came from. std::source_location would do, but clang 14's tools cannot parse it.
struct Where {
    const char* file;
    int line;
    const char* function;
    // As a default argument, records the caller's place.
    static Where here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                      const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
};

// Wiring checks: a scene reference the game tolerates being missing is still a builder's
// mistake. Debug builds and tests report each place it happens once; players never see it.
bool wiringChecks();
void setWiringChecks(bool on);
void wiringFault(std::string_view what, Where where = Where::here());
// Places reported since the start (or the last reset), for tests that load shipped scenes.
int wiringFaults();
void resetWiringFaults();

}  // namespace engine::log
