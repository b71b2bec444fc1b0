// Whole-program runs of the guided tour.
#include "support/program_run.h"

namespace {

using namespace kltest;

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
  const Picture menu = ShotNamed("menu.png");
  EXPECT_GT(CountColour(menu, {171, 51 + 30 - 7, 530, 51 + 30}, YELLOW), 10);
  for (int row = 2; row <= 10; ++row) {
    const int y = 51 + 15 + 15 * row;
    EXPECT_GT(CountColour(menu, {171, y - 7, 530, y}, LIGHTGREEN), 10) << "row " << row;
    EXPECT_EQ(CountColour(menu, {171, y - 7, 530, y}, LIGHTGRAY), 0) << "row " << row;
  }
  // The solid preview is drawn in light green in the main window, the motion preview
  // writes its formulas in green and white.
  EXPECT_GT(CountColour(ShotNamed("solid_preview.png"), {101, 51, 539, 229}, LIGHTGREEN), 20);
  const Picture motion = ShotNamed("motion_preview.png");
  EXPECT_GT(CountColour(motion, {101, 51, 360, 229}, LIGHTGREEN), 200);
  EXPECT_GT(CountColour(motion, {360, 51, 539, 229}, WHITE), 200);
  // A plane motion: the moving polhode is laid over the fixed one, which stays.
  const Picture overlaid = ShotNamed("moving_polhode.png");
  EXPECT_GT(CountColour(overlaid, {0, 20, 639, 349}, LIGHTGREEN), 100);
  EXPECT_GT(CountColour(overlaid, {0, 20, 639, 349}, LIGHTCYAN), 50);
  EXPECT_GT(CountColour(ShotNamed("closing.png"), {101, 51, 539, 229}, LIGHTCYAN), 1000);
}

TEST_F(TourRun, EnterOnTheTenthRowRunsCaseZero) {
  SeedAllArchives();
  std::string keys = kPastTitle + MenuRow(3);
  for (int i = 1; i < 10; ++i) keys += "key Down\n";
  const int code = Run(keys + "key Enter\n" + WholeCycle());
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_GT(CountColour(ShotNamed("axonometric.png"), {0, 0, 639, 349}, WHITE), 50);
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
  const Picture menu = ShotNamed("menu.png");
  for (int row = 2; row <= 10; ++row) {
    const int y = 51 + 15 + 15 * row;
    const bool grey = row == 7 || row == 9;
    EXPECT_EQ(CountColour(menu, {171, y - 7, 530, y}, LIGHTGREEN) > 0, !grey) << "row " << row;
    EXPECT_EQ(CountColour(menu, {171, y - 7, 530, y}, LIGHTGRAY) > 0, grey) << "row " << row;
  }
  EXPECT_EQ(LogCount("beep 800 100"), 1);
  const Picture refused = ShotNamed("refused.png");
  EXPECT_GT(CountColour(refused, {104, 204, 536, 276}, LIGHTRED), 20000);
  // The box says why: not that no parameters were chosen, but which file the case lacks.
  EXPECT_EQ(
      RegionShowsText(refused, {102, 262, 538, 271}, 322, 267, "Caso 7: manca il file CUBO.DWG",
                      {DEFAULT_FONT, 1, CENTER_TEXT, CENTER_TEXT, WHITE, LIGHTRED}),
      "");
  EXPECT_GT(CountColour(ShotNamed("main.png"), {101, 51, 539, 229}, GREEN), 1000);
}

// A tour file that turns out malformed ends the tour cycle with the reader's report; the
// session keeps the body and motion chosen before, and the main animation still shows them.
TEST_F(TourRun, AMalformedTourFileIsReportedAndTheSessionKeepsItsOwnFiles) {
  SeedAllArchives();
  const std::string choose =
      MenuRow(4) + "type e\nkey Enter\nline asta\ntype e\nline barra\ntype l\nline 3\n";
  // The plan animation of the main cycle, then its remaining views and the end of the run.
  const std::string mainCycle =
      "key Esc\ntype n\ntype n\ntype d\nshot main_plan.png\n"
      "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\ntype s\nkey Enter\n";
  int code = Run(kPastTitle + choose + mainCycle);
  ASSERT_EQ(code, 0) << LogText();
  const Picture reference = ShotNamed("main_plan.png");
  EXPECT_GT(CountColour(reference, {0, 0, 639, 349}, WHITE), 20);

  WriteWorkFile("striscia.fct", "Barx\r\nAt+B\r\nmezzo\r\n");
  code = Run(kPastTitle + choose + MenuRow(3) +
             "type 1\nshot solid_preview.png\nkey Enter\n"  // the prism is fine
             "shot report.png\nkey Enter\n"                 // its motion is not
             "shot menu.png\n" +
             mainCycle);
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_GT(CountColour(ShotNamed("solid_preview.png"), {101, 51, 539, 229}, LIGHTGREEN), 20);
  // The box, and the place of the fault in light red in the message strip below it.
  const Picture report = ShotNamed("report.png");
  EXPECT_GT(CountColour(report, {104, 204, 536, 276}, LIGHTRED), 20000);
  EXPECT_GT(CountColour(report, {81, 292, 559, 329}, LIGHTRED), 50);
  // Straight back to the main menu: no view of the case was shown.
  const Picture menu = ShotNamed("menu.png");
  EXPECT_GT(CountColour(menu, {101, 51, 539, 229}, GREEN), 1000);
  EXPECT_EQ(CountColour(menu, {104, 204, 536, 228}, LIGHTRED), 0);
  // The main animation runs the rod as if the tour had never been tried.
  EXPECT_TRUE(ShotNamed("main_plan.png") == reference);
}

TEST_F(TourRun, EscInTheTourMenuGoesBackToTheMainMenu) {
  SeedAllArchives();
  const int code = Run(kPastTitle + MenuRow(3) + "key Esc\nshot main.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_FALSE(LogHas("beep 800 100"));
  EXPECT_GT(CountColour(ShotNamed("main.png"), {101, 51, 539, 229}, GREEN), 1000);
}

}  // namespace
