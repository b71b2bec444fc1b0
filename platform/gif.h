// Animated GIF files of the screen: frames of palette indices, each storing only the rectangle
// that changed, written through giflib into memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen_picture.h"

// The index a frame gives to a pixel that keeps what the frame before showed.
constexpr uint8_t kGifUnchanged = 16;

// An animation being encoded: a looping GIF of a fixed size in 16 colours, frame by frame.
class GifAnimation {
 public:
  // An animation of width x height pixels in these 16 colours (0xRRGGBB), playing for ever.
  GifAnimation(int width, int height, const std::array<uint32_t, 16>& palette);
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // Add a frame that shows rect for delayCs hundredths of a second: rows holds its pixels, row
  // after row, stride bytes apart; a pixel of kGifUnchanged leaves what the frame before showed
  // there. false when giflib failed (the animation is then unusable).
  bool AddFrame(const PixelRect& rect, const uint8_t* rows, int stride, int delayCs);
  // Bytes encoded so far.
  std::size_t Size() const { return bytes_.size(); }
  // End the file and hand its bytes over; false when giflib failed at any point.
  bool Finish(std::string& bytes);

 private:
  static int Append(struct GifFileType* gif, const uint8_t* data, int length);

  struct GifFileType* gif_ = nullptr;
  int width_, height_;
  bool ok_ = false;
  std::string bytes_;
};
