// The user's manual stays true to the program: the shot script remakes every picture it
// shows, each picture shows the screen its caption names, the example archives read as the
// text describes them, and the kinelab-curves example prints what the manual prints.
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "model/archive.h"
#include "model/model.h"
#include "support/fresh_program.h"
#include "support/gif.h"
#include "support/program_run.h"
#include "support/svg.h"

namespace {

using namespace kltest;

const fs::path kSource = KINELAB_SOURCE_DIR;
const fs::path kManual = kSource / "docs" / "manual.md";
const fs::path kShotScript = kSource / "scripts" / "make-shots.sh";
const fs::path kCurves = fs::path(KINELAB_BINARY_DIR) / "tools" / "kinelab-curves";

int ExitCode(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pictures the manual links of a kind: every "](shots/NAME.EXTENSION)" link.
std::set<std::string> LinkedPictures(const std::string& extension) {
  std::set<std::string> names;
  const std::string text = ReadFile(kManual);
  const std::string opening = "](shots/";
  for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
    const size_t start = at + opening.size();
    const size_t end = text.find(')', start);
    if (end == std::string::npos) continue;
    const std::string name = text.substr(start, end - start);
    if (fs::path(name).extension() == extension) names.insert(name);
  }
  return names;
}

// The screens the manual shows: every "](shots/NAME.png)" link.
std::set<std::string> LinkedShots() {
  return LinkedPictures(".png");
}

// The example files: a "<!-- example: NAME -->" line, then a fenced block with the bytes.
std::vector<std::pair<std::string, std::string>> Examples() {
  std::vector<std::pair<std::string, std::string>> examples;
  const std::vector<std::string> lines = Lines(ReadFile(kManual));
  const std::string marker = "<!-- example: ";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(marker, 0) != 0) continue;
    const std::string name = lines[i].substr(marker.size(), lines[i].find(" -->") - marker.size());
    std::string body;
    size_t j = i + 2;  // past the opening fence
    for (; j < lines.size() && lines[j] != "```"; ++j) body += lines[j] + "\n";
    examples.emplace_back(name, body);
    i = j;
  }
  return examples;
}

// The manual's kinelab-curves sessions: an indented "$ kinelab-curves ..." line and the
// indented output lines under it.
struct CurvesExample {
  std::string arguments;
  std::string output;
};

std::vector<CurvesExample> CurvesExamples() {
  std::vector<CurvesExample> examples;
  const std::vector<std::string> lines = Lines(ReadFile(kManual));
  const std::string prompt = "    $ kinelab-curves ";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prompt, 0) != 0) continue;
    CurvesExample example{lines[i].substr(prompt.size()), ""};
    for (++i; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i) {
      example.output += lines[i].substr(4) + "\n";
    }
    examples.push_back(example);
  }
  return examples;
}

// The shot script run once, into a scratch folder, for all the picture tests.
class ManualShots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<ScratchFolder>();
    root_ = folder_->path();
    const std::string command = "bash '" + kShotScript.string() + "' --runner '" +
                                kRunner.string() + "' --out '" + (root_ / "shots").string() +
                                "' > '" + (root_ / "output.txt").string() + "' 2>&1";
    code_ = ExitCode(command);
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static std::string Output() { return ReadFile(root_ / "output.txt"); }
  // The page shot the manual's picture is made from.
  static Picture Made(const std::string& name) { return ReadShot(root_ / "shots" / "raw" / name); }

  static std::unique_ptr<ScratchFolder> folder_;
  static fs::path root_;
  static int code_;
};

std::unique_ptr<ScratchFolder> ManualShots::folder_;
fs::path ManualShots::root_;
int ManualShots::code_ = -1;

