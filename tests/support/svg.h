// SVG figures looked at as a person would: rasterised by rsvg-convert without smoothing, and
// their elements counted.
#pragma once

#include <filesystem>
#include <string>

#include "support/screen.h"

namespace kltest {

// The figure drawn at width x height pixels with smoothing off (shape-rendering crispEdges),
// by rsvg-convert; 0 x 0 when it could not be drawn.
RgbPicture RasterizeSvg(const std::string& svg, int width, int height);
// How many times an element opens in the figure ("line" counts "<line ").
int CountElements(const std::string& svg, const std::string& element);
// Pixels in which two pictures of the same size differ (all of them when the sizes differ).
long DifferingPixels(const RgbPicture& a, const RgbPicture& b);
// The page as the display shows it, in RGB.
RgbPicture DisplayedPage(int page);

}  // namespace kltest
