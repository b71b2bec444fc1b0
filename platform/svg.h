// The picture the screen shows as an SVG figure: what the drawing calls drew stays vector
// (lines, rectangles, bars, ellipses, fills and texts, each an element in its palette colour,
// in page coordinates), what exists only as pixels is an embedded picture.
#pragma once

#include <string>

// The SVG of what the screen shows now.
std::string ScreenSvg();
// Keep ScreenSvg() under path (through the backend's StorePicture); false on failure.
bool SaveScreenSvg(const std::string& path);
