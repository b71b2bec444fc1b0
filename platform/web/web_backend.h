// The backend of the web page: the screen on the page's canvas, keys from its key events,
// tones through Web Audio, the browser's clock and the working folder in the browser's
// storage. When the page was given a key script (the browser runner), the keys of the
// script are played as key events and time is the program clock of a scripted run.
#pragma once

#include <memory>

#include "platform/backend.h"

// The browser backend, set up as the page asks; the working folder is open and current
// when it returns.
std::unique_ptr<Backend> MakeWebBackend();
