#include "dialogs/parameters.h"

#include "dialogs/detail/dialog_text.h"
#include "dialogs/previews.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "ui/filedialogs.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/panels.h"

using namespace dialogs_detail;

namespace {

// A file name in capitals as Say takes its texts: the name is code page 437 already, and
// converting it as UTF-8 would turn an accented letter into "?".
std::string ShownName(const std::string& name) {
  return Cp437ToUtf8(UpperCase(name));
}

void DataEntryStrip() {
  StatusLine(1, "Immissione dati", LIGHTCYAN, 3);
}

// Wait for a key, drop it, and give the main window back to the questions.
void EndOfPreview() {
  while (!KeyPressed()) {
  }
  FlushKeyboard();
  ClearViewPort();
  DataEntryStrip();
}

// Show a preview's failure in the message box; the dialog goes on.
void ReportPreviewFailure(const ArchiveResult& result) {
  if (!result.ok) ReportArchiveFailure(result);
}

}  // namespace

void SelectParameters(double& screenDistance, double& observerHeight, std::string& solidName,
                      std::string& motionName, DataChoice& solidChoice, ViewMode& viewMode,
                      DataChoice& motionChoice, int16_t& scale, bool& solidStored,
                      bool& motionStored, int16_t& nextVertexId) {
  FlushKeyboard();
  ClearViewPort();
  ShowFreeMemory();
  WindowTitle(" Sel. Parametri ");
  StatusLine(1, "", 0, 3);
  DataEntryStrip();
  ClearViewPort();
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetColor(WHITE);

  char key = 0;
  if (solidName != "#") {
    do {
      Say(20, "Solido corrente : " + ShownName(solidName) + " .", LIGHTGREEN);
      Say(40, "Vuole Modificare, Confermare o Visualizzare ? (M/C/V) ");
      key = ReadOneKey();
      if (key == 'V') {
        if (FileFound("Centro.fct")) {
          const ArchiveResult shown = SolidPreview(solidName, solidName, nextVertexId);
          if (shown.ok) {
            StatusLine(1, solidName, WHITE, 4);
          } else {
            ReportPreviewFailure(shown);
          }
        } else {
          ClearViewPort();
          Say(80, "Centro.fct non è presente, non posso visualizzare");
          Say(100, "il solido " + ShownName(solidName));
        }
        EndOfPreview();
      } else if (key == 'M') {
        ClearArea(101, 61, 539, 110);
      } else {
        solidChoice = DataChoice::kFromFile;
      }
    } while (key != 'M' && key != 'C' && key != kKeyEnter);
  }
  if (solidName == "#" || key == 'M') {
    Say(20, "Desidera immettere un nuovo solido od usarne");
    Say(40, "uno già esistente ? (N/E) ");
    solidChoice = ReadOneKey() == 'N' ? DataChoice::kTyped : DataChoice::kFromFile;
    // The answer is confirmed with Enter, which the strip asks for; what is typed up to it is
    // dropped unseen.
    StatusLine(1, "Premere Invio per continuare", YELLOW, 3);
    while (ReadKeyPress().code != kKeyEnter) {
    }
    DataEntryStrip();
    if (solidChoice == DataChoice::kTyped) {
      solidStored = false;
    } else {
      InputExistingFile("Immetti solido :", "Input File", ".dwg", solidName, 15, 2);
      solidStored = true;
    }
  }

  key = 0;
  if (motionName != "#") {
    do {
      Say(60, "Moto corrente : " + ShownName(motionName) + " .", LIGHTGREEN);
      Say(80, "Vuole Modificare, Confermare o Visualizzare? (M/C/V)");
      key = ReadOneKey();
      if (key == 'V') {
        const ArchiveResult shown = MotionPreview(motionName, motionName);
        if (shown.ok) {
          StatusLine(1, motionName, WHITE, 4);
        } else {
          ReportPreviewFailure(shown);
        }
        SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
        SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
        EndOfPreview();
      } else if (key == 'M') {
        ClearArea(101, 101, 539, 131);
      } else {
        motionChoice = DataChoice::kFromFile;
      }
    } while (key != 'M' && key != 'C' && key != kKeyEnter);
  }
  if (motionName == "#" || key == 'M') {
    Say(60, "Desidera immettere una nuova funzione od usarne");
    Say(80, "una già esistente ? (N/E) ");
    motionChoice = ReadOneKey() == 'N' ? DataChoice::kTyped : DataChoice::kFromFile;
    if (motionChoice == DataChoice::kTyped) {
      motionStored = false;
    } else {
      InputExistingFile("Immetti funzione :", "Input File", ".fct", motionName, 1, 15);
      motionStored = true;
    }
  }

  Say(100, "Prospettiva, Assonometria o Pianta ? (P/A/L) ");
  viewMode = ReadOneKey();
  if (viewMode != 'P' && viewMode != 'A' && viewMode != 'L') viewMode = 'A';

  if (viewMode == 'P') {
    for (;;) {
      InputReal("Distanza dallo schermo <20>:", screenDistance, 15, 3);
      if (screenDistance > 0) break;
      RefusalBeep();
      MessageBox("La distanza deve essere positiva");
    }
    InputReal(Utf8ToCp437("Quota dell'osservatore <40>:"), observerHeight, 2, 15);
  } else {
    for (;;) {
      InputInteger("Rapporto di scala <3>:", scale, 12, 15);
      if (scale >= 1 && scale <= 7) break;
      RefusalBeep();
      MessageBox(scale > 7 ? "Scala troppo grande" : "Scala assurda");
    }
  }
}

void SelectParameters(Session& s) {
  SelectParameters(s.view.screenDistance, s.view.observerHeight, s.solidName, s.motionName,
                   s.solidChoice, s.view.viewMode, s.motionChoice, s.view.scale, s.solidStored,
                   s.motionStored, s.nextVertexId);
}
