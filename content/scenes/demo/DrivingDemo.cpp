/*
 * Registers nothing: the body is empty and both arguments are ignored.
 */
#include "content/scenes/BuiltinScenes.h"

namespace content {

void registerDrivingDemo(engine::Engine&, bool) {}

}  // namespace content
