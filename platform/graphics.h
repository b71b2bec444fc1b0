// The graphics screen: two 640x350 pages of 16-colour palette indices with the
// classic BGI-style drawing state, behind free functions under their BGI names.
// All drawing works on our own framebuffer; a backend only shows a page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// ---- constants -------------------------------------------------------------

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kPageCount = 2;

// Vertical aspect factor of the 640x350 screen shown as 4:3 (350/480): a unit up is drawn this
// many times as many pixels as a unit across, so that both look equally long.
constexpr double kScreenAspect = 0.7292;

// Drivers and modes (only EGA/VGA high resolution is supported).
constexpr int DETECT = 0;
constexpr int EGA = 3;
constexpr int VGA = 9;
constexpr int EGAHI = 1;
constexpr int VGAMED = 1;
// The one-page 640x480 VGA mode that DetectGraph reports; the screen offers only VGAMED's
// geometry, so callers set the mode to VGAMED before InitGraph.
constexpr int VGAHI = 2;

// GraphResult codes.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grNoLoadMem = -5;
constexpr int grError = -11;
constexpr int grInvalidFont = -13;
constexpr int grFontNotFound = -8;

// Colours of the standard EGA palette.
enum Colours {
  BLACK = 0,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHTGRAY,
  DARKGRAY,
  LIGHTBLUE,
  LIGHTGREEN,
  LIGHTCYAN,
  LIGHTRED,
  LIGHTMAGENTA,
  YELLOW,
  WHITE
};

// Fill patterns.
enum FillPatterns {
  EMPTY_FILL = 0,
  SOLID_FILL,
  LINE_FILL,
  LTSLASH_FILL,
  SLASH_FILL,
  BKSLASH_FILL,
  LTBKSLASH_FILL,
  HATCH_FILL,
  XHATCH_FILL,
  INTERLEAVE_FILL,
  WIDE_DOT_FILL,
  CLOSE_DOT_FILL,
  USER_FILL
};

// Write modes of PutImage and SetWriteMode.
enum PutModes { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

// Fonts, direction and justification.
enum Fonts {
  DEFAULT_FONT = 0,
  TRIPLEX_FONT = 1,
  SMALL_FONT = 2,
  SANS_SERIF_FONT = 3,
  GOTHIC_FONT = 4
};
constexpr int HORIZ_DIR = 0;
constexpr int VERT_DIR = 1;
enum HorizJustify { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum VertJustify { BOTTOM_TEXT = 0, /* CENTER_TEXT = 1 */ TOP_TEXT = 2 };

struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  bool clip = true;
};

struct FillSettingsType {
  int pattern = SOLID_FILL;
  int color = WHITE;
};

using FillPatternType = std::array<uint8_t, 8>;

struct TextSettingsType {
  int font = DEFAULT_FONT;
  int direction = HORIZ_DIR;
  int charsize = 1;
  int horiz = LEFT_TEXT;
  int vert = TOP_TEXT;
};

// One page: palette indices, row-major, kScreenWidth * kScreenHeight bytes.
using Page = std::array<uint8_t, kScreenWidth * kScreenHeight>;

// ---- start and stop --------------------------------------------------------

// Find the display: driver EGA/VGA and its high mode, or grNotDetected in driver.
void DetectGraph(int& driver, int& mode);
// Start the graphics screen, loading the driver file from driverDirectory unless a
// driver was registered as built in. The result is read with GraphResult.
void InitGraph(int& driver, int& mode, const std::string& driverDirectory);
// The result of the last graphics operation that reports one (0 = success); reading resets it.
int GraphResult();
// A short English text for a GraphResult code.
std::string GraphErrorMsg(int code);
// Leave graphics for good; the text console is shown again.
void CloseGraph();
// Show the text console for a while; SetGraphMode brings the graphics screen back.
void RestoreCrtMode();
// The current graphics mode.
int GetGraphMode();
// Return to graphics after RestoreCrtMode; the pages are cleared and the state reset.
void SetGraphMode(int mode);
// Whether graphics is on (after InitGraph or SetGraphMode, before CloseGraph or RestoreCrtMode).
bool GraphicsActive();

// Register a built-in driver from its file image in memory; negative on failure.
int RegisterBGIdriver(const void* driverImage);
// Register a built-in stroke font from its file image in memory; the font number, negative on
// failure.
int RegisterBGIfont(const void* fontImage);

// ---- pages and viewport ----------------------------------------------------

void SetActivePage(int page);
void SetVisualPage(int page);
int GetActivePage();
int GetVisualPage();
int GetMaxX();
int GetMaxY();
int GetMaxColor();
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& viewport);
// Fill the viewport with the background colour and move the current position to its corner.
void ClearViewPort();
// Clear the whole active page to the background colour and reset the viewport to the screen.
void ClearDevice();

