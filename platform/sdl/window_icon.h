// The windows' icon, the same picture as the menu entry's: the bytes of its 128x128 PNG file,
// built into the program (the generated window_icon.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

// The PNG file's bytes.
extern const uint8_t kWindowIconPng[];
// How many there are.
extern const std::size_t kWindowIconPngSize;
