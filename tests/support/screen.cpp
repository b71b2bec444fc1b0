/*
 * Captures pages, PNG shots and console cells, and compares them with what a test expects. Pages
 * and shots both become one palette index per pixel, row by row, so the counting and comparing
 * functions take either through PixelView. Expected text is drawn by the program's own text
 * routines on page 1 and then compared with a shot. Pixel reads are not range-checked, so a
 * rectangle must lie inside the picture it is used on.
 */
#include "support/screen.h"

#include <png.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"

namespace kltest {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}

Page Snapshot() {
  return PageData(GetActivePage());
}

Page Snapshot(int page) {
  return PageData(page);
}

void Scribble() {
  ViewPortType viewport;
  GetViewSettings(viewport);
  // Pixel coordinates count from the viewport's corner, so the viewport is opened to the whole
  // screen before the fill and put back after it.
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  for (int y = 0; y < kScreenHeight; ++y) {
    // A step right adds 7 or 8 and a step down adds 3, neither a multiple of 16, so neighbours
    // differ: (4, 0) gets 28 % 16 = 12 and (5, 0) gets 36 % 16 = 4.
    for (int x = 0; x < kScreenWidth; ++x) PutPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
  }
  RestoreViewSettings(viewport);
}

int CountColour(PixelView picture, const Rect& r, int colour) {
  int count = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) count += picture.At(x, y) == colour;
  }
  return count;
}

int CountInk(PixelView picture, const Rect& r, int background) {
  // Both corners belong to the rectangle, hence the + 1: (2, 3)-(5, 4) holds 4 * 2 = 8 pixels, and
  // 6 of background leave 2 of ink.
  return (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1) - CountColour(picture, r, background);
}

std::optional<Rect> InkBox(PixelView page, int background) {
  std::optional<Rect> box;
  // The scan covers the screen's size whatever the view holds, so a picture smaller than the
  // screen must not be passed.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (page.At(x, y) == background) continue;
      if (!box) {
        // The first ink pixel starts a box of one pixel, which later ones widen; starting from an
        // all-zero box would wrongly take in the corner (0, 0).
        box = Rect{x, y, x, y};
      } else {
        box->x1 = std::min(box->x1, x);
        box->y1 = std::min(box->y1, y);
        box->x2 = std::max(box->x2, x);
        box->y2 = std::max(box->y2, y);
      }
    }
  }
  return box;
}

int MiddleOfColour(PixelView picture, const Rect& r, int colour) {
  int left = -1, right = -1;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (picture.At(x, y) != colour) continue;
      // A left of -1 means that nothing was found yet, so the first match sets both ends.
      if (left < 0 || x < left) left = x;
      if (x > right) right = x;
    }
  }
  // The division drops a half: columns 10 to 13 give 11.
  return left < 0 ? -1 : (left + right) / 2;
}

namespace {

std::string Difference(PixelView a, PixelView b, int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.At(x, y)) +
         " != " + std::to_string(b.At(x, y));
}

}  // namespace

// Rows are scanned from the top and each from the left, so the difference reported is the topmost
// one, and the leftmost in its row.
std::string FirstDifference(PixelView a, PixelView b, const Rect& r) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (a.At(x, y) != b.At(x, y)) return Difference(a, b, x, y);
    }
  }
  return "";
}

std::string FirstChangeOutside(PixelView before, PixelView after, const Rect& inside) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (!inside.Contains(x, y) && before.At(x, y) != after.At(x, y))
        return Difference(before, after, x, y);
    }
  }
  return "";
}

RgbPicture ReadRgbPicture(const std::filesystem::path& path) {
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Asking for this format makes libpng convert whatever the file stores to three 8-bit samples
  // per pixel. The buffer size below depends on it, so it must be set first.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // A stride of 0 means rows without padding, which the 3 * i indexing below relies on. libpng
  // releases its own state on failure, so the early return leaks nothing.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  RgbPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < picture.rgb.size(); ++i) {
    // Red goes to the high byte: the samples 255, 128, 0 become 0xFF8000.
    picture.rgb[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
  }
  return picture;
}

Picture ReadShot(const std::filesystem::path& path) {
  const RgbPicture rgb = ReadRgbPicture(path);
  Picture picture;
  picture.width = rgb.width;
  picture.height = rgb.height;
  // Each pixel starts as not in the palette and keeps that value unless a colour matches exactly.
  // An unreadable file leaves no pixels at all, which ProgramRun::ShotNamed checks for.
  picture.pixels.assign(rgb.rgb.size(), kNotInPalette);
  for (size_t i = 0; i < rgb.rgb.size(); ++i) {
    for (int c = 0; c < 16; ++c) {
      if (PaletteRgb(c) == rgb.rgb[i]) {
        picture.pixels[i] = static_cast<uint8_t>(c);
        break;
      }
    }
  }
  return picture;
}

