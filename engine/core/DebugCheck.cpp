/*
 * Logs the broken invariant with its place and flushes first, because abort() skips normal
 * cleanup.
 */
#include "engine/core/DebugCheck.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::debug {

void checkFailed(const char* what, const char* file, int line) {
    log::tell("engine invariant broken: {} ({}:{})", what, file, line);
    log::logger().flush();
    std::abort();
}

}  // namespace engine::debug
