#include "support/fresh_program.h"

#include "model/model.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/recorder.h"
#include "platform/translation.h"

namespace kltest {

void FreshProgram::SetUp() {
  folder.Enter();
  ASSERT_NO_FATAL_FAILURE(Restart());
}

void FreshProgram::Restart() {
  ClearKeys();
  fake = FakeIo{};
  InstallFakeBackend(fake);
  ResetConsoleForTests();
  ResetGraphicsForTests();
  ResetRecordingForTests();
  SetHeapBudget(kDefaultHeapBudget);
  TheSession() = Session{};
  // A program starts in Italian, and nothing is told about its texts.
  SetLanguage({});
  ReportDrawnTexts({});
  ReportWrittenTexts({});
  if (graphics_ == Graphics::kStarted) {
    ASSERT_NO_FATAL_FAILURE(StartBuiltInGraphics());
  }
  heapInUseAtStart = HeapInUse();
}

void FreshProgram::TearDown() {
  ClearKeys();
  SetLanguage({});
  ReportDrawnTexts({});
  ReportWrittenTexts({});
  ResetGraphicsForTests();
  ResetRecordingForTests();
  SetBackend(nullptr);
}

void FreshProgram::StartBuiltInGraphics() {
  ASSERT_GE(RegisterBGIdriver(BuiltInDriverImage()), 0);
  for (int font = TRIPLEX_FONT; font <= GOTHIC_FONT; ++font) {
    ASSERT_EQ(RegisterBGIfont(BuiltInFontImage(font)), font);
  }
  int driver = VGA;
  int mode = VGAMED;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
}

void FreshProgram::ShotThenType(Page& shot, const std::string& keys) {
  fake.OnWait([&shot, keys] {
    shot = Snapshot(0);
    Type(keys);
  });
}

}  // namespace kltest
