// Animated GIF files through giflib: a looping animation in the 16 colours of the screen, one
// rectangle a frame.
#include "platform/gif.h"

#include <gif_lib.h>

#include <vector>

namespace {

// The 16 colours and the one for "unchanged" (never shown: it is the transparent index),
// padded to the power of two a GIF colour table has.
constexpr int kColourTableSize = 32;

}  // namespace

GifAnimation::GifAnimation(int width, int height, const std::array<uint32_t, 16>& palette)
    : width_(width), height_(height) {
  int error = 0;
  gif_ = EGifOpen(this, &GifAnimation::Append, &error);
  if (gif_ == nullptr) return;
  GifColorType colours[kColourTableSize] = {};
  for (int i = 0; i < 16; ++i) {
    colours[i].Red = static_cast<GifByteType>(palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(palette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(kColourTableSize, colours);
  // A frame's delay and its transparent index need the 89a format.
  EGifSetGifVersion(gif_, true);
  ok_ = map != nullptr && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  // The application block that makes players loop the animation for ever (count 0).
  static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoopForEver[] = {1, 0, 0};
  ok_ = ok_ && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
        EGifPutExtensionBlock(gif_, sizeof kLoopName, kLoopName) == GIF_OK &&
        EGifPutExtensionBlock(gif_, sizeof kLoopForEver, kLoopForEver) == GIF_OK &&
        EGifPutExtensionTrailer(gif_) == GIF_OK;
}

GifAnimation::~GifAnimation() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

int GifAnimation::Append(GifFileType* gif, const uint8_t* data, int length) {
  auto* self = static_cast<GifAnimation*>(gif->UserData);
  self->bytes_.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

bool GifAnimation::AddFrame(const PixelRect& rect, const uint8_t* rows, int stride, int delayCs) {
  if (!ok_ || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.width > width_ || rect.y + rect.height > height_) {
    return ok_ = false;
  }
  bool keeps = false;
  for (int y = 0; y < rect.height && !keeps; ++y) {
    const uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < rect.width; ++x) keeps = keeps || row[x] == kGifUnchanged;
  }
  GraphicsControlBlock control{};
  // Each frame stays for the next to draw over: only what changes is stored.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayCs;
  control.TransparentColor = keeps ? kGifUnchanged : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
          GIF_OK ||
      EGifPutImageDesc(gif_, rect.x, rect.y, rect.width, rect.height, false, nullptr) != GIF_OK) {
    return ok_ = false;
  }
  // giflib masks the pixels of the row it is given: it gets a copy.
  std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width));
  for (int y = 0; y < rect.height; ++y) {
    const uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
    line.assign(row, row + rect.width);
    if (EGifPutLine(gif_, line.data(), rect.width) != GIF_OK) return ok_ = false;
  }
  return true;
}

bool GifAnimation::Finish(std::string& bytes) {
  if (gif_ == nullptr) return false;
  const bool closed = EGifCloseFile(gif_, nullptr) == GIF_OK;
  gif_ = nullptr;
  if (!ok_ || !closed) return false;
  bytes.swap(bytes_);
  bytes_.clear();
  return true;
}
