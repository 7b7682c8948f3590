/*
 * An empty registration: calling it leaves the engine as it was.
 */
#include "content/scenes/BuiltinScenes.h"

namespace content {

void registerTrafficDemo(engine::Engine&, bool) {}

}  // namespace content