TEST_F(ManualShots, TheScriptRemakesEveryPictureTheManualShowsAndNoOther) {
  ASSERT_EQ(code_, 0) << Output();
  const std::set<std::string> linked = LinkedShots();
  ASSERT_FALSE(linked.empty()) << "no picture links found in " << kManual;

  // Each picture is made twice: the page shot in raw/, and the picture the manual shows.
  for (const fs::path& folder : {fs::path("."), fs::path("raw")}) {
    SCOPED_TRACE(folder.string());
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(root_ / "shots" / folder)) {
      if (entry.path().extension() == ".png") made.insert(entry.path().filename().string());
    }
    for (const std::string& name : linked) {
      EXPECT_TRUE(made.count(name)) << name << " is shown by the manual but no key script makes it";
      EXPECT_TRUE(fs::exists(kSource / "docs" / "shots" / folder / name))
          << name << " is not committed";
    }
    // A committed picture that no script makes any more would go stale unnoticed.
    for (const auto& entry : fs::directory_iterator(kSource / "docs" / "shots" / folder)) {
      if (entry.path().extension() != ".png") continue;
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(made.count(name)) << "docs/shots/" << name << " is not remade by any script";
      EXPECT_TRUE(linked.count(name)) << "docs/shots/" << name << " is not shown by the manual";
    }
  }
}

TEST_F(ManualShots, TheCommittedPicturesAreTheScreensOfToday) {
  ASSERT_EQ(code_, 0) << Output();
  for (const std::string& name : LinkedShots()) {
    SCOPED_TRACE(name);
    const Picture committed = ReadShot(kSource / "docs" / "shots" / "raw" / name);
    const Picture made = Made(name);
    ASSERT_EQ(committed.width, made.width);
    ASSERT_EQ(committed.height, made.height);
    int differing = 0;
    for (size_t i = 0; i < made.pixels.size(); ++i)
      differing += committed.pixels[i] != made.pixels[i];
    EXPECT_EQ(differing, 0) << "docs/shots/raw/" << name
                            << " is not what the program shows now: run scripts/make-shots.sh";
    const RgbPicture shown = ReadRgbPicture(kSource / "docs" / "shots" / name);
    const RgbPicture remade = ReadRgbPicture(root_ / "shots" / name);
    EXPECT_TRUE(shown.rgb == remade.rgb) << "docs/shots/" << name << " is not made from its shot";
  }
}

// The recording and the figure the manual shows are remade by the shot script as they are
// committed: a looping 640x480 GIF of the rolling cones that stores only what changes, and the
// fixed axode's SVG, which gives back the screen the manual shows as fixed_axode.png.
TEST_F(ManualShots, TheRecordingAndTheFigureAreRemadeAsCommitted) {
  ASSERT_EQ(code_, 0) << Output();
  const std::set<std::string> gifs = LinkedPictures(".gif"), figures = LinkedPictures(".svg");
  EXPECT_EQ(gifs, (std::set<std::string>{"rolling_cones.gif"}));
  EXPECT_EQ(figures, (std::set<std::string>{"fixed_axode.svg"}));
  for (const std::set<std::string>& kind : {gifs, figures}) {
    for (const std::string& name : kind) {
      EXPECT_EQ(ReadFile(root_ / "shots" / name), ReadFile(kSource / "docs" / "shots" / name))
          << "docs/shots/" << name
          << " is not what the program makes now: run scripts/make-shots.sh";
    }
  }
  const DecodedGif gif = ReadGif(kSource / "docs" / "shots" / "rolling_cones.gif");
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  EXPECT_TRUE(gif.loopsForEver);
  EXPECT_GT(gif.frames.size(), 30u);
  EXPECT_LT(fs::file_size(kSource / "docs" / "shots" / "rolling_cones.gif"), 300000u)
      << "the manual's recording is kept small";
  const RgbPicture screen = ReadRgbPicture(kSource / "docs" / "shots" / "raw" / "fixed_axode.png");
  const RgbPicture drawn =
      RasterizeSvg(ReadFile(kSource / "docs" / "shots" / "fixed_axode.svg"), 640, 350);
  EXPECT_LE(DifferingPixels(screen, drawn), 640 * 350 / 100);
}

