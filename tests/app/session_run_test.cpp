// Whole-program runs of the session: menu refusals, the three views of a normal cycle, a
// pure translation, the end of the run.
#include "support/program_run.h"

namespace {

using namespace kltest;

class SessionRun : public ProgramRun {};

TEST_F(SessionRun, AnimationBeforeAnyParametersIsRefusedAndAltXSaysGoodbye) {
  const int code = Run(kPastTitle + MenuRow(5) + "shot refused.png\n" +
                       // The key that closes the box only acknowledges it: "3" starts nothing.
                       "type 3\nshot menu.png\nkey Alt-X\n");
  EXPECT_EQ(code, 0) << LogText();
  EXPECT_EQ(LogCount("beep 800 100"), 1) << LogText();
  EXPECT_LT(LogIndex("beep 800 100"), LogIndex("shot refused.png"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_EQ(log[log.size() - 2], "console       Goodbye....");

  const Picture refused = ShotNamed("refused.png");
  ASSERT_EQ(refused.width, 640);
  // The warning box over the menu: light red inside (100, 200)-(540, 280).
  EXPECT_GT(CountColour(refused, {104, 204, 536, 276}, LIGHTRED), 20000);
  // Back in the menu: the box is gone, the rows are green again, row 1 highlighted.
  const Picture menu = ShotNamed("menu.png");
  EXPECT_EQ(CountColour(menu, {104, 204, 536, 228}, LIGHTRED), 0);
  EXPECT_GT(CountColour(menu, {101, 51, 539, 229}, GREEN), 1000);
  EXPECT_GT(CountColour(menu, {101, 51, 539, 100}, LIGHTBLUE), 2000);
}

struct ViewCase {
  const char* name;
  const char* view;      // the answer to the projection question
  const char* numbers;   // the lines of the view's numbers
  bool bodyCoordinates;  // the body-coordinates screen comes first
  int axodePixels;       // at least this many lit pixels in each axode picture
};

// Lit (non-black) pixels of a drawing below its one-line title.
int LitBelowTitle(const Picture& s) {
  int lit = 0;
  for (int c = 1; c < 16; ++c) lit += CountColour(s, {0, 12, 639, 349}, c);
  return lit;
}

class ViewRuns : public SessionRun, public ::testing::WithParamInterface<ViewCase> {};

// asta.dwg with barra.fct: a rod whose ends slide on two orthogonal lines, a plane motion
// whose centrodes are two circles; the options dialog asks for the polhodes, answered "D".
TEST_P(ViewRuns, NormalCycleShowsEveryViewAndEndsWithTheClosingPage) {
  const ViewCase& c = GetParam();
  Seed({"asta.dwg", "barra.fct", "centro.fct"});
  std::string script = kPastTitle + MenuRow(4) +
                       "type e\nkey Enter\nline asta\n"
                       "type e\nline barra\n"
                       "type " +
                       std::string(c.view) + "\n" + c.numbers + MenuRow(5) +
                       "type n\n"   // keep the barycentre
                       "type n\n"   // the plane through the origin
                       "type d\n";  // distinct polhodes
  std::vector<std::string> screens;
  if (c.bodyCoordinates) screens.push_back("coordinates");
  for (const char* s :
       {"animation", "fixed_axode", "moving_axode", "fixed_polhode", "moving_polhode"}) {
    screens.push_back(s);
  }
  // The axodes and polhodes are drawn step by step between keyboard polls: give them
  // program time to finish before the shot.
  for (const std::string& s : screens) script += "wait 60\nshot " + s + ".png\nkey Esc\n";
  script += "shot question.png\ntype s\nshot closing.png\nkey Enter\n";
  const int code = Run(script);
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_EQ(log.back(), "exit 0");

  const Picture animation = ShotNamed("animation.png");
  EXPECT_GT(CountColour(animation, {0, 0, 639, 349}, WHITE), 50) << "body edges";
  EXPECT_GT(CountColour(animation, {0, 0, 639, 349}, LIGHTGREEN), 0)
      << "screw axis (a point from above)";
  EXPECT_GT(CountColour(animation, {0, 0, 639, 349}, LIGHTCYAN), 20) << "fixed frame";
  if (c.bodyCoordinates) {
    // The framed blue screen: yellow frame, and the rod's labels in white.
    const Picture coordinates = ShotNamed("coordinates.png");
    EXPECT_EQ(coordinates.At(1, 100), YELLOW);
    EXPECT_GT(CountColour(coordinates, {2, 34, 637, 347}, BLUE), 150000);
    EXPECT_GT(CountColour(coordinates, {2, 34, 637, 347}, WHITE), 20);
  }
  // Both axodes are drawn, each a bundle of coloured rulings, and they are not the same.
  const Picture fixedAxode = ShotNamed("fixed_axode.png");
  const Picture movingAxode = ShotNamed("moving_axode.png");
  EXPECT_GT(LitBelowTitle(fixedAxode), c.axodePixels);
  EXPECT_GT(LitBelowTitle(movingAxode), c.axodePixels);
  EXPECT_FALSE(fixedAxode == movingAxode);
  EXPECT_GT(CountColour(ShotNamed("fixed_polhode.png"), {0, 0, 639, 349}, LIGHTGREEN), 10);
  EXPECT_GT(CountColour(ShotNamed("moving_polhode.png"), {0, 0, 639, 349}, LIGHTCYAN), 10);
  const Picture question = ShotNamed("question.png");
  EXPECT_GT(CountColour(question, {50, 292, 200, 300}, WHITE), 30) << "Fine lavoro ?(S/N)";
  // The closing page: the frame again, "Fine Sessione" in light cyan in the main window.
  const Picture closing = ShotNamed("closing.png");
  EXPECT_GT(CountColour(closing, {101, 51, 539, 229}, LIGHTCYAN), 1000);
  EXPECT_EQ(closing.At(1, 1), LIGHTRED);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewRuns,
    ::testing::Values(ViewCase{"axonometric", "a", "line 3\n", true, 5000},
                      ViewCase{"perspective", "p", "line 20\nline 40\n", true, 5000},
                      // Seen from above, the vertical rulings of this
                      // plane motion are points along the centrodes.
                      ViewCase{"plan", "L", "line 2\n", false, 100}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(SessionRun, PureTranslationShowsTheMessageInsteadOfTheAxodes) {
  Seed({"cubo.dwg", "trasla.fct", "centro.fct"});
  const int code =
      Run(kPastTitle + MenuRow(4) +
          "type e\nkey Enter\nline cubo\ntype e\nline trasla\ntype a\nline 3\n" + MenuRow(5) +
          "type n\ntype n\n"
          "shot coordinates.png\nkey Esc\n"
          "shot animation.png\nkey Esc\n"
          // Right after the animation: the message and the closing question. Had
          // an axode followed, "s" would have gone to it and the script run out.
          "shot message.png\ntype s\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  const Picture message = ShotNamed("message.png");
  // Four centred lines between y = 92 and 160 around x = 220, in the colour in force.
  int lit = 0;
  for (int c = 1; c < 16; ++c) lit += CountColour(message, {0, 88, 639, 162}, c);
  EXPECT_GT(lit, 400);
  for (int y : {100, 120, 140, 160}) {
    int row = 0;
    for (int c = 1; c < 16; ++c) row += CountColour(message, {0, y - 7, 639, y}, c);
    EXPECT_GT(row, 60) << "line at y = " << y;
  }
  EXPECT_GT(CountColour(message, {50, 292, 200, 300}, WHITE), 30) << "Fine lavoro ?(S/N)";
}

TEST_F(SessionRun, AnswerOtherThanSStartsTheNextCycleWithTheSameChoices) {
  Seed({"ruota.dwg", "rotola.fct", "centro.fct"});
  const std::string cycle =
      MenuRow(5) + "type n\ntype n\n" + "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n";
  const int code = Run(kPastTitle + MenuRow(4) +
                       "type e\nkey Enter\nline ruota\ntype e\nline rotola\ntype L\nline 3\n" +
                       cycle + "type n\nshot second_menu.png\n" + cycle + "type S\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  const Picture menu = ShotNamed("second_menu.png");
  EXPECT_GT(CountColour(menu, {101, 51, 539, 229}, GREEN), 1000);
}

}  // namespace

namespace {

using namespace kltest;

// The perspective has no scale of its own: its polhodes are drawn at scale 3, whatever
// scale an earlier axonometric choice left in the session.
TEST_F(SessionRun, PerspectivePolhodesUseScaleThreeWhateverTheScaleBefore) {
  Seed({"asta.dwg", "barra.fct", "centro.fct"});
  const std::string files = "type e\nkey Enter\nline asta\ntype e\nline barra\n";
  const std::string cycleStart = MenuRow(5) + "type n\ntype n\ntype d\n";
  // Plan view at scale 3: animation, both axodes, then the polhodes.
  int code = Run(kPastTitle + MenuRow(4) + files + "type l\nline 3\n" + cycleStart +
                 "key Esc\nkey Esc\nkey Esc\n"
                 "wait 20\nshot plan_fixed.png\nkey Esc\nwait 20\nshot plan_moving.png\n"
                 "key Esc\ntype s\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  // Scale 6 chosen first, then the perspective.
  code = Run(kPastTitle + MenuRow(4) + files + "type a\nline 6\n" + MenuRow(4) +
             "type c\ntype c\ntype p\nline 20\nline 40\n" + cycleStart +
             "key Esc\nkey Esc\nkey Esc\nkey Esc\n"
             "wait 20\nshot perspective_fixed.png\nkey Esc\nwait 20\n"
             "shot perspective_moving.png\nkey Esc\ntype s\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_TRUE(ShotNamed("plan_fixed.png") == ShotNamed("perspective_fixed.png"));
  EXPECT_TRUE(ShotNamed("plan_moving.png") == ShotNamed("perspective_moving.png"));
  EXPECT_GT(CountColour(ShotNamed("perspective_fixed.png"), {0, 20, 639, 349}, LIGHTGREEN), 100);
}

TEST_F(SessionRun, DiskBuildFindsItsDriverThroughCfontUty) {
  const std::string resources = std::string(KINELAB_BINARY_DIR) + "/resources";
  WriteWorkFile("cfont.uty", "File di controllo del path dei fonts\r\n" + resources + "\r\n");
  const int code = Run(kPastTitle + "shot menu.png\nkey Alt-X\n", "--program kinelabd");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_GT(CountColour(ShotNamed("menu.png"), {101, 51, 539, 229}, GREEN), 1000);
  EXPECT_EQ(log.back(), "exit 0");
}

}  // namespace

namespace {

using namespace kltest;

// After a tour cycle the session holds the tour's files (both choices "S") and its scale 3:
// the main animation then reads them again and shows them in the view chosen before.
TEST_F(SessionRun, AfterATourTheMainAnimationShowsTheTourFilesInTheChosenView) {
  SeedAllArchives();
  std::string tour = "type 1\nkey Enter\nkey Enter\nshot tour_plan.png\n";
  for (int i = 0; i < 6; ++i) tour += "key Esc\n";
  const int code = Run(kPastTitle + MenuRow(4) +
                       "type e\nkey Enter\nline asta\ntype e\nline barra\ntype l\nline 5\n" +
                       MenuRow(3) + tour + "type n\n" +
                       // Esc in the main menu starts the main animation as row 5 does.
                       "key Esc\ntype n\ntype n\ntype d\nshot main_plan.png\n" +
                       "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\ntype s\nkey Enter\n");
  ASSERT_EQ(code, 0) << LogText();
  // Plan view first (no body-coordinates screen), the tour's prism at the tour's scale, from
  // the same start as in the tour.
  const Picture tourPlan = ShotNamed("tour_plan.png");
  EXPECT_GT(CountColour(tourPlan, {0, 0, 639, 349}, WHITE), 30);
  EXPECT_TRUE(ShotNamed("main_plan.png") == tourPlan);
}

TEST_F(SessionRun, HelpFromTheMainMenuComesBackToIt) {
  Seed({"Paiuto.doc", "Casi.doc", "Hlp.doc", "Salva.doc", "Manual.doc"});
  const int code = Run(kPastTitle + "key F1\nshot help.png\nkey Esc\nshot menu.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_GT(CountColour(ShotNamed("help.png"), {134, 84, 506, 176}, WHITE), 5000);
  const Picture menu = ShotNamed("menu.png");
  EXPECT_GT(CountColour(menu, {101, 51, 539, 229}, GREEN), 1000);
  EXPECT_EQ(CountColour(menu, {134, 84, 506, 176}, WHITE), 0);
}

// A body that reads, but whose working copy for the animation does not fit in what is left
// of the heap: the animation says so as a preview too large does, in the strip and a box,
// and the cycle goes on to the axodes and polhodes, which need no copy of the body, and to
// its end; the run is not ended by the heap's run-time error.
TEST_F(SessionRun, ABodyTooLargeToAnimateIsReportedAndTheCycleGoesOn) {
  Seed({"barra.fct", "centro.fct"});
  std::string body = "3000\r\n";
  for (int i = 0; i < 3000; ++i) body += std::to_string(i) + " 0 0\r\n";
  WriteWorkFile("grande.dwg", body + "0\r\n");
  std::string script = kPastTitle + MenuRow(4) +
                       "type e\nkey Enter\nline grande\ntype e\nline barra\ntype l\nline 3\n" +
                       MenuRow(5) + "type n\ntype n\ntype d\nshot report.png\nkey Enter\n";
  for (const char* s : {"fixed_axode", "moving_axode", "fixed_polhode", "moving_polhode"}) {
    script += "wait 60\nshot " + std::string(s) + ".png\nkey Esc\n";
  }
  script += "shot question.png\ntype s\nkey Enter\n";
  const int code = Run(script, "--heap 340000");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_FALSE(LogHas("console Errore di esecuzione 203")) << LogText();
  const Picture report = ShotNamed("report.png");
  EXPECT_GT(CountColour(report, {104, 204, 536, 276}, LIGHTRED), 20000) << "the box";
  EXPECT_GT(CountColour(ShotNamed("fixed_axode.png"), {0, 12, 639, 349}, BLACK), 0);
  EXPECT_GT(CountColour(ShotNamed("moving_polhode.png"), {0, 0, 639, 349}, LIGHTCYAN), 10);
  EXPECT_GT(CountColour(ShotNamed("question.png"), {50, 292, 200, 300}, WHITE), 30)
      << "Fine lavoro ?(S/N)";
}

}  // namespace
