// Whole-program runs of the two archive browsers.
#include "support/program_run.h"

namespace {

using namespace kltest;

class BrowseRun : public ProgramRun {
 protected:
  void CopyAs(const std::string& shipped, const std::string& name) {
    std::filesystem::copy_file(kShippedData / shipped, work / name);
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
  const Picture a = ShotNamed("a.png"), b = ShotNamed("b.png"), c = ShotNamed("c.png");
  for (const Picture* s : {&a, &b, &c}) {
    EXPECT_GT(CountColour(*s, {101, 51, 539, 229}, LIGHTGREEN), 20) << "a solid is drawn";
  }
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == c);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(ShotNamed("a_again.png") == a) << "right arrow after the last shows the first";
  EXPECT_TRUE(ShotNamed("c_again.png") == c) << "left arrow from the first shows the last";
  EXPECT_TRUE(ShotNamed("after_other_key.png") == c);
  EXPECT_TRUE(ShotNamed("redrawn.png") == c);
  EXPECT_GT(CountColour(ShotNamed("menu.png"), {101, 51, 539, 229}, GREEN), 1000);
}

TEST_F(BrowseRun, WithoutCentroFctTheSolidBrowserCannotStart) {
  CopyAs("cubo.dwg", "cubo.dwg");
  const int code =
      Run(kPastTitle + MenuRow(1) + "shot refused.png\nkey Enter\nshot menu.png\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Picture refused = ShotNamed("refused.png");
  // "Impossibile operare:" above y = 70 and "manca CENTRO.FCT" above y = 130, in light green.
  EXPECT_GT(CountColour(refused, {101, 51 + 40, 539, 51 + 72}, LIGHTGREEN), 300);
  EXPECT_GT(CountColour(refused, {101, 51 + 100, 539, 51 + 132}, LIGHTGREEN), 300);
  EXPECT_GT(CountColour(ShotNamed("menu.png"), {101, 51, 539, 229}, GREEN), 1000);
}

TEST_F(BrowseRun, MotionsWaitForAKeyThenPageAndAMalformedFileIsReportedInTheStrip) {
  CopyAs("barra.fct", "b.fct");
  CopyAs("elica.fct", "a.fct");
  WriteWorkFile("c.fct", "Barx\r\nAt+B\r\nmezzo\r\n");
  // Not one law block: malformed at its first line, not a motion that stands still.
  WriteWorkFile("d.fct", "");
  const int code = Run(kPastTitle + MenuRow(2) +
                       "shot intro.png\nkey Enter\nshot a.png\nkey Right\nshot b.png\n"
                       "key Right\nshot broken.png\nkey Right\nshot empty.png\n"
                       "key Right\nshot a_again.png\nkey Esc\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Picture a = ShotNamed("a.png"), b = ShotNamed("b.png");
  EXPECT_GT(CountColour(a, {101, 51, 360, 229}, LIGHTGREEN), 200);
  EXPECT_GT(CountColour(a, {360, 51, 539, 229}, WHITE), 200);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(ShotNamed("a_again.png") == a);
  // A broken file: its message in the strip, and nothing of the previous file's formulas
  // left in the window to be taken for its own.
  for (const char* name : {"broken.png", "empty.png"}) {
    SCOPED_TRACE(name);
    const Picture broken = ShotNamed(name);
    EXPECT_GT(CountColour(broken, {81, 281, 559, 329}, LIGHTRED), 50);
    EXPECT_EQ(CountColour(broken, {101, 51, 539, 229}, LIGHTGREEN), 0);
    EXPECT_EQ(CountColour(broken, {101, 51, 539, 229}, WHITE), 0);
  }
  EXPECT_FALSE(ShotNamed("broken.png") == ShotNamed("empty.png"));
  // The introduction: the two lines in the window, before any formula.
  EXPECT_GT(CountColour(ShotNamed("intro.png"), {101, 51 + 40, 539, 51 + 72}, LIGHTGREEN), 300);
}

// A solid that reads into the heap but leaves no room for the preview's two clones: the
// strip says so, the window is empty, and browsing goes on (no end for want of heap).
TEST_F(BrowseRun, APreviewThatDoesNotFitTheHeapSaysSoInTheStrip) {
  Seed({"centro.fct"});
  CopyAs("cubo.dwg", "a.dwg");
  std::string big = "2000\r\n";
  for (int i = 0; i < 2000; ++i) big += std::to_string(i) + " 0 0\r\n";
  WriteWorkFile("b.dwg", big + "0\r\n");
  const int code = Run(kPastTitle + MenuRow(1) +
                           "shot a.png\nkey Right\nshot b.png\nkey Right\nshot a_again.png\n"
                           "type q\nkey Alt-X\n",
                       "--heap 200000");
  ASSERT_EQ(code, 0) << LogText();
  const Picture a = ShotNamed("a.png"), b = ShotNamed("b.png");
  EXPECT_GT(CountColour(a, {101, 51, 539, 229}, LIGHTGREEN), 20);
  EXPECT_EQ(CountColour(b, {101, 51, 539, 229}, LIGHTGREEN), 0);
  EXPECT_GT(CountColour(b, {81, 281, 559, 329}, LIGHTRED), 50);
  EXPECT_TRUE(ShotNamed("a_again.png") == a) << "the heap of the refused preview came back";
}

// Two solids whose names the code page cannot show ("źaba" and "żaba" both show as "?aba"):
// each opens its own file, and the strip names them apart.
TEST_F(BrowseRun, NamesShownAlikeOpenTheirOwnFilesAndAreNamedApart) {
  Seed({"centro.fct"});
  CopyAs("cubo.dwg",
         "\xC5\xBA"
         "aba.dwg");
  CopyAs("tetra.dwg",
         "\xC5\xBC"
         "aba.dwg");
  const int code = Run(kPastTitle + MenuRow(1) +
                       "shot first.png\nkey Right\nshot second.png\ntype q\nkey Alt-X\n");
  ASSERT_EQ(code, 0) << LogText();
  const Picture first = ShotNamed("first.png"), second = ShotNamed("second.png");
  const Rect window{101, 51, 539, 229};
  const Rect strip{81, 281, 559, 329};
  EXPECT_GT(CountColour(first, window, LIGHTGREEN), 20);
  EXPECT_GT(CountColour(second, window, LIGHTGREEN), 20);
  EXPECT_NE(FirstDifference(first, second, window), "") << "each shows its own body";
  EXPECT_NE(FirstDifference(first, second, strip), "") << "the two names are told apart";
}

// More names than the heap holds: the browser says how many it shows, shows them (the left
// arrow from the first goes to the last of them) and the program goes on, where the old list
// ended it with the heap's run-time error.
TEST_F(BrowseRun, AFolderOfMoreNamesThanTheHeapHoldsShowsTheFirstOnes) {
  Seed({"centro.fct"});
  CopyAs("cubo.dwg", "a0000.dwg");
  for (int i = 1; i < 3000; ++i) CopyAs("tetra.dwg", "a" + std::to_string(10000 + i) + ".dwg");
  const int code =
      Run(kPastTitle + MenuRow(1) +
              "shot first.png\nkey Left\nshot last.png\ntype q\nshot menu.png\nkey Alt-X\n",
          "--heap 120000");
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_FALSE(LogHas("console Errore di esecuzione 203")) << LogText();
  const Rect window{101, 51, 539, 229};
  const Picture first = ShotNamed("first.png"), last = ShotNamed("last.png");
  EXPECT_GT(CountColour(first, window, LIGHTGREEN), 20);
  EXPECT_GT(CountColour(last, window, LIGHTGREEN), 20);
  EXPECT_NE(FirstDifference(first, last, window), "") << "the cube, then a tetrahedron";
  EXPECT_GT(CountColour(ShotNamed("menu.png"), window, GREEN), 1000);
}

}  // namespace