// The manual shows every page as the window does, at 4:3: stretched from 350 (or, for the text
// console, 400) rows to 480. Where three rows of the page shot agree, the picture has that
// colour exactly; and a circle of the drawing is round.
TEST_F(ManualShots, ThePicturesShowThePagesAtFourToThree) {
  ASSERT_EQ(code_, 0) << Output();
  for (const std::string& name : LinkedShots()) {
    SCOPED_TRACE(name);
    const Picture page = Made(name);
    const RgbPicture picture = ReadRgbPicture(root_ / "shots" / name);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    int compared = 0, differing = 0;
    for (int y = 1; y + 1 < page.height; ++y) {
      const int row = static_cast<int>((y + 0.5) * picture.height / page.height);
      for (int x = 0; x < page.width; ++x) {
        const int colour = page.At(x, y);
        if (colour == kNotInPalette || page.At(x, y - 1) != colour || page.At(x, y + 1) != colour)
          continue;
        ++compared;
        differing += picture.At(x, row) != PaletteRgb(colour);
      }
    }
    EXPECT_GT(compared, page.width * page.height / 2);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
  }

  // The fixed polhode of the Poinsot cones is a circle: its light green curve is as wide as it
  // is tall in the picture, and 1.37 times wider on the page.
  const auto aspect = [](int width, int height, const std::function<bool(int, int)>& green) {
    int x1 = width, y1 = height, x2 = -1, y2 = -1;
    for (int y = 10; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!green(x, y)) continue;
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
    }
    return static_cast<double>(x2 - x1 + 1) / (y2 - y1 + 1);
  };
  const Picture page = Made("fixed_polhode.png");
  const RgbPicture picture = ReadRgbPicture(root_ / "shots" / "fixed_polhode.png");
  EXPECT_NEAR(
      aspect(page.width, page.height, [&](int x, int y) { return page.At(x, y) == LIGHTGREEN; }),
      480.0 / 350.0, 0.03);
  EXPECT_NEAR(aspect(picture.width, picture.height,
                     [&](int x, int y) {
                       const uint32_t rgb = picture.At(x, y);
                       const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                       return g > 0x60 && g > r + 0x30 && g > b + 0x30;
                     }),
              1.0, 0.02);
}

// What a caption promises, as colours a person would see in named places.
struct Ink {
  int colour;
  int x1, y1, x2, y2;
  int atLeast;
};

struct Caption {
  const char* shot;
  const char* says;
  int height;             // 350 for the graphics screen, 400 for the text console
  std::vector<Ink> inks;  // every one must be there
  int distinctColours;    // at least this many colours below the title line
};

constexpr int kMainX1 = 101, kMainY1 = 51, kMainX2 = 539, kMainY2 = 229;

