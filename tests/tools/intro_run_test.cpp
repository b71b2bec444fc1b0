// kineintro run by kinelab-run as a whole program: the shots of the title and of the loading
// notice, the landing tones in the log, and the runs that never reach the graphics screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/intro_screen_checks.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "support/program_run.h"

namespace {

using namespace kltest;
using introcheck::kRequirementTop;
using introcheck::kRestY;

const fs::path kResources = fs::path(KINELAB_BINARY_DIR) / "resources";

// The landing tones of the first n letters as the log writes them.
std::vector<std::string> ToneLines(size_t n) {
  std::vector<std::string> lines;
  for (const TitleRow& row : TitleRows())
    for (size_t i = 0; i < row.letters.size(); ++i)
      lines.push_back("beep " + std::to_string(row.toneHz) + " " +
                      std::to_string(ToneMs(row.step)));
  lines.resize(std::min(n, lines.size()));
  return lines;
}

class IntroRunTest : public ProgramRun {
 protected:
  // The driver and the fonts of the intro in its working folder.
  void CopyResources() {
    for (const char* name : {"egavga.bgi", "trip.chr", "litt.chr", "goth.chr"})
      fs::copy_file(kResources / name, work / name, fs::copy_options::overwrite_existing);
  }

  // Run the intro with a script; the exit code of the runner.
  int RunIntro(const std::string& script, const std::string& options = "") {
    return Run(script, "--program kineintro --final final.png " + options);
  }

  // A shot of the graphics screen: 640x350, every pixel in the palette.
  Picture ScreenShot(const std::string& name) const {
    const Picture shot = ShotNamed(name);
    EXPECT_EQ(shot.width, kScreenWidth) << name;
    EXPECT_EQ(shot.height, kScreenHeight) << name;
    if (shot.width == kScreenWidth && shot.height == kScreenHeight) {
      EXPECT_EQ(CountColour(shot, kWholeScreen, kNotInPalette), 0)
          << "a colour outside the palette in " << name;
    }
    return shot;
  }
};

TEST_F(IntroRunTest, TitleRequirementAndLoadingNotice) {
  CopyResources();
  // The title has fallen within 8 s; the long wait holds the key back until the intro waits
  // after the requirement, by then saying that it waits for a key.
  ASSERT_EQ(RunIntro("wait 8\nshot title.png\nwait 600\nshot waiting.png\nkey x\n"), 0)
      << ReadFile(root / "stdout.txt");

  std::vector<std::string> expected = ToneLines(SIZE_MAX);
  ASSERT_EQ(expected.size(), 22u);
  expected.push_back("shot title.png");
  expected.push_back("shot waiting.png");
  expected.push_back("exit 0");
  EXPECT_EQ(log, expected);

  // The finished title: every letter at rest in its row colour, the requirement below, and
  // nothing else on the screen.
  const Picture title = ScreenShot("title.png");
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 350);
  for (size_t r = 0; r < 3; ++r) {
    const TitleRow& row = TitleRows()[r];
    for (const TitleLetter& letter : row.letters) {
      SCOPED_TRACE(std::string(1, letter.letter) + " at " + std::to_string(letter.x));
      EXPECT_GT(CountColour(title, {letter.x, kRestY[r], letter.x + 24, kRestY[r] + 40}, row.color),
                30);
      // Nothing of the letter above its resting place: the trail of the fall is gone.
      EXPECT_EQ(CountColour(title, {letter.x, 0, letter.x + 24, kRestY[r] - 8}, row.color), 0);
    }
  }
  introcheck::ExpectRequirement(title, LIGHTGREEN);
  const int all = kScreenWidth * kScreenHeight;
  EXPECT_EQ(CountColour(title, {0, 0, 639, 349}, BLACK) +
                CountColour(title, {0, 0, 639, 349}, MAGENTA) +
                CountColour(title, {0, 0, 639, 349}, LIGHTGREEN),
            all);

  // Waited for long, the same page with one line more: light magenta, centred between the
  // author's name and the requirement.
  const Picture waiting = ScreenShot("waiting.png");
  const Rect band = introcheck::kKeyHintBand;
  EXPECT_EQ(FirstDifference(waiting, title, {0, 0, 639, band.y1 - 1}), "");
  EXPECT_EQ(FirstDifference(waiting, title, {0, band.y2 + 1, 639, 349}), "");
  EXPECT_GT(CountColour(waiting, band, LIGHTMAGENTA), 100);
  EXPECT_NEAR(MiddleOfColour(waiting, band, LIGHTMAGENTA), 320, 3);
  EXPECT_EQ(CountColour(waiting, band, LIGHTMAGENTA) + CountColour(waiting, band, BLACK),
            640 * (band.y2 - band.y1 + 1));

  const Picture final = ScreenShot("final.png");
  ASSERT_EQ(final.width, 640);
  introcheck::ExpectLoadingNotice(final, true, true);
}

TEST_F(IntroRunTest, KeyHeldFromTheStartSkipsLettersAndSweep) {
  CopyResources();
  // An arrow key queues two codes at once, as a key held down fills the keyboard buffer:
  // the first answers the requirement, the second is still waiting at the sweep.
  ASSERT_EQ(RunIntro("key Up\n"), 0);

  // The key is there at the first poll: no letter falls, so no landing tone sounds.
  EXPECT_EQ(log, std::vector<std::string>{"exit 0"});

  const Picture final = ScreenShot("final.png");
  ASSERT_EQ(final.width, 640);
  introcheck::ExpectLoadingNotice(final, false, false);
  introcheck::ExpectRequirement(final, LIGHTGREEN);
  // No title word fell, and no stripe of the sweep is left anywhere.
  EXPECT_EQ(CountColour(final, {0, 0, 639, kRequirementTop - 1}, LIGHTGREEN), 0);
  EXPECT_EQ(CountColour(final, {102, 0, 639, 79}, DARKGRAY), 0);
  EXPECT_EQ(CountColour(final, {551, 0, 635, 349}, DARKGRAY), 0);
}

struct NoGraphicsRun {
  const char* name;
  bool resources;
  const char* options;
};

class IntroRunWithoutGraphics : public IntroRunTest,
                                public ::testing::WithParamInterface<NoGraphicsRun> {};

TEST_P(IntroRunWithoutGraphics, OnlyTheConsoleLine) {
  if (GetParam().resources) CopyResources();
  ASSERT_EQ(RunIntro("key x\n", GetParam().options), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"console Hardware insufficiente, termino", "exit 0"}));
  // What the screen shows at the end is the text console, never a graphics page.
  const Picture final = ShotNamed("final.png");
  EXPECT_EQ(final.width, 640);
  EXPECT_EQ(final.height, 400);
}

INSTANTIATE_TEST_SUITE_P(Intro, IntroRunWithoutGraphics,
                         ::testing::Values(NoGraphicsRun{"NoDisplay", true, "--no-display"},
                                           NoGraphicsRun{"NoDriverFile", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
