// Process-wide flags live as static members of the classes that own them; this puts them all
// back to their process-start values (test fixtures call it between cases).
#pragma once

namespace game {

void resetStatics();

}  // namespace game