const Caption kCaptions[] = {
    {"title.png",
     "title page: the title in light cyan in the main window",
     350,
     {{LIGHTCYAN, kMainX1, kMainY1, kMainX2, kMainY2, 500}},
     0},
    {"main_menu.png",
     "main menu: five green rows",
     350,
     {{GREEN, kMainX1, kMainY1, kMainX2, kMainY2, 1000}},
     0},
    {"tour_menu.png",
     "tour menu: the available cases in light green",
     350,
     {{LIGHTGREEN, kMainX1, kMainY1, kMainX2, kMainY2, 1000}},
     0},
    {"tour_plan.png",
     "animation: white body edges and the light green screw axis",
     350,
     {{WHITE, 0, 0, 639, 349, 100}, {LIGHTGREEN, 0, 0, 639, 349, 50}},
     0},
    {"tour_axonometric.png",
     "animation: body, screw axis and both frames",
     350,
     {{WHITE, 0, 0, 639, 349, 100},
      {LIGHTGREEN, 0, 0, 639, 349, 50},
      {LIGHTRED, 0, 0, 639, 349, 50},
      {LIGHTCYAN, 0, 0, 639, 349, 200}},
     0},
    {"perspective.png",
     "perspective animation: body and screw axis",
     350,
     {{WHITE, 0, 0, 639, 349, 100}, {LIGHTGREEN, 0, 0, 639, 349, 50}},
     0},
    {"paused_readout.png",
     "held animation: PAUSA in yellow at the top right, the numbers in their light red box",
     350,
     {{YELLOW, 552, 0, 639, 9, 20},
      {LIGHTRED, 250, 10, 639, 140, 800},
      {LIGHTGREEN, 250, 10, 639, 140, 300},
      {WHITE, 0, 0, 639, 349, 100}},
     0},
    {"turned_axode.png", "turned fixed axode: the rulings of eight seconds", 350, {}, 9},
    {"fixed_axode.png", "fixed axode: rulings of many colours", 350, {}, 12},
    {"moving_axode.png", "moving axode: rulings of many colours", 350, {}, 12},
    {"fixed_polhode.png",
     "fixed polhode: a light green curve on magenta axes",
     350,
     {{LIGHTGREEN, 0, 10, 639, 349, 300}, {LIGHTMAGENTA, 0, 10, 639, 349, 300}},
     0},
    {"moving_polhode.png",
     "moving polhode: a light cyan curve",
     350,
     {{LIGHTCYAN, 0, 10, 639, 349, 300}},
     0},
    {"rolling_polhodes.png",
     "centrodes superimposed: the rolling one over the fixed one",
     350,
     {{LIGHTGREEN, 0, 10, 639, 349, 100}, {LIGHTCYAN, 0, 10, 639, 349, 300}},
     0},
    {"overlay_rod.png",
     "rolling picture of the rod: the two centrodes in blue and yellow",
     350,
     {{LIGHTBLUE, 0, 25, 639, 349, 150},
      {YELLOW, 0, 25, 639, 349, 100},
      {LIGHTGREEN, 0, 25, 639, 349, 10}},
     0},
    {"overlay_prism.png",
     "rolling picture of the prism: the line and the arc of its rim",
     350,
     {{LIGHTBLUE, 0, 25, 639, 349, 40}, {YELLOW, 0, 25, 639, 349, 20}},
     0},
    {"overlay_cones.png",
     "rolling picture of the cones: two cones and the axis",
     350,
     {{LIGHTBLUE, 0, 25, 639, 349, 5000},
      {YELLOW, 0, 25, 639, 349, 5000},
      {LIGHTGREEN, 0, 25, 639, 349, 50}},
     0},
    {"motion_form.png", "motion form: the text console", 400, {}, 0},
    {"body_coordinates.png",
     "body coordinates: the blue screen with the yellow body",
     350,
     {{BLUE, 0, 34, 639, 349, 100000}, {YELLOW, 0, 34, 639, 349, 300}},
     0},
    {"help_menu.png",
     "help menu: the white box over the main menu",
     350,
     {{WHITE, 133, 83, 507, 177, 20000}},
     0},
    {"help_legend.png",
     "legend: the five sample colours",
     350,
     {{WHITE, 111, 60, 161, 72, 50},
      {LIGHTRED, 111, 80, 161, 92, 50},
      {LIGHTGREEN, 111, 100, 161, 112, 50},
      {LIGHTMAGENTA, 111, 140, 161, 152, 50},
      {LIGHTCYAN, 111, 180, 161, 192, 50}},
     0},
    {"closing.png",
     "closing page: the light cyan farewell",
     350,
     {{LIGHTCYAN, kMainX1, kMainY1, kMainX2, kMainY2, 1000}},
     0},
};

TEST_F(ManualShots, EachPictureShowsTheScreenItsCaptionNames) {
  ASSERT_EQ(code_, 0) << Output();
  for (const Caption& caption : kCaptions) {
    SCOPED_TRACE(std::string(caption.shot) + " (" + caption.says + ")");
    const Picture shot = Made(caption.shot);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, caption.height);
    for (const Ink& ink : caption.inks) {
      EXPECT_GE(CountColour(shot, {ink.x1, ink.y1, ink.x2, ink.y2}, ink.colour), ink.atLeast)
          << "colour " << ink.colour << " in (" << ink.x1 << "," << ink.y1 << ")-(" << ink.x2 << ","
          << ink.y2 << ")";
    }
    if (caption.distinctColours > 0) {
      std::set<int> colours;
      for (int y = 10; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) colours.insert(shot.At(x, y));
      }
      EXPECT_GE(static_cast<int>(colours.size()), caption.distinctColours);
    }
  }
}

TEST_F(ManualShots, EveryOtherPictureIsAWholeScreen) {
  ASSERT_EQ(code_, 0) << Output();
  std::set<std::string> checked;
  for (const Caption& caption : kCaptions) checked.insert(caption.shot);
  for (const std::string& name : LinkedShots()) {
    if (checked.count(name)) continue;
    const Picture shot = Made(name);
    EXPECT_EQ(shot.width, 640) << name;
    EXPECT_EQ(shot.height, 350) << name;
    // Not a blank page: the frame, a title or a drawing is there.
    std::set<int> colours(shot.pixels.begin(), shot.pixels.end());
    EXPECT_GE(colours.size(), 3u) << name;
  }
}

