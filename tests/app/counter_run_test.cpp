// Whole-program runs of the run counter and of the two switches of cmem.uty.
#include "support/program_run.h"

namespace {

using namespace kltest;

class CounterRun : public ProgramRun {
 protected:
  // Start, look at the main menu, leave with Alt-X.
  Picture MenuOfOneRun(const std::string& name) {
    EXPECT_EQ(Run(kPastTitle + "shot " + name + "\nkey Alt-X\n"), 0) << LogText();
    return ShotNamed(name);
  }
};

// The session label sits in the top-left corner, the free-memory label at (595, 15): both
// are yellow on blue.
int LabelPixels(const Picture& s, int x1, int x2) {
  return CountColour(s, {x1, 4, x2, 26}, BLUE) + CountColour(s, {x1, 4, x2, 26}, YELLOW);
}

TEST_F(CounterRun, EachRunIsNumberedAndTheSwitchesShowTheLabels) {
  WriteWorkFile("cmem.uty",
                "File di controllo della finestra di memoria libera\r\nMem-On\r\nNum-On\r\n");
  const Picture first = MenuOfOneRun("first.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "2");
  EXPECT_GT(LabelPixels(first, 4, 110), 200) << "session number";
  EXPECT_GT(LabelPixels(first, 540, 635), 200) << "free memory";

  const Picture second = MenuOfOneRun("second.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "3");
  // Only the number differs between the two runs' labels.
  EXPECT_FALSE(first == second);

  WriteWorkFile("cmem.uty", "Mem-On\r\nNum-Off\r\n");
  const Picture memoryOnly = MenuOfOneRun("memory.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "4");
  EXPECT_EQ(LabelPixels(memoryOnly, 4, 110), 0);
  EXPECT_GT(LabelPixels(memoryOnly, 540, 635), 200);

  std::filesystem::remove(work / "cmem.uty");
  const Picture none = MenuOfOneRun("none.png");
  EXPECT_EQ(ReadWorkFile("num.uty"), "5");
  EXPECT_EQ(LabelPixels(none, 4, 110), 0);
  EXPECT_EQ(LabelPixels(none, 540, 635), 0);
}

}  // namespace
