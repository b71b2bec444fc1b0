/*
 * Sets and clears the state that the whole process shares, so that one test or benchmark does not
 * see what another left. StartFreshProgram comes first, StartBuiltInGraphics after it if the
 * screen is wanted, since the former resets the graphics, and EndProgram last.
 */
#include "support/program_state.h"

#include "model/model.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/recorder.h"
#include "platform/translation.h"

namespace kltest {

void StartFreshProgram(FakeIo& io, long heapBudget) {
  ClearKeys();
  InstallFakeBackend(io);
  ResetConsoleForTests();
  ResetGraphicsForTests();
  ResetRecordingForTests();
  SetHeapBudget(heapBudget);
  TheSession() = Session{};
  // A program starts in Italian, and nothing is told about its texts.
  SetLanguage({});
  ReportDrawnTexts({});
  ReportWrittenTexts({});
}

bool StartBuiltInGraphics() {
  if (RegisterBGIdriver(BuiltInDriverImage()) < 0) return false;
  for (int font = TRIPLEX_FONT; font <= GOTHIC_FONT; ++font) {
    // A font counts as registered only under its own number; the loop relies on the font constants
    // being consecutive.
    if (RegisterBGIfont(BuiltInFontImage(font)) != font) return false;
  }
  int driver = VGA;
  int mode = VGAMED;
  InitGraph(driver, mode, "");
  return GraphResult() == grOk;
}

void EndProgram() {
  ClearKeys();
  SetLanguage({});
  ReportDrawnTexts({});
  ReportWrittenTexts({});
  ResetGraphicsForTests();
  ResetRecordingForTests();
  SetBackend(nullptr);
}

}  // namespace kltest