// A run that goes wrong must fail the script and say which script and why.
TEST(ManualShotScript, FailsOnARunThatDoesNotGoAsScripted) {
  struct Case {
    const char* name;
    const char* keys;
    const char* says;
  } const cases[] = {
      // The program still waits for a key when the script ends.
      {"stuck", "key Enter\nshot title2.png\n", "exit code 3"},
      {"badkey", "key Hyper\n", "unknown key"},
      // The program ended before the picture was taken.
      {"late", "key Enter\nkey Enter\nkey Alt-X\nshot late.png\n", "not made: late.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder scratch;
    const fs::path root = scratch.path();
    const fs::path keys = root / (std::string(c.name) + ".keys");
    WriteFile(keys, c.keys);
    const int code = ExitCode("bash '" + kShotScript.string() + "' --runner '" + kRunner.string() +
                              "' --out '" + (root / "out").string() + "' '" + keys.string() +
                              "' > '" + (root / "output.txt").string() + "' 2>&1");
    const std::string output = ReadFile(root / "output.txt");
    EXPECT_NE(code, 0) << output;
    EXPECT_NE(output.find(std::string(c.name) + ".keys failed"), std::string::npos) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
  }
}

class ManualExamples : public FreshProgram {
 protected:
  ManualExamples() : FreshProgram(Graphics::kOff) {}
  void SetUp() override {
    FreshProgram::SetUp();
    for (const auto& [name, bytes] : Examples()) {
      auto [it, fresh] = files_.emplace(name, bytes);
      // The Italian and the English half show the same file.
      EXPECT_TRUE(fresh || it->second == bytes) << name << " differs between the two halves";
    }
    for (const auto& [name, bytes] : files_) folder.Write(name, bytes);
  }

  const fs::path root_ = folder.path();
  std::map<std::string, std::string> files_;
};

TEST_F(ManualExamples, TheExampleArchivesReadAsTheTextDescribesThem) {
  ASSERT_TRUE(files_.count("triangolo.dwg"));
  ASSERT_TRUE(files_.count("trottola.fct"));

  // "This triangle has three vertices and three edges", written with LF line ends as an
  // editor would.
  Solid solid = nullptr;
  int16_t nextId = 0;
  const ArchiveResult solidRead = ReadSolid((root_ / "triangolo.dwg").string(), solid, nextId);
  ASSERT_TRUE(solidRead.ok) << solidRead.message;
  EXPECT_EQ(VertexCount(solid), 3);
  int edges = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) edges += LinkCount(v);
  EXPECT_EQ(edges, 3);
  FreeSolid(solid);

  // The top: origin still at (0, 0, 20), precession t, nutation 0.1 cos(2t) + 0.5, proper
  // rotation 3t.
  Motion motion;
  const ArchiveResult motionRead = ReadMotion((root_ / "trottola.fct").string(), motion);
  ASSERT_TRUE(motionRead.ok) << motionRead.message;
  const struct {
    int law;
    MotionLaw expected;
  } laws[] = {
      {kLawX, {'L', 0, 0, 0, 0}},
      {kLawY, {'L', 0, 0, 0, 0}},
      {kLawZ, {'L', 0, 20, 0, 0}},
      {kLawPrecession, {'L', 1, 0, 0, 0}},
      {kLawNutation, {'C', 2, 0, 0.1, 0.5}},
      {kLawRotation, {'L', 3, 0, 0, 0}},
  };
  for (const auto& row : laws) {
    SCOPED_TRACE("law " + std::to_string(row.law));
    const MotionLaw& got = motion.laws[row.law];
    EXPECT_EQ(got.kind, row.expected.kind);
    EXPECT_DOUBLE_EQ(got.p1, row.expected.p1);
    EXPECT_DOUBLE_EQ(got.p2, row.expected.p2);
    EXPECT_DOUBLE_EQ(got.p3, row.expected.p3);
    EXPECT_DOUBLE_EQ(got.p4, row.expected.p4);
  }
}

