// Where the emulated screen goes in the window: a centred 4:3 picture, drawn from a
// texture that is an integer nearest-neighbour enlargement of the screen.
#pragma once

struct ScreenLayout {
  // The picture inside the window (pixels of the renderer output), centred, 4:3.
  int x = 0, y = 0, width = 0, height = 0;
  // Integer enlargement of the source in each direction before the linear filtering.
  int prescaleX = 1, prescaleY = 1;
};

// The layout for a window (renderer output) of outputWidth x outputHeight pixels
// showing a source of sourceWidth x sourceHeight pixels.
ScreenLayout ComputeScreenLayout(int outputWidth, int outputHeight, int sourceWidth,
                                 int sourceHeight);

// A point of the page, in whole source pixels.
struct SourcePoint {
  int x = 0;
  int y = 0;
};

// The source pixel under the point (outputX, outputY) of the renderer output: the
// letterboxing and the scaling of the layout undone. Points in the black bars or outside
// the window give pixels outside the source (negative, or past its width or height).
SourcePoint OutputToSource(const ScreenLayout& layout, int sourceWidth, int sourceHeight,
                           double outputX, double outputY);