Page TextAlone(const TextLook& look, int x, int y, const std::string& text, const Rect& viewport) {
  // Settings and active page are read before anything is changed, since the drawing below alters
  // both.
  const DrawingSettings settings = CurrentDrawingSettings();
  const int page = GetActivePage();
  // Page 1 is the scratch page; what it held is put back afterwards.
  const Page scratch = PageData(1);
  SetActivePage(1);
  // The clear paints with the background colour and only inside the viewport, so black and the
  // full screen are set first.
  SetBkColor(BLACK);
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  ClearViewPort();
  SetViewPort(viewport.x1, viewport.y1, viewport.x2, viewport.y2, true);
  SetFillStyle(SOLID_FILL, look.background);
  // Coordinates are now relative to the viewport: one from 100 to 299 is filled from 0 to 199.
  Bar(0, 0, viewport.x2 - viewport.x1, viewport.y2 - viewport.y1);
  SetColor(look.colour);
  SetTextStyle(look.font, HORIZ_DIR, look.size);
  SetTextJustify(look.horiz, look.vert);
  // The absolute point is moved into the viewport: (150, 60) in one that starts at (100, 50) is
  // drawn at (50, 10).
  OutTextXY(x - viewport.x1, y - viewport.y1, text);
  const Page result = PageData(1);
  // With the small viewport still in force, the old pixels would land shifted and clipped.
  SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
  for (int yy = 0; yy < kScreenHeight; ++yy) {
    for (int xx = 0; xx < kScreenWidth; ++xx) PutPixel(xx, yy, scratch[yy * kScreenWidth + xx]);
  }
  SetActivePage(page);
  RestoreDrawingSettings(settings);
  return result;
}

std::string RegionShowsText(PixelView shot, const Rect& r, int x, int y, const std::string& text,
                            const TextLook& look) {
  // The same rectangle serves as viewport and as the compared area, so whatever the shot shows
  // outside it has no influence.
  return FirstDifference(shot, TextAlone(look, x, y, text, r), r);
}

DrawingSettings CurrentDrawingSettings() {
  DrawingSettings s;
  s.color = GetColor();
  s.bkColor = GetBkColor();
  GetFillSettings(s.fill);
  GetFillPattern(s.pattern);
  GetTextSettings(s.text);
  GetViewSettings(s.viewport);
  return s;
}

void RestoreDrawingSettings(const DrawingSettings& s) {
  SetColor(s.color);
  SetBkColor(s.bkColor);
  RestoreFillSettings(s.fill, s.pattern);
  RestoreTextSettings(s.text);
  RestoreViewSettings(s.viewport);
}

std::ostream& operator<<(std::ostream& out, const DrawingSettings& s) {
  out << "colour " << s.color << ", background " << s.bkColor << ", fill " << s.fill.pattern << "/"
      << s.fill.color << ", pattern";
  for (const int row : s.pattern) out << ' ' << row;
  return out << ", text font " << s.text.font << " dir " << s.text.direction << " size "
             << s.text.charsize << " justify " << s.text.horiz << "/" << s.text.vert
             << ", viewport (" << s.viewport.x1 << "," << s.viewport.y1 << ")-(" << s.viewport.x2
             << "," << s.viewport.y2 << ") clip " << s.viewport.clip;
}

std::string ConsoleRow(int row) {
  const ConsoleCell* cells = ConsoleCells();
  std::string text;
  for (int c = 0; c < kConsoleColumns; ++c) {
    // The character stays a raw code page 437 byte; ConsoleText does the conversion to UTF-8.
    text += static_cast<char>(cells[(row - 1) * kConsoleColumns + c].ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int ConsoleAttr(int column, int row) {
  // The cells lie row by row in one array counted from 0, so both positions lose 1: with 80
  // columns, column 3 of row 2 is cell 82.
  return ConsoleCells()[(row - 1) * kConsoleColumns + (column - 1)].attr;
}

std::string ConsoleText() {
  std::string all;
  // Blank rows still add their line end, so line n of the text is console row n.
  for (int r = 1; r <= kConsoleRows; ++r) all += Cp437ToUtf8(ConsoleRow(r)) + "\n";
  return all;
}

void Type(const std::string& bytes) {
  // Where char is signed, the cast keeps bytes above 127 in the range 128 to 255 instead of
  // negative.
  for (char c : bytes) PushKey(static_cast<uint8_t>(c));
}

void TypeLine(const std::string& utf8) {
  PushTypedText(utf8);
  PushKey(kKeyEnter);
}

}  // namespace kltest