// The manual says why both polhode screens are empty with the example top and the default
// answers: every axis goes through the still body origin, on the plane of the polhodes, and each
// polhode is one point, a single pixel on the crossing of the plan's axes.
TEST_F(ManualExamples, TheExampleTopShowsNoPolhodeWithTheDefaultAnswers) {
  const std::string keys =
      kPastTitle + MenuRow(4) +
      // The example body and motion from the archive, the axonometric view at scale 3.
      "type e\nkey Enter\nline triangolo\ntype e\nline trottola\ntype a\nline 3\n" + MenuRow(5) +
      // The default answers: the barycentre, and the plane through it.
      "type n\ntype n\nkey Enter\nwait 3\nkey Esc\nwait 10\nkey Esc\nwait 10\nkey Esc\n"
      "wait 20\nshot fixed.png\nkey Esc\nwait 20\nshot moving.png\nkey Esc\ntype s\nkey Enter\n";
  folder.Write("top.keys", keys);
  ASSERT_EQ(ExitCode("cd '" + root_.string() + "' && '" + kRunner.string() +
                     "' --log=top.log top.keys > run.out 2>&1"),
            0)
      << ReadFile(root_ / "top.log");
  const struct {
    const char* shot;
    int curve;  // the colour the polhode is drawn in
  } screens[] = {{"fixed.png", LIGHTGREEN}, {"moving.png", LIGHTCYAN}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.shot);
    const Picture shot = ReadShot(root_ / screen.shot);
    ASSERT_EQ(shot.height, 350);
    const Rect below{0, 10, 639, 349};
    EXPECT_LE(CountColour(shot, below, screen.curve), 1);
    // The axes are the column and the row with the most light magenta; the point is where they
    // cross.
    int axisX = 0, axisY = 10;
    for (int x = 0; x < 640; ++x) {
      if (CountColour(shot, {x, 10, x, 349}, LIGHTMAGENTA) >
          CountColour(shot, {axisX, 10, axisX, 349}, LIGHTMAGENTA))
        axisX = x;
    }
    for (int y = 10; y < 350; ++y) {
      if (CountColour(shot, {0, y, 639, y}, LIGHTMAGENTA) >
          CountColour(shot, {0, axisY, 639, axisY}, LIGHTMAGENTA))
        axisY = y;
    }
    EXPECT_EQ(CountColour(shot, below, screen.curve),
              CountColour(shot, {axisX - 2, axisY - 2, axisX + 2, axisY + 2}, screen.curve))
        << "a point away from the crossing at (" << axisX << ", " << axisY << ")";
    // The plan itself is there: its axes in light magenta.
    EXPECT_GT(CountColour(shot, below, LIGHTMAGENTA), 300);
  }
}

TEST_F(ManualExamples, TheCurvesExamplePrintsWhatTheManualShows) {
  const std::vector<CurvesExample> examples = CurvesExamples();
  ASSERT_FALSE(examples.empty()) << "no kinelab-curves session found in " << kManual;
  for (const CurvesExample& example : examples) {
    SCOPED_TRACE(example.arguments);
    const int code = ExitCode("cd '" + root_.string() + "' && '" + kCurves.string() + "' " +
                              example.arguments + " > printed.csv 2>&1");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(root_ / "printed.csv"), example.output);
  }
}

// The options of a text: every "--name" in it, once.
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> options;
  for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-'))
      ++end;
    if (end > at + 2) options.insert(text.substr(at, end - at));
  }
  return options;
}

TEST_F(ManualExamples, TheCurvesSynopsisNamesTheOptionsOfTheProgramsOwn) {
  // The program's own: the usage lines of --help, up to the first blank line.
  ASSERT_EQ(
      ExitCode("cd '" + root_.string() + "' && '" + kCurves.string() + "' --help > help.txt 2>&1"),
      0);
  const std::string help = ReadFile(root_ / "help.txt");
  const std::set<std::string> usage = OptionsIn(help.substr(0, help.find("\n\n")));
  ASSERT_TRUE(usage.count("--at")) << help;

  // The manual's, in each half: the indented synopsis line and the lines that go on under it.
  const std::vector<std::string> lines = Lines(ReadFile(kManual));
  int synopses = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("    kinelab-curves MOD", 0) != 0) continue;
    std::string synopsis = lines[i];
    for (++i; i < lines.size() && lines[i].rfind("                   [", 0) == 0; ++i)
      synopsis += lines[i];
    SCOPED_TRACE(synopsis);
    EXPECT_EQ(OptionsIn(synopsis), usage);
    ++synopses;
  }
  EXPECT_EQ(synopses, 2) << "a synopsis in the Italian and one in the English half";
}

}  // namespace
