// The intro run in-process on the fake backend: the title, the requirement notice, the
// sweep, the loading notice and the keys that cut them short, checked on the pixels a person
// would see and on the tones heard.
#include "intro/intro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "intro_screen_checks.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

const std::string kResources = KINELAB_BINARY_DIR "/resources";

using introcheck::ExpectLoadingNotice;
using introcheck::ExpectRequirement;
using introcheck::kKeyHintBand;
using introcheck::kRequirementTop;
using introcheck::kRestY;

// The intro starts graphics itself. The fake gives an 'x' at the first wait for a key and
// Esc at any further one; polls get nothing. What was shown at each wait is kept.
class IntroTest : public FreshProgram {
 protected:
  IntroTest() : FreshProgram(Graphics::kOff) {}
  void SetUp() override {
    FreshProgram::SetUp();
    fake.pollsPerStep = 0;
    fake.keysRunOut = KeysRunOut::kGiveKey;
    fake.endKey = kKeyEsc;
    fake.Keys("x");
    fake.onBlockingRead = [this] { shownAtWait.push_back(Snapshot(GetVisualPage())); };
  }

  int Run(const std::string& driverDirectory = kResources) {
    const long freeBefore = MemAvail();
    const int code = KineintroMain(driverDirectory);
    EXPECT_EQ(MemAvail(), freeBefore) << "an image of the intro was not released";
    return code;
  }

  // The letters of the title exactly as they should stand, drawn on page 0 of a fresh screen.
  static Page ReferenceTitle(size_t rows) {
    ResetGraphicsForTests();
    int driver = DETECT, mode = 0;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, kResources);
    EXPECT_EQ(GraphResult(), grOk);
    ClearDevice();
    for (size_t r = 0; r < rows; ++r) {
      const TitleRow& row = TitleRows()[r];
      SetTextStyle(row.font, HORIZ_DIR, 6);
      SetColor(row.color);
      for (const TitleLetter& letter : row.letters)
        OutTextXY(letter.x, kRestY[r], std::string(1, letter.letter));
    }
    return Snapshot(0);
  }

  std::vector<Page> shownAtWait;
};

std::vector<ToneHeard> ExpectedTones(size_t letters) {
  std::vector<ToneHeard> tones;
  for (const TitleRow& row : TitleRows())
    for (size_t i = 0; i < row.letters.size(); ++i) tones.push_back({row.toneHz, ToneMs(row.step)});
  tones.resize(std::min(letters, tones.size()));
  return tones;
}

