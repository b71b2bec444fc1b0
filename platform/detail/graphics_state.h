// The one graphics context behind the BGI-style free functions, shared by the drawing,
// text and font code of the platform. Not part of the public interface.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/detail/figure.h"
#include "platform/detail/resource_format.h"
#include "platform/graphics.h"

namespace gfx {

// A stroke font as the text code uses it, decoded from our .chr file image.
struct StrokeFont {
  bool loaded = false;
  bool registered = false;  // kept over CloseGraph
  StrokeFontData data;
};

struct GraphicsContext {
  std::array<Page, kPageCount> pages{};
  int activePage = 0;
  int visualPage = 0;
  ViewPortType viewport{};
  int color = WHITE;
  int bkColor = BLACK;
  int fillPattern = SOLID_FILL;
  int fillColor = WHITE;
  FillPatternType userPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int writeMode = COPY_PUT;
  TextSettingsType text{};
  int cpX = 0;
  int cpY = 0;

  bool graphicsOn = false;
  int driver = VGA;
  int mode = VGAMED;
  int result = grOk;
  std::string driverDirectory;

  // The driver in use: the registered image, or the file read by InitGraph.
  bool driverRegistered = false;
  DriverData registeredDriver;
  bool driverLoaded = false;
  DriverData driverData;

  // Stroke fonts 1-4: registered images or files loaded on demand.
  std::array<StrokeFont, 5> fonts{};

  // What the drawing calls drew on each page (platform/detail/figure.h).
  std::array<Figure, kPageCount> figures{};
};

// The context (created on first use).
GraphicsContext& Context();
// Reset the drawing settings (not the driver and font registrations).
void ResetDrawingState(GraphicsContext& g);
// Tell the backend that the visual page changed, when the active page is the visual one.
void NoteDrawn(const GraphicsContext& g);
// Plot one absolute pixel with clipping to the viewport (when its clip flag is set)
// and to the screen; xorMode combines it by XOR instead of copying.
void PlotAbsolute(GraphicsContext& g, int x, int y, int color, bool xorMode);
// Draw a line between viewport-relative points in the given colour and write mode.
void DrawLine(GraphicsContext& g, int x1, int y1, int x2, int y2, int color, bool xorMode);
// The absolute pixels drawing may touch now: the viewport when it clips, else the screen.
PixelBox DrawingClip(const GraphicsContext& g);
// The eight rows of a fill pattern (leftmost pixel in bit 7), the user's for USER_FILL.
const FillPatternType& FillPatternRows(int pattern, const FillPatternType& user);
// The stroke font for a font number 1-4, loading it from the driver directory when it
// was not registered; nullptr when it is not available.
const StrokeFont* EnsureStrokeFont(GraphicsContext& g, int font);

}  // namespace gfx
