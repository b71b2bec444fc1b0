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
  // The loop only polls and leaves the key in the buffer; the flush then removes it, so it is not
  // taken as the answer to the question that comes back.
  while (!KeyPressed()) {
  }
  FlushKeyboard();
  ClearViewPort();
  DataEntryStrip();
}

// Show a preview's failure in the message box; the dialog goes on.
void ReportPreviewFailure(const ArchiveResult& result) {
  // A failure changes neither the name nor the choice, and the question loop asks again
  // afterwards.
  if (!result.ok) ReportArchiveFailure(result);
}

// The questions about the solid or the motion: where they stand and what they say.
struct DataQuestions {
  // The line of the current one and of the question what to do with it, and the texts.
  int currentY;
  const char* current;
  const char* whatNow;
  // What "M" clears of the main window before the question for a new one.
  int clearTop, clearBottom;
  // The question for a new one, on the same two lines.
  const char* newFirst;
  const char* newSecond;
  // The answer is confirmed with Enter, as the message strip asks (the solid's).
  bool confirmWithEnter;
  // The file dialog of an existing one.
  const char* filePrompt;
  const char* extension;
  int fileX, fileY;
  // The preview of the current one ("V"), after which the dialog waits for a key.
  void (*preview)(const std::string& name, int16_t& nextVertexId);
};

void PreviewSolid(const std::string& name, int16_t& nextVertexId) {
  if (!FileFound("Centro.fct")) {
    ClearViewPort();
    Say(80, "Centro.fct non è presente, non posso visualizzare");
    Say(100, "il solido " + ShownName(name));
    return;
  }
  const ArchiveResult shown = SolidPreview(name, name, nextVertexId);
  if (shown.ok) {
    StatusLine(1, name, WHITE, 4);
  } else {
    ReportPreviewFailure(shown);
  }
}

void PreviewMotion(const std::string& name, int16_t&) {
  const ArchiveResult shown = MotionPreview(name, name);
  if (shown.ok) {
    StatusLine(1, name, WHITE, 4);
  } else {
    ReportPreviewFailure(shown);
  }
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
}

constexpr DataQuestions kSolidQuestions = {
    20,
    "Solido corrente : ",
    "Vuole Modificare, Confermare o Visualizzare ? (M/C/V) ",
    61,
    110,
    "Desidera immettere un nuovo solido od usarne",
    "uno già esistente ? (N/E) ",
    true,
    "Immetti solido :",
    ".dwg",
    15,
    2,
    PreviewSolid,
};

constexpr DataQuestions kMotionQuestions = {
    60,
    "Moto corrente : ",
    "Vuole Modificare, Confermare o Visualizzare? (M/C/V)",
    101,
    131,
    "Desidera immettere una nuova funzione od usarne",
    "una già esistente ? (N/E) ",
    false,
    "Immetti funzione :",
    ".fct",
    1,
    15,
    PreviewMotion,
};

// Settle the solid or the motion: the current one is modified, confirmed (which makes it the
// file's) or shown; a new one is typed in ("N") or taken from an existing file.
void SelectData(const DataQuestions& q, std::string& name, DataChoice& choice, bool& stored,
                int16_t& nextVertexId) {
  char key = 0;
  if (name != "#") {
    do {
      Say(q.currentY, q.current + ShownName(name) + " .", LIGHTGREEN);
      Say(q.currentY + 20, q.whatNow);
      key = ReadOneKey();
      if (key == 'V') {
        q.preview(name, nextVertexId);
        EndOfPreview();
      } else if (key == 'M') {
        ClearArea(101, q.clearTop, 539, q.clearBottom);
      } else {
        choice = DataChoice::kFromFile;
      }
    } while (key != 'M' && key != 'C' && key != kKeyEnter);
  }
  if (name != "#" && key != 'M') return;
  Say(q.currentY, q.newFirst);
  Say(q.currentY + 20, q.newSecond);
  choice = ReadOneKey() == 'N' ? DataChoice::kTyped : DataChoice::kFromFile;
  if (q.confirmWithEnter) {
    // The answer is confirmed with Enter, which the strip asks for; what is typed up to it is
    // dropped unseen.
    StatusLine(1, "Premere Invio per continuare", YELLOW, 3);
    while (ReadKeyPress().code != kKeyEnter) {
    }
    DataEntryStrip();
  }
  if (choice == DataChoice::kTyped) {
    stored = false;
  } else {
    InputExistingFile(q.filePrompt, "Input File", q.extension, name, q.fileX, q.fileY);
    stored = true;
  }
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

  SelectData(kSolidQuestions, solidName, solidChoice, solidStored, nextVertexId);
  SelectData(kMotionQuestions, motionName, motionChoice, motionStored, nextVertexId);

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
