/*
 * Defines registerCrashDemo with an empty body, so calling it registers nothing.
 */
#include "content/scenes/BuiltinScenes.h"

namespace content {

void registerCrashDemo(engine::Engine&, bool) {}

}  // namespace content
