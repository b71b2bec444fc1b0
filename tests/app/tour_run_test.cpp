// Whole-program runs of the guided tour.
#include "run_support.h"

namespace {

using namespace run_test;

class TourRun : public ProgramRun {
 protected:
  // The keys of a whole tour cycle after the case is chosen: the two previews, the plan and
  // axonometric animations, both axodes, both polhodes, then "S" and the closing page.
  static std::string WholeCycle() {
    std::string keys = "shot solid_preview.png\nkey Enter\nshot motion_preview.png\nkey Enter\n";
    for (const char* s : {"plan", "axonometric", "fixed_axode", "moving_axode", "fixed_polhode",
                          "moving_polhode"}) {
      keys += "wait 30\nshot " + std::string(s) + ".png\nkey Esc\n";
    }
    return keys + "type s\nshot closing.png\nkey Enter\n";
  }
};

TEST_F(TourRun, CaseTwoRunsFromPreviewsToTheClosingPage) {
  SeedAllArchives();
  const int code = Run(kPastTitle + MenuRow(3) + "shot menu.png\ntype 2\n" + WholeCycle());
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");
  // Every case is green with all files present (row 1 under the red bar shows it as yellow).
  const Shot menu = ShotNamed("menu.png");
  EXPECT_GT(menu.Count(YELLOW, 171, 51 + 30 - 7, 530, 51 + 30), 10);
  for (int row = 2; row <= 10; ++row) {
    const int y = 51 + 15 + 15 * row;
    EXPECT_GT(menu.Count(LIGHTGREEN, 171, y - 7, 530, y), 10) << "row " << row;
    EXPECT_EQ(menu.Count(LIGHTGRAY, 171, y - 7, 530, y), 0) << "row " << row;
  }
  // The solid preview is drawn in light green in the main window, the motion preview
  // writes its formulas in green and white.
  EXPECT_GT(ShotNamed("solid_preview.png").Count(LIGHTGREEN, 101, 51, 539, 229), 20);
  const Shot motion = ShotNamed("motion_preview.png");
  EXPECT_GT(motion.Count(LIGHTGREEN, 101, 51, 360, 229), 200);
  EXPECT_GT(motion.Count(WHITE, 360, 51, 539, 229), 200);
  // A plane motion: the moving polhode is laid over the fixed one, which stays.
  const Shot overlaid = ShotNamed("moving_polhode.png");
  EXPECT_GT(overlaid.Count(LIGHTGREEN, 0, 20, 639, 349), 100);
  EXPECT_GT(overlaid.Count(LIGHTCYAN, 0, 20, 639, 349), 50);
  EXPECT_GT(ShotNamed("closing.png").Count(LIGHTCYAN, 101, 51, 539, 229), 1000);
}

TEST_F(TourRun, EnterOnTheTenthRowRunsCaseZero) {
  SeedAllArchives();
  std::string keys = kPastTitle + MenuRow(3);
  for (int i = 1; i < 10; ++i) keys += "key Down\n";
  const int code = Run(keys + "key Enter\n" + WholeCycle());
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_GT(ShotNamed("axonometric.png").Count(WHITE, 0, 0, 639, 349), 50);
}

TEST_F(TourRun, WithoutCuboTheTwoCasesThatUseItAreGreyAndCannotBeChosen) {
  SeedAllArchives();
  std::filesystem::remove(work / "cubo.dwg");
  const int code = Run(kPastTitle + MenuRow(3) +
                       "shot menu.png\n"
                       "type 7\n"  // its files are missing: nothing to run yet
                       "shot refused.png\nkey Enter\n"
                       "shot main.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Shot menu = ShotNamed("menu.png");
  for (int row = 2; row <= 10; ++row) {
    const int y = 51 + 15 + 15 * row;
    const bool grey = row == 7 || row == 9;
    EXPECT_EQ(menu.Count(LIGHTGREEN, 171, y - 7, 530, y) > 0, !grey) << "row " << row;
    EXPECT_EQ(menu.Count(LIGHTGRAY, 171, y - 7, 530, y) > 0, grey) << "row " << row;
  }
  EXPECT_EQ(LogCount("beep 800 100"), 1);
  EXPECT_GT(ShotNamed("refused.png").Count(LIGHTRED, 104, 204, 536, 276), 20000);
  EXPECT_GT(ShotNamed("main.png").Count(GREEN, 101, 51, 539, 229), 1000);
}

TEST_F(TourRun, EscInTheTourMenuGoesBackToTheMainMenu) {
  SeedAllArchives();
  const int code = Run(kPastTitle + MenuRow(3) + "key Esc\nshot main.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_FALSE(LogHas("beep 800 100"));
  EXPECT_GT(ShotNamed("main.png").Count(GREEN, 101, 51, 539, 229), 1000);
}

}  // namespace
