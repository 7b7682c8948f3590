// Desktop versions of the platform services: network reachability, opening links, screen awake.
#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine::platform {

// True when some interface other than loopback is up, running and has an address.
bool networkReachable();

// Only http(s) and mailto links without control characters or spaces are opened; the rest is
// refused (false) rather than handed to a program that might read it as an option or a file.
bool isSafeUrl(const std::string& url);
// Opens the link with the desktop's handler, never through a shell.
bool openUrl(const std::string& url);

// Installs the three services above on the engine (keepScreenAwake disables the screen saver).
void installDesktopServices(PlatformServices& services);

}  // namespace engine::platform
