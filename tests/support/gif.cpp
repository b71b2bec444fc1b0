/*
 * Decodes GIF bytes held in memory through giflib and paints each stored image onto one running
 * canvas, so that a frame holds the whole picture and not just the part the file stored for it. A
 * failure to open or read leaves its text in error and no frames, and ReadGif puts the file's path
 * before that text. At and TotalCs then work from the frame delays alone.
 */
#include "support/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "support/files.h"

namespace kltest {

namespace {

struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
};

// The read callback giflib calls for its input. Near the end it hands over only the bytes that are
// left, and giflib takes a short count as a failed read, so a truncated file ends as an error and
// not as a read past the string.
int ReadBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(length), reader->bytes.size() - reader->at);
  std::memcpy(out, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

}  // namespace

// Each frame ends just before the sum of the delays so far: with delays of 10 and 20 the ends are
// 100 and 300 ms, so ms 99 gives the first frame and ms 100 the second. There must be at least one
// frame.
const GifFrame& DecodedGif::At(uint64_t ms) const {
  uint64_t end = 0;
  for (const GifFrame& frame : frames) {
    end += static_cast<uint64_t>(frame.delayCs) * 10;
    if (ms < end) return frame;
  }
  return frames.back();
}

int DecodedGif::TotalCs() const {
  int total = 0;
  for (const GifFrame& frame : frames) total += frame.delayCs;
  return total;
}

DecodedGif DecodeGif(const std::string& bytes) {
  DecodedGif out;
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
  if (gif == nullptr) {
    out.error = GifErrorString(error);
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The text is taken before the close, which frees gif.
    out.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  if (gif->SColorMap != nullptr) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      out.colours.push_back(static_cast<uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
    }
  }
  Picture canvas;
  canvas.width = out.width;
  canvas.height = out.height;
  // Filled once, before the loop: each image is painted over what the earlier ones left.
  canvas.pixels.assign(static_cast<std::size_t>(out.width) * out.height,
                       static_cast<uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
        // The repeat count follows the application name in a block of its own: a 1, then the count
        // in two bytes, where 0 means without end.
        const ExtensionBlock& loop = image.ExtensionBlocks[e + 1];
        out.loopsForEver =
            loop.ByteCount == 3 && loop.Bytes[0] == 1 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
      }
    }
    GraphicsControlBlock control{};
    // An image without a control block has no transparent colour. A plain zero here would stand
    // for colour 0 and leave its pixels unpainted.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int value = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        if (value == control.TransparentColor) continue;
        const int cx = d.Left + x, cy = d.Top + y;
        if (cx < out.width && cy < out.height) {
          canvas.pixels[static_cast<std::size_t>(cy) * out.width + cx] =
              static_cast<uint8_t>(value);
        }
      }
    }
    GifFrame frame;
    frame.picture = canvas;
    frame.delayCs = control.DelayTime;
    // Corners are included, hence the - 1: Left 10 and Width 5 give x1 10 and x2 14.
    frame.stored = Rect{d.Left, d.Top, d.Left + d.Width - 1, d.Top + d.Height - 1};
    out.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return out;
}

DecodedGif ReadGif(const std::filesystem::path& path) {
  DecodedGif gif = DecodeGif(ReadFile(path));
  if (!gif.error.empty()) gif.error = path.string() + ": " + gif.error;
  return gif;
}

Picture AtRecordingSize(const Picture& screen) {
  Picture out;
  out.width = screen.width;
  out.height = 480;
  for (int y = 0; y < out.height; ++y) {
    // Rounds down, so some rows repeat and none is skipped: for 350 rows, output rows 0 and 1 both
    // take row 0, row 2 takes row 1 and row 479 takes row 349.
    const int source = y * screen.height / out.height;
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(source) * screen.width;
    out.pixels.insert(out.pixels.end(), row, row + screen.width);
  }
  return out;
}

}  // namespace kltest
