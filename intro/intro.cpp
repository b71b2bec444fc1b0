// The intro program: graphics check, falling title letters, requirement notice, sweep and
// the loading notice that stays on screen while the main program loads.
#include "intro/intro.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/heap_image.h"
#include "platform/saved_settings.h"

namespace {

// Side of the square saved under a falling letter; it holds the largest title glyph.
constexpr int kLetterSquare = 56;

// Time one frame of the fall is shown: one refresh of the display, so that the fall can be
// followed by eye on a machine that draws a frame in no time.
constexpr unsigned kFrameMs = 16;
// Time one stripe of the sweep takes, for the same reason.
constexpr unsigned kStripeMs = 3;

// How long the requirement page waits for a key before it says that it does: longer than a
// reader needs for the page, so that one who goes on never sees the line.
constexpr unsigned kKeyHintAfterMs = 5000;
// How often the page looks for that key meanwhile: often enough to go on at once.
constexpr unsigned kKeyLookMs = 20;
// The line that says so, as the main program says it, in the free band between the author's
// name and the requirement (its base line and size in the small font).
constexpr const char* kKeyHint = "Premere un tasto per continuare";
constexpr int kKeyHintY = 314;
constexpr int kKeyHintSize = 6;

// The notice window and its two shadows.
constexpr int kWindowX1 = 100, kWindowY1 = 80, kWindowX2 = 540, kWindowY2 = 270;

// Display detection and start; true when an EGA or VGA screen is running.
bool StartGraphics(const std::string& driverDirectory) {
  int driver = DETECT;
  int mode = 0;
  DetectGraph(driver, mode);
  // Without an EGA or VGA there is nothing to start: the program must stay in text mode.
  if (driver != EGA && driver != VGA) return false;
  // VGA's 640x350 mode is the one with two pages.
  if (driver == VGA) mode = VGAMED;
  InitGraph(driver, mode, driverDirectory);
  return GraphResult() == grOk;
}

// One row of the title, letter after letter, in its font and colour.
void DropRow(const TitleRow& row) {
  SetTextStyle(row.font, HORIZ_DIR, 6);
  SetColor(row.color);
  for (const TitleLetter& letter : row.letters)
    FallingLetter(letter.letter, letter.x, row.startY, row.endY, row.step, row.toneHz);
}

// Wait for the key that ends the requirement page. Nothing on that page moves, so a student
// who waits there long takes the program for hung: after a while a line says that it waits
// for a key, and it goes again once the key came, so that what follows is drawn as always.
void AwaitKey() {
  // The time is counted in the short waits between looks at the keyboard: a loop that read the
  // clock would keep the processor busy, since its polls must not sleep.
  unsigned waited = 0;
  while (!KeyPressed() && waited < kKeyHintAfterMs) {
    Delay(kKeyLookMs);
    waited += kKeyLookMs;
  }
  if (KeyPressed()) {
    // One byte only: a key held down (or the scan code of an extended key) is still waiting
    // when the sweep starts, and skips its stripes.
    ReadKey();
    return;
  }
  const SavedColour colour;
  const SavedTextSettings text;
  SetTextStyle(SMALL_FONT, HORIZ_DIR, kKeyHintSize);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  // What the line covers, with room for the letters that reach below the base line.
  const int halfWidth = TextWidth(kKeyHint) / 2 + 1;
  const int height = TextHeight(kKeyHint);
  HeapImage under(320 - halfWidth, kKeyHintY - height, 320 + halfWidth, kKeyHintY + height / 2);
  SetColor(LIGHTMAGENTA);
  OutTextXY(320, kKeyHintY, kKeyHint);
  ReadKey();
  under.PutBack(COPY_PUT);
}

// The hardware requirement at the bottom of the screen; any key goes on.
void RequirementNotice() {
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 5);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  OutTextXY(320, 340, "Necessita almeno di 80286 con EGA o VGA");
  AwaitKey();
  SetActivePage(1);
  ClearDevice();
  SetActivePage(0);
}

// A band of colour inversion that runs from left to right, between two white lines.
void Sweep() {
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  const SavedColour colour;

  // The stripe is built on the hidden page: a dark grey bar inside a white outline, of
  // which the four inner columns are taken.
  SetActivePage(1);
  SetColor(WHITE);
  Rectangle(0, 0, 5, maxY - 1);
  SetFillStyle(SOLID_FILL, DARKGRAY);
  FloodFill(2, maxY / 2, WHITE);
  HeapImage stripe(1, 0, 4, maxY - 1);
  ClearDevice();
  SetActivePage(0);

  Line(0, 1, 0, maxY);
  if (!KeyPressed()) {
    for (int k = 0; k < maxX / 4; ++k) {
      stripe.PutAt(4 * k, 1, XOR_PUT);
      Delay(kStripeMs);
    }
  }
  stripe.Release();
  Line(0, 1, 0, maxY);
  Line(maxX - 3, 1, maxX - 3, maxY);
}

