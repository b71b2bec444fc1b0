// Recording the screen as an animated GIF: frames timed by the program clock, only what
// changed stored, the 4:3 picture of the window, the memory budget, and the one recording
// of the program fed wherever the screen is presented.
#include "platform/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "support/fresh_program.h"
#include "support/gif.h"

namespace {

using namespace kltest;

ScreenPicture Screen(int height = kScreenHeight) {
  ScreenPicture p;
  p.width = kScreenWidth;
  p.height = height;
  for (int i = 0; i < 16; ++i) p.palette[i] = PaletteRgb(i) & 0xFFFFFF;
  p.indices.assign(static_cast<std::size_t>(p.width) * p.height, BLACK);
  return p;
}

// A screen that says which it is: a band of rows in its own colour, and a pixel pattern
// that shows a row or a column taken from the wrong place.
ScreenPicture Numbered(int n) {
  ScreenPicture p = Screen();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint8_t& v = p.indices[static_cast<std::size_t>(y) * p.width + x];
      if (y / 20 == n) v = static_cast<uint8_t>(1 + n % 15);
      if ((x * 7 + y * 3) % 97 == 0) v = WHITE;
    }
  }
  return p;
}

Picture AsPicture(const ScreenPicture& p) {
  Picture out;
  out.width = p.width;
  out.height = p.height;
  out.pixels = p.indices;
  return out;
}

DecodedGif Record(const std::vector<std::pair<uint64_t, int>>& shown, uint64_t stopMs) {
  ScreenRecorder recorder(Numbered(shown.front().second), shown.front().first);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_TRUE(recorder.Show(Numbered(shown[i].second), shown[i].first));
  }
  std::string gif;
  EXPECT_TRUE(recorder.Stop(stopMs, gif));
  return DecodeGif(gif);
}

struct TimingCase {
  const char* name;
  std::vector<std::pair<uint64_t, int>> shown;  // program time, screen
  uint64_t stopMs;
  std::vector<std::pair<int, int>> frames;  // delay in hundredths, screen shown
};

class RecorderTiming : public ::testing::TestWithParam<TimingCase> {};

