/*
 * Runs the main menu as a loop that redraws the rows, waits for a choice and carries it out, until
 * there is something to show or the program ends. The outcome travels in the Session:
 * parametersChosen unlocks the main animation, and tourCase tells RunSessionLoop whether a tour
 * case or the normal cycle follows. Typed-in data take a detour through text mode, after which the
 * graphics frame has to be drawn again.
 */
#include "app/menu.h"

#include "app/browsers.h"
#include "app/save_dialog.h"
#include "app/screens.h"
#include "app/tour.h"
#include "dialogs/motion_entry.h"
#include "dialogs/parameters.h"
#include "dialogs/solid_entry.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/saved_settings.h"
#include "ui/help.h"
#include "ui/panels.h"
#include "ui/selectionbar.h"

namespace {

void DrawMenu() {
  ClearViewPort();
  WindowTitle(Utf8ToCp437("Menù  Principale"));
  ShowFreeMemory();
}

// Setting the graphics mode again clears the screen, so the frame and the status line are redrawn
// and the viewport returns to the main window.
void BackFromTextMode() {
  SetGraphMode(GetGraphMode());
  SessionFrame();
  StatusLine(1, "Immissione Dati", 11, 3);
}

// Text mode is entered once and left once, whatever is typed. With both typed, the solid switches
// to text mode, the motion finds textMode set, and only the motion's branch goes back to graphics.
void ChooseParameters(Session& s) {
  // The offer to save comes first, because the selection and the typing below replace the data in
  // memory.
  SaveDialog(s, true);
  SelectParameters(s);
  s.parametersChosen = true;
  bool textMode = false;
  if (s.solidChoice == DataChoice::kTyped) {
    FreeSolid(s.solid);
    s.nextVertexId = 0;
    RestoreCrtMode();
    textMode = true;
    EnterSolid(s.solid, s.nextVertexId);
    // A typed-in solid is in file coordinates until a cycle shifts it.
    s.verticesAbsolute = true;
    if (s.motionChoice != DataChoice::kTyped) BackFromTextMode();
  }
  if (s.motionChoice == DataChoice::kTyped) {
    if (!textMode) RestoreCrtMode();
    EnterMotion(s.motion);
    BackFromTextMode();
  }
}

// Nothing can be shown yet, for the reason the message gives.
void Refuse(const std::string& message) {
  Beep(800, 100);
  StatusLine(1, "Premere un tasto per continuare", 13, 3);
  MessageBox(message);
}

void RefuseWithoutParameters() {
  Refuse("Non sono stati introdotti i parametri fondamentali");
}

}  // namespace

void MainMenu(Session& s) {
  for (;;) {
    DrawMenu();
    SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    // Each round of the menu puts back the colour and text it came up with.
    const SavedColour colour;
    const SavedTextSettings text;
    SetColor(GREEN);
    SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
    ClearViewPort();
    static const char* const kRows[] = {"- Visione dei solidi", "- Lettura delle funzioni",
                                        "- Percorso guidato", "- Selezione parametri fondamentali",
                                        "- Animazione principale"};
    for (int row = 1; row <= 5; ++row) OutTextXY(20, 5 + 30 * row, kRows[row - 1]);
    StatusLine(1, "<F1> Help     <ALT-X> Quit", 10, 3);
    SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);

    char key = 0;
    char missingCase = 0;
    SelectionBar(key, 3, 17, 432, 1, 5, 15, 9);
    // A break inside the switch ends only the switch, so these flags carry the decision to the end
    // of the round.
    bool leave = false;
    bool animate = false;
    switch (key) {
      case '1':
        BrowseSolids(s.nextVertexId);
        break;
      case '2':
        BrowseMotions();
        break;
      case '3':
        // TourMenu answers twice: the selected case goes into tourCase, and the return value names
        // the case whose files are missing, used when tourCase is 'N'.
        missingCase = TourMenu(s.tourCase);
        if (s.tourCase == 'N') {
          // A case whose files are missing: run the main animation when there is one,
          // otherwise say which files the case lacks.
          if (s.parametersChosen) {
            leave = animate = true;
          } else {
            Refuse(MissingTourFilesText(missingCase));
          }
        } else if (s.tourCase != kKeyEsc) {
          // animate stays false, so tourCase keeps its digit for TourCycle.
          leave = true;
        }
        break;
      case '4':
        ChooseParameters(s);
        break;
      case '5':
      case kKeyEsc:
        if (s.parametersChosen) {
          leave = animate = true;
        } else {
          RefuseWithoutParameters();
        }
        break;
      // Extended keys arrive as the character of their scan code: Alt-X is 45, a '-', and F1 is
      // 59, a ';'.
      case '-':
        CloseGraph();
        ClrScr();
        WriteLn(kFarewell);
        Halt(0);
      case ';':
        HelpMenu();
        break;
      default:
        break;
    }
    if (leave) {
      if (animate) {
        // Leaving the tour menu with Esc stores that key in tourCase. Without this reset
        // RunSessionLoop would take it for a tour case, since it runs TourCycle for anything but
        // 'N'.
        s.tourCase = 'N';
        StatusLine(1, "Premere invio per continuare", 15, 3);
      }
      break;
    }
  }
}