// A solid dark grey rectangle built on the hidden page and put on the shown one with XOR.
void Shadow(int x1, int y1, int x2, int y2) {
  const SavedFill fill;
  SetActivePage(1);
  SetFillStyle(SOLID_FILL, DARKGRAY);
  Bar(x1, y1, x2, y2);
  const HeapImage shadow(x1, y1, x2, y2);
  ClearDevice();
  SetActivePage(0);
  shadow.PutBack(XOR_PUT);
}

// The framed magenta window with its shadows and the two lines asking to wait.
void LoadingNotice() {
  SetWriteMode(COPY_PUT);

  const SavedViewPort screen;
  {
    const SavedColour colour;
    const SavedFill fill;
    SetColor(WHITE);
    Rectangle(kWindowX1, kWindowY1, kWindowX2, kWindowY2);
    Rectangle(kWindowX1 + 1, kWindowY1 + 1, kWindowX2 - 1, kWindowY2 - 1);
    SetViewPort(kWindowX1 + 2, kWindowY1 + 2, kWindowX2 - 2, kWindowY2 - 2, true);
    ClearViewPort();
    SetFillStyle(SOLID_FILL, MAGENTA);
    FloodFill(1, 1, WHITE);
  }

  // The shadows are drawn in screen coordinates; the window's viewport comes back after.
  {
    const SavedViewPort window;
    RestoreViewSettings(screen.Settings());
    Shadow(kWindowX2 + 1, kWindowY1 + 10, kWindowX2 + 10, kWindowY2 + 10);
    Shadow(kWindowX1 + 10, kWindowY2 + 1, kWindowX2, kWindowY2 + 10);
  }

  SetColor(GetMaxColor());
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 5);
  SetTextJustify(CENTER_TEXT, CENTER_TEXT);
  OutTextXY(220, 60, "Attendere :");
  OutTextXY(220, 100, "sto caricando.");

  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
}

}  // namespace

const std::vector<TitleRow>& TitleRows() {
  // Left edges: within a word each letter starts 35 to 45 pixels after the one before, so
  // that the space between two glyphs looks the same whatever their widths; words start 90
  // pixels apart, and the last letter starts at x = 578, inside the screen's right margin.
  // clang-format off
  static const std::vector<TitleRow> rows = {
      {GOTHIC_FONT, MAGENTA, 0, 240, 15, 300,
       {{'I', 25}, {'L', 60}, {'V', 97}, {'A', 136}, {'N', 179}, {'O', 222},
        {'S', 312}, {'E', 351}, {'R', 388}, {'B', 428}, {'E', 467}, {'L', 504}, {'L', 541},
        {'I', 578}}},
      {TRIPLEX_FONT, LIGHTGREEN, 0, 120, 8, 400, {{'V', 185}, {'O', 230}, {'L', 272}, {'A', 313}}},
      {TRIPLEX_FONT, LIGHTGREEN, 0, 40, 4, 600, {{'G', 5}, {'I', 50}, {'R', 85}, {'E', 130}}},
  };
  // clang-format on
  return rows;
}

unsigned ToneMs(int step) {
  return static_cast<unsigned>(std::lround(step * 1.5));
}

void FallingLetter(char letter, int x, int startY, int endY, int step, unsigned toneHz) {
  if (KeyPressed()) return;
  const std::string text(1, letter);

  // What lies under the start square is kept to wipe the trail; XOR with itself clears it.
  HeapImage square(x, startY, x + kLetterSquare - 1, startY + kLetterSquare - 1);
  square.PutBack(XOR_PUT);

  int active = 1;
  int visual = 0;
  SetActivePage(active);
  SetVisualPage(visual);
  int i = 1;
  do {
    OutTextXY(x, startY + i, text);
    active = 1 - active;
    visual = 1 - visual;
    SetActivePage(active);
    SetVisualPage(visual);
    Delay(kFrameMs);
    // The page drawn on now still holds the letter of the frame before, one step higher.
    square.PutAt(x, startY + i - step, COPY_PUT);
    i += step;
  } while (!(i > endY && visual == 0));

  square.PutAt(x, startY + i - step, COPY_PUT);
  OutTextXY(x, startY + i - step, text);
  SetActivePage(0);
  SetVisualPage(0);
  square.Release();

  Beep(toneHz, ToneMs(step));
}

std::string IntroDriverDirectory() {
  return IntroDriverDirectory(InstalledDataDirectory(), ProgramDirectory());
}

std::string IntroDriverDirectory(const std::string& installedDirectory,
                                 const std::string& programDirectory) {
  // The build puts the driver beside the program, so that it also starts from the build tree.
  for (const std::string& directory : {installedDirectory, programDirectory}) {
    if (!directory.empty() && FileExists(directory + "/" + kDriverFileName)) return directory;
  }
  return ".";
}

int KineintroMain(const std::string& driverDirectory) {
  if (!StartGraphics(driverDirectory)) {
    ClrScr();
    WriteLn("Hardware insufficiente, termino");
    return 0;
  }
  ClearDevice();
  for (const TitleRow& row : TitleRows()) DropRow(row);
  RequirementNotice();
  Sweep();
  LoadingNotice();
  return 0;
}