// The frames last what the program clock says, whatever the pictures: every frame ends
// where the next picture came, rounded to hundredths, so the delays add up to the time
// recorded; what stood for less than the shortest frame gives way to what followed it.
TEST_P(RecorderTiming, FramesLastWhatTheProgramClockSays) {
  const TimingCase& c = GetParam();
  const DecodedGif gif = Record(c.shown, c.stopMs);
  ASSERT_EQ(gif.error, "");
  ASSERT_EQ(gif.frames.size(), c.frames.size());
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(gif.frames[i].delayCs, c.frames[i].first);
    EXPECT_EQ(gif.frames[i].picture, AtRecordingSize(AsPicture(Numbered(c.frames[i].second))));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderTiming,
    ::testing::Values(
        TimingCase{"AnimationFramesOf30Ms",
                   {{1000, 0}, {1030, 1}, {1060, 2}},
                   1090,
                   {{3, 0}, {3, 1}, {3, 2}}},
        TimingCase{"AHeldPictureIsOneLongFrame", {{0, 3}, {500, 3}, {700, 3}}, 9000, {{900, 3}}},
        TimingCase{"AStepOfDrawingGivesWayToThePictureAfterIt",
                   {{0, 0}, {10, 1}, {15, 2}},
                   100,
                   {{2, 1}, {8, 2}}},
        TimingCase{
            "ALastPictureStandsTheShortestFrameAtLeast", {{0, 0}, {50, 1}}, 52, {{5, 0}, {2, 1}}},
        TimingCase{"DelaysAddUpToTheTimeRecordedWhateverTheRounding",
                   {{7, 0}, {41, 1}, {74, 2}, {113, 3}, {118, 4}, {156, 5}},
                   1011,
                   {{3, 0}, {4, 1}, {4, 2}, {4, 4}, {85, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame stores the rectangle that changed, in the recording's rows, and nothing else; the
// file is the window's 640x480 in the 16 colours of the screen and plays for ever.
TEST(Recorder, StoresOnlyWhatChangedAtTheWindowsShape) {
  ScreenPicture first = Screen();
  ScreenPicture second = first;
  for (int y = 100; y <= 109; ++y) {
    for (int x = 200; x <= 219; ++x) second.indices[static_cast<std::size_t>(y) * 640 + x] = YELLOW;
  }
  ScreenRecorder recorder(first, 0);
  ASSERT_TRUE(recorder.Show(second, 100));
  std::string bytes;
  ASSERT_TRUE(recorder.Stop(200, bytes));
  const DecodedGif gif = DecodeGif(bytes);
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  EXPECT_TRUE(gif.loopsForEver);
  ASSERT_GE(gif.colours.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(gif.colours[i], PaletteRgb(i) & 0xFFFFFF) << i;
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].stored, (Rect{0, 0, 639, 479}));
  // The rows of the recording that show screen rows 100 to 109.
  int top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y) {
    if (y * 350 / 480 >= 100 && y * 350 / 480 <= 109) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(gif.frames[1].stored, (Rect{200, top, 219, bottom}));
  EXPECT_EQ(gif.frames[1].picture, AtRecordingSize(AsPicture(second)));
}

// The colours of the screen as the display shows them: a background given another colour
// comes out in that colour, the text console at its own size in its own rows.
TEST(Recorder, RecordsTheColoursAndSizeTheScreenShows) {
  ScreenPicture blueBackground = Numbered(4);
  blueBackground.palette[0] = PaletteRgb(BLUE) & 0xFFFFFF;
  ScreenPicture console = Screen(kConsolePixelHeight);
  for (std::size_t i = 0; i < console.indices.size(); i += 3) console.indices[i] = LIGHTGRAY;
  ScreenRecorder recorder(blueBackground, 0);
  ASSERT_TRUE(recorder.Show(console, 500));
  std::string bytes;
  ASSERT_TRUE(recorder.Stop(1000, bytes));
  const DecodedGif gif = DecodeGif(bytes);
  ASSERT_EQ(gif.frames.size(), 2u);
  Picture expected = AtRecordingSize(AsPicture(blueBackground));
  for (uint8_t& v : expected.pixels) v = static_cast<uint8_t>(v == BLACK ? int{BLUE} : v);
  EXPECT_EQ(gif.frames[0].picture, expected);
  EXPECT_EQ(gif.frames[1].picture, AtRecordingSize(AsPicture(console)));
}

// Past its budget a recording takes no more pictures; what it holds still makes a whole GIF.
TEST(Recorder, StopsTakingPicturesOnceItsBudgetIsSpent) {
  ScreenRecorder recorder(Numbered(0), 0, 20000);
  int shown = 0;
  while (recorder.Show(Numbered(shown % 17), static_cast<uint64_t>(30 * (shown + 1)))) {
    ASSERT_LT(++shown, 1000) << "the budget never ran out";
  }
  EXPECT_TRUE(recorder.Full());
  EXPECT_GE(recorder.Bytes(), 20000u);
  EXPECT_FALSE(recorder.Show(Numbered(3), 100000)) << "a full recording takes nothing more";
  std::string bytes;
  ASSERT_TRUE(recorder.Stop(100030, bytes));
  const DecodedGif gif = DecodeGif(bytes);
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(static_cast<int>(gif.frames.size()), recorder.Frames());
}

class ProgramRecording : public FreshProgram {};

// The program's one recording sees what is drawn wherever the screen is presented (a delay,
// a keyboard poll), at the program clock, and its GIF is stored under the name it was started
// with; a second start while it runs is refused.
TEST_F(ProgramRecording, RecordsWhatThePlatformPresentsAtTheProgramClock) {
  ASSERT_TRUE(StartRecording("anim.gif"));
  EXPECT_TRUE(IsRecording());
  EXPECT_FALSE(StartRecording("other.gif"));
  std::vector<Page> shown{Snapshot(0)};
  Delay(40);
  for (int colour : {LIGHTRED, LIGHTGREEN, YELLOW}) {
    SetFillStyle(SOLID_FILL, colour);
    Bar(100, 100, 200, 150 + 10 * colour);
    Delay(40);
    shown.push_back(Snapshot(0));
  }
  SetColor(WHITE);
  Line(0, 0, 639, 349);
  KeyPressed();
  Delay(100);
  shown.push_back(Snapshot(0));
  const std::optional<RecordingEnd> end = StopRecording();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->written);
  EXPECT_FALSE(end->budgetSpent);
  EXPECT_FALSE(IsRecording());
  EXPECT_FALSE(StopRecording().has_value()) << "nothing runs any more";
  const DecodedGif gif = ReadGif("anim.gif");
  ASSERT_EQ(gif.error, "");
  ASSERT_EQ(gif.frames.size(), shown.size());
  // The delays: 40 ms each, then the poll's millisecond with the last delay's 100.
  const std::vector<int> delays{4, 4, 4, 4, 10};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(gif.frames[i].delayCs, delays[i]);
    Picture screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.pixels.assign(shown[i].begin(), shown[i].end());
    EXPECT_EQ(gif.frames[i].picture, AtRecordingSize(screen));
  }
  EXPECT_FALSE(fs::exists("other.gif"));
}

// A recording whose budget runs out ends by itself at the next present: its GIF is stored,
// and the end is told once.
TEST_F(ProgramRecording, EndsByItselfAndIsWrittenWhenTheBudgetRunsOut) {
  SetRecordingBudget(6000);
  ASSERT_TRUE(StartRecording("full.gif"));
  int frames = 0;
  while (IsRecording()) {
    SetColor(frames % 15 + 1);
    for (int i = 0; i < 40; ++i) Line(0, 7 * i + frames, 639, 3 * i);
    Delay(30);
    ASSERT_LT(++frames, 2000);
  }
  const std::optional<RecordingEnd> end = TakeRecordingEnd();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->budgetSpent);
  EXPECT_TRUE(end->written);
  EXPECT_EQ(end->path, "full.gif");
  EXPECT_FALSE(TakeRecordingEnd().has_value()) << "told once";
  const DecodedGif gif = ReadGif("full.gif");
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(static_cast<int>(gif.frames.size()), end->frames);
  EXPECT_GT(end->frames, 1);
}

}  // namespace
