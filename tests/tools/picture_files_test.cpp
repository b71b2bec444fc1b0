// Pictures taken out of whole runs: a recording of tour case 3's rolling cones whose frames
// are the screens shot at the same program times, a recording that a full disk stops, the
// figure of the fixed axode with one line for each ruling, and the figures of every screen
// of the manual, which give back the screen.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kinematics/drawing_steps.h"
#include "platform/headless/headless_backend.h"
#include "render/axodes.h"
#include "support/gif.h"
#include "support/program_run.h"
#include "support/svg.h"

namespace {

using namespace kltest;

const fs::path kShots = fs::path(KINELAB_SOURCE_DIR) / "docs" / "shots";

// From the title to the axonometric animation of tour case 3, the Poinsot cones, with the
// rolling picture on.
const std::string kCasePoinsotRolling = kPastTitle + MenuRow(3) +
                                        "type 3\nkey Enter\nkey Enter\n"
                                        "key Esc\nkey r\n";

// Pixels in which two pictures of the same size differ.
long CountDifferences(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  return differ;
}

// The share of the pixels of a screen shot that its figure, rasterised at the screen's size,
// gives back.
double SameShare(const fs::path& shot, const fs::path& figure) {
  const RgbPicture screen = ReadRgbPicture(shot);
  const RgbPicture drawn = RasterizeSvg(ReadFile(figure), screen.width, screen.height);
  if (screen.rgb.empty() || drawn.rgb.empty()) return 0;
  return 1.0 - static_cast<double>(DifferingPixels(screen, drawn)) /
                   static_cast<double>(screen.rgb.size());
}

class PictureFiles : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    SeedAllArchives();
  }
};

// Ten seconds of the rolling cones: each shot of the run is the frame the GIF shows at the
// same program time, 4:3 (a shot sees the screen as it stood up to that millisecond, before
// the program goes on to draw the next frame in it); the delays add up to the time recorded;
// the GIF is a whole file that stores only what changed, and two runs give the same bytes.
TEST_F(PictureFiles, ARecordingOfTheRollingConesShowsTheScreensAtTheirTimes) {
  std::string script = kCasePoinsotRolling + "record cones.gif\nmemory start\n";
  const int shots = 4;
  for (int i = 1; i <= shots; ++i) {
    script +=
        "wait 2.5\nshot at" + std::to_string(i) + ".png\nmemory at" + std::to_string(i) + "\n";
  }
  script += "stop\nkey Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\ntype s\nkey Enter\n";
  ASSERT_EQ(Run(script), 0) << LogText();
  EXPECT_TRUE(LogHas("record cones.gif"));
  EXPECT_TRUE(LogHas("stop cones.gif"));
  const DecodedGif gif = ReadGif(root / "cones.gif");
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  EXPECT_TRUE(gif.loopsForEver);
  const uint64_t start = ClockAt("start");
  for (int i = 1; i <= shots; ++i) {
    const std::string name = "at" + std::to_string(i);
    SCOPED_TRACE(name);
    const uint64_t at = ClockAt(name) - start;
    const Picture& frame = gif.At(at - 1).picture;
    const Picture screen = AtRecordingSize(ShotNamed(name + ".png"));
    EXPECT_EQ(CountDifferences(frame, screen), 0);
  }
  const uint64_t recorded = ClockAt("at" + std::to_string(shots)) - start;
  EXPECT_NEAR(gif.TotalCs() * 10.0, static_cast<double>(recorded), 30.0);
  // A frame of the animation every 30 ms, each storing less than the whole picture.
  EXPECT_NEAR(static_cast<double>(gif.frames.size()), recorded / 30.0, 3.0);
  int whole = 0;
  for (const GifFrame& frame : gif.frames) whole += frame.stored == Rect{0, 0, 639, 479};
  EXPECT_EQ(whole, 1) << "only the first frame is the whole picture";
  const std::string first = ReadFile(root / "cones.gif");
  // Without the rectangles, every frame whole in 16 colours would take 5 MB and more.
  EXPECT_LT(first.size(), 2500000u);
  RecordProperty("gif_bytes", std::to_string(first.size()));
  ASSERT_EQ(Run(script), 0) << LogText();
  EXPECT_EQ(ReadFile(root / "cones.gif"), first) << "a script's GIF is the same on every run";
}

// A disk that refuses the GIF's bytes (every sync fails, as a full disk reports them): the
// GIF of an earlier run stays as it was, nothing is left beside it, and the run says so as it
// says a shot it could not write: "stop-failed" in the log, the reason on standard error, and
// the exit code of a run whose output failed.
TEST_F(PictureFiles, AFullDiskLeavesTheEarlierGifAndNoHalfOne) {
  ASSERT_EQ(std::system("command -v strace > /dev/null"), 0)
      << "strace is missing: scripts/packages.sh lists it among the test packages";
  const std::string earlier = "GIF89a an earlier recording";
  WriteFile(root / "cones.gif", earlier);
  const std::string script = kCasePoinsotRolling +
                             "record cones.gif\nwait 1\nstop\nrecord other.gif\nwait 1\nstop\n"
                             "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\ntype s\nkey Enter\n";
  const int code = RunThrough(
      "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=fsync "
      "-e inject=fsync:error=ENOSPC",
      script);
  EXPECT_EQ(code, kOutputFailedExitCode) << LogText();
  EXPECT_TRUE(LogHas("stop-failed cones.gif")) << LogText();
  EXPECT_TRUE(LogHas("stop-failed other.gif")) << LogText();
  EXPECT_FALSE(LogHas("stop cones.gif")) << LogText();
  EXPECT_TRUE(LogHas("exit 0")) << "the program's own end\n" << LogText();
  EXPECT_EQ(ReadFile(root / "cones.gif"), earlier);
  EXPECT_FALSE(fs::exists(root / "other.gif"));
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(root)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"cones.gif", "run.log", "script.txt", "stderr.txt",
                                          "stdout.txt", "work"}))
      << "nothing is left beside the GIFs' names";
  const std::string errors = ReadFile(root / "stderr.txt");
  EXPECT_NE(errors.find("cannot write " + (root / "cones.gif").string()), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("cannot write " + (root / "other.gif").string()), std::string::npos);
}