// ---- colours, fills, write mode --------------------------------------------

void SetColor(int color);
int GetColor();
void SetBkColor(int color);
int GetBkColor();
void SetFillStyle(int pattern, int color);
void SetFillPattern(const FillPatternType& pattern, int color);
void GetFillSettings(FillSettingsType& fill);
void GetFillPattern(FillPatternType& pattern);
// Write mode of lines: COPY_PUT or XOR_PUT.
void SetWriteMode(int mode);
// The write mode of lines in force.
int GetWriteMode();

// ---- drawing (viewport-relative coordinates) -------------------------------

void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);
int GetX();
int GetY();
void Rectangle(int x1, int y1, int x2, int y2);
// A circle round on the 4:3 display: the vertical radius is scaled by kScreenAspect.
void Circle(int x, int y, int radius);
// A bar filled with the current fill pattern and colour, without outline.
void Bar(int x1, int y1, int x2, int y2);
// Fill the region around (x, y) bounded by borderColor with the current fill.
void FloodFill(int x, int y, int borderColor);
// An ellipse outlined in the current colour and filled with the current fill.
void FillEllipse(int x, int y, int xRadius, int yRadius);

// ---- text ------------------------------------------------------------------

void SetTextStyle(int font, int direction, int charsize);
void SetTextJustify(int horiz, int vert);
void GetTextSettings(TextSettingsType& settings);
// Text bytes are code page 437.
void OutTextXY(int x, int y, const std::string& text);
// Text at the current position; with left justification the position moves past it.
void OutText(const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
// The box, viewport-relative, that OutTextXY(x, y, text) draws the text in with the settings
// in force, placed by the justification: the text's width, by its height in the 8x8 font and
// from the top of the capitals to the lowest row of the descenders in a stroke font.
struct TextBoxType {
  int left = 0, top = 0, right = -1, bottom = -1;
};
TextBoxType TextBox(int x, int y, const std::string& text);
// A text as OutTextXY drew it: its box in screen coordinates (before the viewport clips it),
// the viewport in force, the page it went to, its colour and its bytes.
struct DrawnText {
  TextBoxType box;
  ViewPortType viewport;
  int page = 0;
  int color = 0;
  std::string text;
};
// Tell report about every text OutTextXY draws from now on (an empty function: stop): how the
// layout tests see where each text of a screen stands.
void ReportDrawnTexts(std::function<void(const DrawnText&)> report);

// ---- images ----------------------------------------------------------------

// Bytes needed to hold the rectangle (x1, y1)-(x2, y2) as an image.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
void PutImage(int x, int y, const void* bitmap, int mode);

// ---- direct access for backends and tests -----------------------------------

// The pixels of a page (0 or 1).
const Page& PageData(int page);
// The pixel value of the background: clears and the gaps of fill patterns write it.
constexpr uint8_t kBackgroundPixel = 0;
// The RGB value of a palette index in the standard EGA palette.
uint32_t PaletteRgb(int index);
// The RGB the display shows for a page pixel: the background pixel shows the colour of
// SetBkColor, every other value its palette colour.
uint32_t DisplayRgb(int index);
// Reset every graphics setting and both pages, as a fresh program start does.
void ResetGraphicsForTests();

// ---- small helpers shared by the drawings and the widgets ------------------------

// Fill the absolute rectangle (x1, y1)-(x2, y2) with the background colour; the
// viewport is kept.
void ClearArea(int x1, int y1, int x2, int y2);
// Fill with the background colour the box of TextBox(x, y, text), widened by margin on every
// side and cut to the viewport when it clips, so that the text drawn there next stands on a
// plain ground; the viewport is kept.
void ClearTextBox(int x, int y, const std::string& text, int margin);
// Put back settings read with GetFillSettings (and GetFillPattern, for a user pattern),
// GetTextSettings and GetViewSettings.
void RestoreFillSettings(const FillSettingsType& fill, const FillPatternType& pattern);
void RestoreTextSettings(const TextSettingsType& text);
void RestoreViewSettings(const ViewPortType& viewport);