TEST(IntroTitle, RowsFollowTheLayoutOfTheTitle) {
  struct Expected {
    std::string text;
    int font, color, firstX;
    unsigned toneHz, toneMs;
  };
  const Expected expected[] = {
      {"ILVANO SERBELLI", GOTHIC_FONT, MAGENTA, 25, 300, 23},
      {"VOLA", TRIPLEX_FONT, LIGHTGREEN, 185, 400, 12},
      {"GIRE", TRIPLEX_FONT, LIGHTGREEN, 5, 600, 6},
  };
  ASSERT_EQ(TitleRows().size(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    SCOPED_TRACE(expected[r].text);
    const TitleRow& row = TitleRows()[r];
    EXPECT_EQ(row.font, expected[r].font);
    EXPECT_EQ(row.color, expected[r].color);
    EXPECT_EQ(row.toneHz, expected[r].toneHz);
    EXPECT_EQ(ToneMs(row.step), expected[r].toneMs);

    // Walk the text: blanks are not letters but open a word gap.
    size_t next = 0;
    int previousX = -1;
    bool gap = false;
    for (char c : expected[r].text) {
      if (c == ' ') {
        gap = true;
        continue;
      }
      ASSERT_LT(next, row.letters.size());
      const TitleLetter& letter = row.letters[next++];
      EXPECT_EQ(letter.letter, c);
      EXPECT_LE(letter.x, 580);
      if (previousX < 0) {
        EXPECT_EQ(letter.x, expected[r].firstX);
      } else if (gap) {
        EXPECT_GE(letter.x - previousX, 90) << c;
        EXPECT_LE(letter.x - previousX, 100) << c;
      } else {
        EXPECT_GE(letter.x - previousX, 35) << c;
        EXPECT_LE(letter.x - previousX, 45) << c;
      }
      previousX = letter.x;
      gap = false;
    }
    EXPECT_EQ(next, row.letters.size());
  }
}

TEST_F(IntroTest, TitleFallsIntoPlaceWithOneToneALetter) {
  EXPECT_EQ(Run(), 0);
  ASSERT_FALSE(shownAtWait.empty());
  EXPECT_EQ(fake.keysRanOut, 0);
  EXPECT_EQ(fake.beeps, ExpectedTones(SIZE_MAX));

  // The first wait is for the key after the requirement: the three rows stand in place with
  // no trail of their fall, and the requirement is at the bottom.
  const Page& shown = shownAtWait.front();
  const Page reference = ReferenceTitle(3);
  for (int y = 0; y < kRequirementTop; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      ASSERT_EQ(PixelAt(shown, x, y), PixelAt(reference, x, y)) << "at (" << x << ", " << y << ")";
  ExpectRequirement(shown, LIGHTGREEN);
}

TEST_F(IntroTest, EachFrameOfTheFallShowsTheLetterOnceOneStepLower) {
  // The first letter of the author: follow what the shown page holds in its column while it
  // falls, frame by frame, until it lands with its tone.
  const TitleLetter first = TitleRows()[0].letters[0];
  const int step = TitleRows()[0].step;
  struct Extent {
    int top = -1, bottom = -1;
  };
  std::vector<Extent> frames;
  fake.onDelay = [&] {
    if (!fake.beeps.empty() || fake.Sounding()) return;
    const Page& shown = PageData(GetVisualPage());
    Extent extent;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = first.x; x < first.x + 56; ++x)
        if (shown[y * kScreenWidth + x] == MAGENTA) {
          if (extent.top < 0) extent.top = y;
          extent.bottom = y;
        }
    frames.push_back(extent);
  };
  EXPECT_EQ(Run(), 0);

  // 1, 16, ..., 226: sixteen frames, the last one resting where the letter stays.
  ASSERT_EQ(frames.size(), 16u);
  const int height = frames[0].bottom - frames[0].top;
  EXPECT_GT(height, 20);
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_GE(frames[k].top, 0) << "the letter is not on the shown page";
    // One copy only: the copy drawn two frames before on this page was wiped.
    EXPECT_EQ(frames[k].bottom - frames[k].top, height);
    if (k > 0) {
      EXPECT_EQ(frames[k].top - frames[k - 1].top, step);
    }
  }
  EXPECT_LE(frames.back().top, kRestY[0] + 10);
}

TEST_F(IntroTest, EndsWithTheLoadingNoticeAndTheGraphicsScreenLeftOn) {
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(CurrentScreenMode(), ScreenMode::Graphics);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(GetActivePage(), 0);
  const Page page = Snapshot(0);
  ExpectLoadingNotice(page, true, true);
  // The sweep inverted the title: the first word stands in green above the window.
  EXPECT_GT(CountColour(page, {5, 37, 180, 79}, GREEN), 100);
  EXPECT_TRUE(fake.consoleLines.empty());

  // The drawing state is back to the screen's defaults for whoever draws next.
  ViewPortType viewport;
  GetViewSettings(viewport);
  EXPECT_EQ(viewport.x1, 0);
  EXPECT_EQ(viewport.y1, 0);
  EXPECT_EQ(viewport.x2, 639);
  EXPECT_EQ(viewport.y2, 349);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, DEFAULT_FONT);
  EXPECT_EQ(text.charsize, 1);
  EXPECT_EQ(text.horiz, LEFT_TEXT);
  EXPECT_EQ(text.vert, BOTTOM_TEXT);
}

// The requirement page after the whole title: a key that comes within the first seconds goes on
// from the page as it stands; a student who waits longer is told that a key is awaited, in a
// light magenta line centred in the band between the author and the requirement, which goes
// again with the key, so that what follows is drawn as always.
struct HintCase {
  const char* name;
  long keyAfterMs;  // after the last letter's tone; negative: only when the intro waits for it
  bool hinted;
};

