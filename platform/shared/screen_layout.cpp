#include "platform/shared/screen_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// The texture never grows past this many times the source: beyond it the linear step
// is already sharp, and textures stay within what every renderer accepts.
constexpr int kMaxPrescale = 12;

// The smallest integer factor that makes the texture at least as large as the picture,
// so that the linear filter only ever shrinks: a source pixel edge is then blended over
// less than one window pixel, which is what keeps the picture sharp.
int Prescale(int picture, int source) {
  if (picture <= source || source <= 0) return 1;
  return std::min(kMaxPrescale, (picture + source - 1) / source);
}

}  // namespace

ScreenLayout ComputeScreenLayout(int outputWidth, int outputHeight, int sourceWidth,
                                 int sourceHeight) {
  ScreenLayout layout;
  if (outputWidth <= 0 || outputHeight <= 0) return layout;
  // The widest 4:3 picture that fits; integer arithmetic so that the ratio is kept
  // exactly whenever the sizes allow it.
  long width = outputWidth;
  long height = width * 3 / 4;
  if (height > outputHeight) {
    height = outputHeight;
    width = height * 4 / 3;
  }
  width = std::max(1L, width);
  height = std::max(1L, height);
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.x = (outputWidth - layout.width) / 2;
  layout.y = (outputHeight - layout.height) / 2;
  layout.prescaleX = Prescale(layout.width, sourceWidth);
  layout.prescaleY = Prescale(layout.height, sourceHeight);
  return layout;
}

SourcePoint OutputToSource(const ScreenLayout& layout, int sourceWidth, int sourceHeight,
                           double outputX, double outputY) {
  SourcePoint p;
  if (layout.width <= 0 || layout.height <= 0) return p;
  // Pixel i of the source covers the output from x + i * width / sourceWidth up to the next
  // one: the floor, not a rounding, finds the pixel a point lies in.
  p.x = static_cast<int>(std::floor((outputX - layout.x) * sourceWidth / layout.width));
  p.y = static_cast<int>(std::floor((outputY - layout.y) * sourceHeight / layout.height));
  return p;
}
