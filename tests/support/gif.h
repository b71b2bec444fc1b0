// Animated GIF files read back through giflib's decoder, frame by frame as a player shows
// them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/screen.h"

namespace kltest {

// One frame as a player shows it: the whole picture (indices of the GIF's colour table),
// for how long, and the rectangle the frame itself stored.
struct GifFrame {
  Picture picture;
  int delayCs = 0;
  Rect stored;
};

// A GIF as giflib decodes it; error names what failed (empty when it read).
struct DecodedGif {
  std::string error;
  int width = 0, height = 0;
  std::vector<uint32_t> colours;  // 0xRRGGBB of its global colour table
  bool loopsForEver = false;      // the application block that repeats it without end
  std::vector<GifFrame> frames;
  // The frame a player shows ms after the start (the last one from the end on).
  const GifFrame& At(uint64_t ms) const;
  // The sum of the frames' delays, in hundredths of a second.
  int TotalCs() const;
};

DecodedGif DecodeGif(const std::string& bytes);
DecodedGif ReadGif(const std::filesystem::path& path);

// The 640x350 (or 640x400) screen as the recording shows it at 640x480: each row the screen
// row under it.
Picture AtRecordingSize(const Picture& screen);

}  // namespace kltest