class IntroKeyHint : public IntroTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(IntroKeyHint, ComesOnlyAfterAWhileAndGoesWithTheKey) {
  const size_t letters = ExpectedTones(SIZE_MAX).size();
  fake.onBeep = [&] {
    if (fake.beeps.size() == letters && GetParam().keyAfterMs >= 0)
      fake.KeyAt(fake.now + GetParam().keyAfterMs, 'k');
  };
  int mostHintShown = 0;
  fake.onPresent = [&](ScreenMode) {
    if (fake.beeps.size() == letters && GraphicsActive())
      mostHintShown = std::max(mostHintShown,
                               CountColour(PageData(GetVisualPage()), kKeyHintBand, LIGHTMAGENTA));
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(fake.beeps, ExpectedTones(SIZE_MAX));

  // The end is the same whether the line came or not: the loading notice over the swept title,
  // and between the shadow and the requirement only the swept background, where a line left
  // behind would show.
  const Page end = Snapshot(0);
  ExpectLoadingNotice(end, true, true);
  const Rect belowTheShadow = {1, 282, 635, 331};
  EXPECT_EQ(
      CountColour(end, belowTheShadow, DARKGRAY),
      (belowTheShadow.x2 - belowTheShadow.x1 + 1) * (belowTheShadow.y2 - belowTheShadow.y1 + 1));

  if (GetParam().hinted) {
    ASSERT_EQ(shownAtWait.size(), 1u);
    const Page& shown = shownAtWait.front();
    EXPECT_GT(CountColour(shown, kKeyHintBand, LIGHTMAGENTA), 100);
    EXPECT_NEAR(MiddleOfColour(shown, kKeyHintBand, LIGHTMAGENTA), 320, 3);
    // The rest of the page is the requirement page as it stands without the line.
    const Page reference = ReferenceTitle(3);
    for (int y = 0; y < kKeyHintBand.y1; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        ASSERT_EQ(PixelAt(shown, x, y), PixelAt(reference, x, y))
            << "at (" << x << ", " << y << ")";
    ExpectRequirement(shown, LIGHTGREEN);
  } else {
    EXPECT_TRUE(shownAtWait.empty()) << "the intro waited for the key";
    EXPECT_EQ(mostHintShown, 0) << "the line came before its time";
  }
}

INSTANTIATE_TEST_SUITE_P(Intro, IntroKeyHint,
                         ::testing::Values(HintCase{"KeyWithinTheFirstSeconds", 4500, false},
                                           HintCase{"NoKeyUntilTheIntroWaits", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key waiting from the start: the letters never fall and the key answers the requirement;
// a second one (a key held down) is still waiting at the sweep and skips its stripes.
struct KeysAtStart {
  int keys;
  bool swept;
};

class IntroKeysAtStart : public IntroTest, public ::testing::WithParamInterface<KeysAtStart> {};

TEST_P(IntroKeysAtStart, SkipTheLettersAndThenTheSweep) {
  for (int i = 0; i < GetParam().keys; ++i) PushKey('a');
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fake.beeps.empty());
  EXPECT_TRUE(shownAtWait.empty()) << "the key at the start answers the requirement";
  EXPECT_EQ(KeysWaiting(), GetParam().keys - 1);

  const Page page = Snapshot(0);
  ExpectLoadingNotice(page, GetParam().swept, false);
  const int green = GetParam().swept ? GREEN : LIGHTGREEN;
  const int magenta = GetParam().swept ? LIGHTMAGENTA : MAGENTA;
  // No letter anywhere outside the window, and the requirement still at the bottom.
  EXPECT_EQ(CountColour(page, {0, 0, 639, kRequirementTop - 1}, green), 0);
  EXPECT_EQ(CountColour(page, {0, 0, 99, kRequirementTop - 1}, magenta), 0);
  EXPECT_EQ(CountColour(page, {541, 0, 639, kRequirementTop - 1}, magenta), 0);
  ExpectRequirement(page, green);
}

INSTANTIATE_TEST_SUITE_P(Intro, IntroKeysAtStart,
                         ::testing::Values(KeysAtStart{1, true}, KeysAtStart{2, false}),
                         [](const auto& info) { return std::to_string(info.param.keys) + "Keys"; });

TEST_F(IntroTest, KeyDuringTheLettersLeavesTheRestUnfallen) {
  // The key arrives as the fifth letter of the author lands.
  fake.onBeep = [this] {
    if (fake.beeps.size() == 5) PushKey('k');
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(fake.beeps, ExpectedTones(5));
  // That key answered the requirement: nothing more was waited for.
  EXPECT_TRUE(shownAtWait.empty());

  // What the window leaves visible, inverted by the sweep.
  const Page page = Snapshot(0);
  const TitleRow& author = TitleRows()[0];
  for (size_t i = 0; i < author.letters.size(); ++i) {
    const int x = author.letters[i].x;
    if (x >= 100) break;  // hidden by the window
    EXPECT_GT(CountColour(page, {x, kRestY[0], x + 30, kRestY[0] + 50}, LIGHTMAGENTA), 0) << i;
  }
  EXPECT_EQ(CountColour(page, {0, 0, 639, 79}, GREEN), 0) << "the title words fell";
  // The sixth letter and the following ones of the author never fell: the band right of the
  // window at the author's height holds only the swept background and the shadow.
  EXPECT_EQ(CountColour(page, {551, kRestY[0], 635, kRestY[0] + 50}, LIGHTMAGENTA), 0);
}

struct NoGraphicsCase {
  const char* name;
  bool display;
  bool driverPresent;
};

class IntroWithoutGraphics : public IntroTest,
                             public ::testing::WithParamInterface<NoGraphicsCase> {};

TEST_P(IntroWithoutGraphics, WritesOneConsoleLineAndEndsWithZero) {
  fake.hasDisplay = GetParam().display;
  // The scratch folder is empty: no driver there.
  EXPECT_EQ(Run(GetParam().driverPresent ? kResources : folder.path().string()), 0);

  EXPECT_EQ(fake.consoleLines, std::vector<std::string>{"Hardware insufficiente, termino"});
  EXPECT_FALSE(GraphicsActive());
  EXPECT_FALSE(fake.graphicsShown) << "the graphics screen was shown";
  EXPECT_EQ(CurrentScreenMode(), ScreenMode::Console);
  EXPECT_TRUE(fake.beeps.empty());
  EXPECT_TRUE(shownAtWait.empty()) << "a key was awaited";
}

INSTANTIATE_TEST_SUITE_P(Intro, IntroWithoutGraphics,
                         ::testing::Values(NoGraphicsCase{"NoDisplay", false, true},
                                           NoGraphicsCase{"NoDriverFile", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The driver directory: the installed data directory when it holds the driver file, else the
// program's own folder when it holds it (a build tree), else the working directory.
class IntroDriverDirectoryTest : public IntroTest {
 protected:
  void SetUp() override {
    IntroTest::SetUp();
    fs::create_directories(root_ / "installed");
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "work");
  }

  const fs::path root_ = folder.path();
};

TEST_F(IntroDriverDirectoryTest, InstalledDataFirstThenTheProgramFolderThenTheWorkingDirectory) {
  const std::string installed = (root_ / "installed").string();
  const std::string program = (root_ / "program").string();
  auto put = [&](const char* where, const char* source, const char* name) {
    fs::copy_file(kResources + "/" + source, root_ / where / name);
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string expected;
  };
  const Case cases[] = {
      {"the installed driver", [&] { put("installed", "egavga.bgi", "egavga.bgi"); }, installed},
      {"an installed driver under an upper-case name",
       [&] { put("installed", "egavga.bgi", "EGAVGA.BGI"); }, installed},
      {"installed and beside the program",
       [&] {
         put("installed", "egavga.bgi", "egavga.bgi");
         put("program", "egavga.bgi", "egavga.bgi");
       },
       installed},
      {"only beside the program", [&] { put("program", "egavga.bgi", "egavga.bgi"); }, program},
      {"nothing installed", [] {}, "."},
      {"only the fonts installed and beside the program",
       [&] {
         put("installed", "trip.chr", "trip.chr");
         put("program", "trip.chr", "trip.chr");
       },
       "."},
      {"a folder where the driver should be",
       [&] {
         fs::create_directories(root_ / "installed" / "egavga.bgi");
         fs::create_directories(root_ / "program" / "egavga.bgi");
       },
       "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* where : {"installed", "program"}) {
      fs::remove_all(root_ / where);
      fs::create_directories(root_ / where);
    }
    c.prepare();
    EXPECT_EQ(IntroDriverDirectory(installed, program), c.expected);
  }
  EXPECT_EQ(IntroDriverDirectory((root_ / "absent").string(), ""), ".");
}

TEST_F(IntroDriverDirectoryTest, WithoutAnInstalledDriverTheWorkingDirectoryServes) {
  for (const char* name : {"egavga.bgi", "trip.chr", "litt.chr", "goth.chr"})
    fs::copy_file(kResources + "/" + name, root_ / "work" / name);
  fs::current_path(root_ / "work");
  EXPECT_EQ(Run(IntroDriverDirectory((root_ / "installed").string(), (root_ / "program").string())),
            0);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_TRUE(fake.consoleLines.empty());
  EXPECT_EQ(fake.beeps, ExpectedTones(SIZE_MAX)) << "every letter fell in its font";
  ExpectLoadingNotice(Snapshot(0), true, true);
}

}  // namespace
