// kineintro run by kinelab-run as a whole program: the shots of the title and of the loading
// notice, the landing tones in the log, and the runs that never reach the graphics screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/intro_screen_checks.h"
#include "platform/graphics.h"
#include "support/screen.h"

namespace fs = std::filesystem;
using introcheck::CountColour;
using introcheck::kRequirementTop;
using introcheck::kRestY;
using introcheck::Screen;

namespace {

using kltest::ReadRgbPicture;
using kltest::RgbPicture;

const fs::path kRunner = fs::path(KINELAB_BINARY_DIR) / "tools" / "kinelab-run";
const fs::path kResources = fs::path(KINELAB_BINARY_DIR) / "resources";

// A shot as palette indices, or empty when it cannot be read or is not a 640x350 screen
// (width and height tell which).
struct Shot {
  int width = 0, height = 0;
  Screen pixels;
};

Shot ReadShot(const fs::path& path) {
  const RgbPicture picture = ReadRgbPicture(path);
  Shot shot;
  shot.width = picture.width;
  shot.height = picture.height;
  if (shot.width != kScreenWidth || shot.height != kScreenHeight) return shot;
  for (const uint32_t value : picture.rgb) {
    int index = -1;
    for (int c = 0; c < 16; ++c)
      if (PaletteRgb(c) == value) index = c;
    EXPECT_GE(index, 0) << "a colour outside the palette in " << path;
    shot.pixels.push_back(static_cast<uint8_t>(index < 0 ? 0 : index));
  }
  return shot;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

class IntroRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kineintro-run-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The driver and the fonts of the intro in its working folder.
  void CopyResources() {
    for (const char* name : {"egavga.bgi", "trip.chr", "litt.chr", "goth.chr"})
      fs::copy_file(kResources / name, dir_ / name, fs::copy_options::overwrite_existing);
  }

  // Run the intro with a script in its working folder; the exit code of the runner.
  int Run(const std::string& script, const std::string& options = "") {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string command = "cd '" + dir_.string() + "' && '" + kRunner.string() +
                                "' --program kineintro --dir . --log log.txt --final final.png " +
                                options + " script.txt > stdout.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> Log() const { return ReadLines(dir_ / "log.txt"); }

  fs::path dir_;
};

TEST_F(IntroRunTest, TitleRequirementAndLoadingNotice) {
  CopyResources();
  // The wait holds the key back until the intro waits after the requirement.
  ASSERT_EQ(Run("wait 600\nshot title.png\nkey x\n"), 0) << ReadLines(dir_ / "stdout.txt").size();

  std::vector<std::string> expected = ToneLines(SIZE_MAX);
  ASSERT_EQ(expected.size(), 22u);
  expected.push_back("shot title.png");
  expected.push_back("exit 0");
  EXPECT_EQ(Log(), expected);

  // The finished title: every letter at rest in its row colour, the requirement below, and
  // nothing else on the screen.
  const Shot title = ReadShot(dir_ / "title.png");
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 350);
  for (size_t r = 0; r < 3; ++r) {
    const TitleRow& row = TitleRows()[r];
    for (const TitleLetter& letter : row.letters) {
      SCOPED_TRACE(std::string(1, letter.letter) + " at " + std::to_string(letter.x));
      EXPECT_GT(
          CountColour(title.pixels, row.color, letter.x, kRestY[r], letter.x + 24, kRestY[r] + 40),
          30);
      // Nothing of the letter above its resting place: the trail of the fall is gone.
      EXPECT_EQ(CountColour(title.pixels, row.color, letter.x, 0, letter.x + 24, kRestY[r] - 8), 0);
    }
  }
  introcheck::ExpectRequirement(title.pixels, LIGHTGREEN);
  const int all = kScreenWidth * kScreenHeight;
  EXPECT_EQ(CountColour(title.pixels, BLACK, 0, 0, 639, 349) +
                CountColour(title.pixels, MAGENTA, 0, 0, 639, 349) +
                CountColour(title.pixels, LIGHTGREEN, 0, 0, 639, 349),
            all);

  const Shot final = ReadShot(dir_ / "final.png");
  ASSERT_EQ(final.width, 640);
  introcheck::ExpectLoadingNotice(final.pixels, true, true);
}

TEST_F(IntroRunTest, KeyHeldFromTheStartSkipsLettersAndSweep) {
  CopyResources();
  // An arrow key queues two codes at once, as a key held down fills the keyboard buffer:
  // the first answers the requirement, the second is still waiting at the sweep.
  ASSERT_EQ(Run("key Up\n"), 0);

  // The key is there at the first poll: no letter falls, so no landing tone sounds.
  EXPECT_EQ(Log(), std::vector<std::string>{"exit 0"});

  const Shot final = ReadShot(dir_ / "final.png");
  ASSERT_EQ(final.width, 640);
  introcheck::ExpectLoadingNotice(final.pixels, false, false);
  introcheck::ExpectRequirement(final.pixels, LIGHTGREEN);
  // No title word fell, and no stripe of the sweep is left anywhere.
  EXPECT_EQ(CountColour(final.pixels, LIGHTGREEN, 0, 0, 639, kRequirementTop - 1), 0);
  EXPECT_EQ(CountColour(final.pixels, DARKGRAY, 102, 0, 639, 79), 0);
  EXPECT_EQ(CountColour(final.pixels, DARKGRAY, 551, 0, 635, 349), 0);
}

struct NoGraphicsRun {
  const char* name;
  bool resources;
  const char* options;
};

class IntroRunWithoutGraphics : public IntroRunTest,
                                public ::testing::WithParamInterface<NoGraphicsRun> {};

TEST_P(IntroRunWithoutGraphics, OnlyTheConsoleLine) {
  if (!GetParam().resources && fs::exists(fs::path(KINELAB_DATA_DIR) / "egavga.bgi"))
    GTEST_SKIP() << "an installed driver in " << KINELAB_DATA_DIR << " is always found";
  if (GetParam().resources) CopyResources();
  ASSERT_EQ(Run("key x\n", GetParam().options), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"console Hardware insufficiente, termino", "exit 0"}));
  // What the screen shows at the end is the text console, never a graphics page.
  const Shot final = ReadShot(dir_ / "final.png");
  EXPECT_EQ(final.width, 640);
  EXPECT_EQ(final.height, 400);
}

INSTANTIATE_TEST_SUITE_P(Intro, IntroRunWithoutGraphics,
                         ::testing::Values(NoGraphicsRun{"NoDisplay", true, "--no-display"},
                                           NoGraphicsRun{"NoDriverFile", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
