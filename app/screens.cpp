/*
 * Starts the graphics screen and draws the title pages, the session frame and the closing page.
 * TitleScreen depends on StartGraphics and goes on to SessionFrame only when that succeeds.
 * SessionFrame leaves a viewport inside the frame, and later drawing uses coordinates relative to
 * it, so it must run again whenever the full screen has been used.
 */
#include "app/screens.h"

#include "model/model.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "ui/help.h"
#include "ui/panels.h"

void StartGraphics(bool& failed, const std::string& directory) {
  int driver = DETECT;
  int mode = 0;
  DetectGraph(driver, mode);
  // Only the 640x350 mode has the two pages the animation flips between.
  if (driver == VGA) mode = VGAMED;
  InitGraph(driver, mode, directory);
  // A driver that starts without error is still refused unless it is EGA or VGA.
  failed = GraphResult() != grOk || (driver != EGA && driver != VGA);
}

void TitleScreen(bool& graphicsFailed, const std::string& directory) {
  StartGraphics(graphicsFailed, directory);
  if (graphicsFailed) {
    // Graphics may have started on an unsuitable driver, so it is closed before anything is
    // written to the console.
    CloseGraph();
    WriteLn();
    WriteLn();
    WriteLn("Scheda video insufficiente (richiesta almeno EGA)");
    WriteLn("o drivers video non trovati nella directory indicata.");
    // Named as the command a user starts it with, not by the title its pages show.
    WriteLn("'kinelab' non pu\x95 funzionare.");
    return;
  }

  const SavedColour colour;
  SessionFrame();

  SetColor(LIGHTCYAN);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 5);
  OutTextXY(220, 70, "Gire");
  OutTextXY(220, 130, "vola");
  StatusLine(TRIPLEX_FONT, "By Ilvano Serbelli", LIGHTMAGENTA, 3);
  const char key = ReadOneKey();

  // Esc on the first page skips the second.
  if (key != kKeyEsc) {
    ClearViewPort();
    SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    OutTextXY(220, 50, "Studio di un moto");
    OutTextXY(220, 80, "rigido tridimensionale");
    OutTextXY(220, 110, "in proiezione prospettica");
    OutTextXY(220, 140, "od assonometrica.");
    StatusLine(TRIPLEX_FONT, "Universit\x85 di Bressola", WHITE, 3);
    ReadOneKey();
  }
}

void SessionFrame() {
  // These four objects put the caller's settings back on return. The viewport is not among them,
  // because its change is meant to last.
  const SavedTextSettings text;
  const SavedFill fill;
  const SavedColour colour;
  const SavedBkColour background;

  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  // Drawing coordinates count from the viewport's corner, so the whole screen must be selected
  // before the frame is laid out.
  SetViewPort(0, 0, maxX, maxY, true);
  SetBkColor(BLACK);

  SetColor(LIGHTRED);
  Rectangle(1, 1, maxX - 1, maxY - 1);
  Rectangle(3, 3, maxX - 3, maxY - 3);
  // The pattern covers the whole interior, so it has to precede the boxes and bands drawn over it.
  SetFillPattern(kFramePattern, kFramePatternColor);
  Bar(4, 4, maxX - 4, maxY - 4);
  Rectangle(100, 50, 540, 230);
  Rectangle(80, 280, 560, 330);
  SetFillStyle(CLOSE_DOT_FILL, LIGHTMAGENTA);
  Bar(90, 40, 550, 49);
  Bar(90, 50, 99, 240);
  Bar(541, 50, 550, 240);
  Bar(100, 231, 540, 240);
  Rectangle(90, 40, 550, 240);

  // One pixel inside the rectangle from 100,50 to 540,230, so clearing the window spares its
  // border. It is 439 pixels wide, which is why centred texts use x = 220.
  SetViewPort(101, 51, 539, 229, true);
  ClearViewPort();

  SetColor(LIGHTCYAN);
  StatusLine(TRIPLEX_FONT, "", LIGHTMAGENTA, 3);

  const Session& session = TheSession();
  if (session.sessionNumberOn) {
    const std::string label = " Sessione N\xF8 " + std::to_string(session.sessionNumber) + " ";
    const int length = static_cast<int>(label.size());
    // The x position follows the label's length, one byte per character in code page 437. Session
    // 7 gives 15 characters, so 7 * 6 + 11 = 53.
    TitleLabel((length / 2) * 6 + 11, 15, SMALL_FONT, 4, label, YELLOW, BLUE);
  }
}

void ClosingScreen() {
  SetViewPort(101, 51, 539, 229, true);
  SetColor(LIGHTCYAN);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 7);
  OutTextXY(220, 100, "Fine Sessione");
  StatusLine(TRIPLEX_FONT, "Girevola by Ilvano Serbelli", LIGHTMAGENTA, 2);
  ReadOneKey();
  // ClearDevice is preceded by a return to the full-screen viewport, which is what the caller is
  // left with.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  ClearDevice();
}
