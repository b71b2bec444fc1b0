// What the page's canvas gets of the screen: the rectangles that changed, each enlarged by
// whole numbers (nearest neighbour) into canvas pixels; the page's style then stretches the
// canvas to the 4:3 picture with one linear step, as the window looks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen_picture.h"

// Append the pixels of rect of the picture, enlarged prescaleX x prescaleY times, to out as
// canvas pixels (the bytes R, G, B, 255 of each, row by row: (rect.width * prescaleX) x
// (rect.height * prescaleY) of them).
void AppendCanvasPixels(const ScreenPicture& picture, const PixelRect& rect, int prescaleX,
                        int prescaleY, std::vector<uint8_t>& out);
