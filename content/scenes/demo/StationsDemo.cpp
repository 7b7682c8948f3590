/*
 * Does nothing when called: neither the engine nor the flag is used.
 */
#include "content/scenes/BuiltinScenes.h"

namespace content {

void registerStationsDemo(engine::Engine&, bool) {}

}  // namespace content
