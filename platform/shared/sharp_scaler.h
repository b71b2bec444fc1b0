// The window's sharp scaling done on the processor: an indexed picture enlarged to the
// window's picture size with the look of an integer nearest-neighbour enlargement followed by
// one linear step, so that each source pixel is a block of whole window pixels and only where
// a block edge falls inside a window pixel does that pixel blend the two neighbours. Any part
// of the picture can be drawn alone, so that only what changed is drawn again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen_picture.h"
#include "platform/shared/screen_layout.h"

class SharpScaler {
 public:
  // Prepare for a source of sourceWidth x sourceHeight shown at the layout's picture size,
  // with the layout's integer enlargements.
  void Configure(int sourceWidth, int sourceHeight, const ScreenLayout& layout);
  // The picture size it draws.
  int Width() const { return static_cast<int>(columns_.size()); }
  int Height() const { return static_cast<int>(rows_.size()); }
  // The part of the picture (its own coordinates) that a rectangle of the source affects.
  PixelRect Affected(const PixelRect& source) const;
  // Draw the part `area` of the picture from the source (of the configured size) into out,
  // in 0xRRGGBB: picture pixel (x, y) goes to out[y * pitch + x].
  void Draw(const ScreenPicture& source, const PixelRect& area, uint32_t* out, int pitch) const;

  // Where one picture pixel along an axis takes its colour from: the source pixel first, or a
  // blend of first and second with weight/256 of second.
  struct Tap {
    int first = 0, second = 0;
    unsigned weight = 0;
    bool operator==(const Tap&) const = default;
  };

 private:
  std::vector<Tap> columns_, rows_;
  // The first and last picture pixel that each source pixel reaches, per axis.
  std::vector<int> firstColumn_, lastColumn_, firstRow_, lastRow_;
};
