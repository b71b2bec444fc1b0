// The SDL2 backend: the screen in a resizable window, keys from the keyboard, real
// time and the speaker through the sound card.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

// A backend that shows the screen in an SDL window titled "kinelab" (opened on the first Present).
std::unique_ptr<Backend> MakeSdlBackend();
// The same with another window title (the intro program has its own).
std::unique_ptr<Backend> MakeSdlBackend(const std::string& windowTitle);
