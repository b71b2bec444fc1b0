// Whole-program runs of the two archive browsers.
#include "run_support.h"

namespace {

using namespace run_test;

class BrowseRun : public ProgramRun {
 protected:
  void CopyAs(const std::string& shipped, const std::string& name) {
    std::filesystem::copy_file(kData / shipped, work / name);
  }
};

TEST_F(BrowseRun, SolidsComeInAlphabeticalOrderAndTheArrowsWrapAround) {
  Seed({"centro.fct"});
  CopyAs("tetra.dwg", "B.DWG");
  CopyAs("cubo.dwg", "A.DWG");
  CopyAs("casa.dwg", "C.DWG");
  const int code = Run(kPastTitle + MenuRow(1) +
                       "shot a.png\nkey Right\nshot b.png\nkey Right\nshot c.png\n"
                       "key Right\nshot a_again.png\nkey Left\nshot c_again.png\n"
                       "type x\nshot after_other_key.png\nkey Enter\nshot redrawn.png\n"
                       "type q\nshot menu.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Shot a = ShotNamed("a.png"), b = ShotNamed("b.png"), c = ShotNamed("c.png");
  for (const Shot* s : {&a, &b, &c}) {
    EXPECT_GT(s->Count(LIGHTGREEN, 101, 51, 539, 229), 20) << "a solid is drawn";
  }
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == c);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(ShotNamed("a_again.png") == a) << "right arrow after the last shows the first";
  EXPECT_TRUE(ShotNamed("c_again.png") == c) << "left arrow from the first shows the last";
  EXPECT_TRUE(ShotNamed("after_other_key.png") == c);
  EXPECT_TRUE(ShotNamed("redrawn.png") == c);
  EXPECT_GT(ShotNamed("menu.png").Count(GREEN, 101, 51, 539, 229), 1000);
}

TEST_F(BrowseRun, WithoutCentroFctTheSolidBrowserCannotStart) {
  CopyAs("cubo.dwg", "cubo.dwg");
  const int code =
      Run(kPastTitle + MenuRow(1) + "shot refused.png\nkey Enter\nshot menu.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Shot refused = ShotNamed("refused.png");
  // "Impossibile operare:" above y = 70 and "manca CENTRO.FCT" above y = 130, in light green.
  EXPECT_GT(refused.Count(LIGHTGREEN, 101, 51 + 40, 539, 51 + 72), 300);
  EXPECT_GT(refused.Count(LIGHTGREEN, 101, 51 + 100, 539, 51 + 132), 300);
  EXPECT_GT(ShotNamed("menu.png").Count(GREEN, 101, 51, 539, 229), 1000);
}

TEST_F(BrowseRun, MotionsWaitForAKeyThenPageAndAMalformedFileIsReportedInTheStrip) {
  CopyAs("barra.fct", "b.fct");
  CopyAs("elica.fct", "a.fct");
  WriteWorkFile("c.fct", "Barx\r\nAt+B\r\nmezzo\r\n");
  const int code = Run(kPastTitle + MenuRow(2) +
                       "shot intro.png\nkey Enter\nshot a.png\nkey Right\nshot b.png\n"
                       "key Right\nshot broken.png\nkey Right\nshot a_again.png\n"
                       "key Esc\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Shot a = ShotNamed("a.png"), b = ShotNamed("b.png");
  EXPECT_GT(a.Count(LIGHTGREEN, 101, 51, 360, 229), 200);
  EXPECT_GT(a.Count(WHITE, 360, 51, 539, 229), 200);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(ShotNamed("a_again.png") == a);
  // The broken file: its message in the strip, the previous formulas left in the window.
  const Shot broken = ShotNamed("broken.png");
  EXPECT_GT(broken.Count(LIGHTRED, 81, 281, 559, 329), 50);
  EXPECT_EQ(broken.Count(LIGHTGREEN, 101, 51, 539, 229), b.Count(LIGHTGREEN, 101, 51, 539, 229));
  // The introduction: the two lines in the window, before any formula.
  EXPECT_GT(ShotNamed("intro.png").Count(LIGHTGREEN, 101, 51 + 40, 539, 51 + 72), 300);
}

}  // namespace