// A recording or a figure into a folder that does not exist fails the run as a shot does:
// "EVENT-failed FILE", the reason on standard error, the program's own end and exit code 4.
TEST_F(PictureFiles, APictureThatCannotBeWrittenFailsTheRunAsAShotDoes) {
  const int code =
      Run(kPastTitle + "record nessuna/a.gif\nwait 0.5\nstop\nsvg nessuna/b.svg\nkey Alt-X\n");
  EXPECT_EQ(code, kOutputFailedExitCode) << LogText();
  EXPECT_TRUE(LogHas("stop-failed nessuna/a.gif")) << LogText();
  EXPECT_TRUE(LogHas("svg-failed nessuna/b.svg")) << LogText();
  EXPECT_TRUE(LogHas("exit 0")) << LogText();
  EXPECT_NE(ReadFile(root / "stderr.txt").find("cannot write " + (root / "nessuna/b.svg").string()),
            std::string::npos);
}

// The figure of tour case 3's fixed axode has a line element for each ruling drawn, in the
// order they were drawn, each in its ruling's colour; rasterised it gives back the screen.
TEST_F(PictureFiles, TheFixedAxodesFigureHasALineForEachRuling) {
  const std::string script = kCasePoinsotRolling +
                             "key Esc\n"  // the fixed axode
                             "wait 20\nshot axode.png\nsvg axode.svg\n"
                             "key Esc\nkey Esc\nkey Esc\nkey Esc\ntype s\nkey Enter\n";
  ASSERT_EQ(Run(script), 0) << LogText();
  const std::string svg = ReadFile(root / "axode.svg");
  // The stroke colour of each line element, in order.
  std::vector<uint32_t> colours;
  for (std::size_t at = svg.find("<line "); at != std::string::npos;
       at = svg.find("<line ", at + 1)) {
    const std::size_t stroke = svg.find("stroke=\"#", at);
    ASSERT_LT(stroke, svg.find('>', at)) << "a line without its colour";
    colours.push_back(static_cast<uint32_t>(std::stoul(svg.substr(stroke + 9, 6), nullptr, 16)));
  }
  // Twenty seconds of program time draw many hundred rulings, more than a turn of the cone.
  ASSERT_GT(colours.size(), 500u);
  EXPECT_EQ(static_cast<int>(colours.size()), CountElements(svg, "line"));
  // The instants of the rulings, each its step after the one before, as the drawing adds them.
  double t = 0;
  for (std::size_t k = 0; k < colours.size(); ++k) {
    t += DrawingStep(Drawing::kFixedAxode);
    ASSERT_EQ(colours[k], PaletteRgb(RulingColour(t)) & 0xFFFFFF) << "ruling " << k + 1;
  }
  EXPECT_GE(SameShare(root / "axode.png", root / "axode.svg"), 0.99);
}

// Every screen of the manual, taken as an SVG figure beside its shot: rasterised at the
// screen's size without smoothing, the figure gives back at least 99 % of the screen.
TEST_F(PictureFiles, TheFiguresOfTheManualsScreensGiveBackTheScreens) {
  // What the manual's shots start from: every shipped file.
  for (const auto& file : fs::directory_iterator(kShippedData)) {
    const std::string ext = file.path().extension().string();
    if (ext == ".doc" || ext == ".uty") Seed({file.path().filename().string()});
  }
  for (const auto& entry : fs::directory_iterator(kShots)) {
    if (entry.path().extension() != ".keys") continue;
    const fs::path keys = entry.path();
    // Each "shot NAME.png" followed by "svg NAME.svg".
    std::string script;
    std::vector<std::string> names;
    for (const std::string& line : Lines(ReadFile(keys))) {
      script += line + "\n";
      std::istringstream words(line);
      std::string command, file, more;
      if ((words >> command >> file) && !(words >> more) && command == "shot" && file.size() > 4 &&
          file.compare(file.size() - 4, 4, ".png") == 0) {
        const std::string name = file.substr(0, file.size() - 4);
        script += "svg " + name + ".svg\n";
        names.push_back(name);
      }
    }
    ASSERT_EQ(Run(script), 0) << keys << "\n" << LogText();
    for (const std::string& name : names) {
      const double same = SameShare(root / (name + ".png"), root / (name + ".svg"));
      EXPECT_GE(same, 0.99) << name;
      RecordProperty(name, std::to_string(same));
    }
  }
}

}  // namespace
